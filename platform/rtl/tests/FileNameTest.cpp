/*
 * Checks the file name and file system functions, then TPersistent assignment and ChDir. The name
 * tests mostly work on strings alone, while the FileSystem tests each get a fresh folder from the
 * fixture and clean it up afterwards. Lookups are expected to ignore case and accept both
 * separators, so many tests create a name in one spelling and ask for it in another. The current
 * folder is shared by the whole process, so a test that changes it must put it back.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

using namespace rtl;

namespace {

TEST(FileNames, PartsWithBothSeparators) {
  struct Case {
    const char* Name;
    const char* Path;
    const char* Dir;
    const char* File;
    const char* Ext;
  };
  // The rows fix the edge cases: only the last dot starts an extension (".gz", not ".tar.gz"), a
  // dot in a folder name doesn't count ("/x.d/file" has none), and the folder loses its trailing
  // separator except at the root, where "/" stays.
  for (const Case& c : {Case{"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt"},
                        Case{"a\\b\\c.tar.gz", "a\\b\\", "a\\b", "c.tar.gz", ".gz"},
                        Case{"..\\bin/WSDLImp.sym", "..\\bin/", "..\\bin", "WSDLImp.sym", ".sym"},
                        Case{"/x.d/file", "/x.d/", "/x.d", "file", ""}, Case{"name", "", "", "name", ""},
                        Case{"/root.txt", "/", "/", "root.txt", ".txt"}, Case{"dir/", "dir/", "dir", "", ""}}) {
    EXPECT_EQ(ExtractFilePath(c.Name), c.Path) << c.Name;
    EXPECT_EQ(ExtractFileDir(c.Name), c.Dir) << c.Name;
    EXPECT_EQ(ExtractFileName(c.Name), c.File) << c.Name;
    EXPECT_EQ(ExtractFileExt(c.Name), c.Ext) << c.Name;
  }
  // The dot in folder "a.b" must survive, so a name without an extension gains one instead of
  // being cut at that dot. An empty extension removes the old one together with its dot.
  EXPECT_EQ(ChangeFileExt("a.b/c.pas", ".h"), "a.b/c.h");
  EXPECT_EQ(ChangeFileExt("a.b/c", ".h"), "a.b/c.h");
  EXPECT_EQ(ChangeFileExt("c.pas", ""), "c");
}

TEST(FileNames, TrailingDelimitersAndExpansion) {
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("a\\"), "a\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
  // The ".." cancels "b" and the "." disappears. The next cases show doubled separators merging, a
  // trailing one being kept, and a ".." above the root being dropped.
  EXPECT_EQ(ExpandFileName("/a/b/../c/./d.txt"), "/a/c/d.txt");
  EXPECT_EQ(ExpandFileName("\\a\\\\b\\"), "/a/b/");
  EXPECT_EQ(ExpandFileName("/../x"), "/x");
  EXPECT_EQ(ExpandFileName("rel\\f.txt"), GetCurrentDir() + "/rel/f.txt");
}

TEST(FileNames, RelativePathsAndComparison) {
  // The last part of the base is a file name and doesn't count as a folder, so the result starts
  // from "/p/proj/".
  EXPECT_EQ(ExtractRelativePath("/p/proj/Project1.dpr", "/p/proj/src/Unit1.pas"), "src/Unit1.pas");
  EXPECT_EQ(ExtractRelativePath("/p/proj/", "/p/other/x.pas"), "../other/x.pas");
  EXPECT_EQ(ExtractRelativePath("/P/Proj/a.dpr", "/p/proj/b.pas"), "b.pas");  // folders compare without case
  EXPECT_EQ(ExtractRelativePath("C:\\p\\a.dpr", "C:\\p\\q\\b.pas"), "q/b.pas");
  // Both paths are resolved before they are compared; otherwise "x/.." and "." would look like
  // differing folders.
  EXPECT_EQ(ExtractRelativePath("/p/x/../proj/a.dpr", "/p/proj/./b.pas"), "b.pas");
  EXPECT_EQ(ExtractRelativePath("a.dpr", GetCurrentDir() + "/sub/b.pas"), "sub/b.pas");
  EXPECT_TRUE(SameFileName("/A/b.PAS", "\\a\\B.pas"));
  EXPECT_FALSE(SameFileName("/a/b", "/a/c"));
}

class FileSystem : public ::testing::Test {
protected:
  void SetUp() override { FDir = CreateUniqueDir({}, "rtl-fs"); }
  // Files go first, then folders from the innermost outwards, so that each is empty when its turn
  // comes. Results are ignored because no test creates all of these names. A test that creates a
  // new fixed name must add it here or delete it itself.
  void TearDown() override {
    DeleteFile(FDir + "/Sub/Data.TXT");
    DeleteFile(FDir + "/Sub/renamed.txt");
    DeleteFile(FDir + "/Sub/other.txt");
    RemoveDir(FDir + "/Sub/deep/er");
    RemoveDir(FDir + "/Sub/deep");
    RemoveDir(FDir + "/Sub");
    RemoveDir(FDir);
  }
  std::string FDir;
};

TEST_F(FileSystem, LooksUpNamesWithoutRegardToCase) {
  ASSERT_TRUE(ForceDirectories(FDir + "/Sub"));
  SaveStringToFile(FDir + "/Sub/Data.TXT", "x");
  EXPECT_TRUE(FileExists(FDir + "/sub/data.txt"));
  EXPECT_TRUE(FileExists(FDir + "\\SUB\\data.txt"));
  EXPECT_EQ(FindFileNoCase(FDir + "/sub/DATA.txt"), FDir + "/Sub/Data.TXT");
  // When nothing matches, the path comes back exactly as given, even though its folder part "sub"
  // does match "Sub".
  EXPECT_EQ(FindFileNoCase(FDir + "/sub/none.txt"), FDir + "/sub/none.txt");
  EXPECT_TRUE(DirectoryExists(FDir + "/SUB"));
  EXPECT_FALSE(FileExists(FDir + "/Sub"));
  EXPECT_FALSE(DirectoryExists(FDir + "/Sub/Data.TXT"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_EQ(FileSize(FDir + "/sub/data.txt"), 1);
  EXPECT_GT(FileAge(FDir + "/sub/data.txt"), EncodeDate(2000, 1, 1));
  EXPECT_EQ(FileAge(FDir + "/missing"), -1);
}

TEST_F(FileSystem, ForceDirectoriesReusesExistingSpelling) {
  ASSERT_TRUE(ForceDirectories(FDir + "/Sub"));
  // The path says "sub" but the folder on disk is "Sub"; the new levels must land inside it, which
  // the next check confirms.
  ASSERT_TRUE(ForceDirectories(FDir + "/sub/deep/er/"));
  EXPECT_TRUE(DirectoryExists(FDir + "/Sub/deep/er"));
  EXPECT_TRUE(ForceDirectories(FDir + "/Sub/deep"));  // already there
}

TEST_F(FileSystem, DeleteAndRename) {
  ForceDirectories(FDir + "/Sub");
  SaveStringToFile(FDir + "/Sub/Data.TXT", "1");
  SaveStringToFile(FDir + "/Sub/other.txt", "2");
  // The refused rename must leave the source in place, because the next rename uses it.
  EXPECT_FALSE(RenameFile(FDir + "/sub/data.txt", FDir + "/Sub/other.txt"));  // never replaces
  EXPECT_TRUE(RenameFile(FDir + "/sub/data.txt", FDir + "/Sub/renamed.txt"));
  EXPECT_TRUE(FileExists(FDir + "/Sub/renamed.txt"));
  EXPECT_TRUE(DeleteFile(FDir + "/SUB/RENAMED.TXT"));
  EXPECT_FALSE(DeleteFile(FDir + "/Sub/renamed.txt"));
  EXPECT_FALSE(DeleteFile(FDir + "/Sub"));  // folders are not deleted as files
}

TEST_F(FileSystem, CurrentDirAndUniqueFiles) {
  std::string old = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(FDir));
  EXPECT_EQ(ExpandFileName("x"), FDir + "/x");
  // Restored before the fixture removes FDir, so that the process isn't left inside a deleted
  // folder.
  SetCurrentDir(old);
  // Both calls use the same prefix and extension. The first file exists by the time of the second
  // call, so a different name has to be found.
  std::string a = CreateUniqueFile(FDir, "gen", ".pas");
  std::string b = CreateUniqueFile(FDir, "gen", ".pas");
  EXPECT_NE(a, b);
  EXPECT_TRUE(FileExists(a));
  EXPECT_TRUE(StartsStr(FDir + "/gen", a));
  EXPECT_TRUE(EndsStr(".pas", a));
  // These names are generated, so TearDown can't know them and the test deletes the files itself.
  DeleteFile(a);
  DeleteFile(b);
}

}  // namespace

namespace {

TEST_F(FileSystem, CopySearchAndDates) {
  ForceDirectories(FDir + "/Sub");
  SaveStringToFile(FDir + "/Sub/Data.TXT", "payload");
  // The last argument, when true, makes the copy fail if the target exists. The target is then
  // given other text, so the checks can tell a refused copy from one that overwrote it.
  EXPECT_TRUE(CopyFile(FDir + "/sub/data.txt", FDir + "/Sub/other.txt", true));
  EXPECT_EQ(LoadFileToString(FDir + "/Sub/other.txt"), "payload");
  SaveStringToFile(FDir + "/Sub/other.txt", "mine");
  EXPECT_FALSE(CopyFile(FDir + "/Sub/Data.TXT", FDir + "/Sub/other.txt", true));  // left alone
  EXPECT_EQ(LoadFileToString(FDir + "/Sub/other.txt"), "mine");
  EXPECT_TRUE(CopyFile(FDir + "/Sub/Data.TXT", FDir + "/Sub/other.txt", false));
  EXPECT_EQ(LoadFileToString(FDir + "/Sub/other.txt"), "payload");
  EXPECT_FALSE(CopyFile(FDir + "/Sub/none", FDir + "/Sub/x", false));

  // The first entry doesn't exist and must be skipped rather than end the search. The hit comes
  // back in its spelling on disk.
  std::string list = std::string("/nonexistent") + PathSep + FDir + "/sub";
  EXPECT_EQ(FileSearch("DATA.txt", list), FDir + "/Sub/Data.TXT");
  EXPECT_EQ(FileSearch("absent.txt", list), "");

  // A TDateTime counts in days, so a date and a time of day simply add up. The tolerance of 1.0 /
  // 86400 is therefore one second, leaving room for rounding in the file's time stamp.
  TDateTime when = EncodeDate(2011, 6, 7) + EncodeTime(8, 9, 10, 0);
  ASSERT_TRUE(FileSetDate(FDir + "/Sub/Data.TXT", when));
  EXPECT_NEAR(FileAge(FDir + "/Sub/Data.TXT"), when, 1.0 / 86400);
}

class TPoint3 : public TPersistent {
public:
  int X = 0;
  std::string ClassName() const override { return "TPoint3"; }
  void Assign(const TPersistent& source) override {
    // The pointer form of dynamic_cast gives null for another class instead of throwing, so an
    // unknown source falls through to the base, which raises the error.
    if (auto* p = dynamic_cast<const TPoint3*>(&source)) {
      X = p->X;
      return;
    }
    TPersistent::Assign(source);
  }
};

TEST(Persistent, AssignOfAnUnknownClassRaises) {
  TPoint3 a, b;
  a.X = 5;
  b.Assign(a);
  EXPECT_EQ(b.X, 5);
  TPersistent other;
  try {
    b.Assign(other);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "Cannot assign a TPersistent to a TPoint3");
  }
}

}  // namespace

TEST(ChDirTest, ChangesTheFolderOrRaisesAnInOutError) {
  const std::string saved = rtl::GetCurrentDir();
  rtl::ChDir("/");
  EXPECT_EQ(rtl::GetCurrentDir(), "/");
  try {
    rtl::ChDir("/no/such/folder/here");
    // ADD_FAILURE records the failure and carries on, where FAIL would leave the test before the
    // saved folder is restored.
    ADD_FAILURE() << "no exception";
  } catch (const rtl::EInOutError& e) {
    EXPECT_NE(e.ErrorCode, 0);
  }
  EXPECT_EQ(rtl::GetCurrentDir(), "/");
  rtl::ChDir(saved);
}
