// The stand-in of the VCL for .NET design assembly: a shared object serving
// the three coclasses of the design type library. It keeps real design
// state (roots read from form text, with their components and properties,
// selections, the designer, a palette), calls the host back through the
// interfaces the bridge hands it, records every contract call and fails any
// call it is told to (VclDesignControl.h).
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/com/AxCtrls.h"
#include "platform/com/ComServ.h"
#include "platform/com/HandleTable.h"
#include "platform/host/Varnel_studio_toolsapi_tlb.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "stand-ins/vcldesign/VclDesignControl.h"

using namespace formbridge;
using com::IPtr;
using com::WideString;

namespace vcldesign {
namespace {

// ---------------------------------------------------------------------------
// The record and the failure script

struct TFailure {
  std::string Method;  // empty: by call number
  int Countdown;       // calls of that kind still to pass
  com::HRESULT Code;
};

// One instance serves the whole library: the managed methods write Calls through Enter, and the
// test face reads and clears it. Failures and Refused are the script, ForcedRootName is used up by
// the next root, and Live counts managed objects for DllCanUnloadNow and the tests.
struct TState {
  std::vector<std::string> Calls;
  std::vector<TFailure> Failures;
  std::vector<rtl::TGUID> Refused;
  std::string ForcedRootName;
  int Live = 0;
  // Stays set across the test face's Reset, so the environment's script is applied once in the
  // life of the library and does not come back after a clear.
  bool EnvironmentRead = false;
};

TState& State() {
  static TState s;
  return s;
}

// A script may name a method with or without its interface: "IInteropRoot.Method7" hits that one,
// while plain "Method7" also hits IInteropFile.Method7, which is a different call. Case matters.
bool SameMethod(const std::string& scripted, const std::string& called) {
  if (scripted == called) return true;
  size_t dot = called.find('.');
  return dot != std::string::npos && called.compare(dot + 1, std::string::npos, scripted) == 0;
}

// Failures for runs of the host program: "Method[#n],...".
void ReadEnvironmentScript() {
  TState& s = State();
  if (s.EnvironmentRead) return;
  s.EnvironmentRead = true;
  const char* script = std::getenv("IDESUITE_VCLDESIGN_FAIL");
  if (!script) return;
  for (const std::string& item : rtl::SplitString(script, ",")) {
    std::string m = rtl::Trim(item);
    if (m.empty()) continue;
    // "CreateNewRoot#3" fails the third call. Without a number, or with an unreadable one or one
    // below 1, the first call fails. The entries join the same list that the test face's FailOn
    // fills.
    int n = 1;
    size_t hash = m.find('#');
    if (hash != std::string::npos) {
      n = std::max(1, rtl::StrToIntDef(m.substr(hash + 1), 1));
      m = m.substr(0, hash);
    }
    s.Failures.push_back({m, n, com::E_FAIL});
  }
}

// Records the call; answers the failure scripted for it, or S_OK.
com::HRESULT Enter(const std::string& method, const std::string& args = {}) {
  TState& s = State();
  // Logged before the script is consulted, so a failed call is in the record as well.
  s.Calls.push_back(args.empty() ? method : method + " " + args);
  // A call counts down the matching entries in list order until one reaches zero; that entry goes
  // and its code is returned, and entries behind it are not touched by this call. With a count of
  // 2 the first call leaves 1 and passes, the second fails, the third passes again. An entry
  // without a method counts calls of all kinds.
  for (auto it = s.Failures.begin(); it != s.Failures.end(); ++it) {
    if (!it->Method.empty() && !SameMethod(it->Method, method)) continue;
    if (--it->Countdown > 0) continue;
    com::HRESULT hr = it->Code;
    // The code was copied before, because erasing ends the entry's life. Returning afterwards
    // keeps the loop from using the dead iterator.
    s.Failures.erase(it);
    // Leaves a text for the host to fetch, as an HRESULT carries none.
    com::SetErrorInfo(com::TErrorInfo{IInterface::IID, "Varnel.Studio.Vcl.Design",
                                      "The design assembly failed in " + method, {}, 0, hr});
    return hr;
  }
  return com::S_OK;
}

// Returns from the enclosing method when a failure is scripted, so it has to stand before the
// method changes anything and fits functions that answer an HRESULT. The do-while makes it one
// statement, usable after an if without braces.
#define ENTER(...)                                                     \
  do {                                                                 \
    com::HRESULT entered_ = Enter(__VA_ARGS__);                        \
    if (com::Failed(entered_)) return entered_;                        \
  } while (0)

std::string Str(BSTR s) { return com::OleStrToString(s); }
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// COM hands out results with a reference that the caller releases, so the value is counted here
// before it is stored. A nil value is stored as nil; a nil place is skipped.
template <class T>
void SetOut(T** out, T* value) {
  if (!out) return;
  if (value) value->AddRef();
  *out = value;
}

// The base of every managed object: IDispatch members and the live count.
template <class... Intfs>
class TManaged : public com::TAutoIntfObject<Intfs...> {
public:
  // Constructor and destructor keep the count for all types built on this base, so a reference
  // leaked by the host shows as a count that does not return to zero. Factories and component
  // handles use another base and are left out.
  TManaged() { ++State().Live; }
  ~TManaged() override { --State().Live; }
};

// ---------------------------------------------------------------------------
// Design state: components with their properties, read from and written as
// form text.

struct TComp {
  // Children are owned through unique_ptr, so a component's address stays fixed while the lists
  // grow, and Parent can be a plain pointer up the tree, nil at the form. Dropping a component
  // drops what lies below it.
  std::string Name, Class;
  std::vector<std::pair<std::string, std::string>> Props;  // values as form text
  std::vector<std::unique_ptr<TComp>> Children;
  TComp* Parent = nullptr;

  // Ignores case and gives a pointer into Props, so a caller can change the value in place. Adding
  // a property may move the list and spoil the pointer.
  std::string* Find(const std::string& prop) {
    for (auto& p : Props)
      if (rtl::SameText(p.first, prop)) return &p.second;
    return nullptr;
  }
};

// Form text doubles an inner quote: 'It''s' becomes It's. Values without quotes at both ends, such
// as numbers and True, pass unchanged, and the length test keeps a lone quote from being cut
// twice.
std::string Unquoted(const std::string& v) {
  if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'')
    return rtl::StringReplace(v.substr(1, v.size() - 2), "''", "'", {rtl::rfReplaceAll});
  return v;
}

// The inverse of Unquoted for plain text: inner quotes are doubled before the outer pair goes
// around them.
std::string Quoted(const std::string& v) { return "'" + rtl::StringReplace(v, "'", "''", {rtl::rfReplaceAll}) + "'"; }

// The type of a form-text value as the inspector names it.
std::string TypeOf(const std::string& v) {
  // The text alone decides, as no class declarations are at hand: '12' in quotes is a String, bare
  // 12 an Int32, True a Boolean, an opening parenthesis Strings. What is left, such as alClient or
  // a set in brackets, is an Enum.
  if (!v.empty() && (v.front() == '\'' || v.front() == '#')) return "String";
  int64_t n;
  if (rtl::TryStrToInt64(v, n)) return "Int32";
  if (rtl::SameText(v, "True") || rtl::SameText(v, "False")) return "Boolean";
  if (!v.empty() && v.front() == '(') return "Strings";
  return "Enum";
}

class EFormText : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// Reads line by line with current as the innermost open object: a header opens a child of it,
// "end" steps back to its parent, and other lines become its properties. The first header makes
// the root, and the root's own "end" sets current back to nil. The text is accepted when exactly
// one root was opened and closed.
std::unique_ptr<TComp> ParseFormText(const std::string& text) {
  rtl::TStringList lines;
  lines.SetText(text);
  std::unique_ptr<TComp> root;
  TComp* current = nullptr;
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = rtl::Trim(lines[i]);
    if (line.empty()) continue;
    // Keywords are matched on a lowered copy, while names and values are taken from the line as
    // written.
    std::string lower = rtl::LowerCase(line);
    if (lower.starts_with("object ") || lower.starts_with("inherited ")) {
      std::string rest = rtl::Trim(line.substr(line.find(' ') + 1));
      size_t colon = rest.find(':');
      if (colon == std::string::npos) throw EFormText(rtl::Format("Line %d: \"%s\" names no class", {i + 1, line}));
      auto c = std::make_unique<TComp>();
      c->Name = rtl::Trim(rest.substr(0, colon));
      c->Class = rtl::Trim(rest.substr(colon + 1));
      // Taken before the move, because c is empty afterwards; the object itself stays where it is.
      TComp* made = c.get();
      // No open object means a new root. If one is already finished, the text holds two forms and
      // is refused.
      if (!current) {
        if (root) throw EFormText(rtl::Format("Line %d: a second root object", {i + 1}));
        root = std::move(c);
      } else {
        c->Parent = current;
        current->Children.push_back(std::move(c));
      }
      current = made;
    } else if (lower == "end") {
      if (!current) throw EFormText(rtl::Format("Line %d: \"end\" without an object", {i + 1}));
      current = current->Parent;
    } else {
      // The first equals sign splits the line, so Caption = 'a=b' keeps its whole value.
      size_t eq = line.find('=');
      if (eq == std::string::npos || !current)
        throw EFormText(rtl::Format("Line %d: \"%s\" is not a property", {i + 1, line}));
      std::string name = rtl::Trim(line.substr(0, eq));
      std::string value = rtl::Trim(line.substr(eq + 1));
      if (value == "(") {  // a list, up to its closing parenthesis
        // The lines "(", "'a'" and "'b')" become the one value ('a' 'b'). Moving i here makes the
        // outer loop go on after the list. Written back, the value stands on one line and is then
        // read as an ordinary value, since it is no bare parenthesis. A list that is not closed
        // runs to the end of the text and into the "ends inside" error.
        while (++i < lines.Count()) {
          std::string item = rtl::Trim(lines[i]);
          value += (value == "(" ? "" : " ") + item;
          if (item.ends_with(")")) break;
        }
      }
      current->Props.emplace_back(name, value);
    }
  }
  if (!root) throw EFormText("The form text holds no object");
  if (current) throw EFormText("The form text ends inside " + current->Name);
  return root;
}

// Properties come before children and each level adds two spaces, a layout that ParseFormText
// reads back.
void WriteComp(const TComp& c, const std::string& indent, std::string& out) {
  out += indent + "object " + c.Name + ": " + c.Class + "\r\n";
  for (const auto& p : c.Props) out += indent + "  " + p.first + " = " + p.second + "\r\n";
  for (const auto& child : c.Children) WriteComp(*child, indent + "  ", out);
  out += indent + "end\r\n";
}

// Visits a component before its children, in list order, which fixes the indexes that GetCompInfo
// and Method11 use. The function must not add or remove components, as the loops run over the live
// lists.
void Walk(TComp& c, const std::function<void(TComp&)>& f) {
  f(c);
  for (auto& child : c.Children) Walk(*child, f);
}

class TRoot;
class TDesigner;

// The one designer object (the assembly has one per host).
TDesigner* TheDesigner = nullptr;

// ---------------------------------------------------------------------------
// Small managed objects

class TClassInfo : public TManaged<IInteropClass> {
public:
  explicit TClassInfo(std::string name) : FName(std::move(name)) {}
  HRESULT Method1(BSTR value, VARIANT_BOOL* result) override {
    ENTER("IInteropClass.Method1", Str(value));
    if (result) *result = com::ToVariantBool(rtl::SameText(Str(value), FName));
    return com::S_OK;
  }
  HRESULT GetClassName(BSTR* name) override {
    ENTER("IInteropClass.GetClassName");
    com::SetOutString(name, FName);
    return com::S_OK;
  }
  // The class chain is made up: TButton has the parent TForm, TForm has TComponent, and TComponent
  // has none, so a host that climbs it comes to an end.
  HRESULT GetParentClass(IInteropClass** parent) override {
    ENTER("IInteropClass.GetParentClass");
    if (!parent) return com::E_POINTER;
    *parent = nullptr;
    if (FName != "TComponent") SetOut<IInteropClass>(parent, new TClassInfo(FName == "TForm" ? "TComponent" : "TForm"));
    return com::S_OK;
  }
  HRESULT Method4(BSTR* value) override {
    ENTER("IInteropClass.Method4");
    com::SetOutString(value, "Varnel.Vcl");
    return com::S_OK;
  }

private:
  std::string FName;
};

