/*
 * Keeps one table of personality records, created on first use and filled with the two native
 * entries at once. Registration looks the id up before adding, so an id occurs once whatever its
 * case. The public finders return copies, so a caller's record outlives the removal of its entry.
 */
#include "platform/host/Personalities.h"
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

namespace {

class TPersonalityTable : public rtl::TScopedRegistry<TPersonalityInfo> {
public:
  TPersonalityTable() { AddNative(); }

protected:
  void OnReset() override { AddNative(); }

private:
  void AddNative() {
    AddFor({}, {PascalPersonality, ".pas", "", "ofm", pfkNative});
    AddFor({}, {CppPersonality, ".cpp", ".h", "ofm", pfkNative});
  }
};

TPersonalityTable& Table() {
  static TPersonalityTable table;
  return table;
}

// The pointer leads into the table itself, so callers copy the record at once, before an add or
// remove can invalidate it.
const TPersonalityInfo* Lookup(const std::string& id) {
  for (const auto& e : Table())
    if (rtl::SameText(e.Item.Id, id)) return &e.Item;
  return nullptr;
}

}  // namespace

void RegisterPersonality(const TPersonalityInfo& info) {
  if (info.Id.empty()) throw EToolsAPIError("RegisterPersonality: the personality has no id");
  if (Lookup(info.Id)) throw EToolsAPIError("The personality \"" + info.Id + "\" is registered already");
  Table().Add(info);
}

bool UnregisterPersonality(const std::string& id) {
  return Table().RemoveIf([&](const auto& e) { return rtl::SameText(e.Item.Id, id); }) > 0;
}

std::optional<TPersonalityInfo> FindPersonality(const std::string& id) {
  if (const TPersonalityInfo* p = Lookup(id)) return *p;
  return std::nullopt;
}

TPersonalityInfo PersonalityInfo(const std::string& id) {
  if (const TPersonalityInfo* p = Lookup(id)) return *p;
  // An empty id gets its own message, since there is no name to quote.
  throw EToolsAPIError(id.empty() ? std::string("No personality is active")
                                  : "The personality \"" + id + "\" is not registered");
}

std::vector<TPersonalityInfo> RegisteredPersonalities() { return Table().Snapshot(); }

}  // namespace host
