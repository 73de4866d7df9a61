/*
 * Loads, edits and saves a project's list of module files, and holds the text reading and writing
 * this rests on. Open parses the XML and passes each Module element through AddModule, so a loaded
 * list obeys the same no-duplicates rule as one built by calls. ToXML turns the full names back
 * into relative ones, and Save hands that text to WriteTextFileSafely. AddModule and RemoveModule
 * change only the list in memory, so a caller must call Save to keep the change.
 */
#include "platform/host/Projects.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include "platform/xml/XMLDoc.h"

namespace host {

namespace {
class TModuleInfo : public com::TInterfaced<IOTAModuleInfo> {
public:
  explicit TModuleInfo(std::string fileName) : FFileName(std::move(fileName)) {}
  std::string GetFileName() override { return FFileName; }

private:
  std::string FFileName;
};

bool IsAbsolute(const std::string& name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\');
}

std::string NativeSeparators(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

void WriteTextFileSafely(const std::string& fileName, const std::string& text) {
  std::string dir = rtl::ExtractFilePath(fileName);
  std::string temp;
  // What an ordinary create would give (0666 less the umask), so that others
  // may read a generated unit; a replaced file keeps its own mode.
  struct stat old;
  const bool replacing = ::stat(fileName.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  try {
    // The temporary file sits beside its target because rename cannot cross file systems; for a
    // bare name such as "a.txt" the folder is "./" and the file name starts with ".a.txt.".
    temp = rtl::CreateUniqueFile(dir.empty() ? "./" : dir, "." + rtl::ExtractFileName(fileName) + ".", ".tmp", 0666);
    if (replacing && ::chmod(temp.c_str(), old.st_mode & 07777) != 0) {
      // errno is copied first, since unlink may overwrite it.
      int err = errno;
      ::unlink(temp.c_str());
      throw rtl::EInOutError(std::strerror(err), err);
    }
  } catch (const std::exception& e) {
    throw EToolsAPIError("Cannot write " + fileName + ": " + e.what());
  }
  // The inner block closes the stream before the rename. The flush comes before the state is read
  // because buffered bytes can still fail to reach the disk, for example when it is full.
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    ok = static_cast<bool>(out);
  }
  if (!ok || std::rename(temp.c_str(), fileName.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    // A failed stream need not set errno, so a zero is reported as a general input/output error.
    throw EToolsAPIError("Cannot write " + fileName + ": " + std::strerror(err ? err : EIO));
  }
}

std::string ReadTextFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EToolsAPIError("Cannot read " + fileName);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TProject::TProject(std::string fileName, std::string personality)
    : FileName(std::move(fileName)), Personality(std::move(personality)) {}

com::IPtr<IOTAModuleInfo> TProject::GetModule(int index) {
  if (index < 0 || index >= GetModuleCount()) return nullptr;
  // The info object gets its own copy of the name, so it stays valid and unchanged when modules
  // are added or removed later.
  return com::IPtr<IOTAModuleInfo>(new TModuleInfo(ModuleFileNames[static_cast<size_t>(index)]));
}

std::string TProject::Folder() const {
  if (FileName.empty()) return rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir());
  // Expanding comes before the folder is cut off, so a bare "App.proj" with current folder /p
  // gives "/p/" and not an empty string.
  return rtl::ExtractFilePath(rtl::ExpandFileName(FileName));
}

int TProject::IndexOfModule(const std::string& fileName) const {
  // With the project in /p/, "sub\A.pas" is looked up as "/p/sub/A.pas". The name as given is
  // compared too, which finds an entry that was put into the public list without being made full.
  std::string full = IsAbsolute(fileName) ? fileName : Folder() + NativeSeparators(fileName);
  for (size_t i = 0; i < ModuleFileNames.size(); ++i)
    if (rtl::SameFileName(ModuleFileNames[i], full) || rtl::SameFileName(ModuleFileNames[i], fileName))
      return static_cast<int>(i);
  return -1;
}

int TProject::AddModule(const std::string& fileName) {
  if (int i = IndexOfModule(fileName); i >= 0) return i;
  std::string full = IsAbsolute(fileName) ? rtl::ExpandFileName(fileName) : rtl::ExpandFileName(Folder() + fileName);
  ModuleFileNames.push_back(full);
  return static_cast<int>(ModuleFileNames.size()) - 1;
}

bool TProject::RemoveModule(const std::string& fileName) {
  int i = IndexOfModule(fileName);
  if (i < 0) return false;
  // Later modules move down by one, so indexes obtained earlier from AddModule or IndexOfModule no
  // longer hold.
  ModuleFileNames.erase(ModuleFileNames.begin() + i);
  return true;
}

std::string TProject::ToXML() const {
  std::string folder = Folder();
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<IdeProject Version=\"1\" Personality=\"" + xml::EscapeAttribute(Personality) + "\">\n";
  for (const std::string& m : ModuleFileNames) {
    // Works on a copy, so the list keeps its native names. In folder /p/, "/p/proxies/Weather.cpp"
    // is written as "proxies\Weather.cpp"; an entry that is not absolute only has its separators
    // changed.
    std::string rel = m;
    if (IsAbsolute(m)) {
      rel = rtl::ExtractRelativePath(folder, rtl::ExpandFileName(m));
    }
    for (char& c : rel)
      if (c == '/') c = '\\';
    s += "  <Module File=\"" + xml::EscapeAttribute(rel) + "\"/>\n";
  }
  s += "</IdeProject>\n";
  return s;
}

void TProject::Save() {
  if (FileName.empty()) throw EProjectError("The project has no file name");
  WriteTextFileSafely(FileName, ToXML());
}

com::IPtr<TProject> TProject::Open(const std::string& fileName) {
  if (!rtl::FileExists(fileName)) throw EProjectError("Project file " + fileName + " not found");
  std::string full = rtl::ExpandFileName(fileName);
  xml::PXMLDocument doc;
  try {
    doc = xml::LoadXMLData(ReadTextFile(full), full);
  } catch (const rtl::Exception& e) {
    // Failures to read and failures to parse both end up here, so callers see one error type that
    // names the file as they gave it.
    throw EProjectError("Project file " + fileName + " cannot be read: " + e.Message);
  }
  xml::TXMLNode* root = doc->DocumentElement();
  if (!root || root->LocalName() != "IdeProject")
    throw EProjectError("Project file " + fileName + " is not a project file (no IdeProject element)");
  com::IPtr<TProject> p(new TProject(full, root->GetAttribute("Personality")));
  std::string folder = p->Folder();
  for (xml::TXMLNode* n = root->FirstChildElement(); n; n = n->NextSiblingElement()) {
    if (n->LocalName() != "Module") continue;
    std::string f = NativeSeparators(n->GetAttribute("File"));
    if (f.empty()) continue;
    // The folder is put in front here, so AddModule receives a full name. A file listed twice in
    // the XML becomes one module.
    p->AddModule(IsAbsolute(f) ? f : folder + f);
  }
  return p;
}

com::IPtr<TProject> TProject::Create(const std::string& fileName, const std::string& personality) {
  if (rtl::FileExists(fileName)) throw EProjectError("Project file " + fileName + " exists already");
  com::IPtr<TProject> p(new TProject(rtl::ExpandFileName(fileName), personality));
  // If writing fails, the exception leaves before the project is returned, so the caller never
  // holds a project without its file.
  p->Save();
  return p;
}

}  // namespace host
