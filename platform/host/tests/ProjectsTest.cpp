#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include "platform/host/Projects.h"

using namespace host;
namespace fs = std::filesystem;

namespace {
const std::string kFixtures = std::string(SUITE_FIXTURES) + "/projects/";

class ProjectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("hostproj-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  fs::path FDir;
};
}  // namespace

TEST_F(ProjectsTest, ReadsEitherSeparatorAndWritesBackslashes) {
  fs::copy_file(kFixtures + "Mixed.idproj", FDir / "Mixed.idproj");
  com::IPtr<TProject> p = TProject::Open((FDir / "Mixed.idproj").string());
  EXPECT_EQ(p->GetPersonality(), CppPersonality);
  const std::string dir = FDir.string() + "/";
  EXPECT_EQ(p->ModuleFileNames,
            (std::vector<std::string>{dir + "src/Weather.cpp", dir + "src/Stock.cpp", dir + "Main.cpp"}));
  p->Save();
  std::string text = ReadTextFile(p->FileName);
  EXPECT_NE(text.find("File=\"src\\Weather.cpp\""), std::string::npos) << text;
  EXPECT_NE(text.find("File=\"src\\Stock.cpp\""), std::string::npos) << text;
  EXPECT_EQ(text.find("src/"), std::string::npos) << text;

  // Round trip: what was written reads back the same.
  com::IPtr<TProject> again = TProject::Open(p->FileName);
  EXPECT_EQ(again->ModuleFileNames, p->ModuleFileNames);
  EXPECT_EQ(again->Personality, p->Personality);
  EXPECT_GE(again->IndexOfModule("src\\weather.cpp"), 0);
}

TEST_F(ProjectsTest, CreateWritesAnEmptyProjectAndRefusesAnExistingFile) {
  std::string f = (FDir / "New.idproj").string();
  com::IPtr<TProject> p = TProject::Create(f, PascalPersonality);
  EXPECT_EQ(TProject::Open(f)->GetPersonality(), PascalPersonality);
  EXPECT_EQ(p->GetModuleCount(), 0);
  EXPECT_THROW(TProject::Create(f, CppPersonality), EProjectError);
  EXPECT_EQ(TProject::Open(f)->GetPersonality(), PascalPersonality);
  // Names with XML characters survive.
  p->AddModule("A&B <x>.pas");
  p->Save();
  EXPECT_EQ(TProject::Open(f)->ModuleFileNames[0], FDir.string() + "/A&B <x>.pas");
}

TEST_F(ProjectsTest, BadProjectFilesNameTheFile) {
  for (const char* name : {"Missing.idproj", "Foreign.idproj", "Entity.idproj"}) {
    SCOPED_TRACE(name);
    try {
      TProject::Open(kFixtures + name);
      ADD_FAILURE() << "opened";
    } catch (const EProjectError& e) {
      EXPECT_NE(e.Message.find(name), std::string::npos) << e.Message;
    }
  }
}

// Generated files are readable by others as an ordinary create would make
// them; a file written over keeps its mode.
TEST_F(ProjectsTest, WrittenFilesGetTheUmaskModeAndReplacedOnesKeepTheirs) {
  auto modeOf = [](const fs::path& p) { return static_cast<unsigned>(fs::status(p).permissions()) & 0777u; };
  const mode_t saved = ::umask(022);
  WriteTextFileSafely((FDir / "New.pas").string(), "unit New;");
  ::umask(027);
  WriteTextFileSafely((FDir / "Other.pas").string(), "unit Other;");
  std::ofstream(FDir / "Kept.pas") << "old";
  fs::permissions(FDir / "Kept.pas", static_cast<fs::perms>(0640));
  ::umask(077);
  WriteTextFileSafely((FDir / "Kept.pas").string(), "new");
  ::umask(saved);
  EXPECT_EQ(modeOf(FDir / "New.pas"), 0644u);
  EXPECT_EQ(modeOf(FDir / "Other.pas"), 0640u);
  EXPECT_EQ(modeOf(FDir / "Kept.pas"), 0640u);
  EXPECT_EQ(ReadTextFile((FDir / "Kept.pas").string()), "new");
}
