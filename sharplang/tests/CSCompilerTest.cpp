#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cstdlib>
#include "platform/host/AppSettings.h"
#include "platform/host/FindCompiler.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/UIDriver.h"
#include "sharplang/CSCompiler.h"
#include "stand-ins/cscomp/CsCompFake.h"
#include "testsupport/TestHost.h"

namespace {

using namespace sharplang;

TEST(CSComp, PackedPositions) {
  struct {
    int32_t Line, Character;
    uint32_t Packed;
  } cases[] = {{3, 5, 6149}, {0, 0, 0}, {0, 2047, 2047}, {1, 0, 2048}, {2097151, 2047, 0xFFFFFFFFu}};
  for (const auto& c : cases) {
    EXPECT_EQ(PosDataOf({c.Line, c.Character}), c.Packed) << c.Line << "," << c.Character;
    EXPECT_EQ(TPosDataOf(c.Packed), (TPosData{c.Line, c.Character})) << c.Packed;
  }
  // A character index of 2048 or more keeps only its low 11 bits.
  EXPECT_EQ(PosDataOf({3, 2048 + 5}), 6149u);
  // 4095 has its low 11 bits all set, so it packs like character 2047 and does not carry into the
  // line.
  EXPECT_EQ(PosDataOf({0, 4095}), 2047u);
}

class CsCompilerBridge : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    // Opening the same file twice in one process yields the same loaded library, so the control
    // block fetched here is the one the bridge's own load works against.
    FLibrary = ::dlopen(CSCOMP_STANDIN, RTLD_NOW);
    ASSERT_NE(FLibrary, nullptr) << ::dlerror();
    auto entry = reinterpret_cast<cscompfake::TControlEntry>(::dlsym(FLibrary, cscompfake::ControlEntryName));
    ASSERT_NE(entry, nullptr);
    Fake = entry();
    Fake->Reset();
    // The value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer getenv returned.
    const char* path = std::getenv("PATH");
    FOldPath = path ? path : "";
    ::setenv("PATH", "/nonexistent-folder", 1);
  }
  void TearDown() override {
    ::setenv("PATH", FOldPath.c_str(), 1);
    // Must come before dlclose, since the control block lives in the library. Fake is null when
    // SetUp stopped early; TearDown still runs then, hence the guards here and on FLibrary.
    EXPECT_EQ(Fake ? Fake->LiveObjects : 0, 0) << "the bridge left compiler objects alive";
    THostTest::TearDown();
    if (FLibrary) ::dlclose(FLibrary);
  }
  void SetLocation(const std::string& path) {
    auto ini = host::AppIniFile();
    ini->WriteString("CSharpCompiler", "Location", path);
    ini->UpdateFile();
  }
  std::string Location() { return host::AppIniFile()->ReadString("CSharpCompiler", "Location", "<none>"); }
  // Keeps tool messages only and joins prefix, file and text with bars, so an absent part shows as
  // an empty field, as in "C# Fatal Error||out of memory".
  std::vector<std::string> ToolLines() {
    std::vector<std::string> r;
    for (const auto& l : Services->Lines)
      if (l.Type == host::TMessageServices::ltTool) r.push_back(l.Prefix + "|" + l.FileName + "|" + l.Text);
    return r;
  }
  std::string Source(const std::string& name, const std::string& text) {
    std::string file = ProjectDir + "/" + name;
    testsupport::WriteFile(file, text);
    return file;
  }

  // Belongs to the library, so it is not deleted here and is valid only while FLibrary is open.
  cscompfake::TControl* Fake = nullptr;

private:
  void* FLibrary = nullptr;
  std::string FOldPath;
};

TEST_F(CsCompilerBridge, CompilesThroughTheLibraryAndReportsItsErrors) {
  SetLocation(CSCOMP_STANDIN);
  const std::string a = Source("a.cs", "class A {}\n#warning old style\n");
  const std::string b = Source("b.cs", "class B {\n#error missing member\n}\n");
  // Gives each diagnostic a second location. The file is never created; only its name has to reach
  // the messages.
  Fake->SecondLocation = ProjectDir + "/c.cs";
  EXPECT_FALSE(Compile("ignored", {a, b}));
  // The whole sequence is compared, so order counts: sources are added before the compile, and
  // Shutdown comes last even though the compile failed. The first argument of Compile, "ignored",
  // appears in none of the calls.
  EXPECT_EQ(Fake->Calls, (std::vector<std::string>{"CreateCompilerFactory", "CreateCompiler flags=0 host nametable=none",
                                                   "GetConfiguration", "CreateInputSet", "SetOutputFileType 1",
                                                   "SetMainClassSearch 1", "AddSourceFile " + a,
                                                   "AddSourceFile " + b, "GetOptionCount", "GetCompiler",
                                                   "Compile progress=none", "Shutdown"}));
  EXPECT_EQ(Fake->Texts, (std::vector<std::string>{"class A {}\n#warning old style\n",
                                                   "class B {\n#error missing member\n}\n"}));
  // Each location of an error is a message of its own, same prefix and text.
  EXPECT_EQ(ToolLines(), (std::vector<std::string>{"C# Warning|" + a + "|old style",
                                                   "C# Warning|" + ProjectDir + "/c.cs|old style",
                                                   "C# Error|" + b + "|missing member",
                                                   "C# Error|" + ProjectDir + "/c.cs|missing member"}));
}

