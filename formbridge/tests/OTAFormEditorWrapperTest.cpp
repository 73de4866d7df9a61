/*
 * Tests the wrappers that present managed components and form editors through the host's own
 * interfaces. Fakes stand on the managed side, answer from plain fields and log calls, so a test
 * can check both what crossed the boundary and what was held back. Property values travel from a
 * host buffer through the wrapper into a variant and back again. Notifications go the other way,
 * from the notifier the fake editor stores to the listeners added to the wrapper. That
 * registration makes a reference cycle, which a call to Destroyed breaks at the end of the editor
 * tests.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "formbridge/OTAFormEditorWrapper.h"
#include "platform/host/OTAValueBuffer.h"
#include "platform/rtl/RawTypes.h"

using namespace formbridge;
using com::OleVariant;

namespace {

// Kind is reported as it stands and is not derived from Value, so a test can pair a kind with a
// variant of another type.
struct TFakeProp {
  std::string Name;
  int32_t Kind;
  OleVariant Value;
};

// A managed component: properties held as variants, every call logged.
class TFakeComponent : public com::TAutoIntfObject<mtlb::IOTAComponent> {
public:
  // The position in this vector is the property index that the indexed calls use.
  std::vector<TFakeProp> Props;
  std::vector<std::string> Log;
  bool Answer = true;  // what the value calls answer
  com::IPtr<mtlb::IOTAComponent> Parent;
  std::vector<com::IPtr<mtlb::IOTAComponent>> Children;
  com::IPtr<com::IInterface> Handle;
  // Returned by GetComponentType alone; the other calls answer S_OK whatever it holds.
  HRESULT FailWith = com::S_OK;

  // Points into Props, so the result holds only until that vector changes. An unknown name gives
  // nullptr.
  TFakeProp* Find(BSTR name) {
    for (auto& p : Props)
      if (rtl::SameText(p.Name, com::OleStrToString(name))) return &p;
    return nullptr;
  }
  HRESULT GetComponentType(BSTR* t) override {
    Log.push_back("type");
    *t = com::StringToOleStr("TButton");
    return FailWith;
  }
  HRESULT GetComponentHandle(IInterface** h) override {
    Log.push_back("handle");
    // Made on the first request and kept, so repeated calls give the same object. The log entry
    // above is written on each call, which lets a test count how often the wrapper really asked.
    if (!Handle) Handle = new TFakeComponent;
    *h = Handle.get();
    (*h)->AddRef();
    return com::S_OK;
  }
  HRESULT GetParent(mtlb::IOTAComponent** p) override {
    *p = Parent.get();
    // The caller receives a reference of its own and must release it. A missing parent is a null
    // pointer with S_OK, not an error.
    if (*p) (*p)->AddRef();
    return com::S_OK;
  }
  HRESULT IsTControl(VARIANT_BOOL* r) override {
    *r = com::VARIANT_TRUE;
    return com::S_OK;
  }
  HRESULT GetPropCount(int32_t* n) override {
    *n = int32_t(Props.size());
    return com::S_OK;
  }
  HRESULT GetPropName(int32_t i, BSTR* n) override {
    *n = com::StringToOleStr(Props.at(size_t(i)).Name);
    return com::S_OK;
  }
  HRESULT GetPropType(int32_t i, int32_t* k) override {
    // The indexed calls log the index and the named ones the name, as in "type 1" and "type Text",
    // so a test can tell which route the wrapper took.
    Log.push_back("type " + std::to_string(i));
    *k = Props.at(size_t(i)).Kind;
    return com::S_OK;
  }
  HRESULT GetPropTypeByName(BSTR n, int32_t* k) override {
    Log.push_back("type " + com::OleStrToString(n));
    *k = Find(n) ? Find(n)->Kind : 0;
    return com::S_OK;
  }
  HRESULT GetPropValue(int32_t i, VARIANT* v, VARIANT_BOOL* r) override {
    Log.push_back("get " + std::to_string(i));
    // The value is handed over even when Answer is false. The wrapper therefore has to look at the
    // Boolean result, not at the variant, to notice a refusal.
    com::VariantCopy(v, &Props.at(size_t(i)).Value.v());
    *r = com::ToVariantBool(Answer);
    return com::S_OK;
  }
  HRESULT GetPropValueByName(BSTR n, VARIANT* v, VARIANT_BOOL* r) override {
    Log.push_back("get " + com::OleStrToString(n));
    // An unknown name leaves the caller's variant as it was and still reports Answer.
    if (TFakeProp* p = Find(n)) com::VariantCopy(v, &p->Value.v());
    *r = com::ToVariantBool(Answer);
    return com::S_OK;
  }
  HRESULT SetProp(int32_t i, VARIANT v, VARIANT_BOOL* r) override {
    Log.push_back("set " + std::to_string(i));
    Props.at(size_t(i)).Value = OleVariant(v);
    *r = com::ToVariantBool(Answer);
    return com::S_OK;
  }
  HRESULT SetPropByName(BSTR n, VARIANT v, VARIANT_BOOL* r) override {
    Log.push_back("set " + com::OleStrToString(n));
    if (TFakeProp* p = Find(n)) p->Value = OleVariant(v);
    *r = com::ToVariantBool(Answer);
    return com::S_OK;
  }
  HRESULT Method13() override { return com::S_OK; }
  HRESULT GetChildren(VARIANT param, mtlb::IOTAGetChildCallback* cb, VARIANT_BOOL* r) override {
    // Records the variant type next to the value, because the test checks how the wrapper packs
    // its integer parameter as well as the number.
    Log.push_back("children " + std::to_string(param.vt) + ":" + std::to_string(param.lVal));
    for (auto& c : Children) {
      // Starts as false, so a callback that never writes its answer ends the enumeration after one
      // child.
      VARIANT_BOOL go = com::VARIANT_FALSE;
      cb->GetChild(param, c.get(), &go);
      if (!go) break;
    }
    *r = com::VARIANT_TRUE;
    return com::S_OK;
  }
  HRESULT GetControlCount(int32_t* n) override {
    *n = int32_t(Children.size());
    return com::S_OK;
  }
  HRESULT GetControl(int32_t i, mtlb::IOTAComponent** c) override {
    *c = size_t(i) < Children.size() ? Children[size_t(i)].get() : nullptr;
    if (*c) (*c)->AddRef();
    return com::S_OK;
  }
  HRESULT GetComponentCount(int32_t* n) override { return GetControlCount(n); }
  HRESULT GetComponent(int32_t i, mtlb::IOTAComponent** c) override { return GetControl(i, c); }
  HRESULT Select(VARIANT_BOOL, VARIANT_BOOL* r) override {
    *r = com::VARIANT_TRUE;
    return com::S_OK;
  }
  HRESULT Focus(VARIANT_BOOL, VARIANT_BOOL* r) override { return Select(0, r); }
  HRESULT Delete(VARIANT_BOOL* r) override { return Select(0, r); }
};

// A buffer of every layout, its raw bytes marked so that an overrun shows.
struct TPropBuffer : host::TOTAValueBuffer {
  TPropBuffer() { std::memset(Raw, 0xEE, sizeof Raw); }
};

// The layout's bytes of a buffer, for comparing two of them.
std::string Bytes(TPropBuffer& b, int kind) {
  switch (kind) {
    case rtl::tkInteger:
    case rtl::tkSet: return std::string(reinterpret_cast<char*>(b.Raw), 4);
    case rtl::tkEnumeration: return std::string(reinterpret_cast<char*>(b.Raw), 1);
    case rtl::tkChar:
    case rtl::tkWChar: return std::string(reinterpret_cast<char*>(b.Raw), 2);
    case rtl::tkFloat: return std::string(reinterpret_cast<char*>(b.Raw), rtl::ExtendedSize);
    case rtl::tkString: return std::string(reinterpret_cast<char*>(b.Raw), size_t(b.Raw[0]) + 1);
    case rtl::tkInt64: return std::string(reinterpret_cast<char*>(b.Raw), 8);
    case rtl::tkLString: return b.Ansi;
    case rtl::tkWString:
    case rtl::tkMethod: return rtl::Utf16ToUtf8(b.Wide);
    case rtl::tkVariant: return std::to_string(b.Var.vt) + ":" + OleVariant(b.Var).AsString();
  }
  return {};
}

// One row of the round trip: Fill writes the value in the host's layout, and the other two fields
// say which variant the managed side must then hold, with its text in UTF-8.
struct TRoundTrip {
  int Kind;
  std::function<void(TPropBuffer&)> Fill;
  com::VARTYPE SentType;  // what the assembly receives
  std::string SentText;
};

// The values are picked so that a wrong conversion shows. The set 0x15 is 16 + 4 + 1 and arrives
// as 21, the single ANSI byte E9 must become the UTF-8 pair C3 A9, and 1 << 40 does not fit into
// 32 bits.
const std::vector<TRoundTrip>& RoundTrips() {
  static const std::vector<TRoundTrip> cases = {
      {rtl::tkInteger, [](TPropBuffer& b) { int32_t n = -123456; std::memcpy(b.Raw, &n, 4); }, com::VT_I4, "-123456"},
      {rtl::tkChar, [](TPropBuffer& b) { char16_t c = u'Z'; std::memcpy(b.Raw, &c, 2); }, com::VT_BSTR, "Z"},
      {rtl::tkEnumeration, [](TPropBuffer& b) { b.Raw[0] = 3; }, com::VT_UI1, "3"},
      {rtl::tkFloat, [](TPropBuffer& b) { rtl::DoubleToExtended(2.5, b.Raw); }, com::VT_R8, "2.5"},
      {rtl::tkString, [](TPropBuffer& b) { rtl::WriteShortString("Caption \xE9", b.Raw); }, com::VT_BSTR,
       "Caption \xC3\xA9"},
      {rtl::tkSet, [](TPropBuffer& b) { int32_t n = 0x15; std::memcpy(b.Raw, &n, 4); }, com::VT_I4, "21"},
      {rtl::tkMethod, [](TPropBuffer& b) { b.Wide = u"Button1Click"; }, com::VT_BSTR, "Button1Click"},
      {rtl::tkWChar, [](TPropBuffer& b) { char16_t c = u'\u00E9'; std::memcpy(b.Raw, &c, 2); }, com::VT_BSTR,
       "\xC3\xA9"},
      {rtl::tkLString, [](TPropBuffer& b) { b.Ansi = "ANSI \xE9"; }, com::VT_BSTR, "ANSI \xC3\xA9"},
      {rtl::tkWString, [](TPropBuffer& b) { b.Wide = u"wide \u2713"; }, com::VT_BSTR, "wide \xE2\x9C\x93"},
      {rtl::tkVariant, [](TPropBuffer& b) { b.Var.vt = com::VT_I4; b.Var.lVal = 42; }, com::VT_I4, "42"},
      {rtl::tkInt64, [](TPropBuffer& b) { int64_t n = int64_t(1) << 40; std::memcpy(b.Raw, &n, 8); }, com::VT_I8,
       "1099511627776"},
  };
  return cases;
}

// Goes through the four accessors in a chain: set by name, get by index, set by index, get by
// name. Each step uses the result of the one before, so a layout that differs between the two
// routes shows up in the comparisons.
TEST(OTAComponentWrapper, EveryTypeKindRoundTripsByNameAndByIndexInOneLayout) {
  for (const TRoundTrip& c : RoundTrips()) {
    SCOPED_TRACE(c.Kind);
    com::IPtr<TFakeComponent> fake(new TFakeComponent);
    // The wrapper must mask this bit off before it picks a layout; otherwise the kind would match
    // none of those it knows.
    fake->Props.push_back({"Prop", c.Kind | 0x80, OleVariant()});  // the high bit is not the kind's
    com::IPtr<host::IOTAComponent> comp = TOTAComponentWrapper::Wrap(fake.get());

    TPropBuffer in, byIndex, byName;
    c.Fill(in);
    ASSERT_TRUE(comp->SetPropByName("Prop", in.For(c.Kind)));
    EXPECT_EQ(fake->Props[0].Value.Type(), c.SentType);
    EXPECT_EQ(fake->Props[0].Value.AsString(), c.SentText);
    ASSERT_TRUE(comp->GetPropValue(0, byIndex.For(c.Kind)));
    EXPECT_EQ(Bytes(byIndex, c.Kind), Bytes(in, c.Kind));

    // Writes back the buffer that was just read, not the original one, so the indexed read has to
    // produce something the indexed write accepts.
    ASSERT_TRUE(comp->SetProp(0, byIndex.For(c.Kind)));
    ASSERT_TRUE(comp->GetPropValueByName("Prop", byName.For(c.Kind)));
    EXPECT_EQ(Bytes(byName, c.Kind), Bytes(in, c.Kind));
    // Nothing past the layout was written.
    if (byName.For(c.Kind) == byName.Raw) {
      // Applies to kinds stored in Raw only; strings and variants held in members of their own
      // have no marked bytes to check.
      EXPECT_EQ(byName.Raw[sizeof byName.Raw - 1], 0xEE);
    }
  }
}

// The property's kind, not the variant's type, decides how many bytes are written. The value is
// converted to that layout if possible: "12" becomes a 4-byte integer, while "twelve" is refused
// and nothing is written. A text of 300 characters is cut to what a short string holds.
TEST(OTAComponentWrapper, ReadsWriteThePropertysLayoutWhateverTheVariantType) {
  struct {
    int Kind;
    OleVariant Value;
    bool Read;
    size_t Written;  // bytes of the raw layout
  } cases[] = {
      {rtl::tkEnumeration, OleVariant::I4(5), true, 1},        // a 32-bit variant into a 1-byte enumeration
      {rtl::tkEnumeration, OleVariant::Bool(true), true, 1},   // Booleans are 0 or 1
      {rtl::tkEnumeration, OleVariant::Str("alNone"), false, 0},
      {rtl::tkChar, OleVariant::Str(""), true, 2},             // no character: 0
      {rtl::tkString, OleVariant::Str(std::string(300, 'x')), true, rtl::ShortStringSize},
      {rtl::tkInteger, OleVariant::Str("12"), true, 4},
      {rtl::tkInteger, OleVariant::Str("twelve"), false, 0},
      {rtl::tkFloat, OleVariant::I4(7), true, rtl::ExtendedSize},
  };
  for (auto& c : cases) {
    com::IPtr<TFakeComponent> fake(new TFakeComponent);
    fake->Props.push_back({"P", c.Kind, c.Value});
    com::IPtr<host::IOTAComponent> comp = TOTAComponentWrapper::Wrap(fake.get());
    TPropBuffer b;
    EXPECT_EQ(comp->GetPropValue(0, b.Raw), c.Read) << c.Kind;
    // Checks the marker from the first byte after the layout to the end of the buffer. For refused
    // values Written is 0, so the whole buffer must be untouched.
    for (size_t i = c.Written; i < sizeof b.Raw; ++i) ASSERT_EQ(b.Raw[i], 0xEE) << c.Kind << " overran at " << i;
    if (!c.Read) {
      EXPECT_EQ(b.Raw[0], 0xEE);
    }
  }
  // The loop above checks how much is written; this part checks the contents, and through the
  // named call.
  com::IPtr<TFakeComponent> fake(new TFakeComponent);
  fake->Props.push_back({"P", rtl::tkChar, OleVariant::Str("")});
  fake->Props.push_back({"S", rtl::tkString, OleVariant::Str(std::string(300, 'x'))});
  com::IPtr<host::IOTAComponent> comp = TOTAComponentWrapper::Wrap(fake.get());
  TPropBuffer b;
  ASSERT_TRUE(comp->GetPropValueByName("P", b.Raw));
  // Both bytes of the character must be zeroed, since a marker left in the second one would give a
  // nonzero character.
  EXPECT_EQ(b.Raw[0], 0);
  EXPECT_EQ(b.Raw[1], 0);
  ASSERT_TRUE(comp->GetPropValueByName("S", b.Raw));
  EXPECT_EQ(rtl::ReadShortString(b.Raw), std::string(255, 'x'));
}

TEST(OTAComponentWrapper, EmptyValuesRefusalsAndKindsWithoutALayoutAnswerFalse) {
  com::IPtr<TFakeComponent> fake(new TFakeComponent);
  fake->Props.push_back({"Empty", rtl::tkInteger, OleVariant()});
  fake->Props.push_back({"Owner", rtl::tkClass, OleVariant::I4(1)});
  fake->Props.push_back({"Text", rtl::tkUString, OleVariant::Str("u")});
  fake->Props.push_back({"Left", rtl::tkInteger, OleVariant::I4(8)});
  com::IPtr<host::IOTAComponent> comp = TOTAComponentWrapper::Wrap(fake.get());
  TPropBuffer b;
  // Index 0 holds an empty variant and index 1 a class, which has no buffer layout; "Text" is
  // refused for its kind too, although its variant holds a string. One look at the first byte
  // afterwards covers the four reads.
  EXPECT_FALSE(comp->GetPropValue(0, b.Raw));
  EXPECT_FALSE(comp->GetPropValueByName("Empty", b.Raw));
  EXPECT_FALSE(comp->GetPropValue(1, b.Raw));
  EXPECT_FALSE(comp->GetPropValueByName("Text", b.Raw));
  EXPECT_EQ(b.Raw[0], 0xEE);

  // Drops the entries of the reads above, so that the comparison below sees the two set attempts
  // alone.
  fake->Log.clear();
  int32_t n = 3;
  EXPECT_FALSE(comp->SetProp(1, &n));
  EXPECT_FALSE(comp->SetPropByName("Text", &n));
  EXPECT_EQ(fake->Log, (std::vector<std::string>{"type 1", "type Text"}));  // the assembly's set is never called

  // The fake now refuses but still supplies the value 8. The marker surviving in the first byte
  // proves that the wrapper checks the answer before it writes.
  fake->Answer = false;
  EXPECT_FALSE(comp->GetPropValue(3, b.Raw));
  EXPECT_FALSE(comp->SetPropByName("Left", &n));
  EXPECT_EQ(b.Raw[0], 0xEE);
}

TEST(OTAComponentWrapper, ChildrenReachTheCallbackOnlyDuringTheEnumeration) {
  com::IPtr<TFakeComponent> fake(new TFakeComponent);
  for (int i = 0; i < 3; ++i) fake->Children.emplace_back(new TFakeComponent);
  com::IPtr<host::IOTAComponent> comp = TOTAComponentWrapper::Wrap(fake.get());
  std::vector<std::string> seen;
  host::TOTAGetChildCallback proc = [&](int32_t param, host::IOTAComponent* child, bool& result) {
    seen.push_back(std::to_string(param) + " " + child->GetComponentType());
    // Counts after the push: 1 < 2 continues after the first child and 2 < 2 stops after the
    // second, so the third is never offered.
    result = seen.size() < 2;
  };
  EXPECT_TRUE(comp->GetChildren(77, proc));
  EXPECT_EQ(seen, (std::vector<std::string>{"77 TButton", "77 TButton"}));
  EXPECT_EQ(fake->Log.back(), "children 3:77");  // a 4-byte integer variant

  // After the enumeration the callback is gone: a late call reaches nobody and continues.
  auto* cb = dynamic_cast<mtlb::IOTAGetChildCallback*>(comp.get());
  // The component wrapper itself serves as the managed callback, which is why the cast starts from
  // the host interface.
  ASSERT_NE(cb, nullptr);
  VARIANT p;
  com::VariantInit(&p);
  // Starts as false so that the true expected below can only come from the call.
  VARIANT_BOOL go = com::VARIANT_FALSE;
  EXPECT_EQ(cb->GetChild(p, fake->Children[0].get(), &go), com::S_OK);
  EXPECT_TRUE(go);
  EXPECT_EQ(seen.size(), 2u);

  EXPECT_EQ(comp->GetControlCount(), 3);
  EXPECT_TRUE(comp->GetControl(2));
  // A null answer from the managed side must stay null and not turn into a wrapper around nothing.
  EXPECT_FALSE(comp->GetControl(9));
  EXPECT_FALSE(comp->GetParent());
  // The handle is asked for once and kept.
  EXPECT_EQ(comp->GetComponentHandle(), comp->GetComponentHandle());
  EXPECT_EQ(std::count(fake->Log.begin(), fake->Log.end(), "handle"), 1);

  // The wrapper turns a failing HRESULT into an exception, since the host's method returns the
  // string directly and has no room for a status.
  fake->FailWith = com::E_FAIL;
  EXPECT_THROW(comp->GetComponentType(), com::EOleSysError);
}

// A managed form editor that keeps the notifier the wrapper registers.
class TFakeFormEditor : public com::TAutoIntfObject<mtlb::IOTAFormEditor, IInternalFormEditor> {
public:
  // An owning reference, which closes the cycle between this editor and the wrapper until the
  // notifier is set to null.
  com::IPtr<IInternalFormEditorNotifier> Notifier;
  com::IPtr<TFakeComponent> Root{new TFakeComponent};
  std::vector<std::string> Log;
  HRESULT Method1() override { return com::S_OK; }
  HRESULT Method2() override { return com::S_OK; }
  HRESULT Method3() override { return com::S_OK; }
  HRESULT Method4() override { return com::S_OK; }
  HRESULT Method5() override { return com::S_OK; }
  HRESULT Method6() override { return com::S_OK; }
  HRESULT GetRootComponent(mtlb::IOTAComponent** r) override {
    *r = Root.get();
    Root->AddRef();
    return com::S_OK;
  }
  HRESULT FindComponent(BSTR name, mtlb::IOTAComponent** c) override {
    Log.push_back("find " + com::OleStrToString(name));
    *c = nullptr;
    return com::S_OK;
  }
  HRESULT GetSelComponent(int32_t, mtlb::IOTAComponent** c) override { return GetRootComponent(c); }
  HRESULT GetSelCount(int32_t* n) override {
    *n = 1;
    return com::S_OK;
  }
  HRESULT Method11(int32_t, mtlb::IOTAComponent** c) override { return GetRootComponent(c); }
  HRESULT Method12(mtlb::IOTAComponent** c) override { return GetRootComponent(c); }
  HRESULT CreateComponent(mtlb::IOTAComponent* container, BSTR type, int32_t x, int32_t y, int32_t w, int32_t h,
                          mtlb::IOTAComponent** c) override {
    // The container is compared by pointer, so "in root" appears only if the wrapper passed on the
    // managed component itself and not its own wrapper.
    Log.push_back("create " + com::OleStrToString(type) + (container == Root.get() ? " in root " : " ") +
                  std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h));
    *c = new TFakeComponent;
    (*c)->AddRef();
    return com::S_OK;
  }
  HRESULT SetFormEditorNotifier(IInternalFormEditorNotifier* n) override {
    Log.push_back(n ? "notifier set" : "notifier cleared");
    Notifier = n;
    return com::S_OK;
  }
};

// Writes each event with the listener's name into a log shared by several listeners, which makes
// the order of delivery visible. The log is held by reference, so no event may arrive once the
// test's vector is gone.
class TRecordingNotifier : public com::TInterfaced<host::IOTAFormNotifier> {
public:
  TRecordingNotifier(std::vector<std::string>& log, std::string name) : FLog(log), FName(std::move(name)) {}
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override { FLog.push_back(FName + " destroyed"); }
  void Modified() override { FLog.push_back(FName + " modified"); }
  void FormActivated() override { FLog.push_back(FName + " activated"); }
  void FormSaving() override { FLog.push_back(FName + " saving"); }
  void ComponentRenamed(com::IInterface* handle, const std::string& o, const std::string& n) override {
    // The suffix appears only for a null handle, so the plain rename lines expected by the test
    // also prove that a handle was passed.
    FLog.push_back(FName + " renamed " + o + ">" + n + (handle ? "" : " without handle"));
  }

private:
  std::vector<std::string>& FLog;
  std::string FName;
};

TEST(OTAFormEditorWrapper, RelaysNotificationsInOrderAndKeepsIndexesWhenNotifiersGo) {
  com::IPtr<TFakeFormEditor> managed(new TFakeFormEditor);
  com::IPtr<TOTAFormEditorWrapper> editor(new TOTAFormEditorWrapper(managed.get(), nullptr));
  // Constructing the wrapper is enough to register it with the managed editor.
  ASSERT_TRUE(managed->Notifier);
  std::vector<std::string> log;

  // A rename with nobody listening does not even wrap the component.
  com::IPtr<TFakeComponent> button(new TFakeComponent);
  EXPECT_EQ(managed->Notifier->ComponentRenamed(button->AsInterface(), com::WideString("a").c_bstr(),
                                                com::WideString("b").c_bstr()),
            com::S_OK);
  EXPECT_TRUE(button->Log.empty());

  int a = editor->AddNotifier(new TRecordingNotifier(log, "A"));
  int b = editor->AddNotifier(new TRecordingNotifier(log, "B"));
  int c = editor->AddNotifier(new TRecordingNotifier(log, "C"));
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 2}));
  // Removal must tolerate an index below the range, one just past its end, and one whose listener
  // has already gone.
  editor->RemoveNotifier(-1);
  editor->RemoveNotifier(3);
  editor->RemoveNotifier(b);
  editor->RemoveNotifier(b);
  // The slot of B stays empty and is not reused, so C keeps index 2 and D gets 3. Closing the gap
  // would make the indexes held by other callers point to the wrong listener.
  EXPECT_EQ(editor->AddNotifier(new TRecordingNotifier(log, "D")), 3);

  managed->Notifier->Modified();
  managed->Notifier->FormSaving();
  managed->Notifier->FormActivated();
  managed->Notifier->ComponentRenamed(button->AsInterface(), com::WideString("Button1").c_bstr(),
                                      com::WideString("OK").c_bstr());
  // Listeners are called in the order they were added, except for a rename, which runs from the
  // last to the first: D, C, A. B is absent throughout because it was removed.
  EXPECT_EQ(log, (std::vector<std::string>{"A modified", "C modified", "D modified", "A saving", "C saving",
                                           "D saving", "A activated", "C activated", "D activated",
                                           "D renamed Button1>OK", "C renamed Button1>OK", "A renamed Button1>OK"}));
  log.clear();
  // Destroyed empties managed->Notifier while the call is still running, so the call goes through
  // a separate pointer.
  IInternalFormEditorNotifier* notifier = managed->Notifier.get();
  EXPECT_EQ(notifier->Destroyed(), com::S_OK);
  EXPECT_EQ(log, (std::vector<std::string>{"A destroyed", "C destroyed", "D destroyed"}));
  EXPECT_FALSE(managed->Notifier);
  EXPECT_EQ(managed->Log.back(), "notifier cleared");
}

TEST(OTAFormEditorWrapper, ComponentsComeWrappedAndAreCreatedOnlyInWrappedContainers) {
  com::IPtr<TFakeFormEditor> managed(new TFakeFormEditor);
  com::IPtr<TOTAFormEditorWrapper> editor(new TOTAFormEditorWrapper(managed.get(), nullptr));
  com::IPtr<host::IOTAComponent> root = editor->GetRootComponent();
  ASSERT_TRUE(root);
  EXPECT_FALSE(editor->FindComponent("Nothing"));
  EXPECT_EQ(editor->GetSelCount(), 1);
  // This container came from the editor and can be traced back to its managed component, which the
  // fake logs as "in root".
  EXPECT_TRUE(editor->CreateComponent(root.get(), "TButton", 1, 2, 75, 25));
  // Refused by the wrapper itself: the log below holds a single create entry, so the managed
  // editor was never asked.
  EXPECT_FALSE(editor->CreateComponent(nullptr, "TButton", 0, 0, 1, 1));
  EXPECT_EQ(managed->Log, (std::vector<std::string>{"notifier set", "find Nothing", "create TButton in root 1,2,75,25"}));
  // Without the managed editor or stream faces the editor answers its defaults.
  EXPECT_EQ(editor->GetFileName(), "");
  EXPECT_FALSE(editor->GetModified());
  EXPECT_TRUE(editor->Show());
  EXPECT_FALSE(editor->GetFormStream());
  EXPECT_GT(editor->GetTimeStamp(), 40000.0);
  EXPECT_TRUE(com::Supports(editor->AsInterface(), host::IOTAEditorBase::IID));
  // Breaks the cycle the registration made.
  managed->Notifier->Destroyed();
}

}  // namespace
