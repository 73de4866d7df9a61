#include "platform/host/CustomProject.h"
#include <optional>
#include "platform/host/Projects.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

namespace {

class TProjectModuleInfo : public com::TInterfaced<IOTAModuleInfo> {
public:
  explicit TProjectModuleInfo(std::string fileName) : FFileName(std::move(fileName)) {}
  std::string GetFileName() override { return FFileName; }

private:
  std::string FFileName;
};

template <class F>
struct TNamedFactory {
  std::string Name;
  F Factory;
};

// Released with the package that registered them.
template <class F>
rtl::TScopedRegistry<TNamedFactory<F>>& Factories() {
  static rtl::TScopedRegistry<TNamedFactory<F>> registry;
  return registry;
}

template <class F>
int AddFactory(const std::string& name, F factory) {
  return Factories<F>().Add({name, std::move(factory)});
}
template <class F>
bool RemoveFactory(int id) {
  return Factories<F>().Remove(id);
}
// The newest registration of the name wins.
template <class F>
std::optional<F> FindFactory(const std::string& name) {
  const auto& entries = Factories<F>().Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (rtl::SameText(it->Item.Name, name)) return it->Item.Factory;
  return std::nullopt;
}

std::unique_ptr<TCustomFileEntry> MakeHostEntry(const std::string& kind, const std::string& fileName,
                                                const std::string& container) {
  if (rtl::SameText(kind, "Assembly")) return std::make_unique<TAssemblyFileEntry>(fileName);
  if (rtl::SameText(kind, "DotNetResource")) return std::make_unique<TDotNetResourceFileEntry>(fileName);
  if (rtl::SameText(kind, "ImageResource")) return std::make_unique<TImageResourceFileEntry>(fileName);
  if (kind.empty() || rtl::SameText(kind, "File")) return std::make_unique<TCustomFileEntry>(fileName, container);
  return nullptr;
}

std::string NativeName(const std::string& s) { return rtl::StringReplace(s, "\\", "/", {rtl::rfReplaceAll}); }

}  // namespace

// ---- entries

void TAssemblyFileEntry::Read(xml::TXMLNode& node) {
  bool v;
  if (rtl::TryStrToBool(node.GetAttribute("CopyLocal"), v)) CopyLocal = v;
}
void TAssemblyFileEntry::Write(xml::TXMLNode& node) const { node.SetAttribute("CopyLocal", CopyLocal ? "True" : "False"); }

void TDotNetResourceFileEntry::Read(xml::TXMLNode& node) { CompiledName = node.GetAttribute("Compiled"); }
void TDotNetResourceFileEntry::Write(xml::TXMLNode& node) const {
  if (!CompiledName.empty()) node.SetAttribute("Compiled", CompiledName);
}

int RegisterFileEntryKind(const std::string& entryName, TFileEntryFactory factory) {
  return AddFactory(entryName, std::move(factory));
}
bool UnregisterFileEntryKind(int id) { return RemoveFactory<TFileEntryFactory>(id); }

int RegisterProjectClass(const std::string& personality, TProjectClassFactory factory) {
  return AddFactory(personality, std::move(factory));
}
bool UnregisterProjectClass(int id) { return RemoveFactory<TProjectClassFactory>(id); }

// ---- options

std::string TProjectOptions::GetValue(const std::string& name) const {
  for (const auto& [n, v] : FValues)
    if (rtl::SameText(n, name)) return v;
  return {};
}
bool TProjectOptions::GetBool(const std::string& name, bool def) const {
  bool v;
  return HasValue(name) && rtl::TryStrToBool(GetValue(name), v) ? v : def;
}
bool TProjectOptions::HasValue(const std::string& name) const {
  for (const auto& [n, v] : FValues)
    if (rtl::SameText(n, name)) return true;
  return false;
}
void TProjectOptions::SetValue(const std::string& name, const std::string& value) {
  for (auto& [n, v] : FValues)
    if (rtl::SameText(n, name)) {
      v = value;
      return;
    }
  FValues.emplace_back(name, value);
}

int ProjectKindFromName(const std::string& name) {
  static const char* const names[] = {"Application", "Console", "Package", "ControlPanel", "Library"};
  for (int i = 0; i < 5; ++i)
    if (rtl::SameText(name, names[i])) return i;
  return -1;
}

bool DirInPath(const std::string& dir, const std::string& path, const std::string& baseDir) {
  auto norm = [&](std::string d) {
    d = rtl::ExcludeTrailingPathDelimiter(NativeName(d));
    if (!baseDir.empty() && !d.empty() && d[0] != '/') d = rtl::IncludeTrailingPathDelimiter(baseDir) + d;
    return d;
  };
  std::string wanted = norm(dir);
  for (const std::string& p : rtl::SplitString(path, ";"))
    if (!p.empty() && rtl::SameFileName(norm(p), wanted)) return true;
  return false;
}

// ---- the project

TBaseProject::TBaseProject(std::string fileName, std::string personality)
    : FileName(std::move(fileName)), Personality(std::move(personality)) {}
TBaseProject::~TBaseProject() = default;

std::string TBaseProject::Folder() const {
  std::string dir = rtl::ExtractFilePath(FileName);
  return dir.empty() ? rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir()) : dir;
}

std::string TBaseProject::FullName(const std::string& fileName) const {
  std::string n = NativeName(fileName);
  if (n.empty() || n[0] == '/') return n;
  return rtl::ExpandFileName(Folder() + n);
}

TCustomFileEntry& TBaseProject::AddEntry(std::unique_ptr<TCustomFileEntry> entry) {
  Entries.push_back(std::move(entry));
  return *Entries.back();
}