// One component as a design object; it stays valid while its root lives.
class TDesignObject : public TManaged<IInteropDesignObject> {
public:
  // Takes name and class as they are now, so a later rename does not reach this object. The root
  // is held as a plain pointer without a reference.
  TDesignObject(TRoot* root, std::string name, std::string cls) : FRoot(root), FName(std::move(name)), FClass(std::move(cls)) {}
  const std::string& Name() const { return FName; }
  TRoot* Root() const { return FRoot; }
  // Two objects are equal when they stand for the same component, since a new one is made per
  // request and the addresses differ. The cast makes nil and objects of other makers unequal.
  HRESULT Equals(IInteropDesignObject* other, VARIANT_BOOL* result) override {
    ENTER("IInteropDesignObject.Equals");
    auto* o = dynamic_cast<TDesignObject*>(other);
    if (result) *result = com::ToVariantBool(o && o->FRoot == FRoot && rtl::SameText(o->FName, FName));
    return com::S_OK;
  }
  HRESULT GetClass(IInteropClass** cls) override {
    ENTER("IInteropDesignObject.GetClass");
    SetOut<IInteropClass>(cls, new TClassInfo(FClass));
    return com::S_OK;
  }
  HRESULT Method3(BSTR* value) override { return Text("Method3", value, FName); }
  HRESULT Method4(int32_t* value) override {
    ENTER("IInteropDesignObject.Method4");
    if (value) *value = 0;
    return com::S_OK;
  }
  HRESULT Method5(BSTR* value) override { return Text("Method5", value, FClass); }
  HRESULT Method6(VARIANT_BOOL* value) override {
    ENTER("IInteropDesignObject.Method6");
    if (value) *value = com::VARIANT_FALSE;
    return com::S_OK;
  }
  HRESULT Method7(BSTR* value) override { return Text("Method7", value, FName); }

private:
  HRESULT Text(const char* m, BSTR* out, const std::string& v) {
    ENTER(std::string("IInteropDesignObject.") + m);
    com::SetOutString(out, v);
    return com::S_OK;
  }
  TRoot* FRoot;
  std::string FName, FClass;
};

class TSelections : public TManaged<IInteropDesignerSelections> {
public:
  // The names are a snapshot: a later change of the root's selection is not seen here.
  TSelections(TRoot* root, std::vector<std::string> names);
  TRoot* Root() const { return FRoot; }
  const std::vector<std::string>& Names() const { return FNames; }
  // Order counts: Button1, Label1 does not equal Label1, Button1. The size test keeps the loop
  // inside both lists.
  HRESULT Equals(IInteropDesignerSelections* other, VARIANT_BOOL* result) override {
    ENTER("IInteropDesignerSelections.Equals");
    auto* o = dynamic_cast<TSelections*>(other);
    bool same = o && o->FRoot == FRoot && o->FNames.size() == FNames.size();
    for (size_t i = 0; same && i < FNames.size(); ++i) same = rtl::SameText(o->FNames[i], FNames[i]);
    if (result) *result = com::ToVariantBool(same);
    return com::S_OK;
  }
  HRESULT GetCount(int32_t* count) override {
    ENTER("IInteropDesignerSelections.GetCount");
    if (count) *count = int32_t(FNames.size());
    return com::S_OK;
  }
  HRESULT Method3() override { return Enter("IInteropDesignerSelections.Method3"); }
  HRESULT GetItem(int32_t index, IInteropDesignObject** item) override;
  HRESULT Method5() override { return Enter("IInteropDesignerSelections.Method5"); }
  HRESULT Method6() override { return Enter("IInteropDesignerSelections.Method6"); }

private:
  IPtr<IInterface> FRootRef;  // keeps the root alive
  TRoot* FRoot;
  std::vector<std::string> FNames;
};

// A property of the selected components of a root.
class TProperty : public TManaged<IInteropProperty> {
public:
  // Holds component names rather than pointers, so a component deleted meanwhile is found missing
  // instead of being touched after its end.
  TProperty(IPtr<IInterface> root, TRoot* rootObj, std::vector<std::string> components, std::string name)
      : FRootRef(std::move(root)), FRoot(rootObj), FComponents(std::move(components)), FName(std::move(name)) {}
  HRESULT GetName(BSTR* name) override {
    ENTER("IInteropProperty.GetName");
    com::SetOutString(name, FName);
    return com::S_OK;
  }
  HRESULT GetTypeName(BSTR* typeName) override;
  HRESULT GetValue(BSTR* value) override;
  HRESULT SetValue(BSTR value) override;
  // Name on several components answers bit 6, which is 64; Name on one component and other
  // properties answer 0.
  HRESULT GetAttributes(int32_t* attributes) override {
    ENTER("IInteropProperty.GetAttributes", FName);
    if (attributes) *attributes = rtl::SameText(FName, "Name") && FComponents.size() > 1 ? (1 << 6) : 0;
    return com::S_OK;
  }
  HRESULT GetValues(SAFEARRAY** values) override;

private:
  IPtr<IInterface> FRootRef;  // keeps the root alive
  TRoot* FRoot;
  std::vector<std::string> FComponents;
  std::string FName;
};

// A component's info; it finds the component by name on every call, so a
// deleted component answers nothing rather than a stale object.
class TCompInfo : public TManaged<IInteropCompInfo> {
public:
  TCompInfo(TRoot* root, TComp* comp);
  HRESULT Method1(int32_t value) override { return Enter("IInteropCompInfo.Method1", std::to_string(value)); }
  // Answers the class, not the name: the component's own name comes from GetComponentName. A
  // deleted component gives an empty text.
  HRESULT GetName(BSTR* name) override {
    ENTER("IInteropCompInfo.GetName");
    TComp* c = Comp();
    com::SetOutString(name, c ? c->Class : "");
    return com::S_OK;
  }
  // The count bounds the indexes of Method5 and Method6, which give a property's name and its
  // value as form text, quotes included.
  HRESULT Method3(int32_t* value) override {
    ENTER("IInteropCompInfo.Method3");
    TComp* c = Comp();
    if (value) *value = c ? int32_t(c->Props.size()) : 0;
    return com::S_OK;
  }
  HRESULT GetEventInfo(int32_t, IInteropEventInfo** info) override {
    ENTER("IInteropCompInfo.GetEventInfo");
    if (info) *info = nullptr;
    return com::S_OK;
  }
  HRESULT Method5(int32_t index, BSTR* value) override { return Prop("Method5", index, value, true); }
  HRESULT Method6(int32_t index, BSTR* value) override { return Prop("Method6", index, value, false); }
  HRESULT GetDesignObject(IInteropDesignObject** object) override;
  HRESULT GetComponentName(BSTR* name) override {
    ENTER("IInteropCompInfo.GetComponentName");
    com::SetOutString(name, FName);
    return com::S_OK;
  }
  HRESULT Method9(int32_t* value) override {
    ENTER("IInteropCompInfo.Method9");
    TComp* c = Comp();
    if (value) *value = c ? int32_t(c->Children.size()) : 0;
    return com::S_OK;
  }
  HRESULT GetChild(int32_t index, IInteropCompInfo** info) override;
  void Renamed(const std::string& name) { FName = name; }

private:
  TComp* Comp();
  // An index out of range or a deleted component gives an empty text and success, so a caller has
  // to bound its loop with Method3.
  HRESULT Prop(const char* m, int32_t index, BSTR* value, bool name) {
    ENTER(std::string("IInteropCompInfo.") + m, std::to_string(index));
    TComp* c = Comp();
    std::string v;
    if (c && index >= 0 && size_t(index) < c->Props.size())
      v = name ? c->Props[size_t(index)].first : c->Props[size_t(index)].second;
    com::SetOutString(value, v);
    return com::S_OK;
  }
  IPtr<IInterface> FRootRef;
  TRoot* FRoot;
  std::string FName;
};

namespace mtlb = host::Varnel_studio_toolsapi_tlb;
class TFormComponent;

// The identity of a component for the host's notifiers.
class TCompHandle : public com::TInterfaced<host::IInteropDisposable> {
public:
  com::HRESULT Dispose() override { return com::S_OK; }
};

// The managed form editor of a root; it keeps the notifier the host gives it
// and answers the managed tools API's form editor over the root's components.
class TManagedFormEditor : public TManaged<IInternalFormEditor, mtlb::IOTAFormEditor> {
public:
  // The notifier replaces the former one and is kept referenced; nil lets it go. TRoot::Close uses
  // it to tell the host that the form is gone.
  HRESULT SetFormEditorNotifier(IInternalFormEditorNotifier* notifier) override {
    ENTER("IInternalFormEditor.SetFormEditorNotifier", notifier ? "notifier" : "nil");
    Notifier = notifier;
    return com::S_OK;
  }
  IPtr<IInternalFormEditorNotifier> Notifier;
  TRoot* Root = nullptr;  // nil once the root is gone

  // The component twin of a component of the root (nil for nil).
  IPtr<TFormComponent> Twin(TComp* c);
  // The same handle object for every request about one component name.
  IInterface* HandleOf(const std::string& name) {
    // The key ignores case, as component names do. The pointer returned is borrowed from the map,
    // which keeps the handle as long as the editor lives, so a caller that hands it on adds a
    // reference. After a rename the new name gets another handle.
    IPtr<TCompHandle>& h = FHandles[rtl::UpperCase(name)];
    if (!h) h = new TCompHandle;
    return static_cast<host::IInteropDisposable*>(h.get());
  }

  // mtlb::IOTAFormEditor
  HRESULT Method1() override { return Enter("IOTAFormEditor.Method1"); }
  HRESULT Method2() override { return Enter("IOTAFormEditor.Method2"); }
  HRESULT Method3() override { return Enter("IOTAFormEditor.Method3"); }
  HRESULT Method4() override { return Enter("IOTAFormEditor.Method4"); }
  HRESULT Method5() override { return Enter("IOTAFormEditor.Method5"); }
  HRESULT Method6() override { return Enter("IOTAFormEditor.Method6"); }
  HRESULT GetRootComponent(mtlb::IOTAComponent** root) override;
  HRESULT FindComponent(BSTR name, mtlb::IOTAComponent** component) override;
  HRESULT GetSelComponent(int32_t index, mtlb::IOTAComponent** component) override;
  HRESULT GetSelCount(int32_t* count) override;
  HRESULT Method11(int32_t index, mtlb::IOTAComponent** component) override;
  HRESULT Method12(mtlb::IOTAComponent** component) override;
  HRESULT CreateComponent(mtlb::IOTAComponent* container, BSTR typeName, int32_t x, int32_t y, int32_t width,
                          int32_t height, mtlb::IOTAComponent** component) override;

private:
  std::map<std::string, IPtr<TCompHandle>> FHandles;
};

// ---------------------------------------------------------------------------
// A root: one designed form with its file.

class TRoot : public TManaged<IInteropRoot, IInteropFile, IInteropFlipChildren> {
public:
  TRoot(IPtr<IInteropDesignerModule> module, std::unique_ptr<TComp> form, std::string fileName, int32_t time)
      : FModule(std::move(module)), FForm(std::move(form)), FFileName(std::move(fileName)), FTime(time) {
    // The exchange clears the forced name, so it reaches this one root and the next keeps the name
    // from its text.
    if (!State().ForcedRootName.empty()) FForm->Name = std::exchange(State().ForcedRootName, std::string());
  }
  ~TRoot() override {
    // The host may hold the form editor longer than the root. The editor's plain back pointer is
    // cleared here, and its methods test it before use.
    if (FFormEditor) {
      FFormEditor->Notifier = nullptr;
      FFormEditor->Root = nullptr;
    }
  }

  TComp& Form() { return *FForm; }
  const std::string& Name() const { return FForm->Name; }
  const std::string& FileName() const { return FFileName; }
  bool Closed() const { return FClosed; }
  // Answers the first match in walk order, ignoring case, with the form itself included. The
  // pointer is good until that component is deleted.
  TComp* FindComp(const std::string& name) {
    TComp* found = nullptr;
    Walk(*FForm, [&](TComp& c) {
      if (!found && rtl::SameText(c.Name, name)) found = &c;
    });
    return found;
  }
  // A live reference: whoever changes the list through it calls SelectionChanged afterwards to let
  // the host know.
  std::vector<std::string>& Selection() { return FSelection; }
  IInteropRoot* AsRoot() { return this; }

