// Making new projects of the .NET personalities: whether C# (and Visual
// Basic) projects are made in the MSBuild form, the new-project prompt for
// the file name, and the creation from a project creator that names its
// own file.
#pragma once
#include <string>
#include "platform/host/Creators.h"

namespace host {

// What a personality's project creator tells besides IProjectCreator: the
// new project's file name and kind (0 Windows Forms application, 1 console
// application, 2 library).
struct IOTAProjectCreatorInfo : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8336819B-57D4-4BA3-86B1-CCFB5CE7DF63}");
  virtual std::string GetProjectFileName() = 0;
  virtual int GetProjectKind() = 0;
};

// Whether new C# and Visual Basic projects are MSBuild projects (the
// host's setting; on unless a caller turns it off).
bool UseMSBuildCSharp();
void SetUseMSBuildCSharp(bool on);

// The new project's file name: the name the user gave for this gesture
// when there is one (SetNewProjectFileName), else the first free name of
// `defaultName` ("Project%d.csproj") in the start-up folder, else of
// `secondDefault`. Empty when there is no name to give.
std::string PromptForNewProjectFileName(const std::string& defaultName, const std::string& secondDefault);
// The name the next prompt answers (idehost --project); "" for none.
void SetNewProjectFileName(const std::string& fileName);

// Creates the project the creator names (IOTAProjectCreatorInfo): its file
// is the project file itself; then the creator adds its default modules.
com::IPtr<IOTAProject> CreateMSBProject(IProjectCreator* creator, const std::string& personality,
                                        const std::string& projectType);

}  // namespace host