com::IPtr<TBaseProject> TBaseProject::Open(const std::string& fileName) {
  std::string full = rtl::ExpandFileName(fileName);
  xml::PXMLDocument doc;
  try {
    doc = xml::LoadXMLData(ReadTextFile(full), full);
  } catch (const std::exception& e) {
    throw EProjectError("Cannot read the project file " + full + ": " + e.what());
  }
  xml::TXMLNode* root = doc->DocumentElement();
  if (!root || root->LocalName() != "IdeProject") throw EProjectError(full + " is not a project file");
  std::string personality = root->GetAttribute("Personality");
  com::IPtr<TBaseProject> project;
  if (auto f = FindFactory<TProjectClassFactory>(personality)) project = (*f)(full);
  if (!project) project = new TBaseProject(full, personality);
  project->Personality = personality;
  project->Load(*root);
  return project;
}

void TBaseProject::Load(xml::TXMLNode& root) {
  if (root.HasAttribute("Kind")) {
    int kind = ProjectKindFromName(root.GetAttribute("Kind"));
    if (kind < 0) throw EProjectError(FileName + ": unknown project kind \"" + root.GetAttribute("Kind") + "\"");
    Kind = kind;
  }
  if (root.HasAttribute("MainSource")) MainSource = FullName(root.GetAttribute("MainSource"));
  for (xml::TXMLNode* n = root.FirstChildElement(); n; n = n->NextSiblingElement()) {
    std::string name = n->LocalName();
    if (name == "Option") {
      Options.SetValue(n->GetAttribute("Name"), n->GetAttribute("Value"));
    } else if (name == "Module") {
      ModuleFileNames.push_back(FullName(n->GetAttribute("File")));
    } else if (name == "File") {
      std::string file = FullName(n->GetAttribute("Name"));
      std::string kind = n->GetAttribute("Entry");
      std::string container = n->HasAttribute("Container") ? n->GetAttribute("Container") : std::string("File");
      std::unique_ptr<TCustomFileEntry> entry;
      if (auto f = FindFactory<TFileEntryFactory>(kind)) entry = (*f)(file);
      if (!entry) entry = MakeHostEntry(kind, file, container);
      if (!entry) throw EProjectError(FileName + ": unknown kind of file entry \"" + kind + "\"");
      if (n->HasAttribute("Container")) entry->ContainerId = container;
      entry->Read(*n);
      if (auto* res = dynamic_cast<TDotNetResourceFileEntry*>(entry.get()); res && !res->CompiledName.empty())
        res->CompiledName = FullName(res->CompiledName);
      AddEntry(std::move(entry));
    }
  }
}

std::string TBaseProject::OutputExtension() {
  return Kind == pkPackage || Kind == pkLibrary ? ".dll" : ".exe";
}

com::IPtr<IOTAModuleInfo> TBaseProject::GetModule(int index) {
  if (index < 0 || index >= GetModuleCount()) return nullptr;
  return com::IPtr<IOTAModuleInfo>(new TProjectModuleInfo(ModuleFileNames[static_cast<size_t>(index)]));
}

std::string TBaseProject::GetMainSource() { return MainSource.empty() ? FileName : MainSource; }

TCompilerOptions TBaseProject::GetCompilerOptions() {
  TCompilerOptions o;
  auto dir = [&](const char* name) {
    std::string v = Options.GetValue(name);
    return v.empty() ? std::string() : rtl::ExcludeTrailingPathDelimiter(FullName(v));
  };
  o.OutputDir = dir("OutputDir");
  if (o.OutputDir.empty()) o.OutputDir = rtl::ExcludeTrailingPathDelimiter(Folder());
  o.UnitOutputDir = dir("UnitOutputDir");
  std::string units;
  for (const std::string& d : rtl::SplitString(Options.GetValue("UnitDir"), ";"))
    if (!d.empty()) units += (units.empty() ? "" : ";") + rtl::ExcludeTrailingPathDelimiter(FullName(d));
  o.SetUnitDir(units);
  o.Defines = Options.GetValue("Defines");
  o.Packages = Options.GetValue("Packages");
  o.UsePackages = Options.GetBool("UsePackages");
  o.ImplicitBuild = Options.GetBool("ImplicitBuild");
  return o;
}

void TBaseProject::AddFile(const std::string& fileName, bool isUnit) {
  std::string full = FullName(fileName);
  for (const auto& e : Entries)
    if (rtl::SameFileName(e->FileName, full)) return;
  std::string container = rtl::SameText(rtl::ExtractFileExt(full), ".dll") ? AssemblyContainerId : "File";
  if (container == AssemblyContainerId) AddEntry(std::make_unique<TAssemblyFileEntry>(full));
  else AddEntry(std::make_unique<TCustomFileEntry>(full, container));
  if (isUnit) ModuleFileNames.push_back(full);
}

TCustomFileEntry* TBaseProject::GetFileEntry(int index) {
  return index >= 0 && index < GetFileEntryCount() ? Entries[static_cast<size_t>(index)].get() : nullptr;
}

std::string TBaseProject::GetFileName(int index) {
  TCustomFileEntry* e = GetFileEntry(index);
  return e ? e->FileName : std::string();
}

std::string TBaseProject::GetOutputFile() {
  std::string name = rtl::ChangeFileExt(rtl::ExtractFileName(GetMainSource()), OutputExtension());
  return rtl::IncludeTrailingPathDelimiter(GetCompilerOptions().OutputDir) + name;
}

}  // namespace host
