#include "sharplang/CSProject.h"
#include "sharplang/CSConst.h"

namespace sharplang {

TCSProject::TCSProject(const std::string& fileName) : TLangProject(fileName, CSharpPersonality) {}

namespace CSProject {
void IDERegister() {}
void Finalization() {}
}  // namespace CSProject

}  // namespace sharplang
