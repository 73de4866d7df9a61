// The C# project class the host makes for ".csproj" files.
#pragma once
#include <string>
#include "dotnetlang/LangProject.h"

namespace sharplang {

class TCSProject : public dotnetlang::TLangProject {
public:
  explicit TCSProject(const std::string& fileName);
  // The project of a ".csproj" file (EProjectError naming it when it cannot
  // be read).
  static com::IPtr<TCSProject> Load(const std::string& fileName);
  bool IsMSBuildForm() override { return true; }
};

namespace CSProject {
void IDERegister();
void Finalization();
}  // namespace CSProject

}  // namespace sharplang
