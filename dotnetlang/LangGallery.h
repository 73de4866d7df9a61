// What the C# and Visual Basic galleries share: the project items, which
// differ only in their personality, their default project name and the
// project creator they make, and the project creator's answers.
#pragma once
#include <string>
#include "platform/host/GalleryItems.h"
#include "platform/host/ProjectFileUtils.h"

namespace dotnetlang {

// Project kinds of the creators.
enum TLangProjectKind : int { lpkWinForms = 0, lpkConsole = 1, lpkLibrary = 2 };

class TLangApplication : public host::GalleryItems::TNewProjectItem {
public:
  // `defaultName` ("Project%d.csproj") is offered when projects are made
  // in the MSBuild form.
  TLangApplication(std::string personality, const std::string& defaultName);
  std::string GetPersonality() override { return FPersonality; }
  // The new-project prompt with the two defaults.
  std::string GetProjectFileName() override;
  // Creates the project in the MSBuild form, or the host's own.
  void Selected(int browseOption) override;

protected:
  virtual com::IPtr<host::IProjectCreator> NewProjectCreator(const std::string& fileName, int kind,
                                                             bool userControl) = 0;
  std::string FDefaultProjectName;
  std::string FSecondDefault;

private:
  std::string FPersonality;
};

// A project item of one kind.
template <class TBase, int Kind, bool UserControl>
class TLangProjectItem : public TBase {
public:
  com::IPtr<host::IProjectCreator> GetProjectCreator() override {
    return this->NewProjectCreator(this->GetProjectFileName(), Kind, UserControl);
  }
};

// The creator of a new project: its file is the project file, it has no
// main source, and CreateDefaultModule makes its first files.
class TLangProjectCreator : public com::TInterfaced<host::IOTAProjectCreatorInfo, host::IProjectCreator> {
public:
  TLangProjectCreator(std::string fileName, int kind, bool userControl, std::string language)
      : FFileName(std::move(fileName)), FKind(kind), FUserControl(userControl), FLanguage(std::move(language)) {}
  // IOTAProjectCreatorInfo
  std::string GetProjectFileName() override { return FFileName; }
  int GetProjectKind() override { return FKind; }
  // IProjectCreator
  bool GetExisting() override { return true; }
  com::IPtr<host::IOTAFile> GetSource() override { return nullptr; }
  std::string GetLanguage() override { return FLanguage; }
  bool GetShowSource() override { return false; }
  bool GetIncludeInProject() override { return false; }
  com::IPtr<host::IOTAFile> GetMakeSource() override { return nullptr; }
  com::IPtr<host::IOTAFile> GetResFile() override { return nullptr; }
  void CreateDefaultModule() override {}

protected:
  // The first file's name: the first free one of the kind's pattern
  // ("WinForm%d", "UserControl%d", "Class%d") with the extension, in the
  // project's folder.
  std::string FirstFileName(const std::string& ext) const;
  // The project of the project's document module.
  static com::IPtr<host::IOTAProject> ProjectOf(host::TDocModule* project);

  std::string FFileName;
  int FKind;
  bool FUserControl;
  std::string FLanguage;
};

}  // namespace dotnetlang
