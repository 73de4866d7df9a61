// The Visual Basic project class the host makes for ".vbproj" files.
#pragma once
#include <string>
#include "dotnetlang/LangProject.h"

namespace basiclang {

class TVBProject : public dotnetlang::TLangProject {
public:
  explicit TVBProject(const std::string& fileName);
  // The project of a ".vbproj" file (EProjectError naming it when it cannot
  // be read).
  static com::IPtr<TVBProject> Load(const std::string& fileName);
  bool IsMSBuildForm() override { return true; }
};

namespace VBProject {
void IDERegister();
}  // namespace VBProject

}  // namespace basiclang