  // A change of the design state, told to the host as every change is.
  void Changed() {
    // The flag is set before the host is called, so a host that asks for it from inside a
    // notification already sees the change. After Close the module is nil and is skipped.
    FModified = true;
    if (FModule) FModule->Method7();
    NotifyEnvironment([&](IInteropDesignEnvironment* env) { return env->ItemsModified(this); });
  }
  void SelectionChanged();
  template <class F>
  void NotifyEnvironment(F&& call);

  // Common path of the inspector, the tools API and the tests. The text comes unquoted and is
  // turned into form text here; false means that the component does not exist and nothing was
  // changed.
  bool SetProperty(const std::string& component, const std::string& prop, const std::string& text) {
    TComp* c = FindComp(component);
    if (!c) return false;
    std::string* v = c->Find(prop);
    std::string stored = text;
    if (rtl::SameText(prop, "Name")) {
      // The old name is copied because the selection holds names and has to be rewritten after the
      // component has changed. Design objects made earlier keep the old one.
      std::string old = c->Name;
      if (FModule) {
        // The host is told before the rename, with the component as it was.
        IPtr<TCompInfo> info(new TCompInfo(this, c));
        WideString n(text);
        FModule->ComponentRenamed(info.get(), n.c_bstr());
      }
      c->Name = text;
      for (std::string& s : FSelection)
        if (rtl::SameText(s, old)) s = text;
      Changed();
      return true;
    }
    // A property not yet present is stored as a string, as there is no value to tell its type
    // from. Existing numbers, Booleans and enums take the text bare: 80 stays 80, while It's
    // becomes 'It''s' in a string property.
    if (!v || TypeOf(*v) == "String") stored = Quoted(text);
    if (v) *v = stored; else c->Props.emplace_back(prop, stored);
    // A label sizes itself to its caption, as the designer surface does.
    if (rtl::SameText(prop, "Caption") && rtl::SameText(c->Class, "TLabel")) {
      // A missing AutoSize counts as on. The width is 6 per UTF-16 unit plus 2, so Hello gives 32.
      // It is written before Changed, so the host hears of caption and width in one notification.
      std::string* autoSize = c->Find("AutoSize");
      if (!autoSize || !rtl::SameText(*autoSize, "False")) {
        std::string width = std::to_string(6 * int(rtl::Utf8ToUtf16(text).size()) + 2);
        if (std::string* w = c->Find("Width")) *w = width; else c->Props.emplace_back("Width", width);
      }
    }
    Changed();
    return true;
  }

  std::string FormText() const {
    std::string out;
    WriteComp(*FForm, "", out);
    return out;
  }

  // IInteropRoot
  HRESULT Method1() override {
    ENTER("IInteropRoot.Method1");
    Close();
    return com::S_OK;
  }
  HRESULT DropPaletteItem(IInteropComponentPaletteItem* item) override;
  HRESULT DropPaletteItemAt(IInteropComponentPaletteItem* item, int32_t x, int32_t y) override;
  HRESULT Method4(BSTR value, BSTR* result) override {
    ENTER("IInteropRoot.Method4", Str(value));
    TComp* c = FindComp(Str(value));
    // An unknown name gives an empty text, not an error; a known one reads like a form text
    // header, as in "Button1: TButton".
    com::SetOutString(result, c ? c->Name + ": " + c->Class : "");
    return com::S_OK;
  }
  HRESULT Method5(BSTR* value) override {
    ENTER("IInteropRoot.Method5");
    std::string joined;
    for (const std::string& n : FSelection) joined += (joined.empty() ? "" : ",") + n;
    com::SetOutString(value, joined);
    return com::S_OK;
  }
  HRESULT Method6(int32_t* value) override {
    ENTER("IInteropRoot.Method6");
    // The walk counts the form too, hence the minus one below: a form with a panel that holds a
    // button gives 2.
    int n = 0;
    Walk(*FForm, [&](TComp&) { ++n; });
    if (value) *value = n - 1;
    return com::S_OK;
  }
  HRESULT Method7(IInteropGetRootProc* proc) override;
  HRESULT Method8(BSTR* value) override {
    ENTER("IInteropRoot.Method8");
    com::SetOutString(value, FForm->Class);
    return com::S_OK;
  }
  HRESULT Method9(IInteropGetRootProc* proc) override {
    ENTER("IInteropRoot.Method9");
    return proc ? proc->GetRootProc(this) : com::S_OK;
  }
  // Index 0 is the form here. Method11 and Method12 leave the form out, so their index 0 is its
  // first child, which is index 1 here.
  HRESULT GetCompInfo(int32_t index, IInteropCompInfo** info) override {
    ENTER("IInteropRoot.GetCompInfo", std::to_string(index));
    if (!info) return com::E_POINTER;
    *info = nullptr;
    std::vector<TComp*> all;
    Walk(*FForm, [&](TComp& c) { all.push_back(&c); });
    if (index < 0 || size_t(index) >= all.size()) return com::DISP_E_BADINDEX;
    SetOut<IInteropCompInfo>(info, new TCompInfo(this, all[size_t(index)]));
    return com::S_OK;
  }
  HRESULT Method11(int32_t index, BSTR* value) override { return Component("Method11", index, value, false); }
  HRESULT Method12(int32_t index, BSTR* value) override { return Component("Method12", index, value, true); }
  HRESULT Method13(BSTR* value) override {
    ENTER("IInteropRoot.Method13");
    com::SetOutString(value, rtl::ChangeFileExt(rtl::ExtractFileName(FFileName), ""));
    return com::S_OK;
  }
  HRESULT GetComponentDesigner(IInteropComponentDesigner** designer) override;
  HRESULT GetRootName(BSTR* name) override {
    ENTER("IInteropRoot.GetRootName");
    com::SetOutString(name, FForm->Name);
    return com::S_OK;
  }
  HRESULT Method16(IInteropGetStr* proc) override {
    ENTER("IInteropRoot.Method16");
    if (!proc) return com::S_OK;
    // The names are gathered before the first callback, so a host that changes the form from
    // inside it does not disturb the walk. The first failing callback ends the loop and its code
    // is returned.
    std::vector<std::string> names;
    for (auto& child : FForm->Children) Walk(*child, [&](TComp& c) { names.push_back(c.Name); });
    for (const std::string& n : names) {
      WideString w(n);
      com::HRESULT hr = proc->GetStr(w.c_bstr());
      if (com::Failed(hr)) return hr;
    }
    return com::S_OK;
  }
  // The result is 0x101 after a change and 0x100 without one, so a caller that takes the whole
  // number for a truth value reads both as true.
  HRESULT Method17(int32_t* value) override {
    ENTER("IInteropRoot.Method17");
    if (value) *value = 0x100 | (FModified ? 1 : 0);  // the stub keeps the low byte
    return com::S_OK;
  }
  HRESULT Method18() override { return Enter("IInteropRoot.Method18"); }
  HRESULT Method19() override { return Enter("IInteropRoot.Method19"); }
  HRESULT Method20(BSTR s1, BSTR s2) override {
    // "Component.Property", value
    ENTER("IInteropRoot.Method20", Str(s1) + " " + Str(s2));
    // "Button1.Caption" is split at the first dot; without a dot the text names a property of the
    // form.
    std::string path = Str(s1);
    size_t dot = path.find('.');
    std::string comp = dot == std::string::npos ? FForm->Name : path.substr(0, dot);
    std::string prop = dot == std::string::npos ? path : path.substr(dot + 1);
    if (!SetProperty(comp, prop, Str(s2))) return com::E_INVALIDARG;
    return com::S_OK;
  }
  HRESULT Method21(BSTR s1, BSTR s2, VARIANT_BOOL* result) override {
    ENTER("IInteropRoot.Method21", Str(s1) + " " + Str(s2));
    // The rename needs an existing component, a valid identifier and a name that no component of
    // this form bears. As the search ignores case, changing Button1 to button1 counts as taken. A
    // refusal shows in the result, while the return code is S_OK.
    bool ok = FindComp(Str(s1)) && !FindComp(Str(s2)) && rtl::IsValidIdent(Str(s2));
    if (ok) SetProperty(Str(s1), "Name", Str(s2));
    if (result) *result = com::ToVariantBool(ok);
    return com::S_OK;
  }
  HRESULT Method22() override {
    ENTER("IInteropRoot.Method22");
    FSelection.clear();
    SelectionChanged();
    return com::S_OK;
  }
  HRESULT Method23() override { return Enter("IInteropRoot.Method23"); }
  HRESULT Method24(IInteropDesignObject* object) override {
    ENTER("IInteropRoot.Method24");
    auto* o = dynamic_cast<TDesignObject*>(object);
    // Objects of other roots or other makers are turned away before the selection is touched.
    if (!o || o->Root() != this) return com::E_INVALIDARG;
    FSelection = {o->Name()};
    SelectionChanged();
    return com::S_OK;
  }
  HRESULT Method25(BSTR value) override {
    // select
    ENTER("IInteropRoot.Method25", Str(value));
    TComp* c = FindComp(Str(value));
    if (!c) return com::E_INVALIDARG;
    // The stored spelling goes into the selection, not the caller's.
    FSelection = {c->Name};
    SelectionChanged();
    return com::S_OK;
  }
  HRESULT Method26(BSTR value) override {
    // add to the selection
    ENTER("IInteropRoot.Method26", Str(value));
    TComp* c = FindComp(Str(value));
    if (!c) return com::E_INVALIDARG;
    FSelection.push_back(c->Name);
    SelectionChanged();
    return com::S_OK;
  }
  HRESULT Method27(BSTR value) override;
  HRESULT Method28() override {
    ENTER("IInteropRoot.Method28");
    FSelection.clear();
    // Takes the direct children; components inside a panel and the form itself stay unselected.
    for (auto& child : FForm->Children) FSelection.push_back(child->Name);
    SelectionChanged();
    return com::S_OK;
  }
  HRESULT Method29(int32_t value) override { return Enter("IInteropRoot.Method29", std::to_string(value)); }
  // The root becomes the designer's active one.
  HRESULT Method30() override;
  HRESULT Method31() override { return Enter("IInteropRoot.Method31"); }
  HRESULT GetFormEditor(IInterface** formEditor) override {
    ENTER("IInteropRoot.GetFormEditor");
    if (!formEditor) return com::E_POINTER;
    // Made at the first request and kept, so the host gets the same editor again and its notifier
    // and handles persist. Root is a back pointer without a reference, which avoids a cycle
    // between the two.
    if (!FFormEditor) {
      FFormEditor = new TManagedFormEditor;
      FFormEditor->Root = this;
    }
    *formEditor = static_cast<IInternalFormEditor*>(FFormEditor.get());
    (*formEditor)->AddRef();
    return com::S_OK;
  }
  HRESULT Method33(IInterface** value) override {
    // The designer's own object for the root: the palette asks its items
    // whether they show for it.
    ENTER("IInteropRoot.Method33");
    SetOut<IInterface>(value, static_cast<IInteropRoot*>(this));
    return com::S_OK;
  }

