// The Visual Basic project class the host makes for ".vbproj" files.
#pragma once
#include <string>
#include "dotnetlang/LangProject.h"

namespace basiclang {

class TVBProject : public dotnetlang::TLangProject {
public:
  explicit TVBProject(const std::string& fileName);
};

namespace VBProject {
void IDERegister();
}  // namespace VBProject

}  // namespace basiclang
