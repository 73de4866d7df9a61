/*
 * Exercises the two INI classes against real files in a temporary folder made afresh for each
 * test. TMemIniFile loads the file when constructed, answers from memory and saves only on
 * UpdateFile; TIniFile saves on each write and looks at the file again for later queries. Section
 * and key lookups ignore case in both. The tests often open a second object on the same file, to
 * tell what reached the disk from what is only held in memory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/rtl/IniFiles.h"

using namespace rtl;

namespace {

std::string Joined(const TStrings& l) {
  std::string r;
  for (int i = 0; i < l.Count(); ++i) {
    // The separator goes before each item but the first, so an empty list and a list holding one
    // empty string both give an empty result.
    if (i) r += '|';
    r += l[i];
  }
  return r;
}

class IniFiles : public ::testing::Test {
protected:
  void SetUp() override { FDir = CreateUniqueDir({}, "rtl-ini"); }
  void TearDown() override {
    // A test creates only some of these names, so the result of DeleteFile is ignored. The files
    // must go first because RemoveDir needs an empty folder.
    for (const char* f : {"a.ini", "b.ini", "Mixed.INI"}) DeleteFile(FDir + "/" + f);
    RemoveDir(FDir);
  }
  std::string FDir;
};

TEST_F(IniFiles, KeepsRawSectionLinesAndMergesRepeatedSections) {
  TMemIniFile ini(SUITE_FIXTURES "/reserved.ini");
  TStringList raw;
  ini.ReadSectionValues("norename", raw);
  // Lines without '=' and comments come back unchanged; "a=b" stays "a=b".
  EXPECT_EQ(Joined(raw), "TObject|; a comment|a=b|Later");
  TStringList keys;
  ini.ReadSection("NoRename", keys);
  // ReadSection lists only the keys of lines with '=', so the comment and the plain lines that
  // ReadSectionValues returned are left out.
  EXPECT_EQ(Joined(keys), "a");
  // Blanks around '=' are dropped when read.
  EXPECT_EQ(ini.ReadString("pascal:reserved", "TYPE", ""), "Type_");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Joined(sections), "NoRename|Pascal:Reserved");
  EXPECT_EQ(ini.ReadString("", "orphan", "none"), "none");
}

TEST_F(IniFiles, MissingFileIsEmptyUntilUpdated) {
  std::string name = FDir + "/a.ini";
  TMemIniFile ini(name);
  EXPECT_FALSE(ini.SectionExists("S"));
  EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
  ini.WriteString("S", "k", "v");
  EXPECT_FALSE(FileExists(name));  // nothing is written before UpdateFile
  ini.UpdateFile();
  // Saved text uses CRLF line ends and puts a blank line after the section.
  EXPECT_EQ(LoadFileToString(name), "[S]\r\nk=v\r\n\r\n");
}

TEST_F(IniFiles, UpdateFileRoundTrip) {
  std::string name = FDir + "/a.ini";
  {
    TMemIniFile ini(name);
    ini.WriteString("Import Options", "Path", "C:\\x y");
    ini.WriteInteger("Import Options", "Count", -3);
    ini.WriteBool("Import Options", "On", true);
    ini.WriteString("Other", "K", "1");
    // This replaces the value of K instead of adding a second key, which is why the reread below
    // gives 2.
    ini.WriteString("other", "k", "2");  // same key, other case
    ini.AddSection("Empty");
    ini.UpdateFile();
  }
  TMemIniFile ini(name);
  EXPECT_EQ(ini.ReadString("IMPORT OPTIONS", "path", ""), "C:\\x y");
  EXPECT_EQ(ini.ReadInteger("Import Options", "Count", 0), -3);
  EXPECT_TRUE(ini.ReadBool("Import Options", "On", false));
  EXPECT_EQ(ini.ReadString("Other", "K", ""), "2");
  EXPECT_TRUE(ini.SectionExists("empty"));
  EXPECT_TRUE(ini.ValueExists("other", "K"));
  ini.DeleteKey("Other", "k");
  EXPECT_FALSE(ini.ValueExists("Other", "K"));
  ini.EraseSection("IMPORT options");
  EXPECT_FALSE(ini.SectionExists("Import Options"));
}

TEST_F(IniFiles, NumbersAndBooleansFromText) {
  std::string name = FDir + "/a.ini";
  // Both 0x and $ introduce hexadecimal, so 0x1F reads as 31 and $10 as 16. Text with trailing
  // letters such as 12abc is rejected as a whole and gives the default, not 12.
  SaveStringToFile(name, "[N]\nhex=0x1F\ndollar=$10\nbad=12abc\nyes=-1\nzero=0\nword=true\n");
  TMemIniFile ini(name);
  EXPECT_EQ(ini.ReadInteger("N", "hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("N", "dollar", 0), 16);
  EXPECT_EQ(ini.ReadInteger("N", "bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("N", "missing", 5), 5);
  // Any boolean stored as a number counts as true unless it is zero, so -1 is true.
  EXPECT_TRUE(ini.ReadBool("N", "yes", false));
  EXPECT_FALSE(ini.ReadBool("N", "zero", true));
  EXPECT_TRUE(ini.ReadBool("N", "word", true));  // not a number: the default
}

TEST_F(IniFiles, FileNameIsFoundWithoutRegardToCase) {
  SaveStringToFile(FDir + "/Mixed.INI", "[s]\nk=v\n");
  TMemIniFile ini(FDir + "/mixed.ini");
  EXPECT_EQ(ini.ReadString("S", "K", ""), "v");
  ini.WriteString("s", "k", "w");
  ini.UpdateFile();  // writes the existing file, not a second one
  // The section header keeps the spelling already in the file, while the LF line ends of the input
  // become CRLF on saving.
  EXPECT_EQ(LoadFileToString(FDir + "/Mixed.INI"), "[s]\r\nk=w\r\n\r\n");
  EXPECT_FALSE(FileExists(FDir + "/nothere/x.ini"));
}

TEST_F(IniFiles, UpdateFileWritesThroughALink) {
  SaveStringToFile(FDir + "/a.ini", "[s]\nk=1\n");
  ASSERT_EQ(::symlink((FDir + "/a.ini").c_str(), (FDir + "/b.ini").c_str()), 0);
  TMemIniFile ini(FDir + "/b.ini");
  ini.WriteString("s", "k", "2");
  ini.UpdateFile();
  EXPECT_EQ(TMemIniFile(FDir + "/a.ini").ReadString("s", "k", ""), "2");
  char target[512] = {};
  // readlink fails with -1 on a regular file, so a positive length proves that saving did not
  // replace the link with a file of its own.
  EXPECT_GT(::readlink((FDir + "/b.ini").c_str(), target, sizeof target - 1), 0);  // still a link
  // The target is deleted first so that the link is dangling when its own deletion is tested.
  DeleteFile(FDir + "/a.ini");
  EXPECT_TRUE(DeleteFile(FDir + "/b.ini"));  // a dangling link can still be deleted
}

TEST_F(IniFiles, UpdateFileIntoMissingFolderRaises) {
  TMemIniFile ini(FDir + "/no/such/folder/x.ini");
  ini.WriteString("s", "k", "v");
  // UpdateFile does not create missing folders; the failure surfaces here and not in WriteString,
  // which only changes memory.
  EXPECT_THROW(ini.UpdateFile(), EFCreateError);
}

TEST_F(IniFiles, IniFileWritesThrough) {
  std::string name = FDir + "/b.ini";
  TIniFile writer(name);
  writer.WriteString("DotNetFramework", "CSharpCompiler", "/opt/csc.exe");
  // Another object sees the write at once, without UpdateFile.
  TMemIniFile reader(name);
  EXPECT_EQ(reader.ReadString("dotnetframework", "csharpcompiler", ""), "/opt/csc.exe");
  TIniFile second(name);
  second.WriteInteger("Options", "Level", 4);
  EXPECT_EQ(writer.ReadInteger("options", "level", 0), 4);
  // The write by the second object must keep what the first one stored; saving from a stale copy
  // would lose this key.
  EXPECT_EQ(writer.ReadString("DotNetFramework", "CSharpCompiler", ""), "/opt/csc.exe");
  writer.DeleteKey("Options", "Level");
  EXPECT_FALSE(TMemIniFile(name).ValueExists("Options", "Level"));
  SaveStringToFile(name, "[Q]\nk=\"quoted value\"\n");
  // TIniFile strips one pair of enclosing quotes when it reads a value.
  EXPECT_EQ(writer.ReadString("Q", "k", ""), "quoted value");
}

TEST_F(IniFiles, IniFileFollowsTheFileAndForgetsAFailedWrite) {
  std::string name = FDir + "/a.ini";
  TIniFile ini(name);
  ini.WriteString("S", "k", "1");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
  // Another writer, same size, at once: the next query sees it.
  SaveStringToFile(name, "[S]\nk=2\n");
  // Both versions of the value have the same length and are written moments apart, so file size or
  // a coarse timestamp alone could miss the change.
  EXPECT_EQ(ini.ReadString("S", "k", ""), "2");
  DeleteFile(name);
  EXPECT_FALSE(ini.SectionExists("S"));
  // A write that fails leaves nothing behind in what the object answers.
  TIniFile lost(FDir + "/no/such/folder/x.ini");
  // The write reaches the disk at once, so the error comes from WriteString itself, and the value
  // must then be dropped from memory too.
  EXPECT_THROW(lost.WriteString("S", "k", "v"), EIniFileException);
  EXPECT_EQ(lost.ReadString("S", "k", "none"), "none");
}

}  // namespace
