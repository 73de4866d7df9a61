// The C# compiler page: what it loads from an option set comes back
// unchanged when it stores, and the build-in-output choice is offered only
// for projects in the host's own project files.
#include <gtest/gtest.h>
#include "platform/host/DotNetOptionsPages.h"
#include "sharplang/CSOptions.h"
#include "sharplang/CSOptionsPage.h"
#include "testsupport/TestHost.h"

namespace {

using sharplang::TCsOptions;

// A project of the host's own project file, or of an MSBuild file.
class TFormProject : public host::TBaseProject {
public:
  // The two kinds share one file name and personality, so only the answer of IsMSBuildForm can
  // make the page behave differently.
  TFormProject(bool msbuild) : TBaseProject("/w/P/P.idproj", "CSharp.Personality"), FMSBuild(msbuild) {}
  bool IsMSBuildForm() override { return FMSBuild; }

private:
  bool FMSBuild;
};

TEST(CsOptionsPage, StoresWhatItLoadedForEveryOption) {
  com::IPtr<TFormProject> hostForm(new TFormProject(false)), msbuild(new TFormProject(true));
  // BuildInOutputKept is true only for the host's own project form. A null project counts like an
  // MSBuild one.
  struct {
    host::ICustomProject* Project;
    bool BuildInOutputKept;
  } cases[] = {{hostForm.get(), true}, {msbuild.get(), false}, {nullptr, false}};
  for (const auto& c : cases) {
    for (int variant = 0; variant < 2; ++variant) {
      SCOPED_TRACE(variant);
      TCsOptions source(nullptr), target(nullptr);
      bool on = variant == 0;
      source.SetWarning(on ? 2 : 0);
      source.SetUnsafe(on);
      source.SetOverflow(on);
      source.SetBuildInOutput(on);
      source.SetLanguageVersion(on ? sharplang::lvISO1 : sharplang::lvDefault);
      // The target starts with values that all differ from the source, as 3 does from 2 and 0, so
      // a setting the page failed to store cannot match by chance.
      target.SetWarning(3);
      target.SetUnsafe(!on);
      target.SetOverflow(!on);
      target.SetBuildInOutput(!on);
      target.SetLanguageVersion(on ? sharplang::lvDefault : sharplang::lvISO1);
      sharplang::TCSCompilerOptionsPage page(nullptr);
      page.Broadcast(host::pmLoadOptions, &source, c.Project);
      EXPECT_EQ(page.cbBuildinOutput->Visible, c.BuildInOutputKept);
      EXPECT_EQ(page.cbWarning->Text(), on ? "2" : "0");
      page.Broadcast(host::pmStoreOptions, &target, c.Project);
      EXPECT_EQ(target.Warning, source.Warning);
      EXPECT_EQ(target.Unsafe, source.Unsafe);
      EXPECT_EQ(target.Overflow, source.Overflow);
      EXPECT_EQ(target.LanguageVersion, source.LanguageVersion);
      // When the choice is not offered, false is stored. In the second variant the target starts
      // with true and must still end up false, so the page writes the option rather than leaving
      // it alone.
      EXPECT_EQ(target.BuildInOutput, c.BuildInOutputKept && on);
    }
  }
}

TEST(CsOptionsPage, LanguageBoxTakesTheRightHalfWhenThePageResizes) {
  sharplang::TCSCompilerOptionsPage page(nullptr);
  // Left is half the width plus 6 and the box is half the width less 14: 417 / 2 = 208 gives 214
  // and 194, 501 / 2 = 250 gives 256 and 236. Both leave 9 free at the right edge.
  for (auto [width, left, boxWidth] : {std::tuple{417, 214, 194}, {501, 256, 236}}) {
    page.Width = width;
    page.Resize();
    EXPECT_EQ(page.GroupBox2->Left, left);
    EXPECT_EQ(page.GroupBox2->Width, boxWidth);
    EXPECT_EQ(page.GroupBox2->Top, 255);
  }
}

}  // namespace
