// Loading either language package registers its personality, traits and
// editor types in the language's order; the main form's events finish and
// undo the registration; unloading leaves nothing, and it loads again.
#include <gtest/gtest.h>
#include "platform/host/DotNetOptionsPages.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/LanguageSupport.h"
#include "platform/host/Personalities.h"
#include "platform/host/PersonalityServices.h"
#include "platform/host/PersonalityTraits.h"
#include "platform/host/Icons.h"
#include "testsupport/TestHost.h"

namespace {

// What one language package is expected to register. The flag at the end says whether block
// comments are also offered under the default personality, where the two languages differ.
struct TLanguageCase {
  const char* Package;
  const char* Personality;
  const char* EditorType;
  const char* Extensions;
  const char* TaskHost;
  const char* DisplayName;
  const char* Bitmap;
  const char* OptionsPage;
  const char* LineComment;
  const char* DocComment;
  bool BlockCommentForDefault;
};

// The extensions are compared as one string, so "vb;vbs" must match in order and separator too.
const TLanguageCase Cases[] = {
    {"sharplang", "CSharp.Personality", "Varnel.EditOptions.C#", "cs", "Csc", "Saffrane", "CSHARPADDIN16.ico", "TCSCompilerOptionsPage", "//", "///", true},
    {"basiclang", "VB.Personality", "Varnel.EditOptions.VisualBasic", "vb;vbs", "Vbc", "Calvenor", "VBADDIN.ico", "TVBCompilerOptionsPage", "'", "'''",
     false},
};

class Registration : public testsupport::THostTest, public ::testing::WithParamInterface<TLanguageCase> {};

TEST_P(Registration, RegistersTheLanguageAndTakesItAlongWhenItGoes) {
  const TLanguageCase& c = GetParam();
  // The second round loads the package again after UnloadAll, so a registration left over from the
  // first, or one that works just once, would show here.
  for (int round = 0; round < 2; ++round) {
    Host->Load(std::string(SUITE_BINARY_DIR) + "/packages/" + c.Package + ".so");
    auto ps = host::PersonalityServices();
    ASSERT_TRUE(ps->PersonalityRegistered(c.Personality));
    // The vectors are compared whole, so order and number count: the debugger trait comes first,
    // the compiler trait last. The character set and block comment traits are not in the list
    // because they are looked up by editor type further down.
    EXPECT_EQ(ps->GetTraitIds(c.Personality),
              (std::vector<rtl::TGUID>{host::IDebuggerTrait::IID, host::IDebuggerLanguageTrait::IID,
                                       host::IProjectLanguageTrait::IID, host::ICodeDomProviderSwitches::IID,
                                       host::IPersonalityInfoTrait::IID, host::ICompilerTrait::IID}));
    ASSERT_TRUE(host::FindPersonality(c.Personality));
    EXPECT_TRUE(host::FindPropertySheetClass(c.OptionsPage));

    auto info = host::GetPersonalityTrait<host::IPersonalityInfoTrait>(c.Personality);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetDisplayName(), c.DisplayName);
    host::TIconInfo icon;
    EXPECT_TRUE(host::GetIconInfo(info->GetPersonalityBitmap(), icon));
    EXPECT_EQ(icon.ResourceName, c.Bitmap);

    auto compiler = host::GetPersonalityTrait<host::ICompilerTrait>(c.Personality);
    ASSERT_TRUE(compiler);
    // Both questions must give the same object, since the trait makes its stub compiler once and
    // keeps it.
    EXPECT_EQ(compiler->GetCompiler().get(), compiler->GetCompiler().get());

    for (const char* p : {c.Personality, "Default.Personality"}) {
      SCOPED_TRACE(p);
      EXPECT_TRUE(host::EditorTypeRegistered(c.EditorType, p));
      EXPECT_EQ(host::GetEditorFileExtensions(c.EditorType, p), c.Extensions);
      EXPECT_TRUE(host::GetEditorTrait(c.EditorType, p, host::IEditorCharSetTrait::IID));
    }
    auto comment = com::QueryIntf<host::IBlockCommentTrait>(
        host::GetEditorTrait(c.EditorType, c.Personality, host::IBlockCommentTrait::IID));
    ASSERT_TRUE(comment);
    EXPECT_EQ(bool(host::GetEditorTrait(c.EditorType, "Default.Personality", host::IBlockCommentTrait::IID)),
              c.BlockCommentForDefault);
    // No view is needed, as the test reads back the markers the host recorded. The list is checked
    // for being non-empty before back() is used on it.
    comment->BlockComment(nullptr);
    ASSERT_FALSE(host::BlockCommentCalls().empty());
    EXPECT_EQ(host::BlockCommentCalls().back().LineComment, c.LineComment);
    EXPECT_EQ(host::BlockCommentCalls().back().DocComment, c.DocComment);
    comment = nullptr;

    // The task host waits for the main form, so it is looked up after this event and not right
    // after the load.
    host::RaiseMainFormCreated();
    EXPECT_TRUE(host::FindMSBuildTaskHost(c.TaskHost));
    // The personality goes with the main form, while the package is still loaded; the checks after
    // UnloadAll cover the rest.
    host::RaiseMainFormDestroyed();
    EXPECT_FALSE(ps->PersonalityRegistered(c.Personality));

    UnloadAll();
    EXPECT_FALSE(host::EditorTypeRegistered(c.EditorType, c.Personality));
    EXPECT_FALSE(host::FindMSBuildTaskHost(c.TaskHost));
    EXPECT_FALSE(host::FindPersonality(c.Personality));
    EXPECT_FALSE(host::FindPropertySheetClass(c.OptionsPage));
  }
}

// Each case is named after its package, for example sharplang. Such names must be unique and may
// hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, Registration, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Package); });

}  // namespace
