// The Pascal unit of each sample model matches its reviewed file byte for
// byte, and Free Pascal compiles it against the stub runtime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "PasWriterCompile.h"
#include "PasWriterSamples.h"
#include "svcdesign/engine/WSDLPasWriter.h"

using namespace paswtest;

namespace {

// Binary mode keeps the line ends as they are, which a byte for byte comparison needs. A file that
// cannot be opened reads as empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct TWritten {
  std::string Unit;
  std::string Text;
};

// Sets the sample's flags before the model is made and does not put them back, so the caller must
// hold a TOptionGuard.
TWritten WriteSample(const TSample& s) {
  for (auto [flag, on] : s.Flags) TOptionGuard::Set(flag, on);
  IPtr<TModelImporter> m = s.Make();
  TWSDLPasWriter w(m);
  w.WriteIntf();
  return {w.UnitName(), w.DataToString()};
}

}  // namespace

TEST(PasWriterGolden, MatchesExpectedFiles) {
  for (const TSample& s : Samples()) {
    TOptionGuard guard;
    TWritten out = WriteSample(s);
    std::string path = std::string(SUITE_FIXTURES) + "/pas/" + s.Name + ".pas";
    // With this variable set, the expected files are rewritten from the present output and nothing
    // is compared, so the changed files need reading before they are kept.
    if (std::getenv("PASWRITER_UPDATE_GOLDEN")) {
      std::ofstream(path, std::ios::binary) << out.Text;
      continue;
    }
    EXPECT_EQ(ReadFile(path), out.Text) << "sample " << s.Name << " (" << path << ")";
  }
}

TEST(PasWriterGolden, GeneratedUnitsCompile) {
  std::string fpc = FindFpc();
  if (fpc.empty()) GTEST_SKIP() << "Free Pascal (fpc) is not installed; generated units not compiled";
  std::vector<std::string> failed;
  for (const TSample& s : Samples()) {
    TOptionGuard guard;
    TWritten out = WriteSample(s);
    std::string log;
    // Failures are collected, so one run reports every sample that does not compile.
    if (!CompilePascalUnit(fpc, out.Unit, out.Text, "golden-" + s.Name, log)) failed.push_back(s.Name + ":\n" + log);
  }
  EXPECT_TRUE(failed.empty()) << [&] {
    std::string r = "units that do not compile:\n";
    for (const auto& f : failed) r += f + "\n";
    return r;
  }();
}
