// The Pascal writer over models read from small WSDL documents: each unit
// matches its reviewed file and compiles against the stub runtime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "PasWriterCompile.h"
#include "PasWriterModel.h"
#include "platform/rtl/Classes.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/engine/WSDLPasWriter.h"

using namespace paswtest;

namespace {

std::string Slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct TImportCase {
  const char* Fixture;  // wsdl/<Fixture>.wsdl in, <Expected>.pas expected
  const char* Expected;
  bool Server;
};

// rpc/encoded with SOAP-encoded arrays and several out parts, document/literal
// wrapped, SOAP headers and faults (also with the server option), arrays and
// enumerations.
const TImportCase ImportCases[] = {
    {"StockRpc", "StockRpc", false},
    {"WeatherDoc", "WeatherDoc", false},
    {"OrdersHeaders", "OrdersHeaders", false},
    {"OrdersHeaders", "OrdersServer", true},
    {"CatalogArrays", "CatalogArrays", false},
};

struct TUnit {
  std::string Name, Text;
};

TUnit ImportAndWrite(const TImportCase& c) {
  InitializeWSDLImporter();  // resets the options, so it comes before ours
  Global_WSDLGenFlags = Default_WSDLGenFlags;
  if (c.Server) Global_WSDLGenFlags += wfServer;
  NoDateStamp = true;
  // Read through a stream under a bare name, so the text does not depend on
  // where the tests run.
  const std::string location = std::string(c.Fixture) + ".wsdl";
  rtl::TStringStream stream(Slurp(std::string(SUITE_FIXTURES) + "/pas/wsdl/" + location));
  IPtr<IWSDLImporter> imp = ImportWSDL(location, &stream, {}, TImporterFlags{ifWriterHasOutParams},
                                       GetOutFileName(location), "", "", "", 30000, nullptr);
  TWSDLPasWriter w(imp);
  w.WriteIntf();
  return {w.UnitName(), w.DataToString()};
}

}  // namespace

TEST(PasWriterImport, MatchesExpectedFiles) {
  for (const TImportCase& c : ImportCases) {
    TOptionGuard guard;
    TUnit out = ImportAndWrite(c);
    std::string path = std::string(SUITE_FIXTURES) + "/pas/" + c.Expected + ".pas";
    if (std::getenv("PASWRITER_UPDATE_GOLDEN")) {
      std::ofstream(path, std::ios::binary) << out.Text;
      continue;
    }
    EXPECT_EQ(Slurp(path), out.Text) << c.Fixture << " -> " << path;
  }
}

TEST(PasWriterImport, GeneratedUnitsCompile) {
  std::string fpc = FindFpc();
  if (fpc.empty()) GTEST_SKIP() << "Free Pascal (fpc) is not installed; generated units not compiled";
  std::vector<std::string> failed;
  for (const TImportCase& c : ImportCases) {
    TOptionGuard guard;
    TUnit out = ImportAndWrite(c);
    std::string log;
    if (!CompilePascalUnit(fpc, out.Name, out.Text, std::string("import-") + c.Expected, log))
      failed.push_back(std::string(c.Expected) + ":\n" + log);
  }
  EXPECT_TRUE(failed.empty()) << [&] {
    std::string r = "units that do not compile:\n";
    for (const auto& f : failed) r += f + "\n";
    return r;
  }();
}
