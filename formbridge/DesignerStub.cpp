/*
 * Drives the assembly's component designer for the host. Create builds the stub and Construct
 * connects it: it creates the managed object, gives it the environment stub, enters this stub in
 * the designer map and subscribes to option changes. The other host calls are then forwarded
 * through Designer(), and failed results are raised. Methods that create a root wrap it in a new
 * stub and add that to the root map, while finding or opening a root looks for a stub in that map.
 * Name enumerations come back through GetStr on this same object.
 */
#include "formbridge/DesignerStub.h"
#include "formbridge/DesignEnvironmentStub.h"
#include "formbridge/RootStub.h"
#include "platform/com/AxCtrls.h"
#include "platform/com/ComServ.h"
#include "platform/host/DesignerHost.h"
#include "platform/vcl/Forms.h"

namespace formbridge {

namespace {


// The form creator the assembly reads a new form from (the host's form
// source creator, its values taken when it is wrapped).
class TInteropFormCreator : public host::TStubIDispatch<IInteropFormCreator> {
public:
  explicit TInteropFormCreator(cd::IFormSourceCreator* creator) {
    FMainForm = creator->GetMainForm();
    FFormName = creator->GetFormName();
    FAncestor = creator->GetAncestorName();
    FFormFile = creator->NewFormFile();
    com::IPtr<cd::IFormSourceCreatorFile2> second;
    // The second file is optional: a creator without this interface leaves FSecondFile null, and
    // Method6 then succeeds with a null stream.
    if (com::Supports(creator, second)) FSecondFile = second->NewSecondFile();
    // The form file's own first line names the form's class.
    if (FFormFile) {
      // Takes what follows the first colon. For "object Form1: TForm1" the colon is at index 12,
      // the rest is " TForm1" and trimming leaves "TForm1". An empty file or a first line without
      // a colon leaves the class name empty.
      rtl::TStringList lines;
      lines.SetText(FFormFile->GetSource());
      std::string first = lines.Count() ? rtl::Trim(lines[0]) : std::string();
      size_t colon = first.find(':');
      if (colon != std::string::npos) FFormClass = rtl::Trim(first.substr(colon + 1));
    }
  }
  HRESULT Method1(BSTR* value) override { return Out(value, FFormName); }
  HRESULT Method2(VARIANT_BOOL* value) override {
    if (value) *value = com::ToVariantBool(FMainForm);
    return com::S_OK;
  }
  HRESULT Method3(BSTR* value) override { return Out(value, FAncestor); }
  HRESULT Method4(BSTR* value) override { return Out(value, FFormClass); }
  HRESULT GetFormStream(IStream** stream) override { return FileStream(FFormFile, stream); }
  HRESULT Method6(IStream** stream) override { return FileStream(FSecondFile, stream); }

private:
  static HRESULT Out(BSTR* out, const std::string& value) {
    com::ClearOutString(out);
    return Stub([&] { com::SetOutString(out, value); });
  }
  static HRESULT FileStream(const com::IPtr<host::IOTAFile>& file, IStream** stream) {
    if (!stream) return com::E_POINTER;
    *stream = nullptr;
    // A missing file is a valid answer, reported as success with a null stream; only a null out
    // pointer is an error.
    if (!file) return com::S_OK;
    return Stub([&] {
      // The age counts in days, so its distance from 25569 is scaled by 86400 seconds: an age of
      // 25570.5 gives 1.5 * 86400 = 129600. A negative age is the unknown case.
      rtl::TDateTime age = file->GetAge();
      // 32-bit seconds of the file's age (0 when the host does not know it).
      int32_t time = age < 0 ? 0 : int32_t((age - 25569.0) * 86400.0);
      // Each request gets a new stream over the file's source, so one reader's position does not
      // affect another's. The adapter owns the string stream, and the AddRef below is the
      // reference the caller has to release.
      auto adapter = new cd::TDatedStreamAdapter(std::make_unique<rtl::TStringStream>(file->GetSource()), time);
      *stream = static_cast<cd::IRootStream*>(adapter);
      (*stream)->AddRef();
    });
  }
  bool FMainForm = false;
  std::string FFormName, FAncestor, FFormClass;
  com::IPtr<host::IOTAFile> FFormFile, FSecondFile;
};

}  // namespace

// ---- the dated stream handed to the assembly

TInteropDatedStreamAdapter::TInteropDatedStreamAdapter(std::unique_ptr<rtl::TStream> stream, int32_t modifyTime)
    : FStream(std::move(stream)), FAdapter(new com::TStreamAdapter(FStream.get())), FTime(modifyTime) {}

HRESULT TInteropDatedStreamAdapter::GetModifyTime(int32_t* time) {
  if (!time) return com::E_POINTER;
  *time = FTime;
  return com::S_OK;
}

HRESULT TInteropDatedStreamAdapter::SetModifyTime(int32_t time) {
  // Changes just the value held here, which GetModifyTime returns from then on; the wrapped stream
  // is not told.
  FTime = time;
  return com::S_OK;
}

// ---- construction

com::IPtr<cd::IComponentDesigner> TVCLDotNetDesignerStub::Create(cd::IDesignEnvironment* environment) {
  // Held by a counted pointer before Construct runs, because construction hands this object to
  // others, and a reference taken and released there would otherwise destroy it.
  com::IPtr<TVCLDotNetDesignerStub> self(new TVCLDotNetDesignerStub);
  try {
    // A failure is shown to the user and not passed on, so the caller still gets a stub, one on
    // which the later construction steps may not have run. The destructor allows for that with its
    // checks.
    self->Construct(environment);
  } catch (const rtl::Exception& e) {
    vcl::Application->ShowException(SDesignerInitFailed + e.Message);
  }
  return com::IPtr<cd::IComponentDesigner>(static_cast<cd::IComponentDesignerEx*>(self.get()));
}

void TVCLDotNetDesignerStub::Construct(cd::IDesignEnvironment* environment) {
  FEnvironment = environment;
  com::IPtr<_TInteropComponentDesigner> coclass;
  // Creates the object by its class and asks it for the working interface in a second step, so
  // that an assembly lacking that interface gets its own error message.
  com::OleCheck(com::CoCreateInstance(CLASS_TInteropComponentDesigner, nullptr, _TInteropComponentDesigner::IID,
                                      reinterpret_cast<void**>(coclass.out())));
  if (!com::Supports(coclass, FManaged))
    throw com::EOleSysError("The design assembly's component designer does not answer its interface",
                            com::E_NOINTERFACE);
  auto* envStub = new TDesignEnvironmentStub(environment);
  FEnvironmentStub = static_cast<IInteropDesignEnvironment*>(envStub);
  // The assembly gets its environment before the stub is entered in the map and before
  // OptionsHandler makes its first calls into it.
  com::OleCheck(FManaged->SetEnvironment(envStub));
  if (DesignerMap()) FMapName = DesignerMap()->Add(this);
  // The handler captures this without a reference, so the returned token has to be kept for the
  // destructor to unsubscribe with.
  FOptionsHandler = cd::DesignerEnvironmentOptions().Changed.Add([this](rtl::TObject*) { OptionsHandler(); });
  // The subscription covers later changes; this direct call passes on the values in force now.
  OptionsHandler();
}

TVCLDotNetDesignerStub::~TVCLDotNetDesignerStub() {
  // Only an entry that was made is removed; the name is not asked again.
  if (DesignerMap() && !FMapName.empty()) DesignerMap()->RemoveByName(FMapName);
  // Without the removal, the next option change would call into a destroyed object.
  if (FOptionsHandler) cd::DesignerEnvironmentOptions().Changed.Remove(FOptionsHandler);
}

void TVCLDotNetDesignerStub::OptionsHandler() {
  // Pushes two of the options to the managed designer. The assembly can read these and others
  // itself through GetDesignOptions on the environment stub.
  cd::TDesignerEnvironmentOptions& o = cd::DesignerEnvironmentOptions();
  com::OleCheck(Designer()->Method35(com::ToVariantBool(o.ShowComponentCaptions)));
  com::OleCheck(Designer()->Method33(com::ToVariantBool(o.ShowNonVisualComponents)));
}

com::HRESULT TVCLDotNetDesignerStub::QueryUnknownInterface(const rtl::TGUID& iid, void** obj) {
  // Both interface ids are answered with the same pointer. The cast goes through
  // IComponentDesignerEx to name one base path, and the AddRef is the reference a COM query owes
  // its caller.
  if (iid == cd::IID_IComponentDesigner100 || iid == cd::IID_IComponentDesigner200) {
    *obj = static_cast<cd::IComponentDesigner*>(static_cast<cd::IComponentDesignerEx*>(this));
    AddRef();
    return com::S_OK;
  }
  *obj = nullptr;
  return com::E_NOINTERFACE;
}

// ---- roots

com::IPtr<cd::IRoot> TVCLDotNetDesignerStub::NewRootStub(IInterface* module, const com::IPtr<IInteropRoot>& managed) {
  // The assembly may succeed and still return no root; that becomes a null result with nothing
  // added to the map.
  if (!managed) return nullptr;
  com::IPtr<cd::IRoot> root(static_cast<cd::IRootEx*>(new TVCLDotNetRootStub(managed.get(), FEnvironment.get(), module)));
  // This entry is what lets FindRoot, GetActiveRoot, OpenRoot and GetRoot hand out the same stub
  // later, since they go through Mapped.
  if (RootMap()) RootMap()->Add(root.get());
  return root;
}

// Looks up a stub and makes none, so repeated queries do not produce several stubs for one managed
// root. Without a root map the answer is null even for a root the assembly knows.
com::IPtr<cd::IRoot> TVCLDotNetDesignerStub::Mapped(const com::IPtr<IInteropRoot>& managed) const {
  if (!managed || !RootMap()) return nullptr;
  return RootMap()->FromManaged(managed.get());
}

com::IPtr<cd::IRoot> TVCLDotNetDesignerStub::CreateNewRoot(IInterface* module, const std::string& name, bool flag,
                                                         const std::string& s1, const std::string& s2,
                                                         const std::string& s3) {
  com::IPtr<IInteropDesignerModule> m(new TInteropDesignerModule(module));
  // These locals own the strings whose pointers are passed below, so they have to last until the
  // call has returned.
  com::WideString n(name), a(s1), b(s2), c(s3);
  com::IPtr<IInteropRoot> managed;
  com::OleCheck(Designer()->CreateNewRoot(m.get(), n.c_bstr(), com::ToVariantBool(flag), a.c_bstr(), b.c_bstr(),
                                          c.c_bstr(), managed.out()));
  return NewRootStub(module, managed);
}

com::IPtr<cd::IRoot> TVCLDotNetDesignerStub::CreateRootFromStream(IInterface* module, const std::string& name1,
                                                                const std::string& name2, IStream* stream) {
  int32_t time = 0;
  com::IPtr<cd::IStreamModifyTime> dated;
  // A stream that carries no modify time is handed over with 0.
  if (com::Supports(stream, dated)) time = dated->GetModifyTime();
  // Wraps the host's stream and keeps a reference to it. The time is a copy, so a SetModifyTime by
  // the assembly does not reach the host's stream.
  com::IPtr<IStream> lent(new TInteropDatedStreamAdapter(std::make_unique<com::TOleStream>(com::IPtr<IStream>(stream)), time));
  com::IPtr<IInteropDesignerModule> m(new TInteropDesignerModule(module));
  com::WideString a(name1), b(name2);
  com::IPtr<IInteropRoot> managed;
  com::OleCheck(Designer()->CreateRootFromStream(m.get(), a.c_bstr(), b.c_bstr(), lent.get(), managed.out()));
  return NewRootStub(module, managed);
}

com::IPtr<cd::IRoot> TVCLDotNetDesignerStub::CreateRootFromCreator(IInterface* module, const std::string& name,
                                                                 IInterface* creator) {
  com::IPtr<IInteropFormCreator> c;
  com::IPtr<cd::IFormSourceCreator> source;
  // A creator that offers no form source is passed to the assembly as null, which leaves the
  // decision to the assembly.
  if (com::Supports(creator, source)) c = new TInteropFormCreator(source.get());
  com::IPtr<IInteropDesignerModule> m(new TInteropDesignerModule(module));
  com::WideString n(name);
  com::IPtr<IInteropRoot> managed;
  com::OleCheck(Designer()->CreateRootFromCreator(m.get(), n.c_bstr(), c.get(), managed.out()));
  return NewRootStub(module, managed);
}

// Shared by the getters that return one string: the caller names the COM method, and the local
// WideString receives the returned string and frees it after the copy.
std::string TVCLDotNetDesignerStub::Text(HRESULT (IInteropComponentDesigner::*get)(BSTR*)) {
  com::WideString s;
  com::OleCheck((Designer()->*get)(s.put()));
  return s.str();
}

std::string TVCLDotNetDesignerStub::GetDesignerName() { return Text(&IInteropComponentDesigner::GetDesignerName); }

void TVCLDotNetDesignerStub::GetStreamStrings(rtl::TStream& stream, rtl::TStrings& strings) {
  // soReference leaves ownership with the caller, so releasing the adapter does not free the
  // stream.
  com::IPtr<IStream> lent(new com::TStreamAdapter(&stream, com::soReference));
  com::TSafeArrayHolder list;
  com::OleCheck(Designer()->GetStreamStrings(lent.get(), list.put()));
  // Appends to the caller's list; what was in it before stays.
  for (const std::string& s : com::SafeArrayToStrings(list.get())) strings.Add(s);
}

void TVCLDotNetDesignerStub::ReloadDesigner() { com::OleCheck(Designer()->Method6()); }

bool TVCLDotNetDesignerStub::EditAction(int32_t action) {
  com::IPtr<IInteropEditHandler> h;
  // Edit handling is an optional interface of the managed designer; without it the action counts
  // as not done.
  if (!com::Supports(Designer(), h)) return false;
  VARIANT_BOOL done = com::VARIANT_FALSE;
  com::OleCheck(h->EditAction(action, &done));
  return done != 0;
}

com::IPtr<cd::IRootFile> TVCLDotNetDesignerStub::GetFile(const std::string& fileName) {
  com::WideString n(fileName);
  com::IPtr<IInteropFile> file;
  com::OleCheck(Designer()->GetFile(n.c_bstr(), file.out()));
  if (!file) return nullptr;
  return com::IPtr<cd::IRootFile>(new TStubFile(file.get()));
}

com::IPtr<cd::IRoot> TVCLDotNetDesignerStub::FindRoot(const std::string& name) {
  com::WideString n(name);
  com::IPtr<IInteropRoot> managed;
  com::OleCheck(Designer()->FindRoot(n.c_bstr(), managed.out()));
  return Mapped(managed);
}

com::IPtr<cd::IRoot> TVCLDotNetDesignerStub::GetActiveRoot() {
  com::IPtr<IInteropRoot> managed;
  com::OleCheck(Designer()->Method9(managed.out()));
  return Mapped(managed);
}

void TVCLDotNetDesignerStub::EnumNamesFor(const std::string& name, const cd::TGetStrProc& proc) {
  // The assembly reports names by calling GetStr on the object passed below, so the host's
  // procedure has to be in FStrProc while the call runs; the scope limits it to that time.
  TCallbackScope<cd::TGetStrProc> scope(FStrProc, proc);
  com::WideString n(name);
  com::OleCheck(Designer()->EnumNamesFor(n.c_bstr(), this));
}

cd::TEditStates TVCLDotNetDesignerStub::GetEditState() {
  com::IPtr<IInteropEditHandler> h;
  if (!com::Supports(Designer(), h)) return {};
  uint16_t state = 0;
  com::OleCheck(h->GetEditState(&state));
  return cd::EditStatesFromBits(state);
}

std::string TVCLDotNetDesignerStub::GetFileFilter() { return Text(&IInteropComponentDesigner::Method11); }
std::string TVCLDotNetDesignerStub::GetFileExtensions() { return Text(&IInteropComponentDesigner::Method12); }

void TVCLDotNetDesignerStub::EnumNames(const cd::TGetStrProc& proc) {
  TCallbackScope<cd::TGetStrProc> scope(FStrProc, proc);
  com::OleCheck(Designer()->EnumNames(this));
}

void TVCLDotNetDesignerStub::Deliver(SAFEARRAY* properties, const cd::TGetPropProc& proc) {
  if (!properties || !proc) return;
  for (const com::IPtr<IInterface>& item : com::SafeArrayToInterfaces(properties)) {
    com::IPtr<IInteropProperty> p;
    // Array items that are not properties are skipped without an error.
    if (!com::Supports(item, p)) continue;
    com::IPtr<host::IProperty> converted = host::InteropPropToProp(p.get());
    // The procedure gets a bare pointer that is held here only until the next item; to keep the
    // property it has to take its own reference.
    proc(converted.get());
  }
}

void TVCLDotNetDesignerStub::GetProperties(const cd::TGetPropProc& proc) {
  com::TSafeArrayHolder list;
  com::OleCheck(Designer()->GetProperties(list.put()));
  Deliver(list.get(), proc);
}

void TVCLDotNetDesignerStub::GetSelectionProperties(IInterface* selections, IInterface* root, const cd::TGetPropProc& proc) {
  com::IPtr<IManagedSelections> s;
  com::IPtr<IManagedRoot> r;
  // Both arguments have to be stubs that can give back their managed object. If either is not, no
  // property is delivered and no error is raised.
  if (!com::Supports(selections, s) || !com::Supports(root, r)) return;
  com::TSafeArrayHolder list;
  com::OleCheck(Designer()->GetSelectionProperties(s->GetManagedSelections(), r->GetManagedRoot(), list.put()));
  Deliver(list.get(), proc);
}

std::string TVCLDotNetDesignerStub::GetProductName() { return Text(&IInteropComponentDesigner::Method18); }
std::string TVCLDotNetDesignerStub::GetFrameworkName() { return Text(&IInteropComponentDesigner::Method19); }
void TVCLDotNetDesignerStub::BeginDesign() { com::OleCheck(Designer()->Method20()); }
void TVCLDotNetDesignerStub::EndDesign() { com::OleCheck(Designer()->Method21()); }

void TVCLDotNetDesignerStub::Activate(IInterface* activatable) {
  com::IPtr<IManagedActivatable> a;
  // An object without a managed counterpart is ignored, because the assembly could not activate
  // it.
  if (com::Supports(activatable, a)) com::OleCheck(Designer()->Method22(a->GetManagedObject()));
}

com::IPtr<cd::IRoot> TVCLDotNetDesignerStub::OpenRoot(const std::string& name) {
  com::WideString n(name);
  com::IPtr<IInteropRoot> managed;
  com::OleCheck(Designer()->Method23(n.c_bstr(), managed.out()));
  return Mapped(managed);
}

void TVCLDotNetDesignerStub::Idle() { com::OleCheck(Designer()->Method24()); }

bool TVCLDotNetDesignerStub::GetBusy() {
  VARIANT_BOOL b = com::VARIANT_FALSE;
  com::OleCheck(Designer()->Method25(&b));
  return b != 0;
}

void TVCLDotNetDesignerStub::SetBusy(bool busy) { com::OleCheck(Designer()->Method26(com::ToVariantBool(busy))); }

com::IPtr<cd::IRoot> TVCLDotNetDesignerStub::GetRoot(int32_t index) {
  com::IPtr<IInteropRoot> managed;
  com::OleCheck(Designer()->GetRoot(index, managed.out()));
  // The index goes to the assembly unchecked, and a failure there is raised. The result can be
  // null even for an index below GetRootCount(), since that counts the assembly's roots and not
  // the stubs in the map.
  return Mapped(managed);
}

int32_t TVCLDotNetDesignerStub::GetRootCount() {
  int32_t n = 0;
  com::OleCheck(Designer()->GetRootCount(&n));
  return n;
}

bool TVCLDotNetDesignerStub::IsKnownClass(const std::string& name) {
  com::WideString n(name);
  VARIANT_BOOL b = com::VARIANT_FALSE;
  com::OleCheck(Designer()->Method29(n.c_bstr(), &b));
  return b != 0;
}

// ---- callbacks from the assembly

HRESULT TVCLDotNetDesignerStub::GetStr(BSTR value) {
  return Stub([&] {
    // A name that arrives when no enumeration is running has no receiver and is dropped.
    if (FStrProc) FStrProc(com::OleStrToString(value));
  });
}

HRESULT TVCLDotNetDesignerStub::GetProp(IInteropProperty* property) {
  return Stub([&] {
    // Checked before the conversion, so no host property is made when there is nobody to receive
    // it.
    if (!FPropProc) return;
    com::IPtr<host::IProperty> converted = host::InteropPropToProp(property);
    FPropProc(converted.get());
  });
}

}  // namespace formbridge
