// The managed Pascal personality's assembly reference: whether the
// assembly's compiled units are linked in or the assembly is used as a
// package, and, for an assembly this personality produced, its package
// name; the project-tree tool that makes such references and their nodes.
#pragma once
#include "platform/host/CustomProject.h"
#include "platform/host/ProjectTree.h"

namespace ovmanaged {

inline constexpr const char* OrvaneAssemblyContainerId = "OrvaneDotNetAssemblyCompiler";
inline constexpr const char* sLinkUnitsCommand = "Link in Orvane Units";
inline constexpr const char* sLinkUnitsName = "Link Units";

class TOrvaneAssemblyFileEntry : public host::TAssemblyFileEntry {
public:
  explicit TOrvaneAssemblyFileEntry(std::string fileName, std::string containerId = OrvaneAssemblyContainerId,
                                    host::TBaseProject* project = nullptr)
      : host::TAssemblyFileEntry(std::move(fileName), std::move(containerId), project) {}
  // The copy keeps LinkUnits and IsOrvaneAssembly; the package name is
  // recomputed by the resolution.
  TOrvaneAssemblyFileEntry(const TOrvaneAssemblyFileEntry& other)
      : host::TAssemblyFileEntry(other), LinkUnits(other.LinkUnits), IsOrvaneAssembly(other.IsOrvaneAssembly) {}
  std::unique_ptr<host::TCustomFileEntry> Clone() const override {
    return std::make_unique<TOrvaneAssemblyFileEntry>(*this);
  }
  std::string KindName() const override { return "OrvaneAssembly"; }

  bool LinkUnits = false;
  bool IsOrvaneAssembly = false;
  std::string OrvanePackageName;

  // A change marks the entry changed and clears the compiler's package cache.
  void SetLinkUnits(bool value);
  // False while the units are linked in.
  bool GetCopyLocal() const override { return !LinkUnits && host::TAssemblyFileEntry::GetCopyLocal(); }
  // "LinkUnits" as a Boolean; a text that is no Boolean leaves the flag as it is.
  void Read(xml::TXMLNode& node) override;
  void Write(xml::TXMLNode& node) const override;
  // The metadata "LinkUnits": True exactly when it says "True" in any case.
  void ReadMSB() override;
  // Always writes "LinkUnits".
  void WriteMSB(host::IMSProjectFile& file, const std::string& itemName) const override;
  std::vector<std::string> OwnMetadataNames() const override;
  std::unique_ptr<host::TFileEntryWrapper> CreateObjectInspectorWrapper() override;
};

// What the object inspector shows for a reference: LinkUnits besides the base's.
class TOrvaneAssemblyFileEntryWrapper : public host::TAssemblyFileEntryWrapper {
public:
  using host::TAssemblyFileEntryWrapper::TAssemblyFileEntryWrapper;
  std::string WrapperClassName() const override { return "TOrvaneAssemblyFileEntryWrapper"; }
  std::vector<std::string> PropertyNames() const override { return {"FileName", "CopyLocal", "LinkUnits"}; }
  std::string GetPropertyValue(const std::string& name) const override;
  // LinkUnits: only with an entry and an owner, and only a change.
  void SetPropertyValue(const std::string& name, const std::string& value) override;
  TOrvaneAssemblyFileEntry* OrvaneEntry() const { return dynamic_cast<TOrvaneAssemblyFileEntry*>(Entry); }
};

// The node of one reference: the host's commands and "Link in Orvane Units".
class TOrvaneAssemblyLeafContainer : public host::TStdCsAsmLeafContainer {
public:
  using host::TStdCsAsmLeafContainer::TStdCsAsmLeafContainer;
  std::string NodeClassName() const override { return "TOrvaneAssemblyLeafContainer"; }
  void GetCustomCommands(host::TNodeCommands& commands) override;
};

class TOrvaneAsmTool : public host::TCsAsmTool {
public:
  std::string GetContainerId() override { return OrvaneAssemblyContainerId; }
  // Files are assigned by the project's container-id override, not by extension.
  void DefaultFor(std::vector<std::string>& extensions) override { (void)extensions; }
  std::unique_ptr<host::TCustomFileEntry> CreateFileEntry(const std::string& fileName, const std::string& containerId,
                                                          host::TBaseProject* project) override;
  std::unique_ptr<host::TProjectContainer> CreateProjectNode(host::TProjectContainer* parent,
                                                             host::TBaseProject* project,
                                                             host::TProjectContainer* location,
                                                             host::TCustomFileEntry* entry) override;
};

// Registers the tool with the container manager (and the entry kind of the
// older project files); undone by UnRegisterAssemblyProjectSupport.
void RegisterAssemblyProjectSupport();
void UnRegisterAssemblyProjectSupport();
// The entry kind "OrvaneAssembly" of project files, for the registering package.
void RegisterOrvaneAssemblyEntries();
void UnRegisterOrvaneAssemblyEntries();

}  // namespace ovmanaged
