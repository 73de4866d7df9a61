// The C++ writer over a model read from a small WSDL document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CppWriterCompile.h"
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

}  // namespace

// Document/literal wrapped: the importer unwraps the operation; the writer's
// header and source match the reviewed files and compile.
TEST(CppWriterImport, DocumentLiteralWrappedFixture) {
  const TWSDLGenFlags flags = Global_WSDLGenFlags;
  const bool noDate = NoDateStamp;
  Global_WSDLGenFlags = Default_WSDLGenFlags;
  NoDateStamp = true;
  InitializeWSDLImporter();
  const std::string dir = std::string(SUITE_FIXTURES) + "/cpp/";
  // Read through a stream under a bare name, so the location in the text
  // does not depend on where the tests run.
  rtl::TStringStream stream(Slurp(dir + "Weather.wsdl"));
  IPtr<IWSDLImporter> imp = ImportWSDL("Weather.wsdl", &stream, {}, TImporterFlags{ifWriterHasWeakAliases},
                                       "Weather", "", "", "", 30000, nullptr);
  std::string header, source;
  {
    TWSDLCppWriter w(imp);
    w.WriteIntf();
    header = w.DataToString();
    w.Clear();
    w.WriteSource();
    source = w.DataToString();
  }
  Global_WSDLGenFlags = flags;
  NoDateStamp = noDate;
  if (std::getenv("CPPWRITER_UPDATE_GOLDEN")) {
    std::ofstream(dir + "Weather.h", std::ios::binary) << header;
    std::ofstream(dir + "Weather.cpp", std::ios::binary) << source;
  }
  EXPECT_EQ(header, Slurp(dir + "Weather.h"));
  EXPECT_EQ(source, Slurp(dir + "Weather.cpp"));
  if (!cppcheck::HaveCompiler()) {
    GTEST_SKIP() << "g++ is not available";
  }
  cppcheck::TRunResult r = cppcheck::CompileProxy("Weather", header, source);
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
}