  // IInteropFile
  HRESULT GetStream(IStream** stream) override {
    ENTER("IInteropFile.GetStream");
    if (!stream) return com::E_POINTER;
    // A snapshot of the form as it is now: later changes do not reach a stream already handed out.
    // The adapter owns the string stream and frees it.
    auto* text = new rtl::TStringStream(FormText());
    *stream = new com::TStreamAdapter(text, com::soOwned);
    (*stream)->AddRef();
    return com::S_OK;
  }
  HRESULT GetFileName(BSTR* fileName) override {
    ENTER("IInteropFile.GetFileName");
    com::SetOutString(fileName, FFileName);
    return com::S_OK;
  }
  HRESULT Method3(int32_t* value) override {
    ENTER("IInteropFile.Method3");
    if (value) *value = 1;  // a form file
    return com::S_OK;
  }
  HRESULT GetModifyTime(int32_t* time) override {
    ENTER("IInteropFile.GetModifyTime");
    if (time) *time = FTime;
    return com::S_OK;
  }
  HRESULT Method5(VARIANT_BOOL* value) override {
    ENTER("IInteropFile.Method5");
    if (value) *value = com::ToVariantBool(FModified);
    return com::S_OK;
  }
  HRESULT Method6(BSTR value) override {
    ENTER("IInteropFile.Method6", Str(value));
    // No file is moved: the next save writes under this name, and the designer's GetFile finds the
    // root by it.
    FFileName = Str(value);
    return com::S_OK;
  }
  HRESULT Method7() override {
    // save: the file is written where the host opened it
    ENTER("IInteropFile.Method7");
    // The modified flag is cleared after the write, so a write that throws leaves the form marked
    // as changed.
    return com::SafeCall([&] {
      rtl::TStringStream text(FormText());
      text.SaveToFile(FFileName);
      FModified = false;
    });
  }

  // IInteropFlipChildren
  HRESULT FlipChildren(VARIANT_BOOL all) override {
    ENTER("IInteropFlipChildren.FlipChildren", all ? "True" : "False");
    // Reverses the direct children, which changes the walk order and with it the indexes and the
    // saved text. The flag goes into the record and has no part in the result.
    std::reverse(FForm->Children.begin(), FForm->Children.end());
    Changed();
    return com::S_OK;
  }

  void Close();

private:
  HRESULT Component(const char* m, int32_t index, BSTR* value, bool cls) {
    ENTER(std::string("IInteropRoot.") + m, std::to_string(index));
    // Nested components follow their parent, and the form is skipped. A bad index gives an empty
    // text with S_OK.
    std::vector<TComp*> all;
    for (auto& child : FForm->Children) Walk(*child, [&](TComp& c) { all.push_back(&c); });
    std::string v;
    if (index >= 0 && size_t(index) < all.size()) v = cls ? all[size_t(index)]->Class : all[size_t(index)]->Name;
    com::SetOutString(value, v);
    return com::S_OK;
  }

  // Released by Close, after which changes are no longer told to the module.
  IPtr<IInteropDesignerModule> FModule;
  std::unique_ptr<TComp> FForm;
  std::string FFileName;
  int32_t FTime;
  bool FModified = false;
  bool FClosed = false;
  // Names rather than pointers, so that deleting a component cannot leave a dangling entry.
  std::vector<std::string> FSelection;
  IPtr<TManagedFormEditor> FFormEditor;
};

// Defined after TRoot because it needs the complete type. The counted pointer keeps the root
// alive; the plain one gives access to its members.
TSelections::TSelections(TRoot* root, std::vector<std::string> names)
    : FRootRef(root->AsRoot()), FRoot(root), FNames(std::move(names)) {}

TCompInfo::TCompInfo(TRoot* root, TComp* comp) : FRootRef(root->AsRoot()), FRoot(root), FName(comp->Name) {}

// Looks the component up again at each use. The counted root reference makes the plain pointer
// good for as long as this object lives.
TComp* TCompInfo::Comp() { return FRoot->FindComp(FName); }

HRESULT TCompInfo::GetDesignObject(IInteropDesignObject** object) {
  ENTER("IInteropCompInfo.GetDesignObject");
  if (!object) return com::E_POINTER;
  *object = nullptr;
  if (TComp* c = Comp()) SetOut<IInteropDesignObject>(object, new TDesignObject(FRoot, c->Name, c->Class));
  return com::S_OK;
}

HRESULT TCompInfo::GetChild(int32_t index, IInteropCompInfo** info) {
  ENTER("IInteropCompInfo.GetChild", std::to_string(index));
  if (!info) return com::E_POINTER;
  *info = nullptr;
  TComp* c = Comp();
  if (c && index >= 0 && size_t(index) < c->Children.size())
    SetOut<IInteropCompInfo>(info, new TCompInfo(FRoot, c->Children[size_t(index)].get()));
  return com::S_OK;
}

HRESULT TSelections::GetItem(int32_t index, IInteropDesignObject** item) {
  ENTER("IInteropDesignerSelections.GetItem", std::to_string(index));
  if (!item) return com::E_POINTER;
  *item = nullptr;
  if (index < 0 || size_t(index) >= FNames.size()) return com::DISP_E_BADINDEX;
  // A selected name whose component has gone still gives an object, with an empty class.
  TComp* c = FRoot->FindComp(FNames[size_t(index)]);
  SetOut<IInteropDesignObject>(item, new TDesignObject(FRoot, FNames[size_t(index)], c ? c->Class : ""));
  return com::S_OK;
}

HRESULT TProperty::GetTypeName(BSTR* typeName) {
  ENTER("IInteropProperty.GetTypeName", FName);
  // The first component decides the type for the whole selection. Name is not among the stored
  // properties and is answered as String directly.
  TComp* c = FComponents.empty() ? nullptr : FRoot->FindComp(FComponents.front());
  std::string* v = c ? c->Find(FName) : nullptr;
  com::SetOutString(typeName, rtl::SameText(FName, "Name") ? "String" : v ? TypeOf(*v) : "String");
  return com::S_OK;
}

HRESULT TProperty::GetValue(BSTR* value) {
  ENTER("IInteropProperty.GetValue", FName);
  std::string result;
  bool first = true;
  for (const std::string& name : FComponents) {
    TComp* c = FRoot->FindComp(name);
    std::string v;
    // Name comes from the component itself; other values are looked up and lose their quotes for
    // the inspector.
    if (c) v = rtl::SameText(FName, "Name") ? c->Name : c->Find(FName) ? Unquoted(*c->Find(FName)) : "";
    // The first value is the candidate and a different one empties it. It stays empty afterwards:
    // with A, B, A the second clears it, and the third differs from the empty result and clears it
    // again.
    if (first) result = v, first = false;
    else if (v != result) result.clear();  // the components differ
  }
  com::SetOutString(value, result);
  return com::S_OK;
}

HRESULT TProperty::SetValue(BSTR value) {
  ENTER("IInteropProperty.SetValue", FName + " " + Quote(Str(value)));
  std::string text = Str(value);
  // A bad name is refused before the loop, so no component is touched. The throw goes through
  // SafeCall so that it does not leave the method as a C++ exception.
  if (rtl::SameText(FName, "Name") && !rtl::IsValidIdent(text))
    return com::SafeCall([&] { throw rtl::Exception("'" + text + "' is not a valid component name"); });
  // Stops at the first component that no longer exists; those before it keep the new value.
  for (const std::string& name : FComponents)
    if (!FRoot->SetProperty(name, FName, text)) return com::E_INVALIDARG;
  // The object finds its component by name, so it must follow its own rename or later calls would
  // find nothing.
  if (rtl::SameText(FName, "Name") && FComponents.size() == 1) FComponents.front() = text;
  return com::S_OK;
}

HRESULT TProperty::GetValues(SAFEARRAY** values) {
  ENTER("IInteropProperty.GetValues", FName);
  return com::SafeCall([&] {
    TComp* c = FComponents.empty() ? nullptr : FRoot->FindComp(FComponents.front());
    std::string* v = c ? c->Find(FName) : nullptr;
    std::vector<std::string> list;
    // A Boolean offers its two values to pick from; other types give an empty list.
    if (v && TypeOf(*v) == "Boolean") list = {"False", "True"};
    com::StringsToSafeArray(list, values);
  });
}

// ---------------------------------------------------------------------------
// The designer

class TPaletteItem;

// The clipboard format the palette and the edit commands carry components in.
vcl::TClipFormat ComponentClipFormat() { return vcl::RegisterClipboardFormat("Orvane Component"); }
// Copy (3) puts the selected component's class on the clipboard, paste (4)
// adds a component of the clipboard's class, with the copied properties.
HRESULT EditClipboard(TRoot* root, int32_t action, bool& done);

// Owns the open roots and passes the host's requests on to them. The list is in order of
// activation with the active root last; creating, closing and activating change it, so an index
// for GetRoot holds until the next of these.
class TDesigner : public TManaged<IInteropComponentDesigner, IInteropEditHandler, _TInteropComponentDesigner> {
public:
  TDesigner() { TheDesigner = this; }
  ~TDesigner() override {
    // A newer designer may have taken the place meanwhile and must not be cleared by the end of an
    // older one.
    if (TheDesigner == this) TheDesigner = nullptr;
  }
  std::vector<IPtr<TRoot>>& RootList() { return FRoots; }
  IInteropDesignEnvironment* Environment() const { return FEnvironment.get(); }
  IPtr<IInteropComponentDesigners> Designers() const {
    // The environment may offer this second interface as well; the pointer stays nil when it does
    // not.
    IPtr<IInteropComponentDesigners> d;
    com::Supports(FEnvironment, d);
    return d;
  }
  TRoot* Find(const std::string& name) const {
    for (const auto& r : FRoots)
      if (rtl::SameText(r->Name(), name)) return r.get();
    return nullptr;
  }
  TRoot* Active() const { return FRoots.empty() ? nullptr : FRoots.back().get(); }
  void MakeActive(TRoot* root) {
    for (auto it = FRoots.begin(); it != FRoots.end(); ++it)
      if (it->get() == root) {
        // The copy keeps the root referenced while it is out of the list; without it the erase
        // could destroy the root. From A, B, C, activating A gives B, C, A. The return matters,
        // since the erase has spoilt the iterator.
        IPtr<TRoot> keep = *it;
        FRoots.erase(it);
        FRoots.push_back(keep);
        return;
      }
  }
  void Forget(TRoot* root) {
    for (auto it = FRoots.begin(); it != FRoots.end(); ++it)
      if (it->get() == root) {
        IPtr<TRoot> keep = *it;  // released after the list is consistent
        FRoots.erase(it);
        return;
      }
  }

