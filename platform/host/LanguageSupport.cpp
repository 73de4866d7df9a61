/*
 * Keeps what packages register for editors, save filters, build tasks and project extensions, and
 * counts or records the editor calls made. Each kind has its own scoped registry, created on first
 * use. Lookups go through the entries one by one and compare text without regard to case, or as
 * file names for project extensions. The registries treat a repeated key differently: some ignore
 * it, some replace the old entry, and traits stack up.
 */
#include "platform/host/LanguageSupport.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/SysUtils.h"

namespace host {

namespace {

struct TEditorTypeEntry {
  std::string EditorType, Personality;
};
struct TEditorTraitEntry {
  std::string EditorType, Personality;
  rtl::TGUID TraitId;
  com::IPtr<com::IInterface> Trait;
};
struct TExtensionsEntry {
  std::string EditorType, Personality, Extensions;
};
struct TTaskHostEntry {
  std::string Name;
  com::IPtr<com::IInterface> Host;
};

rtl::TScopedRegistry<TEditorTypeEntry>& EditorTypes() {
  static rtl::TScopedRegistry<TEditorTypeEntry> r;
  return r;
}
rtl::TScopedRegistry<TEditorTraitEntry>& EditorTraits() {
  static rtl::TScopedRegistry<TEditorTraitEntry> r;
  return r;
}
rtl::TScopedRegistry<TExtensionsEntry>& Extensions() {
  static rtl::TScopedRegistry<TExtensionsEntry> r;
  return r;
}
rtl::TScopedRegistry<std::string>& SaveFilters() {
  static rtl::TScopedRegistry<std::string> r;
  return r;
}
rtl::TScopedRegistry<TTaskHostEntry>& TaskHosts() {
  static rtl::TScopedRegistry<TTaskHostEntry> r;
  return r;
}
rtl::TScopedRegistry<std::string>& ProjectExtensions() {
  static rtl::TScopedRegistry<std::string> r;
  return r;
}

// The records of the editor calls; cleared with the registries.
class TEditorCallLog : public rtl::TPackageRegistry {
public:
  std::vector<TBlockCommentCall> BlockComments;
  int ParseModified = 0;
  // The records belong to no package, so an unload leaves them alone; only Reset clears them.
  void ReleasePackage(const std::string&) override {}
  void Reset() override {
    BlockComments.clear();
    ParseModified = 0;
  }
};
TEditorCallLog& CallLog() {
  static TEditorCallLog log;
  return log;
}

// A plain counter that build tasks share through TaskErrorCountHost; nothing but ResetErrorCount
// sets it back.
class TTaskErrorCountHost : public com::TInterfaced<IMSBuildTaskHost> {
public:
  int GetErrorCount() override { return FCount; }
  void IncErrorCount() override { ++FCount; }
  void ResetErrorCount() override { FCount = 0; }

private:
  int FCount = 0;
};

bool Same(const std::string& a, const std::string& b) { return rtl::SameText(a, b); }

}  // namespace

void RegisterEditorType(const std::string& editorTypeId, const std::string& personality) {
  // A repeated pair adds nothing, so the first registration stays the one on record.
  if (EditorTypeRegistered(editorTypeId, personality)) return;
  EditorTypes().Add({editorTypeId, personality});
}

bool EditorTypeRegistered(const std::string& editorTypeId, const std::string& personality) {
  for (const auto& e : EditorTypes())
    if (Same(e.Item.EditorType, editorTypeId) && Same(e.Item.Personality, personality)) return true;
  return false;
}

void AddEditorTrait(const std::string& editorTypeId, const std::string& personality, const rtl::TGUID& traitId,
                    com::IInterface* trait) {
  // Repeats are kept on purpose of the lookup below: when a newer entry is removed, the older one
  // for the same key answers again.
  EditorTraits().Add({editorTypeId, personality, traitId, com::IPtr<com::IInterface>(trait)});
}

com::IPtr<com::IInterface> GetEditorTrait(const std::string& editorTypeId, const std::string& personality,
                                          const rtl::TGUID& traitId) {
  const auto& entries = EditorTraits().Entries();
  // The newest registration wins.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const TEditorTraitEntry& e = it->Item;
    // The newest entry that matches decides alone. If its trait is null or doesn't support the
    // interface, the answer is nullptr and older entries are not tried.
    if (e.TraitId == traitId && Same(e.EditorType, editorTypeId) && Same(e.Personality, personality)) {
      void* p = nullptr;
      if (e.Trait && e.Trait->QueryInterface(traitId, &p) == com::S_OK && p) {
        // QueryInterface has already counted this reference, so Attach takes it over; adding
        // another would leak the trait.
        return com::IPtr<com::IInterface>::Attach(static_cast<com::IInterface*>(p));
      }
      return nullptr;
    }
  }
  return nullptr;
}

