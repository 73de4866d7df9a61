/*
 * Adds a LinkUnits switch to the host's assembly references and keeps it in step across project
 * XML, MSBuild metadata, the object inspector and the project tree's menu. The registered tool
 * creates the entries and their tree nodes. Edits from the inspector or menu go through
 * SetLinkUnits and then mark the project modified, while the loading routines set the field
 * directly, without notification. Other properties and commands fall through to the host's base
 * classes.
 */
#include "ovmanaged/OrvaneDotNetAssemblyCompiler.h"
#include "ovmanaged/OrvaneDotNetProject.h"

namespace ovmanaged {
namespace {
int gEntryKind = 0;
com::IPtr<host::IContainerCreator> gTool;
const char* BoolText(bool v) { return v ? "True" : "False"; }
}  // namespace

void TOrvaneAssemblyFileEntry::SetLinkUnits(bool value) {
  // Setting the same value again stops here, so the change notice and the clearing of the package
  // cache happen only on a real change.
  if (value == LinkUnits) return;
  LinkUnits = value;
  Changed();
  ClearPackageCache();
}

void TOrvaneAssemblyFileEntry::Read(xml::TXMLNode& node) {
  host::TAssemblyFileEntry::Read(node);
  bool v;
  // A missing attribute or one that isn't a Boolean leaves the field as it was, because v is used
  // only after a successful parse.
  if (node.HasAttribute("LinkUnits") && rtl::TryStrToBool(node.GetAttribute("LinkUnits"), v)) LinkUnits = v;
  if (node.HasAttribute("OrvaneAssembly") && rtl::TryStrToBool(node.GetAttribute("OrvaneAssembly"), v))
    IsOrvaneAssembly = v;
  if (node.HasAttribute("PackageName")) OrvanePackageName = node.GetAttribute("PackageName");
}

void TOrvaneAssemblyFileEntry::Write(xml::TXMLNode& node) const {
  host::TAssemblyFileEntry::Write(node);
  node.SetAttribute("LinkUnits", BoolText(LinkUnits));
}

void TOrvaneAssemblyFileEntry::ReadMSB() {
  host::TAssemblyFileEntry::ReadMSB();
  bool found = false;
  std::string v = Metadata.GetValue("LinkUnits", &found);
  // Stricter than Read: any text present other than "True", in whatever case, turns the switch
  // off, so "yes" gives false here. Absent metadata changes nothing.
  if (found) LinkUnits = rtl::SameText(v, "True");
}

void TOrvaneAssemblyFileEntry::WriteMSB(host::IMSProjectFile& file, const std::string& itemName) const {
  host::TAssemblyFileEntry::WriteMSB(file, itemName);
  file.AddItemMetadata("LinkUnits", BoolText(LinkUnits));
}

std::vector<std::string> TOrvaneAssemblyFileEntry::OwnMetadataNames() const {
  std::vector<std::string> names = host::TAssemblyFileEntry::OwnMetadataNames();
  names.push_back("LinkUnits");
  return names;
}

std::unique_ptr<host::TFileEntryWrapper> TOrvaneAssemblyFileEntry::CreateObjectInspectorWrapper() {
  return std::make_unique<TOrvaneAssemblyFileEntryWrapper>(this, Project);
}

std::string TOrvaneAssemblyFileEntryWrapper::GetPropertyValue(const std::string& name) const {
  if (!rtl::SameText(name, "LinkUnits")) return host::TAssemblyFileEntryWrapper::GetPropertyValue(name);
  TOrvaneAssemblyFileEntry* e = OrvaneEntry();
  // Without an entry behind the wrapper the answer is "False".
  return BoolText(e && e->LinkUnits);
}

void TOrvaneAssemblyFileEntryWrapper::SetPropertyValue(const std::string& name, const std::string& value) {
  if (!rtl::SameText(name, "LinkUnits")) return host::TAssemblyFileEntryWrapper::SetPropertyValue(name, value);
  bool v;
  // The text is checked before the entry, so a bad value raises even when there is nothing to set.
  if (!rtl::TryStrToBool(value, v)) throw host::EToolsAPIError("\"" + value + "\" is not a valid Boolean value");
  TOrvaneAssemblyFileEntry* e = OrvaneEntry();
  // An unchanged value returns before MarkModified, so confirming the same setting doesn't make
  // the project look edited.
  if (!e || !Owner || v == e->LinkUnits) return;
  e->SetLinkUnits(v);
  Owner->MarkModified();
}

void TOrvaneAssemblyLeafContainer::GetCustomCommands(host::TNodeCommands& commands) {
  host::TStdCsAsmLeafContainer::GetCustomCommands(commands);
  // Entries of other kinds keep just the base class's commands.
  auto* e = dynamic_cast<TOrvaneAssemblyFileEntry*>(Entry);
  if (!e) return;
  host::TBaseProject* p = Project;
  host::TNodeCommand c;
  c.Caption = sLinkUnitsCommand;
  c.Checked = e->LinkUnits;
  c.Enabled = e->IsOrvaneAssembly;
  // The command holds plain pointers to the entry and project, so it must not be run after either
  // is destroyed. It flips the value found at that moment, not the one Checked showed when the
  // menu was built.
  c.Execute = [e, p] {
    e->SetLinkUnits(!e->LinkUnits);
    if (p) p->MarkModified();
  };
  commands.push_back(std::move(c));
}

std::unique_ptr<host::TCustomFileEntry> TOrvaneAsmTool::CreateFileEntry(const std::string& fileName,
                                                                        const std::string& containerId,
                                                                        host::TBaseProject* project) {
  return std::make_unique<TOrvaneAssemblyFileEntry>(fileName, containerId, project);
}

std::unique_ptr<host::TProjectContainer> TOrvaneAsmTool::CreateProjectNode(host::TProjectContainer* parent,
                                                                           host::TBaseProject* project,
                                                                           host::TProjectContainer* location,
                                                                           host::TCustomFileEntry* entry) {
  return std::make_unique<TOrvaneAssemblyLeafContainer>(parent ? parent->Model : nullptr, project, location, entry);
}

void RegisterAssemblyProjectSupport() {
  // Runs before the gTool test because it has a guard of its own; repeated calls therefore
  // register neither the entry kind nor the tool twice.
  RegisterOrvaneAssemblyEntries();
  if (gTool) return;
  gTool = static_cast<host::IContainerCreator2*>(new TOrvaneAsmTool);
  if (host::ContainerManager()) host::ContainerManager()->RegisterItemContainerCreator(gTool.get());
}

void UnRegisterAssemblyProjectSupport() {
  // The manager gets the pointer back while gTool still holds its reference; only then is that
  // reference dropped.
  if (gTool && host::ContainerManager()) host::ContainerManager()->UnregisterItemContainerCreator(gTool.get());
  gTool = nullptr;
  UnRegisterOrvaneAssemblyEntries();
}

void RegisterOrvaneAssemblyEntries() {
  // Zero means not registered, which is why unregistering resets it and a later registration works
  // again.
  if (gEntryKind) return;
  gEntryKind = host::RegisterFileEntryKind("OrvaneAssembly", [](const std::string& fileName) {
    return std::unique_ptr<host::TCustomFileEntry>(new TOrvaneAssemblyFileEntry(fileName));
  });
}

void UnRegisterOrvaneAssemblyEntries() {
  if (gEntryKind) host::UnregisterFileEntryKind(gEntryKind);
  gEntryKind = 0;
}

}  // namespace ovmanaged
