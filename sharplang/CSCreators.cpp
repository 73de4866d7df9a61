/*
 * Supplies the named values that fill the C# source templates, one set for each kind of file. The
 * constructors fix what their kind needs, such as the template file or a default ancestor, and
 * pass the rest to the shared base. GetValues then replaces the whole list it is given, so
 * anything a caller put there before is lost. Flags go in as the texts TRUE and FALSE.
 */
#include "sharplang/CSCreators.h"

namespace sharplang {

namespace {
// Stands in for an empty ancestor, so the template gets a definite text and not a blank.
const char* const SNoAncestor = "<NONE>";
}

void TCsWinFormSourceCreator::GetValues(host::TTemplateValues& values) {
  values = {{"Namespace", GetNamespace()},
            {"ClassName", FormClassName()},
            {"AncestorName", AncestorName.empty() ? SNoAncestor : AncestorName},
            {"MainEntry", Flag(MainEntry)},
            {"PartialClass", Flag(PartialClass)}};
}

// The default ancestor is put in before the base stores it, which is why GetValues below needs no
// placeholder.
TCsUserControlSourceCreator::TCsUserControlSourceCreator(std::string fileName, com::IPtr<host::IOTAProject> project,
                                                         bool mainEntry, std::string ancestorName,
                                                         std::string templateFile, bool partialClass,
                                                         std::string className)
    : TCsSourceCreator(std::move(fileName), std::move(project), mainEntry,
                       ancestorName.empty() ? "System.Windows.Forms.UserControl" : std::move(ancestorName),
                       std::move(templateFile), partialClass, std::move(className)) {}

void TCsUserControlSourceCreator::GetValues(host::TTemplateValues& values) {
  values = {{"Namespace", GetNamespace()},
            {"ClassName", FormClassName()},
            {"AncestorName", AncestorName},
            {"PartialClass", Flag(PartialClass)}};
}

// The ancestor stays empty and is not among the values; partial class and class name are left to
// the base's defaults.
TCsConsoleSourceCreator::TCsConsoleSourceCreator(std::string fileName, com::IPtr<host::IOTAProject> project,
                                                 bool mainEntry)
    : TCsSourceCreator(std::move(fileName), std::move(project), mainEntry, {}, "ConsoleAppTemplate.cs") {}

void TCsConsoleSourceCreator::GetValues(host::TTemplateValues& values) {
  values = {{"Namespace", GetNamespace()}, {"ClassName", GetBaseName()}};
}

TCsClassSourceCreator::TCsClassSourceCreator(std::string fileName, com::IPtr<host::IOTAProject> project,
                                             bool mainEntry)
    : TCsSourceCreator(std::move(fileName), std::move(project), mainEntry, {}, "ClassTemplate.cs") {}

void TCsClassSourceCreator::GetValues(host::TTemplateValues& values) {
  // The key is Ancestor here, while the form and control creators use AncestorName.
  values = {{"Namespace", GetNamespace()},
            {"ClassName", GetBaseName()},
            {"Ancestor", AncestorName.empty() ? SNoAncestor : AncestorName}};
}

TCsAssemblyInfoSourceCreator::TCsAssemblyInfoSourceCreator(std::string fileName,
                                                           com::IPtr<host::IOTAProject> project, bool mainEntry)
    : TCsSourceCreator(std::move(fileName), std::move(project), mainEntry, {}, "AssemblyInfoTemplate.cs") {}

}  // namespace sharplang
