// The file list of a managed Pascal project as its module handler reads and
// writes it: the MSBuild form (items of the project's MSBuild file) or the
// older XML form (a "FileList" under the personality node of the project
// document), chosen by ICustomProject::IsMSBuildForm. Reading resolves every
// assembly reference it meets; reading the older form also notices
// references that changed since the last save and search-path folders an
// upgrade made obsolete.
//
// TOrvaneDotNetProjectFileInfo holds this half of the module handler: the
// handler derives from it, answers IProjectFileInfo, IUpgradeFileInfo and
// IInternalFileUpdateAssemblyFileEntry through it, and supplies the interop
// peer, the main source name and ReferencesModified.
#pragma once
#include <string>
#include "platform/host/CustomProject.h"
#include "platform/host/ManagedHost.h"
#include "platform/host/MSProjectFile.h"
#include "platform/rtl/Classes.h"

namespace ovmanaged {

// The upgrade's reading of the file list.
struct IUpgradeFileInfo : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B0D8C31-2A47-4E95-B1F3-8D2C4A6E0F51}");
  virtual void UpgradeFileInfo() = 0;
  virtual bool GetUsesEntryUpgraded() = 0;
};

// Resolves an assembly entry the MSBuild reader met.
struct IInternalFileUpdateAssemblyFileEntry : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B0D8C31-2A47-4E95-B1F3-8D2C4A6E0F52}");
  // False when the entry was dropped (a duplicate the user chose to remove).
  virtual bool MSBUpdateAssemblyFileEntry(host::TAssemblyFileEntry* entry) = 0;
};

// The build configurations' writer of the project's configuration object.
struct IConfigurationItemsWriter : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B0D8C31-2A47-4E95-B1F3-8D2C4A6E0F53}");
  // Writes the "BuildConfiguration" items.
  virtual void WriteItems(host::IMSProjectFile* file) = 0;
};

// Reads the items of an MSBuild project file into the project's entries.
class TOrvaneDotNetFileReader : public com::TInterfaced<host::IMSBuildItemReader> {
public:
  explicit TOrvaneDotNetFileReader(host::ICustomProject* project);
  void BeginItem(const std::string& itemType, const std::string& include) override;
  void AddItemMetadata(const std::string& name, const std::string& value) override;
  void EndItem() override;

  std::string ProjectFileName;
  host::ICustomProject* Project;  // not owned: the project outlives the reading
  host::TMetadata Metadata;
  std::string ItemType;
  std::string Include;  // absolute
  std::string Personality;
};

class TOrvaneDotNetProjectFileInfo {
public:
  explicit TOrvaneDotNetProjectFileInfo(host::TBaseProject* project) : FProject(project) {}
  virtual ~TOrvaneDotNetProjectFileInfo() = default;

  // The assembly references the last save wrote.
  rtl::TStringList ReferenceNamesAtSave;
  bool Loading = false;
  bool UsesEntriesUpgraded = false;
  bool AddingReference = false;
  // Cleared when the references changed, so the handler's list is built again.
  bool ReferencesChecked = false;

  void LoadFileInfo();
  void SaveFileInfo();
  void UpgradeFileInfo();
  void LoadFileInfoInternal(bool upgrade, bool& upgraded);
  bool MSBUpdateAssemblyFileEntry(host::TAssemblyFileEntry* entry);

  // Resolves one assembly reference (see OrvaneDotNetReferences.cpp).
  // Answers false when the entry was removed from the project (a duplicate
  // the user chose to drop): it must not be used any more.
  bool UpdateAssemblyFileEntry(host::TAssemblyFileEntry* entry, bool checkDuplicate, bool upgrade,
                               std::string& removedDirectory);
  bool UpdateAssemblyFileEntry(host::TAssemblyFileEntry* entry, bool checkDuplicate) {
    std::string ignored;
    return UpdateAssemblyFileEntry(entry, checkDuplicate, false, ignored);
  }

  // What the module handler supplies.
  virtual com::IPtr<host::IInteropNetProject> GetInteropProject();
  virtual void ReferencesModified() {}
  virtual std::string Get_MainSourceName();

  host::TBaseProject* Project() const { return FProject; }

protected:
  host::TBaseProject* FProject;

private:
  void SaveMSBuild(host::ICustomProject& project);
  void SaveXML();
  // The upgrade's treatment of a folder the resolution made obsolete.
  void DropSearchFolder(const std::string& dir, std::string& unitDir, bool& pathChanged);
};

// The file as a project file stores it: relative to the project file.
std::string RelativeToProject(const std::string& projectFileName, const std::string& fileName);
// A stored name made absolute: the root macro expanded, then against the
// project file.
std::string AbsoluteFromProject(const std::string& projectFileName, const std::string& stored);

}  // namespace ovmanaged
