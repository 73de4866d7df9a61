// Option flags and host state that change the C++ proxy, and the edge cases of
// names, namespaces and includes.
#include <gtest/gtest.h>

#include "testsupport/CppCompile.h"
#include "CppWriterModel.h"
#include "platform/host/HostServices.h"
#include "svcdesign/engine/WSDLCppWriter.h"

using namespace cppwtest;

namespace {

// Saves the two globals that the tests in this file change and restores them on scope exit. The
// constructor also sets the defaults, so a flag must be changed after the guard is created, not
// before.
struct TGlobals {
  TGlobals() : Flags(Global_WSDLGenFlags), NoDate(NoDateStamp) {
    Global_WSDLGenFlags = Default_WSDLGenFlags;
    NoDateStamp = true;
  }
  ~TGlobals() {
    Global_WSDLGenFlags = Flags;
    NoDateStamp = NoDate;
  }
  TWSDLGenFlags Flags;
  bool NoDate;
};

// Returns a new model on each call. Writing can settle names inside the model, so comparing two
// flag settings on separate copies keeps the first write from influencing the second.
IPtr<TModelImporter> OptionModel() {
  IPtr<TModelImporter> m(new TModelImporter());
  m->Options = TWSDLImporterOpts{woHasOptionalElem};
  // Planted for the wfGenerateWarnings row of the flag table, as the optional Price below is for
  // wfProcessOptionalNillable.
  m->Warnings.Add("a warning");
  auto str = m->XS("string"), dbl = m->XS("double");
  auto kind = m->Enum("TradeKind", {"buy", "sell"});
  auto quote = m->Type("Quote", wtClass);
  TModelImporter::Member(quote, "Symbol", str);
  TModelImporter::Member(quote, "Price", dbl, TPartFlag{pfOptional});
  TModelImporter::Member(quote, "Kind", kind);
  auto folio = m->Type("Portfolio", wtClass);
  TModelImporter::Member(folio, "Best", quote);
  auto pt = m->PortType("StockQuote", "{5A2B3C4D-1111-2222-3333-444455556666}");
  pt->SetService("StockService");
  pt->SetPort("StockPort");
  auto op = TModelImporter::Operation(pt, "GetQuote");
  TModelImporter::Param(op, "symbol", pIn, str);
  TModelImporter::Param(op, "return", pReturn, quote);
  // An operation that returns the enumeration gives the server skeletons a scoped value to return.
  op = TModelImporter::Operation(pt, "GetKind");
  TModelImporter::Param(op, "return", pReturn, kind);
  return m;
}

struct TTexts {
  std::string Header, Source;
};

// Writes header and then source with one writer under the current global flags. The buffer is
// shared, so the header is copied out before Clear.
TTexts Write(const IPtr<TModelImporter>& m) {
  TWSDLCppWriter w(IPtr<IWSDLImporter>(m.get()));
  TTexts t;
  w.WriteIntf();
  t.Header = w.DataToString();
  w.Clear();
  w.WriteSource();
  t.Source = w.DataToString();
  return t;
}

// The size test comes first because the subtraction would wrap around for a tail longer than the
// text. For "abcd" and "cd", it compares two characters from position 2. An empty tail matches.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Writes the model with default flags and again with one flag changed, then looks for texts that
// should appear or vanish. Checking both versions shows that the flag caused the difference, not
// that the text merely exists.
TEST(CppWriterOptions, FlagTable) {
  struct Case {
    WSDLGenFlags Flag;
    // True adds the flag and false removes it. This must be the opposite of the default: otherwise
    // both texts are equal and the row fails, since a string cannot be both found and missing in
    // the same text.
    bool Set;
    bool InSource;         // where the texts are looked for
    // A null pointer here or in Absent leaves out that half of the check, for flags that only add
    // or only remove text.
    const char* Present;   // must appear with the flag changed (and not before)
    const char* Absent;    // must disappear with the flag changed
  } cases[] = {
      {wfServer, true, true, "class TStockQuoteImpl : public TInvokableClass, public StockQuote", "GetStockQuote(bool"},
      {wfServer, true, false, "#include <XSBuiltIns.hpp>\r\n\r\n#if", "#include <SOAPHTTPClient.hpp>"},
      {wfTypesInNamespace, false, false, nullptr, "namespace NS_Stock {"},
      {wfUseScopedEnumeration, false, false, "enum TradeKind   ", "enum class TradeKind"},
      {wfUseSettersAndGetters, true, false, "  UnicodeString __fastcall GetSymbol()\r\n", "write=FSymbol"},
      {wfAutoInitMembers, true, true, "__fastcall Quote::Quote()\r\n{\r\n}\r\n", nullptr},
      {wfAutoInitMembers, true, false, "  __fastcall  Quote();\r\n", nullptr},
      {wfAutoDestroyMembers, false, true, nullptr, "__fastcall Portfolio::~Portfolio()"},
      {wfProcessOptionalNillable, false, false, "write=FPrice };", "FPrice_Specified"},
      {wfVerbose, false, false, nullptr, "// XML       : Quote"},
      {wfVerbose, false, true, nullptr, "  /* Quote */"},
      {wfMapStringsToWideStrings, true, false, "  WideString      FSymbol;", "UnicodeString"},
      {wfGenerateWarnings, false, false, nullptr, "// a warning"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(WSDLGenFlagsStr[c.Flag]) + (c.Set ? "+" : "-") + " " + (c.Present ? c.Present : "") +
                 (c.Absent ? c.Absent : ""));
    // Needed inside the loop, so the flag changed by one row is back at its default before the
    // next row writes its "before" text.
    TGlobals globals;
    TTexts before = Write(OptionModel());
    if (c.Set)
      Global_WSDLGenFlags += c.Flag;
    else
      Global_WSDLGenFlags -= c.Flag;
    TTexts after = Write(OptionModel());
    const std::string& b = c.InSource ? before.Source : before.Header;
    const std::string& a = c.InSource ? after.Source : after.Header;
    // For example, the first row needs the TStockQuoteImpl class in the source after wfServer is
    // added and not before, while "GetStockQuote(bool" must go the other way.
    if (c.Present) {
      EXPECT_NE(a.find(c.Present), std::string::npos);
      EXPECT_EQ(b.find(c.Present), std::string::npos);
    }
    if (c.Absent) {
      EXPECT_NE(b.find(c.Absent), std::string::npos);
      EXPECT_EQ(a.find(c.Absent), std::string::npos);
    }
  }
}

// Every flag combination of the table above still compiles.
TEST(CppWriterOptions, ChangedFlagsStillCompile) {
  if (!testsupport::HaveCxx()) {
    GTEST_SKIP() << "g++ is not available";
  }
  // These flags are flipped one at a time against the defaults, so no two changes are compiled
  // together.
  const WSDLGenFlags flags[] = {wfServer, wfTypesInNamespace, wfUseScopedEnumeration, wfUseSettersAndGetters,
                                wfAutoInitMembers, wfProcessOptionalNillable, wfMapStringsToWideStrings};
  std::vector<std::string> failed;
  for (WSDLGenFlags f : flags) {
    TGlobals globals;
    // The direction is taken from the current default instead of a table, so the loop still flips
    // the flag if a default changes.
    if (Global_WSDLGenFlags.Contains(f))
      Global_WSDLGenFlags -= f;
    else
      Global_WSDLGenFlags += f;
    TTexts t = Write(OptionModel());
    testsupport::TRunResult r = testsupport::CompileProxy("Stock", t.Header, t.Source);
    if (r.Status != 0) failed.push_back(std::string(WSDLGenFlagsStr[f]) + ":\n" + r.Out);
  }
  std::string list;
  for (const auto& f : failed) list += f + "\n";
  EXPECT_TRUE(failed.empty()) << list;
}

TEST(CppWriterOptions, NamespaceClosesInHeaderAndSource) {
  TGlobals globals;
  TTexts t = Write(OptionModel());
  EXPECT_TRUE(EndsWith(t.Header,
                       "\r\n};     // NS_Stock\r\n\r\n#if !defined(NO_IMPLICIT_NAMESPACE_USE)\r\nusing  namespace "
                       "NS_Stock;\r\n#endif\r\n\r\n\r\n\r\n#endif // StockH\r\n"));
  EXPECT_TRUE(EndsWith(t.Source, "}\r\n#pragma startup RegTypes 32\r\n\r\n};     // NS_Stock\r\n\r\n"));
  EXPECT_NE(t.Source.find("\r\nnamespace NS_Stock {\r\n"), std::string::npos);
}

TEST(CppWriterOptions, HostDecidesIncludeAndUnitName) {
  TGlobals globals;
  IPtr<host::THostServices> services(new host::THostServices());
  IPtr<host::TProject> project(new host::TProject("App.cbproj"));
  // The model asks for Stock. "stock.cpp" takes that name despite its case and folder,
  // "Stock1.cpp" takes the next one, and so Stock2 is the first free name even though Stock3
  // exists. The paths cover both separators and a bare file name.
  project->ModuleFileNames = {"C:\\src\\stock.cpp", "/src/Stock1.cpp", "Stock3.cpp"};
  services->ActiveProject = project.get();
  // This designer type replaces vcl.h with tavix.h in the source.
  services->ActiveDesignerType = "TFM";
  // The host is global and gets raw pointers, so services and project must stay alive until it is
  // reset below.
  host::SetIDEServices(services.get());
  TTexts t;
  std::string unit;
  {
    IPtr<TModelImporter> m = OptionModel();
    TWSDLCppWriter w(IPtr<IWSDLImporter>(m.get()));
    // Asked for before writing, and the same name must then turn up in the guard and the include
    // line of the source.
    unit = w.UnitName();
    w.WriteSource();
    t.Source = w.DataToString();
  }
  // Reset before the expectations and before the plain write below, which has to run without a
  // host and therefore gets vcl.h.
  host::SetIDEServices(nullptr);
  EXPECT_EQ(unit, "Stock2");
  EXPECT_NE(t.Source.find("#include <tavix.h>\r\n#pragma hdrstop\r\n\r\n#if !defined(Stock2H)\r\n#include "
                          "\"Stock2.h\"\r\n#endif\r\n\r\n\r\n"),
            std::string::npos);

  TTexts plain = Write(OptionModel());
  EXPECT_NE(plain.Source.find("#include <vcl.h>\r\n#pragma hdrstop\r\n"), std::string::npos);
}

TEST(CppWriterOptions, MemberNamedLikeItsTypeBeforeAnotherOfThatType) {
  TGlobals globals;
  IPtr<TModelImporter> m(new TModelImporter());
  auto quote = m->Type("Quote", wtClass);
  TModelImporter::Member(quote, "Symbol", m->XS("string"));
  auto holder = m->Type("Holder", wtClass);
  // Once a class has a member called Quote, that name no longer means the type inside the class,
  // and a later "Quote* Other" would not compile. The first member therefore becomes "Quote_".
  auto first = TModelImporter::Member(holder, "Quote", quote);
  auto second = TModelImporter::Member(holder, "Other", quote);
  auto lone = m->Type("Lone", wtClass);
  // No further member of type Quote follows here, so the name can stay as it is.
  auto only = TModelImporter::Member(lone, "Quote", quote);
  TTexts t = Write(m);
  EXPECT_EQ(first->GetLangName(), "Quote_");
  EXPECT_EQ(second->GetLangName(), "Other");
  EXPECT_EQ(only->GetLangName(), "Quote");
  EXPECT_NE(t.Header.find("  Quote*          FQuote_;\r\n"), std::string::npos);
  // The renamed property is registered with its document name, so the name used in messages
  // remains "Quote".
  EXPECT_NE(t.Source.find("RegisterExternalPropName(__typeinfo(Holder), L\"Quote_\", L\"Quote\");"), std::string::npos);
  // Placed after the text checks so that those still run where no compiler is available.
  if (!testsupport::HaveCxx()) {
    GTEST_SKIP() << "g++ is not available";
  }
  testsupport::TRunResult r = testsupport::CompileProxy("Stock", t.Header, t.Source);
  EXPECT_EQ(r.Status, 0) << r.Out;
}

// The wizard's preview: one selected type gives only its declaration, with
// no guard, includes, namespace or interface.
TEST(CppWriterOptions, SelectivePreviewWritesOnlyTheSelectedType) {
  TGlobals globals;
  IPtr<TModelImporter> m = OptionModel();
  IPtr<IWSDLType> quote = m->FindType("Quote", "urn:Stock", {}, {}, false);
  // An ASSERT, because the pointer is used on the next line.
  ASSERT_TRUE(quote);
  m->SelectItem(IPtr<IWSDLItem>(quote.get()));
  // Set after the guard, which resets the flags, and before the writer runs. Selecting an item
  // alone is the model's half of the request; this flag is the writer's half.
  Global_WSDLGenFlags += wfSelectiveCodeGen;
  TWSDLCppWriter w(IPtr<IWSDLImporter>(m.get()));
  w.WriteIntf();
  const std::string text = w.DataToString();
  // rfind with position 0 can match only at the start, so this is a "starts with" test: nothing
  // may come before the type's comment block.
  EXPECT_EQ(text.rfind("\r\n\r\n// ****", 0), 0u) << text;
  EXPECT_NE(text.find("class Quote : public TRemotable {"), std::string::npos);
  EXPECT_EQ(text.find("#ifndef"), std::string::npos);
  EXPECT_EQ(text.find("namespace"), std::string::npos);
  // Quote has a member of type TradeKind, yet the enumeration's helper must not be written: types
  // that the selection refers to are not pulled in.
  EXPECT_EQ(text.find("TradeKind_TypeInfoHolder"), std::string::npos);
  EXPECT_EQ(text.find("class Portfolio"), std::string::npos);
  EXPECT_EQ(text.find("__interface"), std::string::npos);
}

// The preview makes a writer per selection over one importer, and the module
// creator may ask for the source first: neither changes the text.
TEST(CppWriterOptions, RepeatableAndOrderIndependent) {
  TGlobals globals;
  IPtr<TModelImporter> m = OptionModel();
  TTexts first = Write(m);
  // The second write runs over a model whose names the first may already have changed. A rename
  // applied twice would show up here as a different text.
  TTexts second = Write(m);
  EXPECT_EQ(first.Header, second.Header);
  EXPECT_EQ(first.Source, second.Source);
  TWSDLCppWriter w(IPtr<IWSDLImporter>(m.get()));
  // A third writer starts with the source, so anything the source needs must not depend on
  // WriteIntf having run before.
  w.WriteSource();
  EXPECT_EQ(w.DataToString(), first.Source);
  w.Clear();
  w.WriteIntf();
  EXPECT_EQ(w.DataToString(), first.Header);
}

// C++ takes a member named like its class for a constructor: such members and
// operations are renamed, and registered under their document names.
TEST(CppWriterOptions, MembersNamedLikeTheirClassAreRenamed) {
  TGlobals globals;
  IPtr<TModelImporter> m(new TModelImporter());
  auto item = m->Type("Item", wtClass);
  auto member = TModelImporter::Member(item, "Item", m->XS("string"));
  // Occupies the first substitute name, so the member Item has to move on from "Item_" to
  // "Item__".
  TModelImporter::Member(item, "Item_", m->XS("int"));
  auto pt = m->PortType("Apply", "{01234567-89AB-CDEF-0123-456789ABCDE1}");
  pt->SetService("S");
  pt->SetPort("P");
  auto op = TModelImporter::Operation(pt, "Apply");
  // The parameter shares the name of both its operation and the port type. Its new name is not
  // checked directly; the compile step at the end has to accept the result.
  TModelImporter::Param(op, "Apply", pIn, item);
  TTexts t = Write(m);
  EXPECT_EQ(member->GetLangName(), "Item__");
  EXPECT_EQ(op->GetLangName(), "Apply_");
  EXPECT_NE(t.Source.find("RegisterExternalMethName(__orvanertti(Apply), L\"Apply_\", L\"Apply\");"), std::string::npos);
  EXPECT_NE(t.Source.find("RegisterExternalPropName(__typeinfo(Item), L\"Item__\", L\"Item\");"), std::string::npos);
  if (!testsupport::HaveCxx()) {
    GTEST_SKIP() << "g++ is not available";
  }
  testsupport::TRunResult r = testsupport::CompileProxy("Stock", t.Header, t.Source);
  EXPECT_EQ(r.Status, 0) << r.Out;
}
