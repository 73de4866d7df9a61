// The import under hostile and unusual input: locations that are not files,
// references to other schemes or to local files from a network document,
// servers that fail.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/Classes.h"
#include "testsupport/LoopbackHttpServer.h"
#include "svcdesign/engine/tests/ImportTestSupport.h"

using namespace importtest;

namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(Fixture(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A private folder, removed at the end of the test.
struct TTempDir {
  std::string Path;
  TTempDir() {
    char templ[] = "/tmp/hostile-test-XXXXXX";
    Path = mkdtemp(templ);
  }
  ~TTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
};

TEST(ImportHostile, AFifoIsRefusedAsDocumentAndAsInclude) {
  TTempDir dir;
  const std::string wsdl = dir.Path + "/pipe-include.wsdl";
  std::filesystem::copy_file(Fixture("hostile/pipe-include.wsdl"), wsdl);
  ASSERT_EQ(mkfifo((dir.Path + "/pipe.xsd").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir.Path + "/main.wsdl").c_str(), 0600), 0);

  // Opening a FIFO with no writer would block for ever; it is refused instead.
  TImportRun run = RunImport(wsdl);
  EXPECT_TRUE(TypeNamed(run.Imp, "Kept"));
  EXPECT_TRUE(Contains(run.Lines, "pipe.xsd': it is not a regular file")) << ::testing::PrintToString(run.Lines);

  try {
    RunImport(dir.Path + "/main.wsdl");
    FAIL() << "a FIFO was imported";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message.find("main.wsdl': it is not a regular file"), std::string::npos) << e.Message;
  }
  // A character device is no document either.
  EXPECT_THROW(RunImport("/dev/zero"), rtl::Exception);
}

TEST(ImportHostile, ANetworkDocumentNamesNoLocalFileAndNoOtherScheme) {
  soaptest::LoopbackHttpServer server;
  server.Start();
  server.Serve("/svc/main.wsdl", ReadFixture("hostile/foreign-refs.wsdl"));
  TImportRun run = RunImport(server.URL("/svc/main.wsdl"));
  EXPECT_TRUE(TypeNamed(run.Imp, "Kept"));
  // Nothing but the document itself was asked of the server: drive paths, UNC
  // paths and file: URLs are not read as paths on it.
  for (const auto& r : server.Requests()) EXPECT_EQ(r.Path, "/svc/main.wsdl");
  server.Stop();

  for (const char* local : {"C:/x.xsd", "\\\\host\\share\\x.xsd", "file:/etc/hostname"})
    EXPECT_TRUE(Contains(run.Lines, std::string("Refused to read the local file '") + local))
        << local << ::testing::PrintToString(run.Lines);
  // Other schemes are named as such.
  for (const char* other : {"ftp://127.0.0.1:9/x.xsd", "ftp://127.0.0.1:9/w.wsdl"})
    EXPECT_TRUE(Contains(run.Lines, std::string("Unsupported location '") + other + "': the scheme 'ftp' is not read"))
        << other << ::testing::PrintToString(run.Lines);
  EXPECT_FALSE(Contains(run.Lines, "local file 'ftp:"));
}

std::string WSDLImporting(const std::vector<std::string>& schemaLocations) {
  std::string doc =
      "<?xml version=\"1.0\"?><wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
      "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:slow\"><wsdl:types>"
      "<xs:schema targetNamespace=\"urn:slow\">";
  for (const auto& l : schemaLocations) doc += "<xs:include schemaLocation=\"" + l + "\"/>";
  return doc + "</xs:schema></wsdl:types></wsdl:definitions>";
}

TEST(ImportHostile, ADocumentThatFailsIsAskedForOnce) {
  soaptest::LoopbackHttpServer server;
  server.Start();
  server.Serve("/svc/main.wsdl", WSDLImporting({"gone.xsd", "./gone.xsd", "sub/../gone.xsd"}));
  TImportRun run = RunImport(server.URL("/svc/main.wsdl"));
  server.Stop();
  int asked = 0;
  for (const auto& r : server.Requests()) asked += r.Path == "/svc/gone.xsd";
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(CountContaining(run.Warnings(), "gone.xsd"), 1) << ::testing::PrintToString(run.Warnings());
}

TEST(ImportHostile, AnImportOfSlowDocumentsStopsAtItsOwnBound) {
  soaptest::TSilentPort silent;
  std::vector<std::string> includes;
  for (int i = 0; i < 40; ++i) includes.push_back(silent.URL("/x" + std::to_string(i) + ".xsd"));
  // The document itself comes as a stream: every request goes to the port
  // that never answers, so each one can only run into its time-out.
  rtl::TStringStream doc(WSDLImporting(includes));
  // Ten times the per-request time-out, then a clear error instead of 40 time-outs.
  try {
    ImportWSDL(silent.URL("/svc/main.wsdl"), &doc, nullptr, {ifWriterHasOutParams}, "Out", "", "", "", 30, nullptr);
    ADD_FAILURE() << "the import went on";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message.find("took longer than 300 ms altogether"), std::string::npos) << e.Message;
  }
}

}  // namespace
