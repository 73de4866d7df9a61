/*
 * Runs vbc.exe for a Visual Basic project and reports the result. Compile raises the
 * before-compile event, locates the compiler, has CommandLine build the call from switches and
 * file entries, runs it and, after success, lets CopyLocalReferences place the marked assemblies
 * in the output folder. ParseOutput takes error and warning lines apart and adds them as messages.
 * A single unit object at the bottom holds the tool, and the VBBuildTool functions forward to it.
 */
#include "basiclang/VBBuildTool.h"
#include <filesystem>
#include "basiclang/VBConst.h"
#include "dotnetlang/LangOutput.h"
#include "platform/host/OpenHandlers.h"
#include "platform/host/DotNetOptions.h"
#include "platform/host/EnvironmentOptions.h"
#include "platform/rtl/SysUtils.h"

namespace basiclang {

namespace {

// Gives null for a null project or one without .NET options; Compile then passes empty switches
// instead of failing.
com::IPtr<host::ICompilerSwitchSource> SwitchSource(host::ICustomProject* project) {
  com::IPtr<host::IDotNetOptionsProject> owner;
  if (!project || !com::Supports(project, owner)) return nullptr;
  return com::QueryIntf<host::ICompilerSwitchSource>(owner->GetOptionsObject());
}

// Output, source, reference and resource names all pass the argument check here before they are
// quoted into the command line.
std::string Quoted(const std::string& fileName) {
  dotnetlang::CheckArgumentFileName(fileName);
  return host::QuoteFileName(fileName);
}

// The code with its first "BC" as "vbc", as the message view shows them.
std::string VbcCode(std::string code) {
  // Only the first match is replaced: "BC30451" becomes "vbc30451", and a code without "BC" comes
  // back unchanged.
  size_t at = code.find("BC");
  if (at != std::string::npos) code.replace(at, 2, "vbc");
  return code;
}

}  // namespace

TVBCompilerTool::TVBCompilerTool() : TLangCompilerTool(VBLanguage) {}

std::string TVBCompilerTool::CommandLine(host::ICustomProject* project, const std::string& switches) {
  // With /quiet vbc leaves out the source excerpts around its messages, and /utf8output makes it
  // write UTF-8. The project's own switches stand between the two.
  std::string s = host::QuoteFileName(CompilerPath("VBC.exe")) + " /quiet " + switches + " /utf8output";
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (!com::Supports(project, files)) return s;
  std::string out = files->GetOutputFile();
  // Building the command line also touches the disk: the output folder is made here, before the
  // compiler needs to write into it.
  rtl::ForceDirectories(rtl::ExtractFilePath(out));
  s += " /out:" + Quoted(out);
  for (int i = 0; i < files->GetFileEntryCount(); ++i) {
    host::TCustomFileEntry* entry = files->GetFileEntry(i);
    if (!entry) continue;
    std::string fileName = files->GetFileName(i);
    // The container is tested before the entry's class, so an entry of the Visual Basic container
    // is passed as source whatever its type. An entry that matches no branch is left off the line.
    if (entry->ContainerId == VBContainerId) {
      s += " " + Quoted(fileName);
    } else if (dynamic_cast<host::TAssemblyFileEntry*>(entry)) {
      s += " /r:" + Quoted(fileName);
    } else if (auto* res = dynamic_cast<host::TDotNetResourceFileEntry*>(entry)) {
      // Without a compiled name the resource is expected beside its source under another
      // extension: Strings.resx is passed as Strings.resources.
      s += " /res:" + Quoted(res->CompiledName.empty() ? rtl::ChangeFileExt(fileName, ".resources")
                                                       : res->CompiledName);
    } else if (entry->ContainerId == host::ResourceContainerId) {
      s += " /res:" + Quoted(fileName);
    }
  }
  return s;
}

bool TVBCompilerTool::Compile(const std::string& fileName, int, host::ICustomProject* project) {
  bool answer = true;
  if (host::EvBeforeCompile) {
    bool cancel = false;
    host::EvBeforeCompile(AsInterface(), project, cancel);
    answer = !cancel;
  }
  try {
    // A null project, a project of another personality or a true CompiledOnce skips the run and
    // leaves answer true, so the caller sees success. After a cancel answer is already false.
    if (answer && project && project->GetPersonality() == VBPersonality && !CompiledOnce()) {
      com::IPtr<host::ICompilerSwitchSource> source = SwitchSource(project);
      if (!LocateCompiler(false)) {
        answer = false;
      } else {
        host::TProgressProcess process;
        process.DisplayFile = fileName;
        process.CommandLine = CommandLine(project, source ? source->GetCompilerSwitches() : std::string());
        if (host::EnvironmentOptions().ShowCommandLine) {
          host::TMessageRef title = AddTitle(sVBCommandLine);
          for (const std::string& part : host::EchoParts(process.CommandLine, false)) AddTitle(part, title);
        }
        answer = RunTool(process, rtl::ExtractFileDir(project->GetProjectFileName()), project);
        // Copying starts only after a successful run, and its result then decides the build's
        // result.
        if (answer) answer = CopyLocalReferences(project);
      }
    }
  } catch (...) {
    // Listeners are told of the failure before the exception travels on, so they still get an end
    // for the compile they saw begin.
    if (host::EvAfterCompile) host::EvAfterCompile(AsInterface(), project, false);
    throw;
  }
  if (host::EvAfterCompile) host::EvAfterCompile(AsInterface(), project, answer);
  return answer;
}

bool TVBCompilerTool::CopyLocalReferences(host::ICustomProject* project) {
  namespace fs = std::filesystem;
  com::IPtr<host::ICustomProjectGroupProject> files;
  // A project without references has nothing to copy.
  if (!com::Supports(project, files)) return true;
  com::IPtr<host::IDotNetOptionsProject> owner;
  com::IPtr<host::ICustomProjectOptions> options;
  if (com::Supports(project, owner)) options = com::QueryIntf<host::ICustomProjectOptions>(owner->GetOptionsObject());
  // The folder comes from the options' target name when the project has options, otherwise from
  // its output file. It is not created here; a missing folder fails the build.
  std::string outDir = rtl::ExtractFileDir(options ? options->GetTargetName() : files->GetOutputFile());
  if (outDir.empty() || !rtl::DirectoryExists(outDir)) {
    AddToolFailure(sOutputDirNotValid, 3);
    return false;
  }
  for (int i = 0; i < files->GetFileEntryCount(); ++i) {
    auto* reference = dynamic_cast<host::TAssemblyFileEntry*>(files->GetFileEntry(i));
    if (!reference || !reference->CopyLocal) continue;
    std::string source = files->GetFileName(i);
    std::string name = rtl::ExtractFileName(source);
    // A missing reference is reported and the loop goes on. Failures of single files do not change
    // the true result.
    if (!rtl::FileExists(source)) {
      AddToolFailure(rtl::Format(sCouldNotCopyReference, {name}), 1, false);
      continue;
    }
    std::string target = rtl::IncludeTrailingPathDelimiter(outDir) + name;
    std::error_code ec;
    // A reference that already lies in the output folder is its own target, and copying a file
    // onto itself would be an error.
    if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) continue;
    // Equal write times count as up to date. The source's time is put on each fresh copy below, so
    // this test can skip the file in the next build.
    if (fs::exists(target, ec) && fs::last_write_time(target, ec) == fs::last_write_time(source, ec)) continue;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::last_write_time(target, fs::last_write_time(source, ec), ec);
    if (ec) {
      AddToolFailure(rtl::Format(sCouldNotCopyReference, {name}), 1, false);
      AddToolFailure(ec.message(), 1, false);
    }
  }
  return true;
}

