// The project options dialog of C# projects: the pages it offers, and what
// OK and Cancel do to the option set and the project file.
#include <gtest/gtest.h>
#include <filesystem>
#include "platform/host/DotNetOptionsPages.h"
#include "sharplang/CSOptions.h"
#include "sharplang/CSOptionsPage.h"
#include "sharplang/CSProject.h"
#include "testsupport/TestHost.h"

IDE_PACKAGE_ENTRY;

namespace {

namespace fs = std::filesystem;

// Works on a private copy of the Hello project, so that a test which saves options does not change
// the fixture.
class CsOptionsDialog : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    LoadLinked(IdePackageInfo());
    fs::copy(std::string(SUITE_FIXTURES) + "/Hello", ProjectDir + "/Hello", fs::copy_options::recursive);
    Project = sharplang::TCSProject::Load(ProjectDir + "/Hello/Hello.csproj");
    // A plain pointer into the project's options, valid only while Project holds them. The cast
    // relies on a C# project having C# options.
    Options = static_cast<sharplang::TCsOptionsInterface*>(Project->OptionsIntf.get());
  }
  com::IPtr<sharplang::TCSProject> Project;
  sharplang::TCsOptionsInterface* Options = nullptr;
};

TEST_F(CsOptionsDialog, OkStoresThePageIntoTheSetAndTheProjectFile) {
  std::vector<std::string> pages;
  std::string caption;
  // Runs while Edit has the dialog open. Caption and page names are copied out here because they
  // are checked after Edit returns.
  Driver->OnForm("TDotNetOptionForm", [&](vcl::TCustomForm& f) {
    auto& form = static_cast<host::TDotNetOptionForm&>(f);
    caption = form.Caption;
    pages = form.SheetClassNames;
    auto* page = static_cast<sharplang::TCSCompilerOptionsPage*>(form.Sheets().at(0));
    EXPECT_TRUE(page->cbBuildinOutput->Visible == false);  // an MSBuild project
    page->cbUnsafe->SetChecked(true);
    page->cbWarning->SetItemIndex(1);
    // Not checked in the set in memory, only in the project file read back below.
    page->rbLangISO1->SetChecked(true);
    // Ends the dialog as if OK had been pressed; Edit then returns true.
    form.ModalResult = vcl::mrOk;
  });
  EXPECT_TRUE(Options->Edit());
  EXPECT_EQ(caption, "Project Options for Hello.exe");
  EXPECT_EQ(pages, std::vector<std::string>{"TCSCompilerOptionsPage"});
  auto* set = static_cast<sharplang::TCsOptions*>(Options->CurrentOptions());
  EXPECT_TRUE(set->Unsafe);
  EXPECT_EQ(set->Warning, 1);
  EXPECT_EQ(Options->LastPage, 1);
  // A second load from disk, so the values below can come only from what OK wrote to the file.
  auto reread = sharplang::TCSProject::Load(Project->FileName);
  auto* stored = static_cast<sharplang::TCsOptions*>(reread->OptionsIntf->CurrentOptions());
  EXPECT_TRUE(stored->Unsafe);
  EXPECT_EQ(stored->Warning, 1);
  EXPECT_EQ(stored->LanguageVersion, sharplang::lvISO1);
  // The test does not touch this option, so storing the page must keep its value.
  EXPECT_EQ(stored->OutputDir, "bin\\Debug");
}

TEST_F(CsOptionsDialog, CancelLeavesSetAndFileAsTheyWere) {
  // The whole text is kept, so that even a rewrite with equal options but another layout would be
  // noticed.
  std::string before = testsupport::ReadFile(Project->FileName);
  Driver->OnForm("TDotNetOptionForm", [&](vcl::TCustomForm& f) {
    auto& form = static_cast<host::TDotNetOptionForm&>(f);
    // A real change is made before cancelling; otherwise an Edit that stored the page by mistake
    // would go unnoticed.
    static_cast<sharplang::TCSCompilerOptionsPage*>(form.Sheets().at(0))->cbUnsafe->SetChecked(true);
    form.ModalResult = vcl::mrCancel;
  });
  EXPECT_FALSE(Options->Edit());
  EXPECT_FALSE(static_cast<sharplang::TCsOptions*>(Options->CurrentOptions())->Unsafe);
  EXPECT_EQ(testsupport::ReadFile(Project->FileName), before);
  EXPECT_EQ(Options->ReloadCount, 1);
}

TEST_F(CsOptionsDialog, DefaultOptionsOfferTheCompilerPageAndSaveAsDefault) {
  // Without a project the object stands for the defaults offered to new projects, which changes
  // the caption and ticks the default box beforehand.
  auto defaults = sharplang::TCsOptionsInterface::Create(nullptr);
  Driver->OnForm("TDotNetOptionForm", [&](vcl::TCustomForm& f) {
    auto& form = static_cast<host::TDotNetOptionForm&>(f);
    EXPECT_EQ(form.Caption, "Default Project Options");
    EXPECT_TRUE(form.cbDefault->Checked());
    auto* page = static_cast<sharplang::TCSCompilerOptionsPage*>(form.Sheets().at(0));
    // With no project there are no host project files, so the choice stays hidden just as for an
    // MSBuild project.
    EXPECT_FALSE(page->cbBuildinOutput->Visible);
    page->cbOverflow->SetChecked(true);
    form.ModalResult = vcl::mrOk;
  });
  EXPECT_TRUE(defaults->Edit());
  // A new default options object reads what was saved.
  auto again = sharplang::TCsOptionsInterface::Create(nullptr);
  EXPECT_TRUE(static_cast<sharplang::TCsOptions*>(again->CurrentOptions())->Overflow);
}

}  // namespace
