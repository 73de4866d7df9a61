/*
 * Checks how project files are read and written on disk, in the plain form through TProject and in
 * the MSBuild form through TMSProjectFile. Tests work in a temporary folder of their own, often on
 * a copied fixture, and usually save, then reopen the file or read its raw text, so that both the
 * model and the bytes are covered. MSBuild items are written as a sequence of ClearItems,
 * BeginItem, metadata and EndItem, and are read back through a recorder that flattens them into
 * one string.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include "platform/host/MSProjectFile.h"
#include "platform/host/Projects.h"

using namespace host;
namespace fs = std::filesystem;

namespace {
const std::string kFixtures = std::string(SUITE_FIXTURES) + "/projects/";

class ProjectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id plus test name keeps tests that run in parallel apart; a leftover folder of the
    // same name is removed first.
    FDir = fs::temp_directory_path() / ("hostproj-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  fs::path FDir;
};

class TRecordingReader : public com::TInterfaced<IMSBuildItemReader> {
public:
  void BeginItem(const std::string& t, const std::string& i) override { Log += "<" + t + ":" + i; }
  void AddItemMetadata(const std::string& n, const std::string& v) override { Log += " " + n + "=" + v; }
  void EndItem() override { Log += ">"; }
  std::string Log;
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
  // One slash path left in the text would mean that a module was written as it was read.
  EXPECT_EQ(text.find("src/"), std::string::npos) << text;

  // Round trip: what was written reads back the same.
  com::IPtr<TProject> again = TProject::Open(p->FileName);
  EXPECT_EQ(again->ModuleFileNames, p->ModuleFileNames);
  EXPECT_EQ(again->Personality, p->Personality);
  // The lookup takes a relative name with a backslash and in another case, though the list holds
  // full paths with slashes.
  EXPECT_GE(again->IndexOfModule("src\\weather.cpp"), 0);
}

TEST_F(ProjectsTest, CreateWritesAnEmptyProjectAndRefusesAnExistingFile) {
  std::string f = (FDir / "New.idproj").string();
  com::IPtr<TProject> p = TProject::Create(f, PascalPersonality);
  // Opened again from disk, which shows that Create writes the file without a Save.
  EXPECT_EQ(TProject::Open(f)->GetPersonality(), PascalPersonality);
  EXPECT_EQ(p->GetModuleCount(), 0);
  EXPECT_THROW(TProject::Create(f, CppPersonality), EProjectError);
  // The refused Create must leave the existing file untouched, so the personality is still the
  // first one.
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
      // Reached when Open returns instead of throwing; without it a wrongly accepted file would
      // pass unnoticed.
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
  // The umask belongs to the whole process, so it is saved here and put back before the checks.
  const mode_t saved = ::umask(022);
  WriteTextFileSafely((FDir / "New.pas").string(), "unit New;");
  ::umask(027);
  WriteTextFileSafely((FDir / "Other.pas").string(), "unit Other;");
  std::ofstream(FDir / "Kept.pas") << "old";
  fs::permissions(FDir / "Kept.pas", static_cast<fs::perms>(0640));
  ::umask(077);
  // Under umask 077 a new file would get 0600, so finding 0640 afterwards shows that the old mode
  // was carried over.
  WriteTextFileSafely((FDir / "Kept.pas").string(), "new");
  ::umask(saved);
  // An ordinary create asks for 0666: without the bits of 022 that leaves 0644, and without those
  // of 027 it leaves 0640.
  EXPECT_EQ(modeOf(FDir / "New.pas"), 0644u);
  EXPECT_EQ(modeOf(FDir / "Other.pas"), 0640u);
  EXPECT_EQ(modeOf(FDir / "Kept.pas"), 0640u);
  EXPECT_EQ(ReadTextFile((FDir / "Kept.pas").string()), "new");
}

TEST_F(ProjectsTest, MSBuildReadsPeerFileAndKeepsWhatItDoesNotWrite) {
  const std::string name = (FDir / "Peer.oprojx").string();
  fs::copy_file(kFixtures + "Peer.oprojx", name);
  com::IPtr<TMSProjectFile> f = TMSProjectFile::Open(name);
  EXPECT_EQ(f->GetProperty("MainSource"), "Project1.opr");
  // A property set under a condition is not found without it; the condition is passed as text,
  // with its inner spaces.
  EXPECT_EQ(f->GetProperty("OutputPath"), "");
  EXPECT_EQ(f->GetProperty("OutputPath", " '$(Configuration)' == 'Debug' "), "bin\\Debug");
  EXPECT_EQ(f->GetProperty("Configuration", " '$(Configuration)' == '' "), "Debug");

  com::IPtr<TRecordingReader> r(new TRecordingReader);
  f->ReadItems(r.get());
  // Conditioned item groups are not the project's own list.
  EXPECT_EQ(r->Log, "<OrvaneCompile:Project1.opr MainSource=MainSource><Reference:lib\\Acme.dll LinkUnits=true>");

  // ClearItems starts a new list that replaces the old one, so both items read above are gone
  // after the save, while imports, conditioned groups and foreign elements stay.
  f->ClearItems();
  f->BeginItem("Reference", "lib\\Other.dll");
  f->AddItemMetadata("LinkUnits", "False");
  f->EndItem();
  f->SetProperty("MainSource", "src\\Project1.opr");
  f->Save();
  ASSERT_TRUE(fs::exists(name));
  const std::string text = ReadTextFile(name);
  EXPECT_NE(text.find("peer.targets"), std::string::npos) << text;
  EXPECT_NE(text.find("kept.txt"), std::string::npos) << text;
  EXPECT_NE(text.find("urn:example:build"), std::string::npos) << text;
  EXPECT_EQ(text.find("Acme"), std::string::npos) << text;

  com::IPtr<TMSProjectFile> g = TMSProjectFile::Open(name);
  com::IPtr<TRecordingReader> r2(new TRecordingReader);
  g->ReadItems(r2.get());
  EXPECT_EQ(r2->Log, "<Reference:lib\\Other.dll LinkUnits=False>");
  EXPECT_EQ(g->GetProperty("MainSource"), "src\\Project1.opr");
  EXPECT_EQ(g->GetProperty("OutputPath", " '$(Configuration)' == 'Debug' "), "bin\\Debug");
  // No temporary file is left beside it.
  int files = 0;
  // The cast to void keeps the unused loop variable from raising a warning.
  for (auto& e : fs::directory_iterator(FDir)) (void)e, ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(ProjectsTest, MSBuildAbortedWriteKeepsTheOldItems) {
  com::IPtr<TMSProjectFile> f(new TMSProjectFile((FDir / "P.oprojx").string()));
  f->ClearItems();
  f->BeginItem("Reference", "a.dll");
  f->EndItem();
  // Makes a.dll the committed list, the state that the later abort must return to.
  f->CommitItems();
  ASSERT_EQ(f->GetItemCount(), 1);

  f->ClearItems();
  f->BeginItem("Reference", "b.dll");
  // An empty item type is refused while b.dll is still open; AbortItems then drops the
  // half-written list.
  EXPECT_THROW(f->BeginItem("", "broken"), EToolsAPIError);
  f->AbortItems();
  ASSERT_EQ(f->GetItemCount(), 1);
  EXPECT_EQ(f->GetItem(0).Include, "a.dll");
  EXPECT_THROW(f->GetItem(1), rtl::EListError);
  // Metadata with no open item is refused rather than put on another item.
  EXPECT_THROW(f->AddItemMetadata("LinkUnits", "True"), EToolsAPIError);
}

TEST_F(ProjectsTest, MSBuildRefusesFilesThatAreNoProjects) {
  const std::string bad = (FDir / "bad.oprojx").string();
  WriteTextFileSafely(bad, "<NotAProject/>");
  EXPECT_THROW(TMSProjectFile::Open(bad), EProjectError);
  // Broken XML and a wrong root element raise the same error class, while a file that does not
  // exist raises EToolsAPIError.
  WriteTextFileSafely(bad, "<Project><unclosed></Project>");
  EXPECT_THROW(TMSProjectFile::Open(bad), EProjectError);
  EXPECT_THROW(TMSProjectFile::Open((FDir / "missing.oprojx").string()), EToolsAPIError);
  EXPECT_TRUE(TMSProjectFile::IsMSBuildText("<Project xmlns='urn:x'/>"));
  // The root element's name must be Project itself; a name that merely ends in it is not enough.
  EXPECT_FALSE(TMSProjectFile::IsMSBuildText("<VendorProject/>"));
}
