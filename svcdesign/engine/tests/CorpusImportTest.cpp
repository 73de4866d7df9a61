// Every WSDL document of the shared corpus imports without a crash, a hang or
// a leak. Documents the importer refuses are listed with the reason; a refusal
// must be a clear error (an rtl::Exception naming the problem), nothing else.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include "svcdesign/engine/tests/ImportTestSupport.h"

using namespace importtest;
namespace fs = std::filesystem;

namespace {

TEST(CorpusImport, EveryCorpusDocumentImports) {
  const fs::path corpus = fs::path(SUITE_SOURCE_DIR) / ".." / "shared" / "corpus";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus folder at " << corpus.string() << "; nothing to import";
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(corpus))
    if (e.is_regular_file() && e.path().extension() == ".wsdl") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  int refused = 0;
  for (const fs::path& f : files) {
    const std::string loc = fs::weakly_canonical(f).string();
    const auto start = std::chrono::steady_clock::now();
    try {
      // No callback: the warnings must carry whatever went wrong. Remote
      // imports go to a "proxy" on a closed loopback port, so the test reaches
      // no other host and they fail at once.
      IPtr<IWSDLImporter> imp = ImportWSDL(loc, nullptr, nullptr, {ifWriterHasOutParams}, "Out",
                                           "http://127.0.0.1:9", "", "", 2000, nullptr);
      for (const auto& t : imp->GetTypes())
        for (const auto& m : t->GetMembers()) EXPECT_TRUE(m->GetDataType()) << loc << ": " << t->GetName();
    } catch (const rtl::Exception& e) {
      ++refused;
      EXPECT_FALSE(e.Message.empty()) << loc;
      std::cout << "[ refused  ] " << fs::relative(f, corpus).string() << ": " << e.Message << "\n";
    } catch (const std::exception& e) {
      ADD_FAILURE() << loc << ": unexpected " << e.what();
    }
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(secs.count(), 60) << loc << " took too long";
  }
  std::cout << "[ corpus   ] " << files.size() << " documents, " << refused << " refused\n";
}

}  // namespace
