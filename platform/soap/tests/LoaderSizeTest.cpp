/*
 * Writes one 10000-byte body to a temporary file, serves the same body from a loopback server, and
 * loads both through one loader capped at 4096 bytes: the file has to come back whole, the
 * response has to raise EStreamLoaderError.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/soap/StreamLoader.h"
#include "testsupport/LoopbackHttpServer.h"

using namespace soap;

// The response cap bounds what a server sends; a local file the user chose
// is read whatever its size.
TEST(LoaderSize, CapHoldsForResponsesNotForLocalFiles) {
  const std::string body(10000, 'x');
  // mkdtemp overwrites the X's in place, so the template is a writable array.
  char dir[] = "/tmp/loadersize-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/big.xsd";
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before Load
  // reads them.
  std::ofstream(file, std::ios::binary) << body;
  soaptest::LoopbackHttpServer server;
  server.Start();
  server.Serve("/big.xsd", body);

  PStreamLoader loader(new TStreamLoader());
  loader->SetTimeout(5000);
  loader->MaxResponseSize = 4096;
  EXPECT_EQ(loader->Load(file), body);
  try {
    loader->Load(server.URL("/big.xsd"));
    ADD_FAILURE() << "the response cap was not enforced";
  } catch (const EStreamLoaderError& e) {
    EXPECT_NE(e.Message.find("larger than 4096 bytes"), std::string::npos) << e.Message;
  }
  server.Stop();
  std::filesystem::remove_all(dir);
}
