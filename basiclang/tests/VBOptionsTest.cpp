// The Visual Basic option sets: their switch text and the storage of their
// warning switch.
#include <gtest/gtest.h>
#include "basiclang/VBOptions.h"
#include "testsupport/TestHost.h"

namespace {

TEST(VBSwitches, GiveTheCompilersSwitchText) {
  auto intf = basiclang::TVBOptionsInterface::Create(nullptr);
  auto* release = static_cast<basiclang::TVBOptions*>(intf->ReleaseOptions());
  auto* debug = static_cast<basiclang::TVBOptions*>(intf->DebugOptions());
  // With the warning switch on, the text ends in /nowarn-, the inverse sense. Release differs from
  // debug in its debug kind, optimization, defines and platform.
  EXPECT_EQ(release->GetOptionsString(),
            "/target:winexe /debug+ /debug:pdbonly /optimize+ /warnaserror- /nostdlib- /define:QVN=True,TRACE=True "
            "/baseaddress:4194304 /platform:anycpu /nowarn-");
  EXPECT_EQ(debug->GetOptionsString(),
            "/target:winexe /debug+ /debug:full /optimize- /warnaserror- /nostdlib- "
            "/define:QVN=True,TRACE=True,DEBUG=True /baseaddress:4194304 /platform:x86 /nowarn-");
  // Three changes to the debug set show which parts of the text follow them: target type 1 gives
  // /target:exe, and warnings off give /nowarn+. Cleared defines drop TRACE and DEBUG, but
  // QVN=True stays, as it does not come from Defines.
  debug->SetWarning(false);
  debug->SetDefines("");
  debug->SetTargetType(1);
  EXPECT_EQ(debug->GetOptionsString(),
            "/target:exe /debug+ /debug:full /optimize- /warnaserror- /nostdlib- /define:QVN=True "
            "/baseaddress:4194304 /platform:x86 /nowarn+");
}

TEST(VBOptionStorage, WarningSwitchIsABooleanInBothFiles) {
  testsupport::TTempFolder dir;
  auto file = host::TMSProjectFile::FromXML("<Project/>", dir / "P.vbproj");
  basiclang::TVBOptions written(nullptr);
  written.SetWarning(false);
  written.SetDefines("X=1");
  written.WriteMSBOptions(*file, "Debug");
  // The switch is stored under WarningLevel as the text False, not as a number.
  EXPECT_EQ(file->GetProperty("WarningLevel", host::ConfigurationCondition("Debug")), "False");
  basiclang::TVBOptions read(nullptr);
  read.ReadMSBOptions(host::TMSBOptionList(*file, "Debug"));
  EXPECT_FALSE(read.Warning);
  EXPECT_EQ(read.Defines, "X=1");
  // Missing, it reads as on.
  basiclang::TVBOptions fresh(nullptr);
  // Set to off first, so that only the read from an empty option list can turn it on.
  fresh.SetWarning(false);
  fresh.ReadMSBOptions(host::TMSBOptionList());
  EXPECT_TRUE(fresh.Warning);

  // The same written options now go through an ini file, which must give back the same two values.
  rtl::TMemIniFile ini(dir / "o.ini");
  written.WriteOptions(ini);
  basiclang::TVBOptions fromIni(nullptr);
  fromIni.ReadOptions(ini);
  EXPECT_FALSE(fromIni.Warning);
  EXPECT_EQ(fromIni.Defines, "X=1");
}

}  // namespace
