// The C++ proxy writer against reviewed expected files: a handful of small
// models, each written as header and source and compared byte for byte.
// Set CPPWRITER_UPDATE_GOLDEN=1 to rewrite the expected files (then review them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "testsupport/CppCompile.h"
#include "CppWriterModel.h"
#include "svcdesign/engine/WSDLCppWriter.h"

namespace cppwtest {

// Saves and restores the globals the writer reads.
class TWriterGlobals {
public:
  // The initializer list saves the current values before the body overwrites two of them, so the
  // guard has to be constructed before a build function runs. DefaultReturnParamNames is saved but
  // not reset here: BuildHeadersFaults is the model that assigns it, and the destructor puts the
  // old list back. NoDateStamp is set because a date in the text would break a byte-for-byte
  // comparison.
  TWriterGlobals() : FFlags(Global_WSDLGenFlags), FReturnNames(DefaultReturnParamNames), FNoDate(NoDateStamp) {
    Global_WSDLGenFlags = Default_WSDLGenFlags;
    NoDateStamp = true;
  }
  // Runs at scope exit, also when building or writing throws, so the wfServer flag from
  // BuildServer or the name list from BuildHeadersFaults does not leak into the next case.
  ~TWriterGlobals() {
    Global_WSDLGenFlags = FFlags;
    DefaultReturnParamNames = FReturnNames;
    NoDateStamp = FNoDate;
  }

private:
  TWSDLGenFlags FFlags;
  std::string FReturnNames;
  bool FNoDate;
};

// The result of one writer run. Unit travels with the texts because the source includes its header
// by unit name, so the compile check must be given the name the writer chose.
struct TProxy {
  std::string Unit, Header, Source;
};

// Expects a finished model and globals that already hold the values for the case, since the build
// functions change both. One writer produces both texts, header first.
inline TProxy WriteProxy(const IPtr<TModelImporter>& Imp) {
  TWSDLCppWriter w(IPtr<IWSDLImporter>(Imp.get()));
  TProxy p;
  p.Unit = w.UnitName();
  w.WriteIntf();
  p.Header = w.DataToString();
  // Header and source go through the same writer buffer. The header must be copied out before this
  // call, and without the call the source text would follow the header in p.Source.
  w.Clear();
  w.WriteSource();
  p.Source = w.DataToString();
  return p;
}

// -- the models --

// rpc/encoded: classes with class and class-array members, an enumeration,
// an array of classes, one port type with a service and a port.
inline void BuildRpcEncoded(TModelImporter& m) {
  m.FileName = "C:\\wsdl\\Stock.wsdl";
  m.OutFile = "StockRpc";
  auto str = m.XS("string"), dbl = m.XS("double"), i = m.XS("int");
  auto kind = m.Enum("TradeKind", {"buy", "sell"});
  auto quote = m.Type("Quote", wtClass);
  // Quote combines a string, a number and an enumeration. It is built before the array and before
  // Portfolio because both take the type object itself, not its name.
  TModelImporter::Member(quote, "Symbol", str);
  TModelImporter::Member(quote, "Price", dbl);
  TModelImporter::Member(quote, "Kind", kind);
  auto quotes = m.Array("ArrayOfQuote", quote);
  auto folio = m.Type("Portfolio", wtClass);
  TModelImporter::Member(folio, "Owner", str);
  TModelImporter::Member(folio, "Best", quote);
  TModelImporter::Member(folio, "Quotes", quotes);
  auto pt = m.PortType("StockQuote", "{5A2B3C4D-1111-2222-3333-444455556666}");
  pt->SetService("StockService");
  pt->SetPort("StockPort");
  pt->SetURL("http://localhost/stock");
  pt->SetSOAPAction("urn:Stock#Action", false);
  auto op = TModelImporter::Operation(pt, "GetQuote");
  TModelImporter::Param(op, "symbol", pIn, str);
  TModelImporter::Param(op, "return", pReturn, dbl);
  op = TModelImporter::Operation(pt, "GetPortfolio");
  TModelImporter::Param(op, "owner", pIn, str);
  TModelImporter::Param(op, "count", pOut, i);
  TModelImporter::Param(op, "return", pReturn, folio);
  // Trade has no pReturn parameter and so covers an operation without a result. With count as pOut
  // and qty as pInOut, this port type exercises all four directions: in, out, in-out and return.
  op = TModelImporter::Operation(pt, "Trade");
  TModelImporter::Param(op, "q", pIn, quote);
  TModelImporter::Param(op, "qty", pInOut, i);
}

// document/literal wrapped: optional, nillable and attribute members with
// index declarations, a class with serialization options, renamed items,
// a list of SOAP actions, a port type with only a URL.
inline void BuildDocLiteral(TModelImporter& m) {
  m.FileName = "http://example.com/svc/Orders.asmx?WSDL";
  m.OutFile = "Orders";
  // The model is built by hand, so these options have to be kept in step with what follows: id is
  // the attribute, Qty the optional member, Note the nillable one, and the port type gets the
  // document style flag. Adding or removing such a member means changing the set too.
  m.Options = TWSDLImporterOpts{woHasDocumentStyle, woHasOptionalElem, woHasNillableElem, woHasAttribute};
  auto str = m.XS("string"), i = m.XS("int"), b = m.XS("boolean");
  auto order = m.Type("Order", wtClass, "urn:Orders");
  TModelImporter::Member(order, "id", str, {}, pAttribute);
  TModelImporter::Member(order, "Qty", i, TPartFlag{pfOptional});
  TModelImporter::Member(order, "Note", str, TPartFlag{pfNillable});
  auto wrap = m.Type("PlaceOrderResponse", wtClass, "urn:Orders");
  wrap->SetSerializationOptions(TSerializationOptions{soap::xoLiteralParam});
  TModelImporter::Member(wrap, "Accepted", b);
  auto pt = m.PortType("OrderPort", "{0F1E2D3C-AAAA-BBBB-CCCC-DDDDEEEEFFFF}");
  pt->SetNamespace("urn:Orders");
  pt->SetURL("http://example.com/svc/Orders.asmx");
  pt->SetFlags(pt->GetFlags() | pfDocumentStyle | pfLiteralUse);
  // Two actions joined by a bar, in the order in which the operations are added below: the first
  // belongs with PlaceOrder, the second with delete. The other models pass a single action and
  // false.
  pt->SetSOAPAction("urn:Orders/place|urn:Orders/delete", true);
  auto op = TModelImporter::Operation(pt, "PlaceOrder");
  TModelImporter::Param(op, "order", pIn, order);
  TModelImporter::Param(op, "return", pReturn, wrap);
  // "delete" is a C++ keyword and "order-id" is not a valid identifier, so this operation compiles
  // only if the writer renames both.
  op = TModelImporter::Operation(pt, "delete");
  TModelImporter::Param(op, "order-id", pIn, str);
}

// SOAP headers and faults, with the method information comments, a warning,
// unwrapping reasons and return-parameter names that differ from the default.
inline void BuildHeadersFaults(TModelImporter& m) {
  m.FileName = "Bank.wsdl";
  m.OutFile = "Bank";
  m.Imports = {"BankTypes.xsd"};
  // The text is planted directly. No type named Loop exists in this model, so the case tests how a
  // warning is written, not how a cycle is found.
  m.Warnings.Add("Unable to sort type 'Loop' due to circular reference!");
  auto str = m.XS("string"), dbl = m.XS("double");
  auto auth = m.Type("AuthHeader", wtClass, "urn:Bank");
  // The type is marked as a header here, and the operation gets a separate part that refers to it
  // further down. The fault type is set up in the same two steps.
  auth->SetTypeFlag(wfHeader);
  TModelImporter::Member(auth, "Token", str);
  auto fault = m.Type("BankFault", wtClass, "urn:Bank");
  fault->SetTypeFlag(wfFault);
  TModelImporter::Member(fault, "Code", str);
  auto pt = m.PortType("Bank", "{11112222-3333-4444-5555-666677778888}");
  pt->SetNamespace("urn:Bank");
  pt->SetService("BankService");
  pt->SetPort("BankSoap");
  auto op = TModelImporter::Operation(pt, "Balance");
  TModelImporter::Param(op, "account", pIn, str);
  TModelImporter::Param(op, "return", pReturn, dbl);
  // Headers and faults are parts attached to the operation through AddHeader and AddFault, not
  // parameters. The header part is given direction pIn and the fault part pOut, and each needs its
  // data type set to link it to the class declared above.
  IPtr<IWSDLPart> h(new TWSDLPart("AuthHeader"));
  h->SetPartType(pIn);
  h->SetDataType(auth);
  op->AddHeader(h);
  IPtr<IWSDLPart> f(new TWSDLPart("BankFault", "urn:Bank"));
  f->SetPartType(pOut);
  f->SetDataType(fault);
  op->AddFault(f);
  // Two reasons are given at once, so the expected text also covers how several of them are
  // listed.
  op->SetCannotUnwrap(TCannotUnwrap{cuInputMessageHasMoreThanOnePart, cuOutputPartNotAComplexType});
  // This changes a global, not the model, so a caller must hold a TWriterGlobals object or later
  // cases would be written with this list.
  DefaultReturnParamNames = "Result;Return;Out";
}

// Arrays and enumerations: two dimensions, arrays of enumerations, an inline
// array, a pure collection, an alias, enumeration values that need renaming.
inline void BuildArraysEnums(TModelImporter& m) {
  m.FileName = "Grid.wsdl";
  m.OutFile = "Grid";
  m.Options = TWSDLImporterOpts{woHasOptionalElem, woHasUnboundedElem};
  auto i = m.XS("int"), str = m.XS("string");
  // Two of the three values cannot be taken over blindly: "delete" is a keyword, and "Cell" is
  // also the name of the class declared next.
  auto color = m.Enum("Color", {"red", "delete", "Cell"}, "urn:Grid");
  auto cell = m.Type("Cell", wtClass, "urn:Grid");
  TModelImporter::Member(cell, "Value", i);
  TModelImporter::Member(cell, "Tint", color);
  // The third argument is the number of dimensions: 2 here, 1 for the arrays below.
  auto matrix = m.Array("Matrix", i, 2, "urn:Grid");
  auto colors = m.Array("ArrayOfColor", color, 1, "urn:Grid");
  colors->SetSerializationOptions(TSerializationOptions{soap::xoInlineArrays});
  auto cells = m.Array("ArrayOfCell", cell, 1, "urn:Grid");
  auto row = m.Type("Row", wtClass, "urn:Grid");
  // Row and Bag both hold an unbounded member of the same array type but differ in form: Row
  // passes pDefaultArray, while Bag has inline arrays set on the class and an optional member. No
  // operation uses Bag, so it tests a type that is reached through the model alone.
  TModelImporter::Member(row, "Cells", cells, TPartFlag{pfUnbounded}, pDefaultArray);
  auto bag = m.Type("Bag", wtClass, "urn:Grid");
  bag->SetSerializationOptions(TSerializationOptions{soap::xoInlineArrays});
  TModelImporter::Member(bag, "Items", cells, TPartFlag{pfUnbounded, pfOptional});
  auto label = m.Type("Label", wtAlias, "urn:Grid");
  label->SetBaseType(str);
  auto pt = m.PortType("Grid", "{99998888-7777-6666-5555-444433332222}");
  pt->SetNamespace("urn:Grid");
  pt->SetService("GridService");
  pt->SetPort("GridPort");
  auto op = TModelImporter::Operation(pt, "Load");
  TModelImporter::Param(op, "name", pIn, label);
  // The output parameter stands between two inputs on purpose of coverage: the signature has to
  // keep the document order rather than group parameters by direction.
  TModelImporter::Param(op, "m", pOut, matrix);
  TModelImporter::Param(op, "c", pIn, colors);
  TModelImporter::Param(op, "return", pReturn, row);
}

// The server option: implementation classes and method skeletons whose
// return statements must compile, scoped enumerations included.
inline void BuildServer(TModelImporter& m) {
  m.FileName = "Shop.wsdl";
  m.OutFile = "Shop";
  auto str = m.XS("string"), i = m.XS("int"), b = m.XS("boolean"), d = m.XS("double"), l = m.XS("long");
  auto state = m.Enum("State", {"open", "closed"}, "urn:Shop");
  auto item = m.Type("Item", wtClass, "urn:Shop");
  TModelImporter::Member(item, "Name", str);
  auto items = m.Array("ArrayOfItem", item, 1, "urn:Shop");
  auto pt = m.PortType("Shop", "{ABCDEF01-2345-6789-ABCD-EF0123456789}");
  pt->SetNamespace("urn:Shop");
  pt->SetService("ShopService");
  pt->SetPort("ShopPort");
  pt->SetSOAPAction("urn:Shop/%operationName%", false);
  // One operation per kind of result, because a skeleton needs a return statement that suits its
  // type: enumeration, array, class, int, boolean, double, string and long. Close, added after the
  // loop, covers the skeleton without a result.
  struct {
    const char* name;
    IPtr<IWSDLType> type;
  } ops[] = {{"GetState", state}, {"GetItems", items}, {"GetItem", item}, {"Count", i},
             {"IsOpen", b},       {"Price", d},        {"Title", str},    {"Total", l}};
  for (auto& o : ops) {
    auto op = TModelImporter::Operation(pt, o.name);
    TModelImporter::Param(op, "return", pReturn, o.type);
  }
  auto op = TModelImporter::Operation(pt, "Close");
  TModelImporter::Param(op, "why", pIn, str);
  // Like the name list in BuildHeadersFaults, this is global state. It has to be set before the
  // writer runs and is undone by the caller's TWriterGlobals.
  Global_WSDLGenFlags += wfServer;
}

// Name is both the trace label and the stem of the expected files, so it need not equal the unit
// name: the case RpcEncoded sets StockRpc as its output file.
struct TGoldenCase {
  const char* Name;
  std::function<void(TModelImporter&)> Build;
};

inline const std::vector<TGoldenCase>& GoldenCases() {
  static const std::vector<TGoldenCase> cases = {
      {"RpcEncoded", BuildRpcEncoded}, {"DocLiteral", BuildDocLiteral}, {"HeadersFaults", BuildHeadersFaults},
      {"ArraysEnums", BuildArraysEnums}, {"Server", BuildServer}};
  return cases;
}

// Binary mode keeps the "\r\n" line ends that the writer emits. A file that cannot be opened gives
// an empty string, so a missing expected file shows up as a mismatch instead of an exception.
inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace cppwtest

using namespace cppwtest;

TEST(CppWriterGolden, MatchesExpectedFiles) {
  // The import tests read the same variable, so setting it for a run of both suites rewrites their
  // expected files as well.
  const bool update = std::getenv("CPPWRITER_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : GoldenCases()) {
    SCOPED_TRACE(c.Name);
    // Created anew in each round and before the build, so a case starts from the default flags
    // whatever the previous one set.
    TWriterGlobals globals;
    IPtr<TModelImporter> imp(new TModelImporter());
    c.Build(*imp);
    TProxy p = WriteProxy(imp);
    const std::string base = std::string(SUITE_FIXTURES) + "/cpp/" + c.Name;
    if (update) {
      // The temporary stream is flushed and closed at the end of the statement, so the comparison
      // below already reads the new text.
      std::ofstream(base + ".h", std::ios::binary) << p.Header;
      std::ofstream(base + ".cpp", std::ios::binary) << p.Source;
    }
    EXPECT_EQ(p.Header, ReadFile(base + ".h"));
    EXPECT_EQ(p.Source, ReadFile(base + ".cpp"));
  }
}

TEST(CppWriterGolden, GeneratedFilesCompile) {
  if (!testsupport::HaveCxx()) {
    GTEST_SKIP() << "g++ is not available";
  }
  // Failures are gathered rather than asserted one by one, so a single run reports the compiler
  // output of all broken cases.
  std::vector<std::string> failed;
  for (const auto& c : GoldenCases()) {
    TWriterGlobals globals;
    IPtr<TModelImporter> imp(new TModelImporter());
    c.Build(*imp);
    TProxy p = WriteProxy(imp);
    testsupport::TRunResult r = testsupport::CompileProxy(p.Unit, p.Header, p.Source);
    if (r.Status != 0) failed.push_back(std::string(c.Name) + ":\n" + r.Out);
  }
  std::string list;
  for (const auto& f : failed) list += f + "\n";
  EXPECT_TRUE(failed.empty()) << "files that fail to compile:\n" << list;
}

// The check is only worth something if it fails on broken output: the
// skeleton's return of a scoped enumeration value must be qualified, and an
// implementation class must not miss an interface method.
TEST(CppWriterGolden, CompileCheckCatchesBrokenOutput) {
  if (!testsupport::HaveCxx()) {
    GTEST_SKIP() << "g++ is not available";
  }
  TWriterGlobals globals;
  IPtr<TModelImporter> imp(new TModelImporter());
  BuildServer(*imp);
  TProxy p = WriteProxy(imp);
  // Must be an ASSERT: if the text were absent, the find below would return npos and replace would
  // throw.
  ASSERT_NE(p.Source.find("  return State::open;\r\n"), std::string::npos);
  // The untouched text has to compile first. Otherwise the two failures expected below would prove
  // nothing about the edits.
  EXPECT_EQ(testsupport::CompileProxy(p.Unit, p.Header, p.Source).Status, 0);

  std::string unqualified = p.Source;
  // 11 is the length of "State::open" (5 + 2 + 4). A bare "open" does not name a value of a scoped
  // enumeration, so the compiler must reject it.
  unqualified.replace(unqualified.find("State::open"), 11, "open");
  EXPECT_NE(testsupport::CompileProxy(p.Unit, p.Header, unqualified).Status, 0);

  std::string missing = p.Source;
  // Both strings must match the generated text exactly, including the column padding and the blank
  // before the line end. A change in the writer's layout needs the same change here.
  const std::string decl = "  int             Count(); \r\n";
  const std::string body =
      "int TShopImpl::Count()\r\n{\r\n  /* TODO : Implement WebService method Count */\r\n  return 123456789;\r\n}\r\n\r\n";
  ASSERT_NE(missing.find(body), std::string::npos);
  // Declaration and definition go together. Removing the declaration alone would leave a
  // definition of an undeclared member, which fails for a different reason than the missing
  // interface method. The body is searched again after the first removal because the offsets have
  // shifted.
  missing.replace(missing.find(decl), decl.size(), "");
  missing.replace(missing.find(body), body.size(), "");
  EXPECT_NE(testsupport::CompileProxy(p.Unit, p.Header, missing).Status, 0);
}
