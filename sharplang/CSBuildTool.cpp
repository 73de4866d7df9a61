/*
 * Turns a C# project into a series of command line runs and their output into messages. Compile
 * gathers the runs with BuildResponseTexts, has WriteResponseFiles put each on disk, then runs
 * them in order, the compiler before the satellite links. The index in the run list carries
 * meaning: run 0 is the compiler's, and later ones belong to one culture each. ParseOutput works
 * separately on lines of tool output and keeps the last file, code and parent message from line to
 * line, so the lines must come in their printed order.
 */
#include "sharplang/CSBuildTool.h"
#include <regex>
#include "dotnetlang/LangOutput.h"
#include "platform/host/OpenHandlers.h"
#include "platform/dotnet/ResourceCulture.h"
#include "platform/host/Compiler.h"
#include "platform/host/DotNetOptions.h"
#include "platform/host/EnvironmentOptions.h"
#include "platform/rtl/SysUtils.h"
#include "sharplang/CSConst.h"

namespace sharplang {

namespace {

// Answers null for a missing project or one without .NET options; Compile takes that as nothing to
// build.
com::IPtr<host::ICompilerSwitchSource> SwitchSource(host::ICustomProject* project) {
  com::IPtr<host::IDotNetOptionsProject> owner;
  if (!project || !com::Supports(project, owner)) return nullptr;
  return com::QueryIntf<host::ICompilerSwitchSource>(owner->GetOptionsObject());
}

// The file names that BuildResponseTexts writes pass through here, so each is checked before it is
// quoted.
std::string Quoted(const std::string& fileName) {
  dotnetlang::CheckArgumentFileName(fileName);
  return host::QuoteFileName(fileName);
}

// A project that does not offer IResourceCheck includes every resource. The image test comes
// first, so an image entry is decided by IncludeImages whatever its extension.
bool IncludesResource(host::ICustomProject* project, host::TDotNetResourceFileEntry* entry,
                      const std::string& fileName) {
  com::IPtr<host::IResourceCheck> check;
  if (!com::Supports(project, check)) return true;
  if (dynamic_cast<host::TImageResourceFileEntry*>(entry)) return check->IncludeImages();
  if (rtl::SameText(rtl::ExtractFileExt(fileName), ".resx")) return check->IncludeResx(fileName);
  return true;
}

}  // namespace

TCsCompilerTool::TCsCompilerTool() : TLangCompilerTool(CSharpLanguage) {}

std::vector<TCsRun> TCsCompilerTool::BuildResponseTexts(host::ICustomProject* project, const std::string& switches) {
  // Run 0 exists from the start, so even a project without a file list yields a compiler run with
  // its switches.
  std::vector<TCsRun> runs(1);
  runs[0].ResponseText = switches + "\r\n/utf8output\r\n";
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (!com::Supports(project, files)) return runs;
  std::string out = files->GetOutputFile();
  std::string outDir = rtl::ExtractFilePath(out);
  rtl::ForceDirectories(outDir);
  runs[0].ResponseText += "/out:" + Quoted(out) + "\r\n";

  // Finds or adds the run for the culture in a file name and answers its index; 0 means no
  // culture, so the resource goes into the main assembly. An index is used because push_back may
  // move the runs in memory. With output App.exe and culture de, the satellite is
  // App.resources.dll in the subfolder de.
  auto cultureRun = [&](const std::string& fileName) -> size_t {
    std::string culture = dotnet::GetCountry(fileName);
    if (culture.empty()) return 0;
    for (size_t i = 1; i < runs.size(); ++i)
      if (runs[i].Culture == culture) return i;
    TCsRun run;
    run.Culture = culture;
    run.OutputDir = outDir + culture + rtl::PathDelim;
    rtl::ForceDirectories(run.OutputDir);
    run.ResponseText = "/target:library /out:" +
                       Quoted(run.OutputDir + rtl::ChangeFileExt(rtl::ExtractFileName(out), ".resources.dll")) +
                       " /c:" + culture + " ";
    runs.push_back(run);
    return runs.size() - 1;
  };

  // The flag is separate from the text because an empty namespace is also a valid answer that need
  // not be read again.
  bool namespaceRead = false;
  std::string defaultNamespace;
  for (int i = 0; i < files->GetFileEntryCount(); ++i) {
    host::TCustomFileEntry* entry = files->GetFileEntry(i);
    if (!entry) continue;
    std::string fileName = files->GetFileName(i);
    // The order of these tests matters: a .NET resource entry is handled by its type, so the
    // container test at the end only sees resource files of other types.
    if (entry->ContainerId == CSharpContainerId) {
      runs[0].ResponseText += " " + Quoted(fileName) + "\r\n";
    } else if (dynamic_cast<host::TAssemblyFileEntry*>(entry)) {
      // Every assembly entry of these projects is one the build links against.
      runs[0].ResponseText += " /r:" + Quoted(fileName) + "\r\n";
    } else if (auto* res = dynamic_cast<host::TDotNetResourceFileEntry*>(entry)) {
      if (!IncludesResource(project, res, fileName)) continue;
      std::string error;
      // Only an existing .resx without a compiled name is compiled here; the conditions are tested
      // left to right, so CompileResX runs last.
      if (res->CompiledName.empty() && rtl::SameText(rtl::ExtractFileExt(fileName), ".resx") &&
          rtl::FileExists(fileName) && !host::CompileResX(fileName, error))
        AddToolFailure(fileName + ": " + error, 2);
      size_t c = cultureRun(fileName);
      // csc.exe takes a resource with /res:, al.exe with /embed:.
      std::string line = c == 0 ? " /res:" : " /embed:";
      if (!res->CompiledName.empty()) {
        line += Quoted(res->CompiledName);
        if (dynamic_cast<host::TImageResourceFileEntry*>(res)) {
          if (!namespaceRead) {
            com::IPtr<host::ICompilerSwitchSource> source = SwitchSource(project);
            defaultNamespace = source ? source->GetOptionValue("DefaultNamespace") : std::string();
            if (!defaultNamespace.empty()) defaultNamespace += ".";
            namespaceRead = true;
          }
          // The part after the comma is the name the resource gets inside the assembly: namespace
          // App and Logo.bmp give App.Logo.bmp.
          line += "," + Quoted(defaultNamespace + rtl::ExtractFileName(res->CompiledName));
        }
      } else {
        // Strings.de.resx is passed on as Strings.de.resources.
        line += Quoted(rtl::ChangeFileExt(fileName, ".resources"));
      }
      runs[c].ResponseText += line + "\r\n";
    } else if (entry->ContainerId == host::ResourceContainerId) {
      runs[0].ResponseText += " /res:" + Quoted(fileName) + "\r\n";
    }
  }
  return runs;
}

void TCsCompilerTool::WriteResponseFiles(std::vector<TCsRun>& runs, const std::string& projectFile) {
  std::string compiler = CompilerPath(Info.CompilerExe);
  // al.exe is taken from the compiler's own folder.
  std::string linker = rtl::ExtractFilePath(compiler) + "al.exe";
  for (size_t i = 0; i < runs.size(); ++i) {
    TCsRun& run = runs[i];
    // The name is stored before the file is written, so the cleanup in Compile can find the file
    // if a later step throws.
    run.ResponseFile = host::NewResponseFileName(projectFile, run.Culture);
    // /noconfig stands on the command line because csc.exe ignores it inside a response file.
    run.CommandLine = i == 0 ? host::QuoteFileName(compiler) + " /noconfig @" + host::QuoteFileName(run.ResponseFile)
                             : host::QuoteFileName(linker) + " @" + host::QuoteFileName(run.ResponseFile);
    host::WriteResponseFile(run.ResponseFile, run.ResponseText);
  }
}

// Answers true when there is nothing to do (another personality, no switches, already compiled)
// and false when the compiler is not located or a run fails.
bool TCsCompilerTool::Compile(const std::string& fileName, int, host::ICustomProject* project) {
  if (!project || project->GetPersonality() != CSharpPersonality) return true;
  com::IPtr<host::ICompilerSwitchSource> source = SwitchSource(project);
  if (!source) return true;
  if (CompiledOnce()) return true;
  if (!LocateCompiler(true)) return false;

  std::string projectFile = project->GetProjectFileName();
  // Declared outside the try block so that the handler can still reach the response file names.
  std::vector<TCsRun> runs;
  bool answer = true;
  try {
    runs = BuildResponseTexts(project, source->GetCompilerSwitches());
    WriteResponseFiles(runs, projectFile);
    com::IPtr<host::ICustomProjectGroupProject> files;
    // files is filled only when BuildInOutput is "True", and workDir reads it only in that case;
    // otherwise the tools run in the project's folder.
    bool inOutput = rtl::SameText(source->GetOptionValue("BuildInOutput"), "True") && com::Supports(project, files);
    std::string workDir = inOutput ? rtl::ExtractFileDir(files->GetOutputFile()) : rtl::ExtractFileDir(projectFile);
    for (TCsRun& run : runs) {
      host::TProgressProcess process;
      process.DisplayFile = fileName;
      if (host::EnvironmentOptions().ShowCommandLine) {
        host::TMessageRef title = AddTitle(
            rtl::Format(sCSharpCommandLine, {rtl::ChangeFileExt(rtl::ExtractFileName(projectFile), "")}));
        for (const std::string& part : host::EchoParts(run.CommandLine, false)) AddTitle(part, title);
        host::TMessageRef contents = AddTitle(sResponseFileContents, title);
        for (const std::string& part : host::EchoParts(run.ResponseText, false)) AddTitle(part, contents);
      }
      process.CommandLine = run.CommandLine;
      // Any failed run fails the build, not only the last one.
      if (!RunTool(process, workDir, project)) answer = false;
      if (rtl::FileExists(run.ResponseFile)) rtl::DeleteFile(run.ResponseFile);
    }
  } catch (...) {
    // Runs that have no name yet, or whose file is already deleted, are skipped; the exception
    // then goes on to the caller.
    for (const TCsRun& run : runs)
      if (!run.ResponseFile.empty() && rtl::FileExists(run.ResponseFile)) rtl::DeleteFile(run.ResponseFile);
    throw;
  }
  if (answer) host::CopyLocalReferenceAssemblies(project);
  return answer;
}

// ---- the message parser

void TCsCompilerTool::ParseOutput(const std::vector<std::string>& lines, host::ICustomProject* project) {
  // Matches "(12,5):" and "(12):". The digits and the colon are required, so "(x86)" is passed
  // over.
  static const std::regex position(R"(\((\d+)(?:,(\d+))?\):)");
  std::string projectFile = project ? project->GetProjectFileName() : std::string();
  host::TMessageRef parent = 0;
  std::string lastFile, lastCode;
  for (const std::string& raw : lines) {
    std::string s = rtl::Trim(raw);
    size_t e = s.find("error "), f = s.find("fatal "), w = s.find("warning "), loc = s.find(sLocationOfSymbol);
    int kind = dotnetlang::KindOfText(s, 2);
    bool child = loc != std::string::npos;
    // A location line belongs to the message before it. Its own text may contain "error ", so the
    // word positions are cleared; any other line ends the group by resetting parent.
    if (child) {
      e = f = w = std::string::npos;
    } else {
      parent = 0;
    }
    if (e == std::string::npos && f == std::string::npos && w == std::string::npos && !child) continue;
    dotnetlang::TParsedMessage m;
    m.Kind = kind;
    // A message without a file, such as "error CS0016: text": the code CS0016 is the last word
    // before the colon.
    if (e == 0 || f == 0 || w == 0) {
      size_t colon = s.find(':');
      if (colon == std::string::npos) continue;
      std::string head = s.substr(0, colon);
      auto words = dotnetlang::DelimitedWords(head);
      m.Code = words.empty() ? "" : words.back();
      lastCode = m.Code;
      // The head decides the kind, not a word in the message text.
      m.Kind = dotnetlang::KindOfText(head + " ", 2);
      m.Text = dotnetlang::AfterSeparator(s, colon);
      parent = AddMessage(m, parent);
      continue;
    }
    std::string rest;
    std::smatch match;
    size_t paren = s.find('(');
    if (paren != std::string::npos) {
      // The line's first parenthesis opens the location phrase itself, so there is no file
      // position and the whole line becomes a child with the last code.
      if (paren == loc) {
        m.Code = lastCode;
        m.Text = s;
        m.Child = true;
        AddMessage(m, parent);
        continue;
      }
      if (std::regex_search(s, match, position)) {
        // The position's own parenthesis, so that a folder such as
        // "Program Files (x86)" stays in the file name.
        size_t at = static_cast<size_t>(match.position(0));
        m.FileName = rtl::Trim(s.substr(0, at));
        m.Line = dotnetlang::NumberOr0(match[1].str());
        m.Column = match[2].matched ? dotnetlang::NumberOr0(match[2].str()) : 0;
        rest = s.substr(at + static_cast<size_t>(match.length(0)));
      } else {
        // Without a "(digits):" position the name ends at the first parenthesis, and a line number
        // is read only when a comma follows.
        m.FileName = s.substr(0, paren);
        size_t comma = s.find(',', paren);
        size_t close = s.find(')', paren);
        if (comma != std::string::npos) m.Line = dotnetlang::NumberOr0(s.substr(paren + 1, comma - paren - 1));
        if (close != std::string::npos) {
          if (comma != std::string::npos && comma < close)
            m.Column = dotnetlang::NumberOr0(s.substr(comma + 1, close - comma - 1));
          rest = dotnetlang::AfterSeparator(s, close);
        }
      }
      lastFile = m.FileName;
    } else {
      // npos is the largest size_t, so the minimum is the earliest word that was found. The
      // message takes the file of the last positioned line.
      size_t at = std::min({e, f, w});
      rest = at == std::string::npos ? s : s.substr(at);
      m.FileName = lastFile;
    }
    std::string file = m.FileName.empty() ? "" : host::QualifyPath(m.FileName, projectFile);
    size_t colon = rest.find(':');
    if (colon != std::string::npos) {
      auto words = dotnetlang::DelimitedWords(rest.substr(0, colon));
      // For "error CS0103" the last word is the code, and the word before it overrides the kind
      // found from the whole line.
      if (words.size() > 1) {
        m.Code = words.back();
        const std::string& before = words[words.size() - 2];
        if (before == "error") m.Kind = 2;
        if (before == "fatal") m.Kind = 3;
        if (before == "warning") m.Kind = 1;
      } else {
        m.Code = rtl::Trim(rest.substr(0, colon));
      }
      lastCode = m.Code;
      m.Text = dotnetlang::AfterSeparator(rest, colon);
      m.FileName = file;
      // This message becomes the parent of the location lines that follow it.
      parent = AddMessage(m, parent);
    } else if (child) {
      m.FileName = file;
      m.Code = lastCode;
      m.Text = rest;
      m.Child = true;
      AddMessage(m, parent);
    }
  }
}

// ---- the unit

namespace CSBuildTool {

namespace {
// The one unit object behind the three functions below; Tool answers whatever it currently holds.
dotnetlang::TBuildToolUnit<TCsCompilerTool> gUnit(CSharpPersonality);
}  // namespace

TCsCompilerTool* Tool() { return gUnit.Tool(); }
void Initialization() { gUnit.Initialization(); }
void Finalization() { gUnit.Finalization(); }

}  // namespace CSBuildTool

}  // namespace sharplang