  HRESULT GetStreamStrings(IStream* stream, SAFEARRAY** strings) override {
    ENTER("IInteropComponentDesigner.GetStreamStrings");
    return com::SafeCall([&] {
      // Parses into a temporary tree and lists "Name: Class" for its components, form first,
      // without opening a root.
      auto form = ParseFormText(com::ReadRemaining(stream));
      std::vector<std::string> list;
      Walk(*form, [&](TComp& c) { list.push_back(c.Name + ": " + c.Class); });
      com::StringsToSafeArray(list, strings);
    });
  }
  HRESULT CreateNewRoot(IInteropDesignerModule* module, BSTR name, VARIANT_BOOL flag, BSTR s1, BSTR s2, BSTR s3,
                        IInteropRoot** root) override {
    ENTER("IInteropComponentDesigner.CreateNewRoot",
          Str(name) + (flag ? " True " : " False ") + Str(s1) + " " + Str(s2) + " " + Str(s3));
    return com::SafeCall([&] {
      auto form = std::make_unique<TComp>();
      form->Name = Str(name);
      // Without a class in s1 the name gets a T in front: Form1 becomes TForm1. The file name
      // comes from s2, while the flag and s3 go into the record alone.
      form->Class = Str(s1).empty() ? "T" + Str(name) : Str(s1);
      form->Props = {{"Left", "0"}, {"Top", "0"}, {"Caption", Quoted(Str(name))}};
      Made(module, std::move(form), Str(s2), 0, root);
    });
  }
  HRESULT CreateRootFromStream(IInteropDesignerModule* module, BSTR name1, BSTR name2, IStream* stream,
                               IInteropRoot** root) override {
    ENTER("IInteropComponentDesigner.CreateRootFromStream", Str(name1) + " " + Str(name2));
    return com::SafeCall([&] {
      if (!stream) throw rtl::Exception("No form stream");
      // The stream may know its file's time, which GetModifyTime of the root later answers.
      // Without that interface it stays 0.
      int32_t time = 0;
      IPtr<IDatedStream> dated;
      if (com::Supports(stream, dated)) com::OleCheck(dated->GetModifyTime(&time));
      // The root takes its name from the form text, so name1 is just recorded, and name2 becomes
      // the file name. A text that cannot be parsed throws before a root is made.
      Made(module, ParseFormText(com::ReadRemaining(stream)), Str(name2), time, root);
    });
  }
  HRESULT CreateRootFromCreator(IInteropDesignerModule* module, BSTR name, IInteropFormCreator* creator,
                                IInteropRoot** root) override {
    ENTER("IInteropComponentDesigner.CreateRootFromCreator", Str(name) + (creator ? " creator" : " nil"));
    return com::SafeCall([&] {
      IPtr<IStream> text;
      // Without a creator, or when it gives no stream, the form starts empty under the given name.
      // A failing creator raises here, before a root exists.
      if (creator) com::OleCheck(creator->GetFormStream(text.out()));
      std::unique_ptr<TComp> form;
      if (text) {
        form = ParseFormText(com::ReadRemaining(text.get()));
      } else {
        form = std::make_unique<TComp>();
        form->Name = Str(name);
        form->Class = "T" + Str(name);
      }
      Made(module, std::move(form), Str(name) + ".nfm", 0, root);
    });
  }
  HRESULT Method5() override { return Enter("IInteropComponentDesigner.Method5"); }
  HRESULT Method6() override { return Enter("IInteropComponentDesigner.Method6"); }
  HRESULT GetFile(BSTR fileName, IInteropFile** file) override {
    ENTER("IInteropComponentDesigner.GetFile", Str(fileName));
    if (!file) return com::E_POINTER;
    *file = nullptr;
    for (const auto& r : FRoots)
      if (rtl::SameFileName(r->FileName(), Str(fileName))) SetOut<IInteropFile>(file, r.get());
    return com::S_OK;
  }
  HRESULT FindRoot(BSTR name, IInteropRoot** root) override {
    ENTER("IInteropComponentDesigner.FindRoot", Str(name));
    if (!root) return com::E_POINTER;
    *root = nullptr;
    if (TRoot* r = Find(Str(name))) SetOut<IInteropRoot>(root, r);
    return com::S_OK;
  }
  HRESULT Method9(IInteropRoot** root) override {
    ENTER("IInteropComponentDesigner.Method9");
    if (!root) return com::E_POINTER;
    *root = nullptr;
    if (TRoot* r = Active()) SetOut<IInteropRoot>(root, r);
    return com::S_OK;
  }
  HRESULT EnumNamesFor(BSTR name, IInteropGetStr* proc) override {
    // the components of a class, over every root ("Root.Name" for all but the active one)
    ENTER("IInteropComponentDesigner.EnumNamesFor", Str(name));
    std::vector<std::string> names;
    for (const auto& r : FRoots)
      Walk(r->Form(), [&](TComp& c) {
        // The forms themselves are left out. With Form1 and Form2 open, Form2 active and a Button1
        // on each, the answer is "Form1.Button1" and then "Button1".
        if (&c != &r->Form() && rtl::SameText(c.Class, Str(name)))
          names.push_back(r.get() == Active() ? c.Name : r->Name() + "." + c.Name);
      });
    return Deliver(names, proc);
  }
  HRESULT Method11(BSTR* value) override {
    ENTER("IInteropComponentDesigner.Method11");
    com::SetOutString(value, "VCL for .NET forms (*.nfm)|*.nfm");
    return com::S_OK;
  }
  HRESULT Method12(BSTR* value) override {
    ENTER("IInteropComponentDesigner.Method12");
    com::SetOutString(value, "nfm");
    return com::S_OK;
  }
  HRESULT EnumNames(IInteropGetStr* proc) override {
    ENTER("IInteropComponentDesigner.EnumNames");
    std::vector<std::string> names;
    for (const auto& r : FRoots) names.push_back(r->Name());
    return Deliver(names, proc);
  }
  HRESULT Method14() override { return Enter("IInteropComponentDesigner.Method14"); }
  HRESULT Method15() override { return Enter("IInteropComponentDesigner.Method15"); }
  HRESULT GetProperties(SAFEARRAY** properties) override {
    ENTER("IInteropComponentDesigner.GetProperties");
    return com::SafeCall([&] {
      TRoot* r = Active();
      if (!properties) return;
      *properties = nullptr;
      // With an empty selection the form itself is inspected. The result stays nil when no root is
      // open.
      if (r) *properties = PropertiesOf(r, r->Selection().empty() ? std::vector<std::string>{r->Name()} : r->Selection());
    });
  }
  HRESULT GetSelectionProperties(IInteropDesignerSelections* selections, IInteropRoot* root,
                                 SAFEARRAY** properties) override {
    ENTER("IInteropComponentDesigner.GetSelectionProperties");
    return com::SafeCall([&] {
      if (!properties) return;
      *properties = nullptr;
      // The names are read from the concrete object, so selections and roots made elsewhere are
      // refused with an error.
      auto* s = dynamic_cast<TSelections*>(selections);
      auto* r = dynamic_cast<TRoot*>(root);
      if (!s || !r) throw rtl::Exception("The selections are not this designer's");
      *properties = PropertiesOf(r, s->Names());
    });
  }
  HRESULT Method18(BSTR* value) override {
    ENTER("IInteropComponentDesigner.Method18");
    com::SetOutString(value, "VCL for .NET Designer");
    return com::S_OK;
  }
  HRESULT Method19(BSTR* value) override {
    ENTER("IInteropComponentDesigner.Method19");
    com::SetOutString(value, "Varnel.Vcl");
    return com::S_OK;
  }
  HRESULT Method20() override { return Enter("IInteropComponentDesigner.Method20"); }
  HRESULT Method21() override { return Enter("IInteropComponentDesigner.Method21"); }
  HRESULT Method22(IInterface* activatable) override {
    ENTER("IInteropComponentDesigner.Method22", activatable ? "object" : "nil");
    IPtr<IActivatable> a;
    // An object without this interface is accepted, and nothing happens to it.
    if (com::Supports(activatable, a)) return a->Activate();
    return com::S_OK;
  }
  HRESULT Method23(BSTR name, IInteropRoot** root) override {
    ENTER("IInteropComponentDesigner.Method23", Str(name));
    if (!root) return com::E_POINTER;
    *root = nullptr;
    if (TRoot* r = Find(Str(name))) SetOut<IInteropRoot>(root, r);
    return com::S_OK;
  }
  HRESULT Method24() override { return Enter("IInteropComponentDesigner.Method24"); }
  HRESULT Method25(VARIANT_BOOL* value) override {
    ENTER("IInteropComponentDesigner.Method25");
    if (value) *value = com::ToVariantBool(FBusy);
    return com::S_OK;
  }
  HRESULT Method26(VARIANT_BOOL value) override {
    ENTER("IInteropComponentDesigner.Method26", value ? "True" : "False");
    FBusy = value != 0;
    return com::S_OK;
  }
  HRESULT GetRoot(int32_t index, IInteropRoot** root) override {
    ENTER("IInteropComponentDesigner.GetRoot", std::to_string(index));
    if (!root) return com::E_POINTER;
    *root = nullptr;
    if (index < 0 || size_t(index) >= FRoots.size()) return com::DISP_E_BADINDEX;
    SetOut<IInteropRoot>(root, FRoots[size_t(index)].get());
    return com::S_OK;
  }
  HRESULT GetRootCount(int32_t* count) override {
    ENTER("IInteropComponentDesigner.GetRootCount");
    if (count) *count = int32_t(FRoots.size());
    return com::S_OK;
  }
  HRESULT Method29(BSTR name, VARIANT_BOOL* value) override {
    ENTER("IInteropComponentDesigner.Method29", Str(name));
    // A fixed list, independent of what the open forms or the palette contain.
    static const char* known[] = {"TForm", "TButton", "TLabel", "TEdit", "TPanel", "TCheckBox", "TMemo"};
    bool k = false;
    for (const char* c : known) k = k || rtl::SameText(Str(name), c);
    if (value) *value = com::ToVariantBool(k);
    return com::S_OK;
  }
  HRESULT GetDesignerName(BSTR* name) override {
    ENTER("IInteropComponentDesigner.GetDesignerName");
    com::SetOutString(name, "VCL.NET");
    return com::S_OK;
  }
  HRESULT SetEnvironment(IInteropDesignEnvironment* environment) override {
    ENTER("IInteropComponentDesigner.SetEnvironment", environment ? "environment" : "nil");
    // Notifications of all roots go here from now on, as they ask the designer for it at each
    // change; nil turns them off.
    FEnvironment = environment;
    return com::S_OK;
  }
  HRESULT Method32() override { return Enter("IInteropComponentDesigner.Method32"); }
  HRESULT Method33(VARIANT_BOOL value) override { return Enter("IInteropComponentDesigner.Method33", value ? "True" : "False"); }
  HRESULT Method34() override { return Enter("IInteropComponentDesigner.Method34"); }
  HRESULT Method35(VARIANT_BOOL value) override { return Enter("IInteropComponentDesigner.Method35", value ? "True" : "False"); }
  HRESULT Method36() override { return Enter("IInteropComponentDesigner.Method36"); }

  // IInteropEditHandler: the edit commands on the active root's selection.
  HRESULT EditAction(int32_t action, VARIANT_BOOL* done) override {
    ENTER("IInteropEditHandler.EditAction", std::to_string(action));
    bool d = false;
    if (TRoot* r = Active(); r && action == 5 /* delete */ && !r->Selection().empty()) {
      // A copy is walked because Method27 takes deleted names out of the selection. It is called
      // through its public entry, so the deletions appear in the record and the script can fail
      // them.
      for (std::string name : std::vector<std::string>(r->Selection())) {
        WideString w(name);
        r->Method27(w.c_bstr());
      }
      d = true;
    } else if (r && action == 8 /* select all */) {
      r->Method28();
      d = true;
    } else if (r && (action == 3 /* copy */ || action == 4 /* paste */)) {
      com::HRESULT hr = EditClipboard(r, action, d);
      if (com::Failed(hr)) return hr;
    }
    if (done) *done = com::ToVariantBool(d);
    return com::S_OK;
  }
  HRESULT GetEditState(uint16_t* state) override {
    ENTER("IInteropEditHandler.GetEditState");
    // For copy, paste, delete and select all the bit number is the action number of EditAction.
    // With a selection on a form that has components and nothing to paste, the sum is 4 + 8 + 32 +
    // 256, which is 300. Without an active root it is 0.
    uint16_t s = 0;
    if (TRoot* r = Active()) {
      if (!r->Selection().empty()) s |= (1 << 2) | (1 << 3) | (1 << 5);  // cut, copy, delete
      if (!r->Form().Children.empty()) s |= 1 << 8;                      // select all
      if (vcl::Clipboard().HasFormat(ComponentClipFormat())) s |= 1 << 4;  // paste
    }
    if (state) *state = s;
    return com::S_OK;
  }

private:
  void Made(IInteropDesignerModule* module, std::unique_ptr<TComp> form, const std::string& fileName, int32_t time,
            IInteropRoot** out) {
    // The three creation methods meet here, inside SafeCall, so a nil place is reported by
    // throwing, before a root is made.
    if (!out) throw com::EOleSysError("No place for the root", com::E_POINTER);
    *out = nullptr;
    IPtr<TRoot> root(new TRoot(IPtr<IInteropDesignerModule>(module), std::move(form), fileName, time));
    // The root enters the list, as the active one, before the host hears of it, so a host that
    // looks it up from DesignerOpened finds it. The local pointer keeps it alive through the
    // notification.
    FRoots.push_back(root);
    root->NotifyEnvironment([&](IInteropDesignEnvironment* env) { return env->DesignerOpened(root.get(), com::VARIANT_FALSE); });
    SetOut<IInteropRoot>(out, root.get());
  }
  // Takes a finished list, so the callback may open or close forms. The first failing answer ends
  // the delivery and is returned.
  static HRESULT Deliver(const std::vector<std::string>& names, IInteropGetStr* proc) {
    if (!proc) return com::S_OK;
    for (const std::string& n : names) {
      WideString w(n);
      com::HRESULT hr = proc->GetStr(w.c_bstr());
      if (com::Failed(hr)) return hr;
    }
    return com::S_OK;
  }
  static SAFEARRAY* PropertiesOf(TRoot* r, const std::vector<std::string>& components) {
    // the properties every selected component has, in the first one's order
    std::vector<std::string> names{"Name"};
    TComp* first = components.empty() ? nullptr : r->FindComp(components.front());
    if (first)
      for (const auto& p : first->Props) {
        // A property counts when all components have it: a button with Left, Top, Caption and an
        // edit with Left, Top, Text share Name, Left and Top. If one of the components is gone,
        // just Name remains.
        bool all = true;
        for (const std::string& c : components) {
          TComp* other = r->FindComp(c);
          all = all && other && other->Find(p.first);
        }
        if (all) names.push_back(p.first);
      }
    // The counted pointers keep the new objects alive while the array is filled from the plain
    // ones.
    std::vector<IPtr<IInteropProperty>> made;
    std::vector<IInterface*> items;
    for (const std::string& n : names) {
      made.emplace_back(new TProperty(IPtr<IInterface>(r->AsRoot()), r, components, n));
      items.push_back(made.back().get());
    }
    return com::InterfacesToSafeArray(items, com::VT_DISPATCH);
  }

