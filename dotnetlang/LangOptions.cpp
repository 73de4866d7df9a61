/*
 * Builds the command-line text for the options both languages share by appending one switch after
 * another to a string. Free text from the project is checked before it is appended, so a bad value
 * raises an exception and no partial command line is returned. File names are quoted in every
 * case, other text only when it holds blanks.
 */
#include "dotnetlang/LangOptions.h"
#include "platform/host/ConsoleProcess.h"
#include "platform/host/PascalKernel.h"

namespace dotnetlang {

namespace {

// Quoting cannot rescue these characters: a double quote would end the quoted argument early, and
// the rest would be read as further switches.
void Refuse(const std::string& value, const char* what) {
  if (value.find_first_of("\r\n\"") != std::string::npos)
    throw EOptionValueError(std::string("The ") + what + " \"" + value +
                            "\" holds a line break or a double quote and cannot be passed to the compiler.");
}

}  // namespace

std::string SwitchValue(const std::string& value, const char* what) {
  Refuse(value, what);
  return value.find_first_of(" \t") == std::string::npos ? value : host::QuoteFileName(value);
}

std::string InheritedSwitches(host::TDotNetOptions& o, const TDefineForm& defines) {
  std::string s;
  // A target type outside 0 to 2 adds nothing, so the text then starts with the blank of the debug
  // switch.
  switch (o.TargetType) {
    case 0: s = "/target:winexe"; break;
    case 1: s = "/target:exe"; break;
    case 2: s = "/target:library"; break;
    default: break;
  }
  switch (o.DebugType) {
    case 0: s += " /debug-"; break;
    case 1: s += " /debug+ /debug:full"; break;
    case 2: s += " /debug+ /debug:pdbonly"; break;
    default: break;
  }
  s += o.Optimization ? " /optimize+" : " /optimize-";
  s += o.WarningsAsErrors ? " /warnaserror+" : " /warnaserror-";
  if (!o.DocFile.empty()) {
    Refuse(o.DocFile, "documentation file");
    // Options without a project give an empty base name for QualifyPath. With output folder "bin"
    // and file "a.xml", the path qualified is "bin\a.xml".
    std::string projectFile = o.Project() ? o.Project()->GetProjectFileName() : "";
    // Quoted on both roads, so that a name with blanks stays one switch.
    if (!o.OutputDir.empty())
      s += " /doc:" + host::QuoteFileName(host::QualifyPath(
                          rtl::IncludeTrailingPathDelimiter(o.OutputDir) + o.DocFile, projectFile));
    else
      s += " /doc:" + host::QuoteFileName(o.DocFile);
  }
  if (o.FileAlignment != 4096) s += " /filealign:" + std::to_string(o.FileAlignment);
  s += o.NoStdLib ? " /nostdlib+" : " /nostdlib-";
  // The prefix is present even without project defines. "DEBUG" gives "QVN;DEBUG" for C# and
  // "QVN=True,DEBUG" for Visual Basic; an empty list gives the prefix alone, with no dangling
  // separator.
  std::string defineList = o.Defines.empty() ? std::string(defines.Prefix)
                                             : std::string(defines.Prefix) + defines.Separator + o.Defines;
  s += " /define:" + SwitchValue(defineList, "define list");
  s += " /baseaddress:" + std::to_string(o.BaseAddress);
  if (!o.Win32Icon.empty()) {
    Refuse(o.Win32Icon, "icon file");
    s += " /win32icon:" + host::QuoteFileName(o.Win32Icon);
  }
  if (!o.MainClass.empty()) s += " /main:" + SwitchValue(o.MainClass, "main class");
  // Signing without a key file adds no switch at all, and the delay-sign switch appears only
  // together with a key file.
  if (o.Signing && !o.KeyFile.empty()) {
    Refuse(o.KeyFile, "key file");
    s += " /keyfile:" + host::QuoteFileName(host::ExpandRootMacro(o.KeyFile));
    s += o.DelaySign ? " /delaysign+" : " /delaysign-";
  }
  switch (o.PlatformTarget) {
    case 0: s += " /platform:anycpu"; break;
    case 1: s += " /platform:x86"; break;
    case 2: s += " /platform:x64"; break;
    case 3: s += " /platform:Itanium"; break;
    default: break;
  }
  return s;
}

}  // namespace dotnetlang