TEST_F(CsCompilerBridge, CleanCompileSucceedsAndNoticesReachTheMessageView) {
  SetLocation(CSCOMP_STANDIN);
  Fake->ConfigOption = 7;
  Fake->ConfigValue = "debug+";
  Fake->CrashCode = 0xC0000005u;
  Fake->FatalText = "";
  // The file starts with a UTF-8 byte order mark, which must not reach the compiler, while the
  // two-byte letter and the CRLF must arrive unchanged.
  EXPECT_TRUE(Compile("", {Source("ok.cs", "\xEF\xBB\xBFnamespace N { class \xC3\x84 {} }\r\n")}));
  ASSERT_EQ(Fake->Texts.size(), 1u);
  EXPECT_EQ(Fake->Texts[0], "namespace N { class \xC3\x84 {} }\r\n");
  // 3221225477 is 0xC0000005 in decimal. Neither the option notice nor the exception report turns
  // the result to false.
  EXPECT_EQ(ToolLines(), (std::vector<std::string>{
                             "||Option 7 has change with new value of debug+",
                             "C# Fatal Error||Internal compiler exception 3221225477 at address 0000000000001234"}));

  // Both records are cleared, or the option notice and exception of the first compile would show
  // up again in the second comparison.
  Services->Lines.clear();
  Fake->Reset();
  Fake->FatalText = "out of memory";
  // Even without source files the compiler is run, and a fatal error alone makes the result false.
  EXPECT_FALSE(Compile("", {}));
  EXPECT_EQ(ToolLines(), (std::vector<std::string>{"C# Fatal Error||out of memory"}));
}

TEST_F(CsCompilerBridge, MissingPiecesAnswerFalseWithoutMessages) {
  struct {
    const char* What;
    void (*Script)(cscompfake::TControl&);
    std::string Library;
  } cases[] = {
      {"no factory", [](cscompfake::TControl& c) { c.NoFactory = true; }, CSCOMP_STANDIN},
      {"no compiler", [](cscompfake::TControl& c) { c.NoCompiler = true; }, CSCOMP_STANDIN},
      {"no input set", [](cscompfake::TControl& c) { c.NoInputSet = true; }, CSCOMP_STANDIN},
      {"no export", [](cscompfake::TControl&) {}, std::string(SUITE_BINARY_DIR) + "/platform/libplatform.so"},
      {"not a library", [](cscompfake::TControl&) {}, std::string(SUITE_SOURCE_DIR) + "/sharplang/CSComp.h"},
  };
  for (const auto& c : cases) {
    // Takes back the failure the previous case scripted, so that cases do not add up.
    Fake->Reset();
    c.Script(*Fake);
    SetLocation(c.Library);
    // The #error line would leave a text and a message behind if a compile got as far as reading
    // the source.
    EXPECT_FALSE(Compile("", {Source("x.cs", "#error never\n")})) << c.What;
    EXPECT_TRUE(Fake->Texts.empty()) << c.What;
    EXPECT_TRUE(ToolLines().empty()) << c.What;
    // A compiler that was made is shut down on the way out too.
    if (std::string(c.What) == "no input set") {
      EXPECT_EQ(Fake->Calls.back(), "Shutdown");
    }
  }
}

TEST_F(CsCompilerBridge, FindsTheLibraryOnPathAndStoresIt) {
  const std::string dir = rtl::ExtractFileDir(CSCOMP_STANDIN);
  ::setenv("PATH", ("/nonexistent-folder:" + dir).c_str(), 1);
  // A stale setting: nothing exists at this path, so the search must go on to PATH, pass over the
  // missing first folder and replace the setting with what it finds in the second.
  SetLocation(ProjectDir + "/moved/cscomp.dll");
  EXPECT_EQ(LocateCompilerLibrary(), dir + "/cscomp.dll");
  EXPECT_EQ(Location(), dir + "/cscomp.dll");
  EXPECT_TRUE(Compile("", {Source("p.cs", "class P {}\n")}));
}

