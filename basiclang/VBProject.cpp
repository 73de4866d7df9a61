#include "basiclang/VBProject.h"
#include "basiclang/VBConst.h"

namespace basiclang {

TVBProject::TVBProject(const std::string& fileName) : TLangProject(fileName, VBPersonality) {}

namespace VBProject {
void IDERegister() {}
}  // namespace VBProject

}  // namespace basiclang
