// The C# project class the host makes for ".csproj" files.
#pragma once
#include <string>
#include "dotnetlang/LangProject.h"

namespace sharplang {

class TCSProject : public dotnetlang::TLangProject {
public:
  explicit TCSProject(const std::string& fileName);
};

namespace CSProject {
void IDERegister();
void Finalization();
}  // namespace CSProject

}  // namespace sharplang