TEST_F(CsCompilerBridge, AsksWhereTheLibraryIsAndCancelLoadsNothing) {
  // Nothing tried: the field offers the bare name.
  ::setenv("PATH", "", 1);
  std::string offered;
  // The handler stands in for the user when the dialog opens. It copies the field's text out,
  // since the check is made after the dialog has closed.
  Driver->OnForm("TFindCompiler", [&](vcl::TCustomForm& form) {
    offered = static_cast<host::TFindCompiler&>(form).PathEdit->Text();
    vcl::RunFormCommand(form, "cancel");
  });
  EXPECT_EQ(LocateCompilerLibrary(), "");
  EXPECT_EQ(offered, "cscomp.dll");
  EXPECT_EQ(Location(), "<none>");

  // A bare name in the current folder is never loaded, even when it is there.
  ::setenv("PATH", "/nonexistent-folder", 1);
  const std::string cwd = rtl::GetCurrentDir();
  // Moves into the folder that holds the library, where loading by bare name could succeed. The
  // old folder is restored before the later steps.
  ASSERT_TRUE(rtl::SetCurrentDir(rtl::ExtractFileDir(CSCOMP_STANDIN)));
  Driver->OnForm("TFindCompiler", [&](vcl::TCustomForm& form) {
    offered = static_cast<host::TFindCompiler&>(form).PathEdit->Text();
    vcl::RunFormCommand(form, "cancel");
  });
  EXPECT_FALSE(Compile("", {Source("c.cs", "class C {}\n")}));
  // After a failed search the field offers the path tried in the PATH folder, not the bare name.
  EXPECT_EQ(offered, "/nonexistent-folder/cscomp.dll");
  Driver->OnForm("TFindCompiler", [&](vcl::TCustomForm& form) {
    // Confirming a bare name must not load anything either, although the file lies in the current
    // folder.
    vcl::RunFormCommand(form, "set PathEdit = cscomp.dll");
    vcl::RunFormCommand(form, "ok");
  });
  EXPECT_FALSE(Compile("", {Source("c.cs", "class C {}\n")}));
  rtl::SetCurrentDir(cwd);
  // Covers both attempts above, the cancelled one and the one with the bare name.
  EXPECT_TRUE(Fake->Calls.empty());

  // OK stores the path entered and uses it.
  Driver->OnForm("TFindCompiler", [&](vcl::TCustomForm& form) {
    EXPECT_EQ(form.Caption, "Could not find cscomp.dll");
    vcl::RunFormCommand(form, std::string("set PathEdit = ") + CSCOMP_STANDIN);
    vcl::RunFormCommand(form, "ok");
  });
  // Clears what the earlier dialogs may have left, so that the success below rests on the path
  // typed in.
  SetLocation("");
  EXPECT_TRUE(Compile("", {Source("c.cs", "class C {}\n")}));
  EXPECT_EQ(Location(), CSCOMP_STANDIN);
  EXPECT_TRUE(Driver->Finished());
}

TEST_F(CsCompilerBridge, SourceTextReadsTheFileOnceAndFailsForAMissingOne) {
  const std::string file = Source("t.cs", "class T {}");
  com::IPtr<TSourceText> text(new TSourceText(rtl::Utf8ToUtf16(file)));
  LPCWSTR chars = nullptr;
  // Starts at a value other than zero, so that the {0, 0} found afterwards proves GetText wrote
  // it.
  TPosData end{9, 9};
  ASSERT_EQ(text->GetText(&chars, &end), com::S_OK);
  EXPECT_EQ(std::u16string(chars), u"class T {}");
  EXPECT_EQ(end, (TPosData{0, 0}));
  // The pointer handed out stays valid and the same, whatever the file does.
  testsupport::WriteFile(file, "changed");
  LPCWSTR again = nullptr;
  ASSERT_EQ(text->GetText(&again, nullptr), com::S_OK);
  // Compares the addresses, not the characters: a second read into a new buffer would fail here
  // even with equal text. The call also shows that the end position may be null.
  EXPECT_EQ(again, chars);
  LPCWSTR name = nullptr;
  ASSERT_EQ(text->GetName(&name), com::S_OK);
  EXPECT_EQ(rtl::Utf16ToUtf8(name), file);

  // A directory exists but has no text to read, so it must fail just like a missing file.
  for (const std::string& bad : {ProjectDir + "/missing.cs", ProjectDir}) {
    com::IPtr<TSourceText> missing(new TSourceText(rtl::Utf8ToUtf16(bad)));
    EXPECT_EQ(missing->GetText(&chars, nullptr), com::E_FAIL) << bad;
  }
}

}  // namespace
