/*
 * Forwards compile requests to the compiler library under the compiler lock, and turns a project's
 * entries into compiler options and tool command lines. CopyCompOptions derives the package list
 * and unit path from the assembly entries before the base class fills the library's record. After
 * a compile, OtherPostCompile has GetCommandLine sort the resources by culture and write response
 * files, then runs al.exe once for each culture and deletes the files. The lists these two share
 * are parallel: index 0 stands for the main assembly, and each later index for one culture.
 */
#include "ovmanaged/PasDotNetComIntf.h"
#include "ovmanaged/DotNetComDebug.h"
#include "ovmanaged/DotNetCompiler.h"
#include "ovmanaged/OrvaneDotNetAssemblyCompiler.h"
#include "platform/dotnet/ResourceCulture.h"
#include "platform/host/AppSettings.h"
#include "platform/host/CompilerLock.h"
#include "platform/host/ConsoleProcess.h"
#include "platform/host/MessageServices.h"

namespace ovmanaged {

using host::TCompilerLockGuard;

namespace {

// Initializations not yet matched by a finalization; the last finalization resets DefOptions.
int gUnitCount = 0;

dotnet::IOccLibrary& Lib() { return dotnet::OccLibrary(); }

// Removes one semicolon at most: "a;b;" gives "a;b".
std::string WithoutTrailingSemicolon(std::string s) {
  if (!s.empty() && s.back() == ';') s.pop_back();
  return s;
}

// ---- the message view, as the step uses it

com::IPtr<host::IOTAMessageServices> MessageView() {
  // Null when the host offers no message services, so callers test the result before using it.
  return com::QueryIntf<host::IOTAMessageServices>(host::VarnelIDEServices);
}

// A tool line under `parent` (0: none); answers its reference.
host::TMessageRef AddToolLine(host::TMessageRef parent, const std::string& text) {
  host::TMessageRef ref = 0;
  if (auto view = MessageView()) view->AddToolMessage("", text, "", 0, 0, parent, ref, nullptr);
  return ref;
}

}  // namespace

TPasDotNetCompiler::~TPasDotNetCompiler() {
  // An exception that leaves a destructor ends the program, so it is swallowed here.
  try {
    ShutDown();
  } catch (...) {
    // The library is gone or failed: nothing to shut down any more.
  }
}

void TPasDotNetCompiler::CompilerClearPackageCache() {
  TCompilerLockGuard lock;
  Lib().ClearPackageCache();
}

void TPasDotNetCompiler::CompilerClearUnitCache() {
  TCompilerLockGuard lock;
  Lib().ClearUnitCache();
}

void TPasDotNetCompiler::CompilerCompile() {
  TCompilerLockGuard lock;
  // Declared after the lock, so it is closed first, while the lock is still held.
  host::TFileCacheBracket bracket;
  Lib().CompilerCompile(&Options, &Callbacks);
}

void TPasDotNetCompiler::CompilerCompileCmdLine(const std::string& first, const std::string& second, bool flag) {
  TCompilerLockGuard lock;
  Lib().CompilerCompileCmdLine(first.c_str(), second.c_str(), &Callbacks, flag ? 1 : 0);
}

void TPasDotNetCompiler::CompilerDoneCompiler() {
  TCompilerLockGuard lock;
  DoneCompiler();
}

void TPasDotNetCompiler::CompilerFreeCompile() {
  TCompilerLockGuard lock;
  Lib().FreeCompile();
}

host::TSymbol TPasDotNetCompiler::CompilerGetUnit(const std::string& unitName) {
  // The qualified name picks the namespace's function; unqualified, the name would find this
  // method itself.
  return ovmanaged::CompilerGetUnit(Options, unitName);
}

host::TSymbol TPasDotNetCompiler::CompilerGetUnitSymbol(const std::string&) { return nullptr; }

void TPasDotNetCompiler::CompilerInitCompiler(const dotnet::TCompOptions& options) {
  TCompilerLockGuard lock;
  InitCompiler(options);
}

void TPasDotNetCompiler::CompilerSetCompState(int state) {
  TCompilerLockGuard lock;
  Lib().SetCompState(state);
}

bool TPasDotNetCompiler::CompilerShouldCompile() {
  TCompilerLockGuard lock;
  // Only the low byte of the answer counts: 0x100 is false, 0x101 is true.
  return (Lib().CompilerShouldCompile(&Options) & 0xFF) != 0;
}

void TPasDotNetCompiler::CompilerUISetDebugDir(const std::string& dir) {
  TCompilerLockGuard lock;
  Lib().UISetDebugDir(dir.c_str());
}

void TPasDotNetCompiler::SetDefaultOptions() { Options = DefOptions; }

void TPasDotNetCompiler::CopyCompOptions(host::TCompilerOptions& options, dotnet::TCompOptions& record,
                                         host::TCompileMode mode, host::ICustomProject* project) {
  com::IPtr<host::ICustomProjectGroupProject> files;
  // Without a project argument the compiler's own Project supplies the entries.
  com::IInterface* source = project ? static_cast<com::IInterface*>(project) : Project.get();
  if (com::Supports(source, files)) {
    com::IPtr<host::IProjectUnitList> units;
    int kind = com::Supports(source, units) ? units->GetProjectKind() : host::pkApplication;
    // A package make always uses packages; otherwise all kinds but a library do. A source that
    // does not tell its kind counts as an application.
    options.UsePackages = mode == host::cmPackageMake ? true : kind != host::pkLibrary;
    // Own assemblies go in front and others at the end: own A, own B, then c.dll build "A;",
    // "B;A;" and "B;A;c.dll;", and the last semicolon is cut off below.
    std::string packages;
    for (int i = 0; i < files->GetFileEntryCount(); ++i) {
      host::TCustomFileEntry* entry = files->GetFileEntry(i);
      // Tested before the general assembly type, because an entry can be both and would otherwise
      // lose the special handling.
      if (auto* own = dynamic_cast<TOrvaneAssemblyFileEntry*>(entry)) {
        // An entry with LinkUnits stays out of the package list, but its folder still joins the
        // unit path below.
        if (!own->LinkUnits) {
          std::string name;
          if (own->IsOrvaneAssembly) {
            name = own->OrvanePackageName;
            if (name.empty()) name = rtl::ChangeFileExt(rtl::ExtractFileName(own->FileName), "");
          } else {
            name = own->FileName;
          }
          // Each further package goes in front of the ones so far.
          packages = name + ";" + packages;
        }
        std::string dir = rtl::ExtractFileDir(own->FileName);
        // Read again for each entry, so DirInPath also sees folders added in earlier rounds and
        // none is added twice.
        std::string path = options.GetUnitDir();
        if (!dir.empty() && !host::DirInPath(dir, path)) {
          if (!path.empty() && path.back() != ';') path += ";";
          options.SetUnitDir(path + dir);
        }
      } else if (auto* other = dynamic_cast<host::TAssemblyFileEntry*>(entry)) {
        packages += other->FileName + ";";
      }
    }
    options.Packages = WithoutTrailingSemicolon(packages);
    if (kind != host::pkLibrary) options.ImplicitBuild = true;
  }
  // Comes last, so that the base class works from the packages, unit path and flags set above.
  host::TCompiler::CopyCompOptions(options, record, mode, nullptr);
}

// Expects empty lists, since it addresses the main assembly as index 0. It also writes the
// response files to disk, and the caller has to delete them.
void TPasDotNetCompiler::GetCommandLine(host::ICustomProject* project, rtl::TStrings& responses,
                                        rtl::TStrings& responseFiles, rtl::TStrings& commandLines) {
  rtl::TStringList cultures;
  cultures.Add("");
  commandLines.Add("");
  std::string csc = host::AppIniFile()->ReadString("DotNetFramework", "CSharpCompiler", "");
  if (csc.empty()) csc = "csc.exe";
  // al.exe is taken from the C# compiler's folder. With the bare "csc.exe" that folder is empty,
  // which leaves plain "al.exe".
  std::string al = rtl::ExtractFilePath(csc) + "al.exe";
  responses.Add("/utf8output\r\n");

  com::IPtr<host::ICustomProjectGroupProject> files;
  if (project && com::Supports(project, files)) {
    std::string output = files->GetOutputFile();
    std::string outDir = rtl::ExtractFilePath(output);
    rtl::ForceDirectories(outDir);
    responses.Put(0, responses[0] + "/out:" + host::QuoteFileName(output) + "\r\n");

    // Answers the list index for a file's culture: 0 when it has none, the existing index when the
    // culture was seen before. A new culture adds one item to each of responses, commandLines and
    // cultures, which keeps the indexes in step.
    auto cultureNumber = [&](const std::string& fileName) {
      std::string culture = dotnet::GetCountry(fileName);
      if (culture.empty()) return 0;
      int k = cultures.IndexOf(culture);
      if (k >= 0) return k;
      std::string satelliteDir = outDir + culture + rtl::PathDelim;
      rtl::ForceDirectories(satelliteDir);
      // For output "bin\App.dll" and culture "de" this is "bin\de\App.resources.dll".
      std::string satellite = satelliteDir + rtl::ChangeFileExt(rtl::ExtractFileName(output), ".resources.dll");
      responses.Add("/target:library /out:" + host::QuoteFileName(satellite) + " /c:" + culture + " ");
      commandLines.Add("");
      return cultures.Add(culture);
    };

    // A flag rather than a test for empty text, so a project without a default namespace is not
    // asked again for each image.
    bool namespaceRead = false;
    std::string defaultNamespace;
    for (int i = 0; i < files->GetFileEntryCount(); ++i) {
      host::TCustomFileEntry* entry = files->GetFileEntry(i);
      std::string fileName = files->GetFileName(i);
      if (auto* res = dynamic_cast<host::TDotNetResourceFileEntry*>(entry)) {
        int k = cultureNumber(fileName);
        std::string line = k == 0 ? " /res:" : " /embed:";
        if (!res->CompiledName.empty()) {
          line += host::QuoteFileName(res->CompiledName);
          if (dynamic_cast<host::TImageResourceFileEntry*>(res)) {
            if (!namespaceRead) {
              host::TProjectOptions* o = project->GetProjectOptions();
              defaultNamespace = o ? o->GetValue("DefaultNamespace") : std::string();
              if (!defaultNamespace.empty()) defaultNamespace += ".";
              namespaceRead = true;
            }
            // The part after the comma is the resource's name: "Logo.png" under namespace "App"
            // becomes "App.Logo.png".
            line += "," + host::QuoteFileName(defaultNamespace + rtl::ExtractFileName(res->CompiledName));
          }
        } else {
          // Without a compiled name the file is expected beside its source: "Form.resx" gives
          // "Form.resources".
          line += host::QuoteFileName(rtl::ChangeFileExt(fileName, ".resources"));
        }
        responses.Put(k, responses[k] + line + "\r\n");
      } else if (entry && entry->ContainerId == host::ResourceContainerId) {
        // Plain resource entries go to the main assembly, whatever culture their names may
        // suggest.
        responses.Put(0, responses[0] + " /res:" + host::QuoteFileName(fileName) + "\r\n");
      }
    }
  }

  std::string projectFile = project ? project->GetProjectFileName() : std::string();
  for (int k = 0; k < responses.Count(); ++k) {
    std::string rsp = host::NewResponseFileName(projectFile, cultures[k]);
    responseFiles.Add(rsp);
    commandLines.Put(k, k == 0 ? host::QuoteFileName(csc) + " /noconfig @" + host::QuoteFileName(rsp)
                               : host::QuoteFileName(al) + " @" + host::QuoteFileName(rsp));
    host::WriteResponseFile(rsp, responses[k]);
  }
}

bool TPasDotNetCompiler::OtherPostCompile(host::TCompileMode, host::ICustomProject* project) {
  if (!host::GetNewCompiler("al.exe")) return false;
  bool result = true;
  rtl::TStringList responses, responseFiles, commandLines;
  // GetCommandLine is inside the try because it may fail after writing some response files; the
  // lists live outside so that the handler can still delete those.
  try {
    GetCommandLine(project, responses, responseFiles, commandLines);
    std::string projectDir = project ? rtl::ExtractFileDir(project->GetProjectFileName()) : std::string();
    for (int k = 1; k < commandLines.Count(); ++k) {
      host::TProgressProcess process;
      process.DisplayFile = "al.exe";
      if (host::EnvironmentOptions().ShowCommandLine) {
        host::TMessageRef title = AddToolLine(0, sAlExeCommandLine);
        for (const std::string& part : host::EchoParts(commandLines[k], true)) AddToolLine(title, part);
        host::TMessageRef contents = AddToolLine(title, sResponseFileContents);
        for (const std::string& part : host::EchoParts(responses[k], false)) AddToolLine(contents, part);
      }
      process.CommandLine = commandLines[k];
      // The tool runs in the project's folder; the host's own stays as it is.
      process.CurrentDirectory = projectDir;
      process.Run();
      // Any failed culture fails the step, not only the last one.
      if (process.State() != host::psSucceeded) result = false;
      // A tool that never started leaves no output of its own to explain the failure, so a fatal
      // message is added and counted here.
      if (process.State() == host::psNotStarted) {
        if (auto view = MessageView()) view->AddMessage(host::mkFatal, sAlExeNotFound, sAlExePrefix, nullptr);
        IncErrorCount(dotnet::mkFatal);
      }
      if (auto view = MessageView()) view->GetGroup(host::_sCompilerOutput);
    }
  } catch (...) {
    for (int i = 0; i < responseFiles.Count(); ++i)
      if (rtl::FileExists(responseFiles[i])) rtl::DeleteFile(responseFiles[i]);
    throw;
  }
  for (int i = 0; i < responseFiles.Count(); ++i)
    if (rtl::FileExists(responseFiles[i])) rtl::DeleteFile(responseFiles[i]);
  return result;
}

void PasDotNetComIntfInit() { ++gUnitCount; }

void PasDotNetComIntfDone() {
  // The test for a positive count makes a finalization without its initialization do nothing.
  if (gUnitCount > 0 && --gUnitCount == 0) DefOptions = dotnet::TCompOptions();
}

}  // namespace ovmanaged