  IPtr<IInteropDesignEnvironment> FEnvironment;
  std::vector<IPtr<TRoot>> FRoots;
  bool FBusy = false;
};

// Defined after TDesigner, whose members it needs. A refusal by the host becomes a line in the
// record; it does not undo the change or reach the caller. Without a designer or an environment
// the call is skipped.
template <class F>
void TRoot::NotifyEnvironment(F&& call) {
  if (!TheDesigner || !TheDesigner->Environment()) return;
  com::HRESULT hr = call(TheDesigner->Environment());
  if (com::Failed(hr)) State().Calls.push_back("(the host refused a notification: " + com::OleErrorMessage(hr) + ")");
}

void TRoot::SelectionChanged() {
  // The selections object gets its own copy of the names, so it does not change when the root's
  // selection does.
  IPtr<IInteropDesignerSelections> s(new TSelections(this, FSelection));
  NotifyEnvironment([&](IInteropDesignEnvironment* env) { return env->SelectionChanged(this, s.get()); });
}

// Runs once, and the flag is set first, so a host that closes the root again from a notification
// returns at the top. Environment and designers hear of it while the root is still listed and has
// its module; then the list drops it. The form editor's notifier comes last, and for that self
// must still hold the root.
void TRoot::Close() {
  if (FClosed) return;
  FClosed = true;
  IPtr<TRoot> self(this);  // the designer's list lets go below
  NotifyEnvironment([&](IInteropDesignEnvironment* env) { return env->DesignerClosed(this, com::VARIANT_FALSE); });
  if (TheDesigner) {
    if (IPtr<IInteropComponentDesigners> d = TheDesigner->Designers()) {
      com::HRESULT hr = d->RootDestroyed(this);
      if (com::Failed(hr)) State().Calls.push_back("(the host refused a notification: " + com::OleErrorMessage(hr) + ")");
    }
    TheDesigner->Forget(this);
  }
  FModule = nullptr;
  if (FFormEditor && FFormEditor->Notifier) FFormEditor->Notifier->Destroyed();
}

HRESULT TRoot::Method7(IInteropGetRootProc* proc) {
  ENTER("IInteropRoot.Method7");
  if (!proc || !TheDesigner) return com::S_OK;
  // A copy with references of its own, so roots opened or closed by the callback do not disturb
  // the loop.
  std::vector<IPtr<TRoot>> roots = TheDesigner->RootList();
  for (const auto& r : roots) {
    com::HRESULT hr = proc->GetRootProc(r.get());
    if (com::Failed(hr)) return hr;
  }
  return com::S_OK;
}

HRESULT TRoot::GetComponentDesigner(IInteropComponentDesigner** designer) {
  ENTER("IInteropRoot.GetComponentDesigner");
  if (!designer) return com::E_POINTER;
  *designer = nullptr;
  if (TheDesigner) SetOut<IInteropComponentDesigner>(designer, TheDesigner);
  return com::S_OK;
}

HRESULT TRoot::Method27(BSTR value) {
  // delete a component
  ENTER("IInteropRoot.Method27", Str(value));
  TComp* c = FindComp(Str(value));
  // The form cannot be deleted this way, and ruling it out also makes sure that Parent is set
  // below.
  if (!c || c == FForm.get()) return com::E_INVALIDARG;
  // Told to the host before the removal, so the component can still be looked up during the
  // notification. The object carries name and class itself and answers them afterwards too.
  IPtr<IInteropDesignObject> gone(new TDesignObject(this, c->Name, c->Class));
  NotifyEnvironment([&](IInteropDesignEnvironment* env) { return env->ItemDeleted(this, gone.get()); });
  // Copied because the erase destroys the component together with its children, and the selection
  // is cleaned by name after that.
  std::string name = c->Name;
  auto& siblings = c->Parent->Children;
  for (auto it = siblings.begin(); it != siblings.end(); ++it)
    if (it->get() == c) {
      siblings.erase(it);
      break;
    }
  std::erase_if(FSelection, [&](const std::string& s) { return rtl::SameText(s, name); });
  Changed();
  return com::S_OK;
}

// ---------------------------------------------------------------------------
// The palette

class TPaletteItem : public TManaged<IInteropComponentPaletteItem> {
public:
  TPaletteItem(std::string className, std::string page) : ClassName(std::move(className)), Page(std::move(page)) {}
  HRESULT GetBitmapHandle(int32_t size, int32_t* handle) override {
    ENTER("IInteropComponentPaletteItem.GetBitmapHandle", std::to_string(size));
    if (handle) *handle = 0;  // the host's default image
    return com::S_OK;
  }
  HRESULT Method2(IInterface* designer, VARIANT_BOOL* shown) override {
    ENTER("IInteropComponentPaletteItem.Method2", designer ? "designer" : "nil");
    // The kind of designer does not matter: the item shows as long as an object is passed.
    if (shown) *shown = com::ToVariantBool(designer != nullptr);
    return com::S_OK;
  }
  HRESULT Method3() override { return Enter("IInteropComponentPaletteItem.Method3", ClassName); }
  const std::string ClassName, Page;
};

// "Varnel.Vcl.StdCtrls.TButton" gives "TButton"; a name without a dot is returned whole.
std::string ShortClass(const std::string& qualified) {
  size_t dot = qualified.rfind('.');
  return dot == std::string::npos ? qualified : qualified.substr(dot + 1);
}

HRESULT DropItem(TRoot* root, IInteropComponentPaletteItem* item, int32_t x, int32_t y) {
  // The class name is read from the concrete object, so nil and items made elsewhere are refused
  // before the root changes.
  auto* p = dynamic_cast<TPaletteItem*>(item);
  if (!p) return com::E_INVALIDARG;
  std::string cls = ShortClass(p->ClassName);
  // TButton loses its T and gets the first free number: with Button1 present the new one is
  // Button2, and a gap left by a deletion is filled again. The length test keeps a class named
  // just T from giving an empty base.
  std::string base = cls.size() > 1 && cls[0] == 'T' ? cls.substr(1) : cls;
  int n = 1;
  while (root->FindComp(base + std::to_string(n))) ++n;
  auto c = std::make_unique<TComp>();
  c->Name = base + std::to_string(n);
  c->Class = cls;
  c->Parent = &root->Form();
  c->Props = {{"Left", std::to_string(x)}, {"Top", std::to_string(y)}};
  // Copied before the move, as c is empty when the selection is set below.
  std::string name = c->Name;
  root->Form().Children.push_back(std::move(c));
  // The component is in the tree before the host is told of a change. It then becomes the whole
  // selection, which is told separately.
  root->Changed();
  root->Selection() = {name};
  root->SelectionChanged();
  return com::S_OK;
}

HRESULT TRoot::DropPaletteItem(IInteropComponentPaletteItem* item) {
  ENTER("IInteropRoot.DropPaletteItem");
  return DropItem(this, item, 8, 8);
}

HRESULT TRoot::DropPaletteItemAt(IInteropComponentPaletteItem* item, int32_t x, int32_t y) {
  ENTER("IInteropRoot.DropPaletteItemAt", std::to_string(x) + " " + std::to_string(y));
  return DropItem(this, item, x, y);
}

HRESULT TRoot::Method30() {
  ENTER("IInteropRoot.Method30");
  // Moves the root to the end of the designer's list and sends no notification; the edit commands
  // and GetProperties work on it from now on.
  if (TheDesigner) TheDesigner->MakeActive(this);
  return com::S_OK;
}

// What the last copy took along besides the class: the component's properties.
std::vector<std::pair<std::string, std::string>>& CopiedProperties() {
  // Kept in the library while the class travels on the clipboard, so a paste takes the properties
  // of the last copy made here. Pasting leaves them, so it can be repeated.
  static std::vector<std::pair<std::string, std::string>> props;
  return props;
}

HRESULT EditClipboard(TRoot* root, int32_t action, bool& done) {
  // Stays false with S_OK when there is nothing to copy or paste, and EditAction passes it on as
  // not done.
  done = false;
  if (action == 3) {
    // Copies the first selected component, without its children; the form itself cannot be copied.
    TComp* c = root->Selection().empty() ? nullptr : root->FindComp(root->Selection().front());
    if (!c || c == &root->Form()) return com::S_OK;
    return com::SafeCall([&] {
      vcl::Clipboard().SetWideText(ComponentClipFormat(), c->Class);
      CopiedProperties() = c->Props;
      done = true;
    });
  }
  std::string cls = vcl::Clipboard().GetWideText(ComponentClipFormat());
  if (cls.empty()) return com::S_OK;
  // A temporary palette item lets a paste share the naming and the notifications of a drop. The
  // drop appends to the form, so the new component is the last child, and the size is compared in
  // case none was added.
  IPtr<TPaletteItem> item(new TPaletteItem(cls, ""));
  size_t before = root->Form().Children.size();
  com::HRESULT hr = DropItem(root, item.get(), 8, 8);
  if (com::Failed(hr) || root->Form().Children.size() == before) return hr;
  TComp& made = *root->Form().Children.back();
  for (const auto& p : CopiedProperties()) {
    // The pasted component keeps the drop position; the remaining copied properties replace or
    // join what it has. A copied Width of 75 is added, a copied Left of 200 is ignored in favour
    // of 8.
    if (rtl::SameText(p.first, "Left") || rtl::SameText(p.first, "Top")) continue;
    if (std::string* v = made.Find(p.first)) *v = p.second; else made.Props.push_back(p);
  }
  // The drop told the host of a bare component; this tells it again now that the properties are
  // in.
  root->Changed();
  done = true;
  return com::S_OK;
}

// A component of a root as the managed tools API's component. It finds its
// component by name on every call, so a deleted one answers nothing.
class TFormComponent : public TManaged<mtlb::IOTAComponent> {
public:
  // Holds the editor and not the root, so it may outlive the form; Comp then gives nil.
  TFormComponent(IPtr<TManagedFormEditor> editor, std::string name) : FEditor(std::move(editor)), FName(std::move(name)) {}