void SetEditorFileExtensions(const std::string& editorTypeId, const std::string& personality,
                             const std::string& extensions) {
  // One entry per editor type and personality: the old one is dropped, so removing the new one
  // later does not bring it back.
  Extensions().RemoveIf([&](const auto& e) {
    return Same(e.Item.EditorType, editorTypeId) && Same(e.Item.Personality, personality);
  });
  Extensions().Add({editorTypeId, personality, extensions});
}

std::string GetEditorFileExtensions(const std::string& editorTypeId, const std::string& personality) {
  for (const auto& e : Extensions())
    if (Same(e.Item.EditorType, editorTypeId) && Same(e.Item.Personality, personality)) return e.Item.Extensions;
  // An unknown pair and one registered with no extensions look the same to the caller.
  return "";
}

// Filters are not checked for repeats; the same text added twice is listed twice.
void RegisterSourceModuleSaveFilter(const std::string& filter) { SaveFilters().Add(filter); }

std::vector<std::string> SourceModuleSaveFilters() { return SaveFilters().Snapshot(); }

com::IPtr<IMSBuildTaskHost> TaskErrorCountHost() {
  // The function's own reference keeps this one object alive for the whole run, so its count
  // carries over from build to build until it is reset.
  static com::IPtr<IMSBuildTaskHost> host(new TTaskErrorCountHost());
  return host;
}

void MSBuildRegisterTaskHost(const std::string& taskName, com::IInterface* taskHost) {
  // A later host for the same task name replaces the earlier one, which loses the registry's
  // reference.
  TaskHosts().RemoveIf([&](const auto& e) { return Same(e.Item.Name, taskName); });
  TaskHosts().Add({taskName, com::IPtr<com::IInterface>(taskHost)});
}

com::IPtr<com::IInterface> FindMSBuildTaskHost(const std::string& taskName) {
  // A task registered with a null host gives the same empty answer as an unknown task.
  for (const auto& e : TaskHosts())
    if (Same(e.Item.Name, taskName)) return e.Item.Host;
  return nullptr;
}

void RegisterProjectExtension(const std::string& extension) {
  if (!IsProjectExtension(extension)) ProjectExtensions().Add(extension);
}

bool IsProjectExtension(const std::string& extension) {
  // Compared as file names, not through Same, so case counts as it does for files on the platform.
  for (const auto& e : ProjectExtensions())
    if (rtl::SameFileName(e.Item, extension)) return true;
  return false;
}

void BlockComment(com::IInterface* view, const std::string& lineComment, const std::string& docComment) {
  // Only records the request; no text in the view is changed.
  CallLog().BlockComments.push_back({view, lineComment, docComment});
}

// The reference is to the live list: later calls show up in it, and a reset empties it. Copy it to
// compare before and after.
const std::vector<TBlockCommentCall>& BlockCommentCalls() { return CallLog().BlockComments; }

void ParseThreadModified() { ++CallLog().ParseModified; }

int ParseThreadModifiedCount() { return CallLog().ParseModified; }

}  // namespace host
