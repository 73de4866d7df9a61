// Small documents that each once gave a unit the compiler rejects: every one
// imports, is written in both languages, and compiles against the stub
// runtime; the lines that show the mend are checked too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testsupport/CppCompile.h"
#include "PasWriterCompile.h"
#include "PasWriterModel.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/engine/WSDLPasWriter.h"

using namespace paswtest;

namespace {

struct TCompileCase {
  const char* Fixture;                     // fixtures/compile/<Fixture>.wsdl
  std::vector<const char*> PascalHas;      // texts the Pascal unit holds
  std::vector<const char*> CppHas;         // texts the C++ header holds
  std::vector<const char*> NoneHas;        // texts neither holds
};

const TCompileCase Cases[] = {
    // A ref to an element whose type is anonymous finds that element: one
    // declared earlier, one in an imported schema, the element itself.
    {"ElementRefs",
     {"FLine: Line;", "FOrder: Order;", "FNode: Node;", "FNode_: Array_Of_Node;"},
     {"Line*           FLine;", "Order*          FOrder;", "Node*           FNode;"},
     {"!:Line", "!:Order", "!:Node"}},
    // xs:schema is raw XML to the runtime.
    {"RawXml", {"Note            = TXMLData;", "Fschema: TXMLData;"}, {"TXMLData*"}, {}},
    // The xml: namespace's attributes are strings.
    {"XmlAttributes",
     {"Flang: string;", "Fspace: string;", "Fbase: string;", "Fid: string;"},
     {"UnicodeString   Flang;", "UnicodeString   Fid;"},
     {"!:lang", "!:id"}},
    // A part named like a type of its signature is renamed; a list that
    // breaks after its sixth part breaks there also when it is the last.
    {"ParamsNamedLikeTypes",
     {"const location_: location; const there: location): beers;", "const kind_: Kind\r\n", "'location_', 'location'"},
     {"const location* location_, const location* there"},
     {}},
    // A chain declared derived-first is sorted however deep; classes that
    // extend themselves lose the base that closes the loop.
    {"Derivations",
     {"T7 = class(T6)", "T1 = class(T0)", "Self_ = class(TRemotable)", "Pong = class(TRemotable)", "Ping = class(Pong)",
      "cannot extend"},
     {"class T7 : public T6", "class Self : public TRemotable", "class Ping : public Pong"},
     {"circular reference"}},
    // Enumeration values that clean to one identifier stay apart; names the
    // unit uses itself, and names longer than Pascal takes, are changed.
    {"Names",
     {"a_b, a_b2, a_b3, _, _2, dup, DUP2", "IS_OPTN_ = class", "GetNamesPort_ = class", "TRemotable_ = class",
      "= class;                 { \"urn:Names\"[GblCplx] }"},
     {"  a_b, \r\n  a_b2, \r\n  a_b3, \r\n  _, \r\n  _2, \r\n  dup, \r\n  DUP\r\n", "class IS_OPTN_ :", "class GetNamesPort_ :", "class TRemotable_ :",
      "UnicodeString_", "class RemClassRegistry_ :", "class SOAP_REMOTABLE_CLASS_ :"},
     {}},
};

struct TUnits {
  std::string PasName, Pas, CppName, Header, Source;
};

TUnits WriteBoth(const std::string& fixture) {
  const std::string location = std::string(SUITE_FIXTURES) + "/compile/" + fixture + ".wsdl";
  TUnits u;
  TOptionGuard guard;
  InitializeWSDLImporter();
  NoDateStamp = true;
  {
    IPtr<IWSDLImporter> imp = ImportWSDL(location, nullptr, {}, TImporterFlags{ifWriterHasOutParams},
                                         GetOutFileName(location), "", "", "", 30000, nullptr);
    TWSDLPasWriter w(imp);
    w.WriteIntf();
    u.PasName = w.UnitName();
    u.Pas = w.DataToString();
  }
  IPtr<IWSDLImporter> imp = ImportWSDL(location, nullptr, {}, TImporterFlags{ifWriterHasWeakAliases},
                                       GetOutFileName(location), "", "", "", 30000, nullptr);
  TWSDLCppWriter w(imp);
  u.CppName = w.UnitName();
  w.WriteIntf();
  u.Header = w.DataToString();
  w.Clear();
  w.WriteSource();
  u.Source = w.DataToString();
  return u;
}

}  // namespace

TEST(ImportCompile, UnitsHoldTheMendedLines) {
  for (const TCompileCase& c : Cases) {
    TUnits u = WriteBoth(c.Fixture);
    for (const char* t : c.PascalHas) EXPECT_NE(u.Pas.find(t), std::string::npos) << c.Fixture << ": " << t << "\n" << u.Pas;
    for (const char* t : c.CppHas) EXPECT_NE(u.Header.find(t), std::string::npos) << c.Fixture << ": " << t << "\n" << u.Header;
    for (const char* t : c.NoneHas) {
      EXPECT_EQ(u.Pas.find(t), std::string::npos) << c.Fixture << ": " << t;
      EXPECT_EQ(u.Header.find(t), std::string::npos) << c.Fixture << ": " << t;
    }
  }
}

TEST(ImportCompile, UnitsCompileInBothLanguages) {
  const std::string fpc = FindFpc();
  if (fpc.empty() || !testsupport::HaveCxx()) GTEST_SKIP() << "needs both Free Pascal (fpc) and g++";
  for (const TCompileCase& c : Cases) {
    TUnits u = WriteBoth(c.Fixture);
    std::string log;
    EXPECT_TRUE(CompilePascalUnit(fpc, u.PasName, u.Pas, std::string("compile-") + c.Fixture, log))
        << c.Fixture << ":\n" << log << "\n" << u.Pas;
    testsupport::TRunResult r = testsupport::CompileProxy(u.CppName, u.Header, u.Source);
    EXPECT_EQ(r.Status, 0) << c.Fixture << ":\n" << r.Out.substr(0, 3000) << "\n" << u.Header;
  }
}
