/*
 * Keeps two process-wide registries, one of file open handlers and one of build tools tagged with
 * a personality, and answers lookups in them.
 */
#include "platform/host/OpenHandlers.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/SysUtils.h"

namespace host {

namespace {

rtl::TScopedRegistry<TFileOpenHandler*>& Handlers() {
  static rtl::TScopedRegistry<TFileOpenHandler*> r;
  return r;
}

struct TBuildToolEntry {
  std::string Personality;
  com::IPtr<com::IInterface> Tool;
};
rtl::TScopedRegistry<TBuildToolEntry>& Tools() {
  static rtl::TScopedRegistry<TBuildToolEntry> r;
  return r;
}

}  // namespace

void RegisterOpenHandler(TFileOpenHandler* handler) {
  if (handler) Handlers().Add(handler);
}

void UnregisterOpenHandler(TFileOpenHandler* handler) {
  // Matches by pointer, since registering a handler hands out no id.
  Handlers().RemoveIf([handler](const auto& e) { return e.Item == handler; });
}

TFileOpenHandler* FindOpenHandler(int requestKind, const std::string& fileName) {
  // CanOpen is handler code, so the loop runs over a snapshot. Order matters: the first handler
  // that accepts ends the search.
  for (TFileOpenHandler* h : Handlers().Snapshot())
    if (h->CanOpen(requestKind, fileName)) return h;
  return nullptr;
}

int RegisterBuildTool(const std::string& personality, com::IInterface* tool) {
  return Tools().Add({personality, com::IPtr<com::IInterface>(tool)});
}

void UnregisterBuildTool(int id) { Tools().Remove(id); }

// Collects the matching tools, ignoring case in the personality; the result is empty when none
// match.
std::vector<com::IPtr<com::IInterface>> BuildTools(const std::string& personality) {
  std::vector<com::IPtr<com::IInterface>> r;
  for (const auto& e : Tools())
    if (rtl::SameText(e.Item.Personality, personality)) r.push_back(e.Item.Tool);
  return r;
}

}  // namespace host
