// The C# option sets: their switch text, and their storage in MSBuild
// project files and settings files.
#include <gtest/gtest.h>
#include <functional>
#include "dotnetlang/LangOptions.h"
#include "sharplang/CSOptions.h"
#include "testsupport/TestHost.h"

namespace {

using sharplang::TCsOptions;

// Expected is compared as one whole string, so the order of the switches and the single spaces
// between them count as much as their values.
struct TSwitchCase {
  const char* Name;
  bool Release;
  std::function<void(TCsOptions&)> Change;
  const char* Expected;
};

// The first two cases change nothing and so pin the defaults of the two sets. They differ in four
// places: pdbonly against full, optimize+ against optimize-, the extra DEBUG define, and anycpu
// against x86.
const TSwitchCase SwitchCases[] = {
    {"DefaultRelease", true, [](TCsOptions&) {},
     "/target:winexe /debug+ /debug:pdbonly /optimize+ /warnaserror- /nostdlib- /define:QVN;TRACE "
     "/baseaddress:4194304 /platform:anycpu /warn:4 /checked- /unsafe-"},
    {"DefaultDebug", false, [](TCsOptions&) {},
     "/target:winexe /debug+ /debug:full /optimize- /warnaserror- /nostdlib- /define:QVN;DEBUG;TRACE "
     "/baseaddress:4194304 /platform:x86 /warn:4 /checked- /unsafe-"},
    {"AlignmentDefinesAndUnsignedKey", true,
     [](TCsOptions& o) {
       o.SetTargetType(2);
       o.SetFileAlignment(512);
       // Empty defines take TRACE away as well, which leaves /define:QVN alone: QVN is not part of
       // the Defines value.
       o.SetDefines("");
       // Signing is not switched on here, so naming a key file must not bring a /keyfile switch.
       o.SetKeyFile("key.snk");
       // Debug type 0 turns the pair "/debug+ /debug:pdbonly" into a single "/debug-".
       o.SetDebugType(0);
     },
     "/target:library /debug- /optimize+ /warnaserror- /filealign:512 /nostdlib- /define:QVN "
     "/baseaddress:4194304 /platform:anycpu /warn:4 /checked- /unsafe-"},
    {"EverythingSet", false,
     [](TCsOptions& o) {
       o.SetTargetType(1);
       o.SetWarningsAsErrors(true);
       o.SetNoStdLib(true);
       o.SetDocFile("Doc.xml");
       // The doc file is expected under the output folder, resolved against the project's folder:
       // /w/Demo, bin\Out and Doc.xml become /w/Demo/bin/Out/Doc.xml, with the backslash turned
       // round.
       o.SetOutputDir("bin\\Out");
       // The switch carries the address in decimal: 0x10000000 is 268435456.
       o.SetBaseAddress(0x10000000);
       o.SetWin32Icon("App.ico");
       o.SetMainClass("Demo.Program");
       o.SetSigning(true);
       o.SetKeyFile("key.snk");
       o.SetDelaySign(true);
       o.SetPlatformTarget(2);
       o.SetWarning(2);
       o.SetOverflow(true);
       o.SetUnsafe(true);
     },
     "/target:exe /debug+ /debug:full /optimize- /warnaserror+ /doc:\"/w/Demo/bin/Out/Doc.xml\" /nostdlib+ "
     "/define:QVN;DEBUG;TRACE /baseaddress:268435456 /win32icon:\"App.ico\" /main:Demo.Program "
     "/keyfile:\"key.snk\" /delaysign+ /platform:x64 /warn:2 /checked+ /unsafe+"},
    {"DocWithoutOutputDirAndBlankDefines", true,
     [](TCsOptions& o) {
       // With no output folder the doc file stays as it was given, without the project's folder in
       // front.
       o.SetOutputDir("");
       o.SetDocFile("My Doc.xml");
       // The blank does not separate defines. It makes the whole value quoted, QVN included.
       o.SetDefines("A B");
       o.SetPlatformTarget(3);
     },
     "/target:winexe /debug+ /debug:pdbonly /optimize+ /warnaserror- /doc:\"My Doc.xml\" /nostdlib- "
     "/define:\"QVN;A B\" /baseaddress:4194304 /platform:Itanium /warn:4 /checked- /unsafe-"},
};

class CsSwitches : public ::testing::TestWithParam<TSwitchCase> {};

// Every case gets a new project and new option sets, so a change made by one case cannot reach the
// next.
TEST_P(CsSwitches, GiveTheCompilersSwitchText) {
  com::IPtr<host::TBaseProject> project(new host::TBaseProject("/w/Demo/Demo.csproj", "CSharp.Personality"));
  auto intf = sharplang::TCsOptionsInterface::Create(project.get());
  auto* o = static_cast<TCsOptions*>(GetParam().Release ? intf->ReleaseOptions() : intf->DebugOptions());
  GetParam().Change(*o);
  EXPECT_EQ(o->GetOptionsString(), GetParam().Expected);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sets, CsSwitches, ::testing::ValuesIn(SwitchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The refusal is expected when the switch text is built, not when the value is set: change(o) runs
// outside EXPECT_THROW, so a setter that threw would end the test as a failure.
TEST(CsSwitchValues, RefuseLineBreaksAndQuotesThatWouldAddSwitches) {
  for (auto change : std::vector<std::function<void(TCsOptions&)>>{
           [](TCsOptions& o) { o.SetDefines("A\r\n/out:x.exe"); },
           [](TCsOptions& o) { o.SetMainClass("A\" /r:\"evil.dll"); },
           [](TCsOptions& o) { o.SetDocFile("d\n.xml"); },
       }) {
    TCsOptions o(nullptr);
    change(o);
    EXPECT_THROW(o.GetOptionsString(), dotnetlang::EOptionValueError);
  }
}

// Every option of both kinds, away from its default.
void SetEverything(TCsOptions& o) {
  // These values and those in ExpectEverything go in pairs. A new option needs a line in both, and
  // a value unlike its default, or a store that loses it would go unnoticed.
  o.SetTargetType(2);
  o.SetDebugInformation(0);
  o.SetDebugType(0);
  o.SetOptimization(true);
  o.SetWarningsAsErrors(true);
  o.SetDocFile("Doc.xml");
  o.SetOutputDir("out\\x");
  o.SetFileAlignment(1024);
  o.SetNoStdLib(true);
  o.SetDefines("A;B");
  o.SetBaseAddress(0x20000000);
  o.SetWin32Icon("i.ico");
  o.SetMainClass("M");
  o.SetSigning(true);
  o.SetKeyFile("k.snk");
  o.SetDelaySign(true);
  o.SetPlatformTarget(3);
  o.SetWarning(1);
  o.SetUnsafe(true);
  o.SetOverflow(true);
  o.SetBuildInOutput(true);
  o.SetLanguageVersion(sharplang::lvISO1);
}

// Only BuildInOutput depends on the store that was read, hence the one parameter.
void ExpectEverything(const TCsOptions& o, bool withBuildInOutput) {
  EXPECT_EQ(o.TargetType, 2);
  EXPECT_EQ(o.DebugInformation, 0);
  EXPECT_EQ(o.DebugType, 0);
  EXPECT_TRUE(o.Optimization);
  EXPECT_TRUE(o.WarningsAsErrors);
  EXPECT_EQ(o.DocFile, "Doc.xml");
  EXPECT_EQ(o.OutputDir, "out\\x");
  EXPECT_EQ(o.FileAlignment, 1024);
  EXPECT_TRUE(o.NoStdLib);
  EXPECT_EQ(o.Defines, "A;B");
  EXPECT_EQ(o.BaseAddress, 0x20000000u);
  EXPECT_EQ(o.Win32Icon, "i.ico");
  EXPECT_EQ(o.MainClass, "M");
  EXPECT_TRUE(o.Signing);
  EXPECT_EQ(o.KeyFile, "k.snk");
  EXPECT_TRUE(o.DelaySign);
  EXPECT_EQ(o.PlatformTarget, 3);
  EXPECT_EQ(o.Warning, 1);
  EXPECT_TRUE(o.Unsafe);
  EXPECT_TRUE(o.Overflow);
  EXPECT_EQ(o.BuildInOutput, withBuildInOutput);
  EXPECT_EQ(o.LanguageVersion, sharplang::lvISO1);
}

// Each store is read into a fresh object, so a value can match only if it went through the store.
TEST(CsOptionStorage, ProjectFileAndSettingsFileKeepEveryOption) {
  testsupport::TTempFolder dir;
  auto file = host::TMSProjectFile::FromXML("<Project/>", dir / "P.csproj");
  TCsOptions written(nullptr);
  SetEverything(written);
  written.WriteMSBOptions(*file, "Release");
  TCsOptions read(nullptr);
  // The configuration name must be the one written above, as the options are stored per
  // configuration.
  read.ReadMSBOptions(host::TMSBOptionList(*file, "Release"));
  // The project file has no place for the build-in-output choice.
  ExpectEverything(read, false);
  EXPECT_EQ(file->GetProperty("LangVersion", host::ConfigurationCondition("Release")), "ISO-1");

  rtl::TMemIniFile ini(dir / "o.ini");
  written.WriteOptions(ini);
  TCsOptions fromIni(nullptr);
  fromIni.ReadOptions(ini);
  ExpectEverything(fromIni, true);
}

TEST(CsOptionStorage, ReadsLanguageVersionAndWarningLevelForgivingly) {
  struct {
    const char* LangVersion;
    const char* WarningLevel;
    sharplang::TLanguageVersion Language;
    int Warning;
  } cases[] = {
      {"iso-1", "0", sharplang::lvISO1, 0},    // case does not matter
      {"3", "7", sharplang::lvISO1, 4},        // unknown text keeps it; level clamped
      {"Default", "-2", sharplang::lvDefault, 0},
      {"", "x", sharplang::lvISO1, 4},         // missing: "default"; no number: 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.LangVersion);
    TCsOptions o(nullptr);
    // Starting from lvISO1 tells the two outcomes apart: unknown text leaves lvISO1 standing,
    // while a missing property resets it to lvDefault.
    o.SetLanguageVersion(sharplang::lvISO1);
    host::TMSBOptionList list;
    // An empty string in the table means that the property is not put in the list at all.
    if (*c.LangVersion) list.SetValue("LangVersion", c.LangVersion);
    list.SetValue("WarningLevel", c.WarningLevel);
    o.ReadMSBOptions(list);
    EXPECT_EQ(o.LanguageVersion, *c.LangVersion ? c.Language : sharplang::lvDefault);
    EXPECT_EQ(o.Warning, c.Warning);
  }
}

}  // namespace