  HRESULT GetComponentType(BSTR* typeName) override {
    ENTER("IOTAComponent.GetComponentType", FName);
    TComp* c = Comp();
    if (!c) return com::E_FAIL;
    com::SetOutString(typeName, c->Class);
    return com::S_OK;
  }
  HRESULT GetComponentHandle(IInterface** handle) override {
    ENTER("IOTAComponent.GetComponentHandle", FName);
    // Two objects for the same component name give the same handle, so the host can compare
    // identities. Whether the component still exists is not checked.
    SetOut<IInterface>(handle, FEditor->HandleOf(FName));
    return com::S_OK;
  }
  HRESULT GetParent(mtlb::IOTAComponent** parent) override {
    ENTER("IOTAComponent.GetParent", FName);
    TComp* c = Comp();
    // The form has no parent, so nil comes back for it with S_OK.
    return Out(c ? c->Parent : nullptr, parent);
  }
  HRESULT IsTControl(VARIANT_BOOL* result) override {
    if (result) *result = com::VARIANT_TRUE;
    return Enter("IOTAComponent.IsTControl", FName);
  }
  HRESULT GetPropCount(int32_t* count) override {
    ENTER("IOTAComponent.GetPropCount", FName);
    TComp* c = Comp();
    // One more than the stored properties, as Name comes first at index 0.
    if (count) *count = c ? int32_t(c->Props.size()) + 1 : 0;
    return com::S_OK;
  }
  HRESULT GetPropName(int32_t index, BSTR* name) override {
    ENTER("IOTAComponent.GetPropName", FName + " " + std::to_string(index));
    std::string n;
    if (!NameAt(index, n)) return com::DISP_E_BADINDEX;
    com::SetOutString(name, n);
    return com::S_OK;
  }
  HRESULT GetPropType(int32_t index, int32_t* kind) override {
    ENTER("IOTAComponent.GetPropType", FName + " " + std::to_string(index));
    std::string n;
    if (kind) *kind = NameAt(index, n) ? KindOf(n) : 0;
    return com::S_OK;
  }
  HRESULT GetPropTypeByName(BSTR name, int32_t* kind) override {
    ENTER("IOTAComponent.GetPropTypeByName", FName + "." + Str(name));
    if (kind) *kind = KindOf(Str(name));
    return com::S_OK;
  }
  HRESULT GetPropValue(int32_t index, VARIANT* value, VARIANT_BOOL* result) override {
    ENTER("IOTAComponent.GetPropValue", FName + " " + std::to_string(index));
    std::string n;
    // A bad index ends in Value's refusal, a False result with S_OK, while GetPropName answers the
    // same index with an error code.
    return NameAt(index, n) ? Value(n, value, result) : Value("", value, result);
  }
  HRESULT GetPropValueByName(BSTR name, VARIANT* value, VARIANT_BOOL* result) override {
    ENTER("IOTAComponent.GetPropValueByName", FName + "." + Str(name));
    return Value(Str(name), value, result);
  }
  HRESULT SetProp(int32_t index, VARIANT value, VARIANT_BOOL* result) override {
    ENTER("IOTAComponent.SetProp", FName + " " + std::to_string(index));
    std::string n;
    if (!NameAt(index, n)) return Set("", value, result);
    return Set(n, value, result);
  }
  HRESULT SetPropByName(BSTR name, VARIANT value, VARIANT_BOOL* result) override {
    ENTER("IOTAComponent.SetPropByName", FName + "." + Str(name));
    return Set(Str(name), value, result);
  }
  HRESULT Method13() override { return Enter("IOTAComponent.Method13", FName); }
  HRESULT GetChildren(VARIANT param, mtlb::IOTAGetChildCallback* callback, VARIANT_BOOL* result) override {
    ENTER("IOTAComponent.GetChildren", FName);
    if (result) *result = com::VARIANT_TRUE;
    TComp* c = Comp();
    if (!c || !callback) return com::S_OK;
    // The names are gathered first, so the callback may add or delete components. go starts as
    // True, so a callback that leaves it alone gets the next child; False ends the loop with
    // success, and a failure code ends it with that code.
    std::vector<std::string> names;
    for (const auto& child : c->Children) names.push_back(child->Name);
    for (const std::string& n : names) {
      IPtr<TFormComponent> twin(new TFormComponent(FEditor, n));
      VARIANT_BOOL go = com::VARIANT_TRUE;
      com::HRESULT hr = callback->GetChild(param, twin.get(), &go);
      if (com::Failed(hr)) return hr;
      if (!go) break;
    }
    return com::S_OK;
  }
  // Shares the entry of GetComponentCount, so the record and the failure script know this call
  // under that name. GetControl does the same with GetComponent.
  HRESULT GetControlCount(int32_t* count) override { return GetComponentCount(count); }
  HRESULT GetControl(int32_t index, mtlb::IOTAComponent** control) override { return GetComponent(index, control); }
  HRESULT GetComponentCount(int32_t* count) override {
    ENTER("IOTAComponent.GetComponentCount", FName);
    TComp* c = Comp();
    if (count) *count = c ? int32_t(c->Children.size()) : 0;
    return com::S_OK;
  }
  HRESULT GetComponent(int32_t index, mtlb::IOTAComponent** component) override {
    ENTER("IOTAComponent.GetComponent", FName + " " + std::to_string(index));
    TComp* c = Comp();
    bool in = c && index >= 0 && size_t(index) < c->Children.size();
    return Out(in ? c->Children[size_t(index)].get() : nullptr, component);
  }
  HRESULT Select(VARIANT_BOOL addToSelection, VARIANT_BOOL* result) override {
    ENTER("IOTAComponent.Select", FName);
    TRoot* r = FEditor->Root;
    // Set before the early exits, so a closed form or a deleted component answers False without
    // further code.
    if (result) *result = com::VARIANT_FALSE;
    if (!r || !Comp()) return com::S_OK;
    WideString n(FName);
    // Adding goes to Method26 and replacing to Method25, both through their public entries, so a
    // failure scripted for those reaches the caller from here.
    com::HRESULT hr = addToSelection ? r->Method26(n.c_bstr()) : r->Method25(n.c_bstr());
    if (result) *result = com::ToVariantBool(com::Succeeded(hr));
    return hr;
  }
  HRESULT Focus(VARIANT_BOOL addToSelection, VARIANT_BOOL* result) override { return Select(addToSelection, result); }
  // The component itself, nil once it is gone.
  TComp* Component() const { return Comp(); }
  HRESULT Delete(VARIANT_BOOL* result) override {
    ENTER("IOTAComponent.Delete", FName);
    TRoot* r = FEditor->Root;
    if (result) *result = com::VARIANT_FALSE;
    if (!r || !Comp()) return com::S_OK;
    WideString n(FName);
    // This object stays usable afterwards and answers nothing, as its name is no longer found.
    com::HRESULT hr = r->Method27(n.c_bstr());
    if (result) *result = com::ToVariantBool(com::Succeeded(hr));
    return hr;
  }

private:
  TComp* Comp() const { return FEditor->Root ? FEditor->Root->FindComp(FName) : nullptr; }
  HRESULT Out(TComp* c, mtlb::IOTAComponent** out) {
    if (!out) return com::E_POINTER;
    *out = nullptr;
    // The new object lives in a temporary pointer up to the end of this statement; SetOut adds the
    // caller's reference before that.
    if (c) SetOut<mtlb::IOTAComponent>(out, FEditor->Twin(c).get());
    return com::S_OK;
  }
  // Name first, then the stored properties.
  bool NameAt(int32_t index, std::string& name) const {
    TComp* c = Comp();
    // The bound is > and not >=, since Name shifts the stored properties by one: with 3 of them
    // the indexes 0 to 3 are good, and 3 is the last stored one.
    if (!c || index < 0 || size_t(index) > c->Props.size()) return false;
    name = index == 0 ? "Name" : c->Props[size_t(index) - 1].first;
    return true;
  }
  // The type kind of a property as its form text shows it: the name is a
  // short string, texts wide strings, numbers integers, True/False Boolean
  // enumerations, identifiers single-byte strings, lists classes.
  int32_t KindOf(const std::string& prop) const {
    TComp* c = Comp();
    if (!c) return rtl::tkUnknown;
    if (rtl::SameText(prop, "Name")) return rtl::tkString;
    std::string* v = c->Find(prop);
    if (!v) return rtl::tkUnknown;
    std::string t = TypeOf(*v);
    if (t == "String") return rtl::tkWString;
    if (t == "Int32") return rtl::tkInteger;
    if (t == "Boolean") return rtl::tkEnumeration;
    if (t == "Strings") return rtl::tkClass;
    return rtl::tkLString;
  }
  HRESULT Value(const std::string& prop, VARIANT* value, VARIANT_BOOL* result) {
    // False with S_OK is the answer for a missing component, property or place; True is set once
    // the value has been written.
    if (result) *result = com::VARIANT_FALSE;
    TComp* c = Comp();
    if (!value || !c || prop.empty()) return com::S_OK;
    com::OleVariant v;
    if (rtl::SameText(prop, "Name")) {
      v = com::OleVariant::Str(c->Name);
    } else if (std::string* text = c->Find(prop)) {
      // Bare numbers go out as 32-bit integers, True and False as Booleans, and enums, strings and
      // lists as text.
      std::string t = TypeOf(*text);
      int64_t n = 0;
      if (t == "Int32" && rtl::TryStrToInt64(*text, n)) v = com::OleVariant::I4(int32_t(n));
      else if (t == "Boolean") v = com::OleVariant::Bool(rtl::SameText(*text, "True"));
      else v = com::OleVariant::Str(Unquoted(*text));
    } else {
      return com::S_OK;
    }
    // Gives the caller a copy of its own, as v ends with this method.
    com::VariantCopy(value, &v.v());
    if (result) *result = com::VARIANT_TRUE;
    return com::S_OK;
  }
  HRESULT Set(const std::string& prop, const VARIANT& value, VARIANT_BOOL* result) {
    if (result) *result = com::VARIANT_FALSE;
    TRoot* r = FEditor->Root;
    if (!r || !Comp() || prop.empty()) return com::S_OK;
    com::OleVariant v(value);
    std::string text;
    // The present value decides what the new one is converted to: a Boolean property given 1
    // stores True, an integer property given 25 stores 25. Lists and properties without a value
    // are refused, so no property can be added this way, unlike through SetProperty.
    int32_t kind = KindOf(prop);
    if (kind == rtl::tkClass || kind == rtl::tkUnknown) return com::S_OK;
    try {
      if (kind == rtl::tkEnumeration) text = v.AsInteger() != 0 ? "True" : "False";
      else if (kind == rtl::tkInteger) text = std::to_string(v.AsInteger());
      else text = v.AsString();
    } catch (const com::EOleSysError&) {
      return com::S_OK;  // no value of the property's type: refused
    }
    bool renamed = rtl::SameText(prop, "Name");
    if (!r->SetProperty(FName, prop, text)) return com::S_OK;
    // Must follow the rename, or the next call on this object would look for the old name.
    if (renamed) FName = text;
    if (result) *result = com::VARIANT_TRUE;
    return com::S_OK;
  }

  IPtr<TManagedFormEditor> FEditor;
  std::string FName;
};

IPtr<TFormComponent> TManagedFormEditor::Twin(TComp* c) {
  // A new object per call, so two for the same component have different addresses and are matched
  // by their handle.
  return c ? IPtr<TFormComponent>(new TFormComponent(this, c->Name)) : nullptr;
}

namespace {
// Common end of the editor's lookups: the place is cleared first, so nothing found reads as nil
// with S_OK.
HRESULT TwinOut(TManagedFormEditor& e, TComp* c, mtlb::IOTAComponent** out) {
  if (!out) return com::E_POINTER;
  *out = nullptr;
  if (c) SetOut<mtlb::IOTAComponent>(out, e.Twin(c).get());
  return com::S_OK;
}
}  // namespace

HRESULT TManagedFormEditor::GetRootComponent(mtlb::IOTAComponent** root) {
  ENTER("IOTAFormEditor.GetRootComponent");
  return TwinOut(*this, Root ? &Root->Form() : nullptr, root);
}

HRESULT TManagedFormEditor::FindComponent(BSTR name, mtlb::IOTAComponent** component) {
  ENTER("IOTAFormEditor.FindComponent", Str(name));
  return TwinOut(*this, Root ? Root->FindComp(Str(name)) : nullptr, component);
}

HRESULT TManagedFormEditor::GetSelComponent(int32_t index, mtlb::IOTAComponent** component) {
  ENTER("IOTAFormEditor.GetSelComponent", std::to_string(index));
  // The index counts within the selection. A bad one, or a form already gone, gives nil rather
  // than an error.
  bool in = Root && index >= 0 && size_t(index) < Root->Selection().size();
  return TwinOut(*this, in ? Root->FindComp(Root->Selection()[size_t(index)]) : nullptr, component);
}

HRESULT TManagedFormEditor::GetSelCount(int32_t* count) {
  ENTER("IOTAFormEditor.GetSelCount");
  if (count) *count = Root ? int32_t(Root->Selection().size()) : 0;
  return com::S_OK;
}

HRESULT TManagedFormEditor::Method11(int32_t index, mtlb::IOTAComponent** component) {
  ENTER("IOTAFormEditor.Method11", std::to_string(index));
  std::vector<TComp*> all;
  // Counts over the whole form in walk order, so index 0 is the form and nested components are
  // included.
  if (Root) Walk(Root->Form(), [&](TComp& c) { all.push_back(&c); });
  bool in = index >= 0 && size_t(index) < all.size();
  return TwinOut(*this, in ? all[size_t(index)] : nullptr, component);
}