// ---- the message parser

void TVBCompilerTool::ParseOutput(const std::vector<std::string>& lines, host::ICustomProject* project) {
  std::string projectFile = project ? project->GetProjectFileName() : std::string();
  for (const std::string& s : lines) {
    if (s.find("error ") == std::string::npos && s.find("warning ") == std::string::npos) continue;
    dotnetlang::TParsedMessage m;
    std::string rest;
    // Messages without a source position start with "vbc :". For "vbc : error BC2001: text" the
    // rest is " error BC2001: text" and the file name stays empty.
    if (s.rfind("vbc :", 0) == 0) {
      rest = s.substr(5);
    } else {
      size_t open = s.find('('), close = open == std::string::npos ? open : s.find(')', open);
      if (close == std::string::npos) continue;
      rest = s.substr(close + 1);
      size_t colon = rest.find(':');
      if (colon == std::string::npos) continue;
      m.FileName = host::QualifyPath(rtl::Trim(s.substr(0, open)), projectFile);
      m.Line = dotnetlang::NumberOr0(s.substr(open + 1, close - open - 1));
      rest = rest.substr(colon + 1);
    }
    size_t colon = rest.find(':');
    if (colon == std::string::npos) continue;
    // The words before the code give the kind, not a file name or the text.
    std::string head = rest.substr(0, colon);
    m.Kind = dotnetlang::KindOfText(head + " ", 2);
    auto words = dotnetlang::DelimitedWords(head);
    // The last word before the colon is the code: " error BC30451" yields "vbc30451".
    m.Code = VbcCode(words.empty() ? "" : words.back());
    m.Text = dotnetlang::AfterSeparator(rest, colon);
    AddMessage(m, 0);
  }
}

// ---- the unit

namespace VBBuildTool {

namespace {
dotnetlang::TBuildToolUnit<TVBCompilerTool> gUnit(VBPersonality);
}  // namespace

TVBCompilerTool* Tool() { return gUnit.Tool(); }
void Initialization() { gUnit.Initialization(); }
void Finalization() { gUnit.Finalization(); }

}  // namespace VBBuildTool

}  // namespace basiclang
