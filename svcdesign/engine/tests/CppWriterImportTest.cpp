// The C++ writer over a model read from a small WSDL document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "testsupport/CppCompile.h"
#include "platform/rtl/Classes.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLImpWriter.h"
#include "svcdesign/engine/WSDLImporter.h"

using namespace svcdesign;

namespace {

std::string Slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct TImportCase {
  const char* Fixture;  // <Fixture>.wsdl in, <Unit>.h and <Unit>.cpp expected
  const char* Unit;
  bool Server;
};

// Document/literal wrapped (unwrapped by the importer), rpc/encoded with a
// SOAP-encoded array, SOAP headers and faults, and the server option.
const TImportCase ImportCases[] = {
    {"Weather", "Weather", false},
    {"StockRpc", "StockRpc", false},
    {"BankHeaders", "BankHeaders", false},
    {"Weather", "WeatherServer", true},
};

struct TImported {
  std::string Header, Source;
};

TImported ImportAndWrite(const TImportCase& c) {
  const TWSDLGenFlags flags = Global_WSDLGenFlags;
  const bool noDate = NoDateStamp;
  InitializeWSDLImporter();  // resets the options, so it comes first
  Global_WSDLGenFlags = Default_WSDLGenFlags;
  if (c.Server) Global_WSDLGenFlags += wfServer;
  NoDateStamp = true;
  // Read through a stream under a bare name, so the location in the text
  // does not depend on where the tests run.
  const std::string location = std::string(c.Fixture) + ".wsdl";
  rtl::TStringStream stream(Slurp(std::string(SUITE_FIXTURES) + "/cpp/" + location));
  TImported out;
  try {
    IPtr<IWSDLImporter> imp = ImportWSDL(location, &stream, {}, TImporterFlags{ifWriterHasWeakAliases}, c.Unit, "",
                                         "", "", 30000, nullptr);
    TWSDLCppWriter w(imp);
    w.WriteIntf();
    out.Header = w.DataToString();
    w.Clear();
    w.WriteSource();
    out.Source = w.DataToString();
  } catch (...) {
    Global_WSDLGenFlags = flags;
    NoDateStamp = noDate;
    throw;
  }
  Global_WSDLGenFlags = flags;
  NoDateStamp = noDate;
  return out;
}

}  // namespace

TEST(CppWriterImport, FixturesMatchExpectedFiles) {
  const bool update = std::getenv("CPPWRITER_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : ImportCases) {
    SCOPED_TRACE(c.Unit);
    TImported t = ImportAndWrite(c);
    const std::string base = std::string(SUITE_FIXTURES) + "/cpp/" + c.Unit;
    if (update) {
      std::ofstream(base + ".h", std::ios::binary) << t.Header;
      std::ofstream(base + ".cpp", std::ios::binary) << t.Source;
    }
    EXPECT_EQ(t.Header, Slurp(base + ".h"));
    EXPECT_EQ(t.Source, Slurp(base + ".cpp"));
  }
}

TEST(CppWriterImport, FixturesCompile) {
  if (!testsupport::HaveCxx()) {
    GTEST_SKIP() << "g++ is not available";
  }
  std::string failed;
  for (const auto& c : ImportCases) {
    TImported t = ImportAndWrite(c);
    testsupport::TRunResult r = testsupport::CompileProxy(c.Unit, t.Header, t.Source);
    if (r.Status != 0) failed += std::string(c.Unit) + ":\n" + r.Out + "\n";
  }
  EXPECT_TRUE(failed.empty()) << "files that fail to compile:\n" << failed;
}