HRESULT TManagedFormEditor::Method12(mtlb::IOTAComponent** component) {
  ENTER("IOTAFormEditor.Method12");
  // The first selected component is answered, or the form when nothing is selected or the selected
  // name is no longer found.
  TComp* c = Root && !Root->Selection().empty() ? Root->FindComp(Root->Selection().front()) : nullptr;
  return TwinOut(*this, c ? c : Root ? &Root->Form() : nullptr, component);
}

HRESULT TManagedFormEditor::CreateComponent(mtlb::IOTAComponent* container, BSTR typeName, int32_t x, int32_t y,
                                            int32_t width, int32_t height, mtlb::IOTAComponent** component) {
  ENTER("IOTAFormEditor.CreateComponent",
        Str(typeName) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
            std::to_string(height));
  if (!component) return com::E_POINTER;
  *component = nullptr;
  // The container must be one of this library's component objects whose component still exists.
  // The test also makes sure that Root is set in the lines below.
  auto* parentTwin = dynamic_cast<TFormComponent*>(container);
  TComp* parent = parentTwin && Root ? parentTwin->Component() : nullptr;
  if (!parent) return com::E_INVALIDARG;
  std::string cls = Str(typeName);
  std::string base = cls.size() > 1 && cls[0] == 'T' ? cls.substr(1) : cls;
  // Numbered as in a palette drop, but the component goes into the given container, and the
  // selection stays as it was.
  int n = 1;
  while (Root->FindComp(base + std::to_string(n))) ++n;
  auto c = std::make_unique<TComp>();
  c->Name = base + std::to_string(n);
  c->Class = cls;
  c->Parent = parent;
  c->Props = {{"Left", std::to_string(x)}, {"Top", std::to_string(y)}, {"Width", std::to_string(width)},
              {"Height", std::to_string(height)}};
  // Taken before the move; the object keeps its address inside the container's list.
  TComp* made = c.get();
  parent->Children.push_back(std::move(c));
  Root->Changed();
  return TwinOut(*this, made, component);
}

class TPaletteManager : public TManaged<IInteropDotNetComponentPaletteManager, host::IInteropDisposable> {
public:
  // The items are made once and live as long as the manager, so FindPaletteItem gives the same
  // object for repeated requests.
  TPaletteManager() {
    for (const char* c : {"Varnel.Vcl.StdCtrls.TButton", "Varnel.Vcl.StdCtrls.TLabel", "Varnel.Vcl.StdCtrls.TEdit",
                          "Varnel.Vcl.ExtCtrls.TPanel"})
      FItems.emplace_back(new TPaletteItem(c, "Standard"));
  }
  HRESULT SetPaletteManager(IInteropComponentPaletteManager* manager) override {
    ENTER("IInteropDotNetComponentPaletteManager.SetPaletteManager", manager ? "manager" : "nil");
    FManager = manager;
    if (!manager) return com::S_OK;
    // The components go onto the host's palette: name, class, page, unit, id.
    for (const auto& item : FItems) {
      // The unit is the class name up to its last dot, Varnel.Vcl.StdCtrls for the button, because
      // ChangeFileExt cuts there as at a file extension. The id is the full class name behind
      // "DotNet.".
      WideString name(item->ClassName), cls(item->ClassName), page(item->Page),
          unit(rtl::ChangeFileExt(item->ClassName, "")), id("DotNet." + item->ClassName);
      com::HRESULT hr = manager->ComponentRegistered(name.c_bstr(), cls.c_bstr(), page.c_bstr(), unit.c_bstr(), id.c_bstr());
      // The first refusal ends the loop; items registered before it stay on the host's palette,
      // and the manager stays set.
      if (com::Failed(hr)) return hr;
    }
    return com::S_OK;
  }
  HRESULT FindPaletteItem(BSTR name, IInteropComponentPaletteItem** item) override {
    ENTER("IInteropDotNetComponentPaletteManager.FindPaletteItem", Str(name));
    if (!item) return com::E_POINTER;
    *item = nullptr;
    // Accepts the full class name or its last part, so TButton finds the button. An unknown name
    // leaves nil with S_OK.
    for (const auto& i : FItems)
      if (rtl::SameText(i->ClassName, Str(name)) || rtl::SameText(ShortClass(i->ClassName), Str(name)))
        SetOut<IInteropComponentPaletteItem>(item, i.get());
    return com::S_OK;
  }
  HRESULT RegisterFramePaletteItem(IInteropFramePaletteItem* frames, IInteropComponentPaletteItem** item) override {
    ENTER("IInteropDotNetComponentPaletteManager.RegisterFramePaletteItem");
    // The host's frame item is held until Dispose, while the host gets a new palette item that
    // stands for the frames.
    FFrames = frames;
    SetOut<IInteropComponentPaletteItem>(item, new TPaletteItem("DotNet.Frames", "Standard"));
    return com::S_OK;
  }
  HRESULT ItemFromTemplate(IInteropComponentTemplateItem* componentTemplate, IInteropComponentPaletteItem** item) override {
    ENTER("IInteropDotNetComponentPaletteManager.ItemFromTemplate");
    if (!item) return com::E_POINTER;
    *item = nullptr;
    // A template is required but not read: the answer is an item of the same content for all of
    // them.
    if (!componentTemplate) return com::E_INVALIDARG;
    SetOut<IInteropComponentPaletteItem>(item, new TPaletteItem("Template", "Templates"));
    return com::S_OK;
  }
  HRESULT Dispose() override {
    ENTER("IInteropDisposable.Dispose");
    // Lets go of the host's objects, which this manager would otherwise keep alive; its own
    // palette items stay available.
    FManager = nullptr;
    FFrames = nullptr;
    return com::S_OK;
  }

private:
  std::vector<IPtr<TPaletteItem>> FItems;
  IPtr<IInteropComponentPaletteManager> FManager;
  IPtr<IInteropFramePaletteItem> FFrames;
};

// ---------------------------------------------------------------------------
// The top-levels handler: the open roots' forms as the assembly's top-level
// objects (index order of the designer's roots).

class TTopLevels : public TManaged<IInteropTopLevelsHandler, _TInteropTopLevelsHandler> {
public:
  HRESULT GetTopLevel(int32_t index, IInterface** object) override {
    ENTER("IInteropTopLevelsHandler.GetTopLevel", std::to_string(index));
    if (!object) return com::E_POINTER;
    *object = nullptr;
    // A bad index or a missing designer gives nil with S_OK. AsRoot picks one of the root's
    // several interface bases, which a plain assignment to IInterface could not.
    if (TheDesigner && index >= 0 && size_t(index) < TheDesigner->RootList().size()) {
      *object = TheDesigner->RootList()[size_t(index)]->AsRoot();
      (*object)->AddRef();
    }
    return com::S_OK;
  }
  HRESULT Method2(IInterface* object, VARIANT_BOOL* result) override {
    ENTER("IInteropTopLevelsHandler.Method2");
    if (result) *result = com::ToVariantBool(object != nullptr);
    return com::S_OK;
  }
  HRESULT Method3(IInterface* object, BSTR* result) override {
    ENTER("IInteropTopLevelsHandler.Method3");
    IPtr<IInteropRoot> r;
    com::WideString name;
    if (com::Supports(object, r)) com::OleCheck(r->GetRootName(name.put()));
    com::SetOutString(result, name.str());
    return com::S_OK;
  }
  HRESULT Method4(IInterface* object, VARIANT_BOOL* result) override {
    ENTER("IInteropTopLevelsHandler.Method4");
    if (result) *result = com::ToVariantBool(object != nullptr);
    return com::S_OK;
  }
};

// ---------------------------------------------------------------------------
// Class factories and the test face

template <class T, class I>
class TFactory : public com::TInterfaced<com::IClassFactory> {
public:
  // Makes a new object per call and asks it for the wanted interface. o holds a reference during
  // the query and drops it at the end, so a refused interface leaves no object behind. Aggregation
  // is not offered.
  HRESULT CreateInstance(IInterface* outer, const rtl::TGUID& iid, void** obj) override {
    if (!obj) return com::E_POINTER;
    *obj = nullptr;
    if (outer) return com::CLASS_E_NOAGGREGATION;
    return com::SafeCall([&] {
      IPtr<I> o(new T);
      return o->QueryInterface(iid, obj);
    });
  }
  HRESULT LockServer(int32_t) override { return com::S_OK; }
};

// The test's way in. Its methods use the state and the designer directly instead of the COM
// entries, so they are not recorded themselves and the script cannot fail them.
class TControl : public TVclDesignControl {
public:
  std::vector<std::string> Calls() override { return State().Calls; }
  void ClearCalls() override { State().Calls.clear(); }
  // An entry without a method name counts calls of any kind from now on; a number below 1 means
  // the next call.
  void FailAt(int n, com::HRESULT hr) override { State().Failures.push_back({{}, std::max(1, n), hr}); }
  void FailOn(const std::string& method, com::HRESULT hr, int occurrence) override {
    State().Failures.push_back({method, std::max(1, occurrence), hr});
  }
  void RefuseClass(const rtl::TGUID& clsid) override { State().Refused.push_back(clsid); }
  // Refused classes are part of the failure script and go with it, so they can be created again
  // afterwards.
  void ClearFailures() override {
    State().Failures.clear();
    State().Refused.clear();
  }
  // Open roots and the live count are left alone, so a test has to close its forms itself.
  void Reset() override {
    ClearFailures();
    ClearCalls();
    State().ForcedRootName.clear();
  }
  void ForceNextRootName(const std::string& name) override { State().ForcedRootName = name; }
  bool EditProperty(const std::string& root, const std::string& component, const std::string& property,
                    const std::string& value) override {
    TRoot* r = TheDesigner ? TheDesigner->Find(root) : nullptr;
    // Goes the way of an inspector edit from here on, so the host gets the same notifications.
    return r && r->SetProperty(component, property, value);
  }
  std::string PropertyValue(const std::string& root, const std::string& component, const std::string& property) override {
    TRoot* r = TheDesigner ? TheDesigner->Find(root) : nullptr;
    TComp* c = r ? r->FindComp(component) : nullptr;
    if (!c) return {};
    if (rtl::SameText(property, "Name")) return c->Name;
    std::string* v = c->Find(property);
    return v ? Unquoted(*v) : std::string();
  }
  std::vector<std::string> Roots() override {
    std::vector<std::string> r;
    // In order of activation, with the active root last.
    if (TheDesigner)
      for (const auto& root : TheDesigner->RootList()) r.push_back(root->Name());
    return r;
  }
  int LiveObjects() override { return State().Live; }
};

}  // namespace
}  // namespace vcldesign

using namespace vcldesign;

extern "C" __attribute__((visibility("default"))) com::HRESULT DllGetClassObject(const rtl::TGUID& clsid,
                                                                                const rtl::TGUID& iid, void** obj) {
  if (!obj) return com::E_POINTER;
  *obj = nullptr;
  // The environment's script is read before a class is served, so it can fail the very first call
  // on an object.
  ReadEnvironmentScript();
  // A refused class answers as if the library did not have it, and does so until the failures are
  // cleared.
  for (const rtl::TGUID& refused : State().Refused)
    if (refused == clsid) return com::CLASS_E_CLASSNOTAVAILABLE;
  IPtr<com::IClassFactory> f;
  if (clsid == CLASS_TInteropComponentDesigner)
    f = new TFactory<TDesigner, IInteropComponentDesigner>;
  else if (clsid == CLASS_TInteropTopLevelsHandler)
    f = new TFactory<TTopLevels, IInteropTopLevelsHandler>;
  else if (clsid == CLASS_TInteropComponentPaletteManager)
    f = new TFactory<TPaletteManager, IInteropDotNetComponentPaletteManager>;
  else
    return com::CLASS_E_CLASSNOTAVAILABLE;
  // The host's reference comes from this query; the local one ends with the function.
  return f->QueryInterface(iid, obj);
}

// Unloading is allowed when no managed object lives. A factory still held by the host is not
// counted.
extern "C" __attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow() {
  return State().Live == 0 ? com::S_OK : com::S_FALSE;
}

extern "C" __attribute__((visibility("default"))) TVclDesignControl* VclDesignControl() {
  // Static, so callers share one object and get a borrowed pointer that they must not delete.
  static TControl control;
  return &control;
}
