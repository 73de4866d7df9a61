/*
 * Keeps the registry of form designers and the list of open forms, and opens, finds and closes
 * those forms. Opening a form picks a designer name by file extension, runs the pending
 * initialisation procedures so that the designers can register, then hands the chosen one a stream
 * over the file's bytes. The designer answers with a root, which the form's entry holds until the
 * form is closed or the root is reported destroyed. Registrations are tagged with a package, so a
 * package's forms can be closed before its code goes away. The state lives in function-local
 * statics that ResetDesignerFramework largely clears, and many steps add a line to a shared log.
 */
#include "platform/host/ComponentDesigner.h"
#include <sys/stat.h>
#include <algorithm>
#include "platform/com/AxCtrls.h"
#include "platform/host/DesignerHost.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/SysUtils.h"

namespace host::ComponentDesigner {

// Keeps the low eleven bits and drops the rest: 0x0801 becomes 0x0001.
TEditStates EditStatesFromBits(uint32_t bits) { return TEditStates::FromBits(bits & 0x7FFu); }

// The adapter works on the raw pointer, so the stream has to stay in FStream for as long as the
// adapter is used.
TDatedStreamAdapter::TDatedStreamAdapter(std::unique_ptr<rtl::TStream> stream, int32_t modifyTime)
    : FStream(std::move(stream)), FAdapter(new com::TStreamAdapter(FStream.get())), FTime(modifyTime) {}

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

namespace {

// Never lets a std::exception out, so one designer that cannot tell its name does not stop a log
// line or the search in FindDesigner.
std::string NameOf(IComponentDesigner* d) {
  if (!d) return "(nil)";
  try {
    return d->GetDesignerName();
  } catch (const std::exception&) {
    return "(unnamed)";
  }
}

struct TInitEntry {
  TInitializeDesignerProc Proc;
  bool Done = false;
};

rtl::TScopedRegistry<TInitEntry>& InitProcs() {
  static rtl::TScopedRegistry<TInitEntry> r;
  return r;
}

class TComponentDesignersList : public com::TInterfaced<IComponentDesigners> {
public:
  int32_t GetCount() override { return static_cast<int32_t>(FDesigners.Count()); }
  IPtr<IComponentDesigner> GetDesigner(int32_t index) override {
    // The negative test comes first; cast to size_t, -1 would turn into a huge index.
    if (index < 0 || size_t(index) >= FDesigners.Count()) return nullptr;
    return FDesigners.Entries()[size_t(index)].Item;
  }
  void DesignersChanged() override { Log().push_back("Designers.DesignersChanged"); }
  void Add(IComponentDesigner* designer) override {
    if (!designer) return;
    Log().push_back("Designers.Add " + NameOf(designer));
    // A second Add of the same designer is logged but changes nothing, so the entry keeps the
    // package of its first registration.
    for (const auto& e : FDesigners)
      if (e.Item.get() == designer) return;
    FDesigners.Add(IPtr<IComponentDesigner>(designer));
  }
  void Remove(IComponentDesigner* designer) override {
    Log().push_back("Designers.Remove");
    FDesigners.RemoveIf([&](const auto& e) { return e.Item.get() == designer; });
  }
  void DesignerChanged(IComponentDesigner* designer) override {
    Log().push_back("Designers.DesignerChanged " + NameOf(designer));
  }
  void RootDestroyed(IRoot* root) override {
    Log().push_back("Designers.RootDestroyed");
    // The designer's report is what drops the form's entry; TFormEditor::Close allows for this
    // happening while it runs.
    FormEditor().RootDestroyed(root);
  }
  rtl::TScopedRegistry<IPtr<IComponentDesigner>> FDesigners;
};

TComponentDesignersList& DesignerList() {
  static IPtr<TComponentDesignersList> list(new TComponentDesignersList);
  return *list;
}

rtl::TScopedRegistry<IPtr<ITopLevelsHandler>>& TopLevels() {
  static rtl::TScopedRegistry<IPtr<ITopLevelsHandler>> r;
  return r;
}

struct TDesignerType {
  std::string Extension;
  std::string DesignerName;
};

std::vector<TDesignerType>& DesignerTypes() {
  // The host knows the form file kinds of its designers.
  static std::vector<TDesignerType> types{{"nfm", "VCL.NET"}};
  return types;
}

// A designer that belongs to no open form with a root gives "(unknown)", which is also the case
// while its root is still being made.
std::string RootNameOf(IDesigner* designer) {
  if (!designer) return "(nil)";
  TOpenForm* f = FormEditor().FindByDesigner(designer);
  if (f && f->Root) return f->Root->GetRootName();
  return "(unknown)";
}

}  // namespace

// The procedure does not run here; it waits for the next InitializeDesigners, which Open calls
// before it looks for a designer.
void RegisterInitializeDesigner(TInitializeDesignerProc proc) {
  if (proc) InitProcs().Add({proc, false});
}

// Runs each pending procedure once. The ids are collected beforehand, so a procedure registered by
// another one during this call has to wait for the next call.
void InitializeDesigners() {
  // A copy: a procedure may register more.
  std::vector<int> ids;
  for (const auto& e : InitProcs())
    if (!e.Item.Done) ids.push_back(e.Id);
  for (int id : ids) {
    // Looked up again by id, because an earlier procedure may have changed the registry since the
    // ids were collected.
    TInitEntry* entry = InitProcs().Find(id);
    if (!entry || entry->Done) continue;
    // Set before the call, so that a nested InitializeDesigners does not start the same procedure
    // again. A procedure that throws therefore also counts as done.
    entry->Done = true;
    std::string package;
    for (const auto& e : InitProcs())
      if (e.Id == id) package = e.Package;
    // What the designer registers belongs to its package.
    rtl::TRegistrationScope scope(package);
    entry->Proc(static_cast<IDesignEnvironment*>(&HostDesignEnvironment()));
  }
}

IComponentDesigners* Designers() { return &DesignerList(); }

// The first match in the registry's order wins; null when no registered designer has the name.
IPtr<IComponentDesigner> FindDesigner(const std::string& name) {
  for (const auto& e : DesignerList().FDesigners)
    if (rtl::SameText(NameOf(e.Item.get()), name)) return e.Item;
  return nullptr;
}

namespace {
std::string PackageOfDesigner(IComponentDesigner* designer) {
  for (const auto& e : DesignerList().FDesigners)
    if (e.Item.get() == designer) return e.Package;
  return {};
}
}  // namespace

// The designer of the most recently opened form, or the first registered one when no form is open.
// Null is possible in both cases, as the form's designer may have been removed meanwhile.
IPtr<IComponentDesigner> ActiveDesigner() {
  const auto& forms = FormEditor().Forms();
  if (!forms.empty()) return FindDesigner(forms.back()->DesignerName);
  if (DesignerList().FDesigners.Empty()) return nullptr;
  return DesignerList().FDesigners.Entries().front().Item;
}

// An extension has one designer: registering it again replaces the name. The extension is given
// without its dot, because DesignerTypeOf strips the dot before comparing.
void RegisterDesignerType(const std::string& formFileExtension, const std::string& designerName) {
  for (TDesignerType& t : DesignerTypes())
    if (rtl::SameText(t.Extension, formFileExtension)) {
      t.DesignerName = designerName;
      return;
    }
  DesignerTypes().push_back({formFileExtension, designerName});
}

// "Form1.nfm" gives ".nfm", then "nfm", which the built-in entry maps to "VCL.NET". An extension
// nobody registered gives an empty string, and Open refuses such a file.
std::string DesignerTypeOf(const std::string& fileName) {
  std::string ext = rtl::ExtractFileExt(fileName);
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  for (const TDesignerType& t : DesignerTypes())
    if (rtl::SameText(t.Extension, ext)) return t.DesignerName;
  return {};
}

void RegisterTopLevelsHandler(ITopLevelsHandler* handler) {
  if (handler) TopLevels().Add(IPtr<ITopLevelsHandler>(handler));
}

void UnregisterTopLevelsHandler(ITopLevelsHandler* handler) {
  TopLevels().RemoveIf([&](const auto& e) { return e.Item.get() == handler; });
}

// Returns a copy that holds its own references, so a handler may unregister while the caller walks
// the list.
std::vector<IPtr<ITopLevelsHandler>> TopLevelsHandlers() {
  std::vector<IPtr<ITopLevelsHandler>> r;
  for (const auto& e : TopLevels()) r.push_back(e.Item);
  return r;
}

void DesignNotificationItemDeleted(IDesigner* designer, rtl::TPersistent* item) {
  Log().push_back("ItemDeleted " + RootNameOf(designer) + " " + (item ? item->GetNamePath() : std::string("(nil)")));
}

void DesignNotificationSelectionChanged(IDesigner* designer, IInterface* selections) {
  Log().push_back("SelectionChanged " + RootNameOf(designer));
  if (TOpenForm* f = FormEditor().FindByDesigner(designer)) f->Selection = selections;
}

void DesignNotificationDesignerOpened(IDesigner* designer, bool resurrecting) {
  Log().push_back("DesignerOpened " + RootNameOf(designer) + (resurrecting ? " True" : " False"));
}

void DesignNotificationDesignerClosed(IDesigner* designer, bool goingDormant) {
  Log().push_back("DesignerClosed " + RootNameOf(designer) + (goingDormant ? " True" : " False"));
}

void DesignNotificationItemsModified(IDesigner* designer) {
  Log().push_back("ItemsModified " + RootNameOf(designer));
  if (TOpenForm* f = FormEditor().FindByDesigner(designer)) ++f->ModifiedCount;
}

TDesignerEnvironmentOptions& DesignerEnvironmentOptions() {
  static TDesignerEnvironmentOptions options;
  return options;
}

// ---- the form editor

namespace {
// Seconds since the epoch cut to 32 bits, or 0 when the file cannot be examined.
int32_t FileDate(const std::string& fileName) {
  struct stat st;
  if (::stat(fileName.c_str(), &st) != 0) return 0;
  return static_cast<int32_t>(st.st_mtime);
}

// A stream over the file's bytes that carries its age.
class TFormFileStream : public com::TInterfaced<com::IStream, IStreamModifyTime> {
public:
  // Takes over the stream and passes each call on to the inner adapter. Listing both interfaces on
  // this class lets a designer given the IStream ask the same object for the file's age.
  TFormFileStream(std::unique_ptr<rtl::TStream> stream, int32_t time) : FInner(new TDatedStreamAdapter(std::move(stream), time)) {}
  com::HRESULT Read(void* b, uint32_t c, uint32_t* d) override { return FInner->Read(b, c, d); }
  com::HRESULT Write(const void* b, uint32_t c, uint32_t* d) override { return FInner->Write(b, c, d); }
  com::HRESULT Seek(int64_t m, uint32_t o, uint64_t* p) override { return FInner->Seek(m, o, p); }
  com::HRESULT SetSize(uint64_t s) override { return FInner->SetSize(s); }
  com::HRESULT CopyTo(com::IStream* d, uint64_t c, uint64_t* r, uint64_t* w) override { return FInner->CopyTo(d, c, r, w); }
  com::HRESULT Commit(uint32_t f) override { return FInner->Commit(f); }
  com::HRESULT Revert() override { return FInner->Revert(); }
  com::HRESULT LockRegion(uint64_t o, uint64_t c, uint32_t t) override { return FInner->LockRegion(o, c, t); }
  com::HRESULT UnlockRegion(uint64_t o, uint64_t c, uint32_t t) override { return FInner->UnlockRegion(o, c, t); }
  com::HRESULT Stat(com::STATSTG* s, uint32_t f) override { return FInner->Stat(s, f); }
  com::HRESULT Clone(com::IStream** s) override { return FInner->Clone(s); }
  int32_t GetModifyTime() override { return FInner->GetModifyTime(); }
  void SetModifyTime(int32_t t) override { FInner->SetModifyTime(t); }

private:
  IPtr<TDatedStreamAdapter> FInner;
};
}  // namespace

TOpenForm& TFormEditor::Open(const std::string& fileName) {
  std::string full = rtl::ExpandFileName(fileName);
  std::string designerName = DesignerTypeOf(full);
  if (designerName.empty()) throw rtl::Exception("No designer opens form files like \"" + full + "\"");
  // Must come before FindDesigner: the designer may be registered only by one of these procedures.
  InitializeDesigners();
  IPtr<IComponentDesigner> designer = FindDesigner(designerName);
  if (!designer) throw rtl::Exception("The " + designerName + " designer is not available to open \"" + full + "\"");
  // The bytes are read into memory first, so a file that cannot be read fails here, before any
  // entry exists.
  auto bytes = std::make_unique<rtl::TMemoryStream>();
  try {
    bytes->LoadFromFile(full);
  } catch (const rtl::Exception& e) {
    throw rtl::Exception("Cannot read the form file \"" + full + "\": " + e.Message);
  }
  IPtr<com::IStream> stream(new TFormFileStream(std::move(bytes), FileDate(full)));
  // The unit is taken to lie beside the form file: "Form1.nfm" belongs to "Form1.pas".
  std::string unitName = rtl::ChangeFileExt(full, ".pas");
  IPtr<TFormModule> module(new TFormModule({unitName, full}));
  auto form = std::make_unique<TOpenForm>();
  form->FileName = full;
  form->DesignerName = designerName;
  // Remembered so that ReleasePackage can find the forms whose roots this package made.
  form->Package = PackageOfDesigner(designer.get());
  form->Module = static_cast<IDesignerModule*>(module.get());
  // The entry exists before the designer makes the root, so that
  // notifications during the creation find it.
  FForms.push_back(std::move(form));
  // Refers to the heap object and not to the vector's slot, so it stays valid when FForms grows or
  // shifts during the creation.
  TOpenForm& entry = *FForms.back();
  try {
    entry.Root = designer->CreateRootFromStream(entry.Module.get(), unitName, full, stream.get());
    if (!entry.Root) throw rtl::Exception("The designer made no root for \"" + full + "\"");
  } catch (...) {
    // Searched by address, since the designer may have opened or closed other forms and the entry
    // need not be the last any more. A missing root, thrown just above, takes this way too.
    auto it = std::find_if(FForms.begin(), FForms.end(), [&](const auto& f) { return f.get() == &entry; });
    if (it != FForms.end()) FForms.erase(it);
    throw;
  }
  Log().push_back("Open " + rtl::ExtractFileName(full));
  return entry;
}

// The form is destroyed by this call, so the caller's reference is dead afterwards. If the root's
// Close throws, the entry may remain; ReleasePackage and CloseAll then remove it themselves.
void TFormEditor::Close(TOpenForm& form) {
  // An own reference keeps the root alive through its Close, during which RootDestroyed may
  // already delete the form. After that, only the form's address is used.
  IPtr<IRoot> root = form.Root;
  Log().push_back("Close " + rtl::ExtractFileName(form.FileName));
  if (root) root->Close();
  // Dropped by the designer's report, or now.
  auto it = std::find_if(FForms.begin(), FForms.end(), [&](const auto& f) { return f.get() == &form; });
  if (it != FForms.end()) {
    // Moved out first, so the form's destructor runs when the list no longer contains it.
    std::unique_ptr<TOpenForm> gone = std::move(*it);
    FForms.erase(it);
  }
}

void TFormEditor::ReleasePackage(const std::string& package) {
  // The roots are that package's objects: they are closed while its code is
  // still there.
  for (size_t i = FForms.size(); i-- > 0;) {
    // Closing one form may drop others, so the index is checked again. With three forms, if
    // closing index 2 leaves only one, index 1 is skipped and index 0 is still looked at.
    if (i >= FForms.size() || !rtl::SamePackage(FForms[i]->Package, package)) continue;
    TOpenForm* form = FForms[i].get();
    try {
      Close(*form);
    } catch (...) {
      auto it = std::find_if(FForms.begin(), FForms.end(), [&](const auto& f) { return f.get() == form; });
      if (it != FForms.end()) FForms.erase(it);
    }
  }
}

void TFormEditor::CloseAll() {
  while (!FForms.empty()) {
    TOpenForm& last = *FForms.back();
    try {
      Close(last);
    } catch (...) {
      // Removes the form whose close failed, so the loop cannot stall on it. The address test
      // spares another form if the designer's report has already dropped this one.
      if (!FForms.empty() && FForms.back().get() == &last) FForms.pop_back();
    }
  }
}

TOpenForm* TFormEditor::FindByRoot(IRoot* root) const {
  if (!root) return nullptr;
  for (const auto& f : FForms)
    if (f->Root.get() == root) return f.get();
  // The same object asked for its root interface again.
  IPtr<IRoot> asRoot;
  // One COM object may be known by several interface pointers, so a plain comparison can miss.
  // Asking it for IRoot gives a pointer that can be compared with the stored one.
  if (com::Supports(root, asRoot))
    for (const auto& f : FForms)
      if (f->Root.get() == asRoot.get()) return f.get();
  return nullptr;
}

TOpenForm* TFormEditor::FindByDesigner(IDesigner* designer) const {
  if (!designer) return nullptr;
  for (const auto& f : FForms)
    if (f->Root) {
      // Forms store the root and not the designer, so each root is asked for its IDesigner.
      // Entries without a root are passed over.
      IPtr<IDesigner> d;
      if (com::Supports(f->Root, d) && d.get() == designer) return f.get();
    }
  return nullptr;
}

TOpenForm* TFormEditor::FindByName(const std::string& rootName) const {
  for (const auto& f : FForms)
    if (f->Root && rtl::SameText(f->Root->GetRootName(), rootName)) return f.get();
  return nullptr;
}

void TFormEditor::RootDestroyed(IRoot* root) {
  // The test for a root keeps a null argument from matching an entry whose root is still being
  // made.
  auto it = std::find_if(FForms.begin(), FForms.end(), [&](const auto& f) { return f->Root && f->Root.get() == root; });
  if (it == FForms.end()) {
    IPtr<IRoot> asRoot;
    if (!com::Supports(root, asRoot)) return;
    it = std::find_if(FForms.begin(), FForms.end(), [&](const auto& f) { return f->Root.get() == asRoot.get(); });
    if (it == FForms.end()) return;
  }
  std::unique_ptr<TOpenForm> gone = std::move(*it);
  FForms.erase(it);
}

TFormEditor& FormEditor() {
  static TFormEditor editor;
  return editor;
}

THostDesignEnvironment& HostDesignEnvironment() {
  // The static reference keeps the environment alive, however often designers take and release
  // theirs.
  static IPtr<THostDesignEnvironment> env(new THostDesignEnvironment);
  return *env;
}

// Forms go first, while the designers and handlers their roots may call are still registered. The
// log is cleared last because closing writes to it. The extension table is left as it is.
void ResetDesignerFramework() {
  FormEditor().CloseAll();
  DesignerList().FDesigners.Reset();
  TopLevels().Reset();
  InitProcs().Reset();
  DesignerEnvironmentOptions().Changed.Clear();
  DesignerEnvironmentOptions().ShowComponentCaptions = false;
  DesignerEnvironmentOptions().ShowDesignerHints = true;
  DesignerEnvironmentOptions().ShowNonVisualComponents = true;
  Log().clear();
}

}  // namespace host::ComponentDesigner
