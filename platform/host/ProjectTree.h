// The project tree: the project group's projects as nodes ("containers")
// with their files below them, and the container manager, which knows
// which tool (container creator) makes the entry and the node of a file.
//
// A personality registers tools (IContainerCreator + IFileEntryCreator)
// with ContainerManager(); a file's container id comes from the tools'
// DefaultFor extensions, mapped by the project's IContainerIdOverride. A
// project makes its own node (TBaseProject::GetProjectContainer), which
// builds its children from the project's entries (ReconcileChildren).
//
// Every node offers commands (caption, check mark, enabled): its custom
// commands, then the standard ones of its kind.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/host/CustomProject.h"

namespace host {

class TProjectContainer;
class TProjectTreeModel;

// One command of a node.
struct TNodeCommand {
  std::string Caption;
  bool Checked = false;
  bool Enabled = true;
  int Ordinal = -1;  // the local command's ordinal (TLocalCommand); -1 for a node's own
  std::function<void()> Execute;
};
using TNodeCommands = std::vector<TNodeCommand>;

// The host's standard (local) commands of project nodes, by ordinal.
enum TLocalCommand : int {
  lcActivate = 0,
  lcCompile = 1,
  lcBuild = 2,
  lcClean = 3,
  lcAdd = 4,
  lcRemoveFile = 5,
  lcSave = 6,
  lcSaveAs = 7,
  lcRename = 8,
  lcOptions = 9,
  lcAddReference = 10,
  lcAddComReference = 11,
  lcAddActiveX = 12,
  lcAddProjectReference = 13,
  lcAddWebReference = 14,
  lcShowInExplorer = 15,
  lcViewSource = 16,
  lcCloseProject = 17,
  lcRun = 18,
  lcInstall = 19,
};
// The caption of a local command ("Run", "Options...", ...).
std::string LocalCommandCaption(int ordinal);

// Node images.
enum TProjectImage : int {
  piSystemImage = -1,  // the image the system has for the file's type
  piProjectGroup = 0,
  piProject,
  piPackage,
  piFolder,
  piReference,
  piSourceCode,
  piForm,
  piModuleWithForm,
  piPascalFile,
  piConfiguration,
  piWebReference,
};

// Node flags (ordinals): nfCanRename makes the node's file renamable in the tree.
enum TNodeFlag : int { nfCanRemove = 0, nfCanRename = 1 };
using TNodeFlags = rtl::TSet<TNodeFlag>;

// A tool that makes the nodes of a kind of file.
struct IContainerCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5C0E7A41-2D93-4B6E-8F15-7A2C9D3E1B01}");
  // A node for a file this tool handles, under `parent`.
  virtual std::unique_ptr<TProjectContainer> CreateContainer(TProjectContainer* parent, TBaseProject* project,
                                                             const std::string& fileName) = 0;
  // Whether the tool handles the file (by its extension).
  virtual bool CanHandle(const std::string& fileName) = 0;
  virtual std::string GetContainerId() = 0;
  // Adds the extensions (".dll") this tool handles by default.
  virtual void DefaultFor(std::vector<std::string>& extensions) = 0;
};

// The second container face of a tool (the host tests for it; same operations).
struct IContainerCreator2 : IContainerCreator {
  using Base = IContainerCreator;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5C0E7A41-2D93-4B6E-8F15-7A2C9D3E1B02}");
};

struct IFileEntryCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5C0E7A41-2D93-4B6E-8F15-7A2C9D3E1B03}");
  virtual std::unique_ptr<TCustomFileEntry> CreateFileEntry(const std::string& fileName,
                                                            const std::string& containerId,
                                                            TBaseProject* project) = 0;
  // The node of an entry this tool made.
  virtual std::unique_ptr<TProjectContainer> CreateProjectNode(TProjectContainer* parent, TBaseProject* project,
                                                               TProjectContainer* location,
                                                               TCustomFileEntry* entry) = 0;
};

// Container ids of the host's own tools.
inline constexpr const char* DotNetAssemblyContainerId = "DotNetAssemblyCompiler";

class TContainerManager {
public:
  TContainerManager();
  ~TContainerManager();
  // Registers a tool for the registering package (dropped when it unloads).
  void RegisterItemContainerCreator(IContainerCreator* creator);
  void UnregisterItemContainerCreator(IContainerCreator* creator);
  // The tool of a container id (the newest registration wins); nil when none.
  com::IPtr<IContainerCreator> FindCreator(const std::string& containerId);
  // The container id of a file: the newest tool whose DefaultFor lists its
  // extension, else the host's own id for the extension ("File" for most),
  // mapped by the project's IContainerIdOverride when a project is given.
  std::string GetContainerId(const std::string& fileName, const std::string& personality,
                             TBaseProject* project = nullptr);
  // The entry of a file: made by the tool of `creatorId` (or of the file's
  // container id when it is empty), else by the host.
  std::unique_ptr<TCustomFileEntry> CreateFileEntry(const std::string& fileName, const std::string& creatorId,
                                                    TBaseProject* project);
  // The node the tool of the entry's creator id (or the file's container
  // id) makes; nil when no tool makes one. `allowed` stays as given.
  std::unique_ptr<TProjectContainer> GetItemProjectItemContainer(const std::string& fileName,
                                                                 const std::string& text,
                                                                 const std::string& creatorId,
                                                                 TProjectContainer* itemCreator,
                                                                 TProjectContainer* parent, bool& allowed);

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The one container manager; nil after ContainerManagerDone.
TContainerManager* ContainerManager();
// Frees the manager (the host's shut-down); ContainerManager() is nil then.
void ContainerManagerDone();

// ---- nodes

class TProjectContainer : public rtl::TObject {
public:
  TProjectContainer(TProjectTreeModel* model, TBaseProject* project, TProjectContainer* location,
                    std::string fileName);
  ~TProjectContainer() override;

  virtual std::string NodeClassName() const { return "TProjectContainer"; }
  virtual std::string Caption() const;
  // Custom commands first, then the standard ones.
  virtual void GetCustomCommands(TNodeCommands& commands) { (void)commands; }
  virtual void GetStandardCommands(TNodeCommands& commands, int context, bool flag) {
    (void)commands;
    (void)context;
    (void)flag;
  }
  TNodeCommands GetCommands();
  // Builds the children again from the project (the flag: with the
  // nodes that only show while the tree is fully expanded).
  virtual void ReconcileChildren(bool flag) { (void)flag; }

  TProjectTreeModel* Model;
  TBaseProject* Project;     // may be nil (the group's node)
  TProjectContainer* Parent; // the graph location; nil for the root
  std::string FileName;
  TCustomFileEntry* Entry = nullptr;
  int ImageIndex = piSystemImage;
  TNodeFlags NodeFlags;
  std::string DisplayName;   // overrides the caption when set

  const std::vector<std::unique_ptr<TProjectContainer>>& Children() const { return FChildren; }
  TProjectContainer* AddChild(std::unique_ptr<TProjectContainer> child);
  TProjectContainer* InsertChild(size_t index, std::unique_ptr<TProjectContainer> child);
  void ClearChildren() { FChildren.clear(); }
  // The child of that caption (SameText); nil when none.
  TProjectContainer* FindChild(const std::string& caption) const;

private:
  std::vector<std::unique_ptr<TProjectContainer>> FChildren;
};

// A plain file node.
class TStdFileContainer : public TProjectContainer {
public:
  TStdFileContainer(TProjectTreeModel* model, TBaseProject* project, TProjectContainer* location,
                    std::string fileName, int image = piSystemImage, TNodeFlags flags = {}, bool objectRef = false)
      : TProjectContainer(model, project, location, std::move(fileName)), ObjectRef(objectRef) {
    ImageIndex = image;
    NodeFlags = flags;
  }
  std::string NodeClassName() const override { return "TStdFileContainer"; }
  void GetStandardCommands(TNodeCommands& commands, int context, bool flag) override;
  bool ObjectRef;
};

// A unit with a form: its form node below it.
class TStdOrvaneFileContainer : public TStdFileContainer {
public:
  TStdOrvaneFileContainer(TProjectTreeModel* model, TBaseProject* project, TProjectContainer* location,
                          TUsesEntry* entry);
  std::string NodeClassName() const override { return "TStdOrvaneFileContainer"; }
};

class TDefaultFileContainer : public TStdFileContainer {
public:
  TDefaultFileContainer(TProjectTreeModel* model, TBaseProject* project, TProjectContainer* location,
                        std::string fileName)
      : TStdFileContainer(model, project, location, std::move(fileName)) {}
  std::string NodeClassName() const override { return "TDefaultFileContainer"; }
};

// A fixed category node ("References", "Build Configurations", ...).
class TCategoryContainer : public TProjectContainer {
public:
  TCategoryContainer(TProjectTreeModel* model, TBaseProject* project, TProjectContainer* location,
                     std::string caption, int image = piFolder)
      : TProjectContainer(model, project, location, {}) {
    DisplayName = std::move(caption);
    ImageIndex = image;
  }
  std::string NodeClassName() const override { return "TCategoryContainer"; }
};

// The build-configurations node of an MSBuild project.
class TBaseConfigurationContainer : public TCategoryContainer {
public:
  TBaseConfigurationContainer(TProjectTreeModel* model, TBaseProject* project, TProjectContainer* location)
      : TCategoryContainer(model, project, location, "Build Configurations", piConfiguration) {}
  std::string NodeClassName() const override { return "TBaseConfigurationContainer"; }
};

// The web references of a project (the folder entries of kind
// "WebReferenceFolder" are listed below it).
class TWebReferencesCategory : public TCategoryContainer {
public:
  TWebReferencesCategory(TProjectTreeModel* model, ICustomProjectGroupProject* project, TProjectContainer* location);
  std::string NodeClassName() const override { return "TWebReferencesCategory"; }
};

// The node of a project: a "References" category with the assembly
// references, then the other files. Children come from CreateChildNode,
// which subclasses refine.
class TStdProjectContainer : public TProjectContainer {
public:
  TStdProjectContainer(TProjectTreeModel* model, std::string projectFileName, TBaseProject* project);
  std::string NodeClassName() const override { return "TStdProjectContainer"; }
  void GetStandardCommands(TNodeCommands& commands, int context, bool flag) override;
  void ReconcileChildren(bool flag) override;
  // The node of one entry; nil (and Allowed false) for none.
  virtual std::unique_ptr<TProjectContainer> CreateChildNode(TCustomFileEntry* entry, bool& allowed);
  // Where the node of an entry goes: the references category for
  // assembly references, this node otherwise.
  TProjectContainer* GetParentNode(TCustomFileEntry* entry);
  // Categories added by the node's class; kept across reconciling.
  void AddCategory(std::unique_ptr<TProjectContainer> category);

protected:
  std::vector<std::unique_ptr<TProjectContainer>> FCategories;
  TProjectContainer* FReferences = nullptr;
};

class TDotNetStdProjectContainer : public TStdProjectContainer {
public:
  TDotNetStdProjectContainer(TProjectTreeModel* model, std::string projectFileName,
                             ICustomProjectGroupProject* project);
  std::string NodeClassName() const override { return "TDotNetStdProjectContainer"; }
};

class TStdPackageProjectContainer : public TStdProjectContainer {
public:
  TStdPackageProjectContainer(TProjectTreeModel* model, std::string projectFileName, TBaseProject* project);
  std::string NodeClassName() const override { return "TStdPackageProjectContainer"; }
  void GetStandardCommands(TNodeCommands& commands, int context, bool flag) override;
};

// The node of one assembly reference: "Copy Local" (checked as the
// reference copies) and "Remove Reference".
class TStdCsAsmLeafContainer : public TStdFileContainer {
public:
  TStdCsAsmLeafContainer(TProjectTreeModel* model, TBaseProject* project, TProjectContainer* location,
                         TCustomFileEntry* entry);
  std::string NodeClassName() const override { return "TStdCsAsmLeafContainer"; }
  std::string Caption() const override;
  void GetCustomCommands(TNodeCommands& commands) override;
};

// The host's tool for .NET assembly references (container id
// "DotNetAssemblyCompiler", files ".dll").
class TCsAsmTool : public com::TInterfaced<IContainerCreator2, IFileEntryCreator> {
public:
  std::unique_ptr<TProjectContainer> CreateContainer(TProjectContainer* parent, TBaseProject* project,
                                                     const std::string& fileName) override;
  bool CanHandle(const std::string& fileName) override;
  std::string GetContainerId() override { return DotNetAssemblyContainerId; }
  void DefaultFor(std::vector<std::string>& extensions) override { extensions.push_back(".dll"); }
  std::unique_ptr<TCustomFileEntry> CreateFileEntry(const std::string& fileName, const std::string& containerId,
                                                    TBaseProject* project) override;
  std::unique_ptr<TProjectContainer> CreateProjectNode(TProjectContainer* parent, TBaseProject* project,
                                                       TProjectContainer* location, TCustomFileEntry* entry) override;
};

// ---- the tree

// The project manager's tree over the project group: the group's node with
// each project's node below it.
class TProjectTreeModel {
public:
  TProjectTreeModel();
  ~TProjectTreeModel();
  TProjectTreeModel(const TProjectTreeModel&) = delete;
  TProjectTreeModel& operator=(const TProjectTreeModel&) = delete;

  // Builds the tree again from the group (`full`: with the nodes that show
  // only while the tree is fully expanded).
  void Refresh(bool full = true);
  TProjectContainer* Root() const { return FRoot.get(); }
  // A node by its path of captions below the root ("Project1/References/Acme.dll").
  TProjectContainer* FindNode(const std::string& path) const;
  // Runs the command of that caption ("&" ignored, SameText) on a node;
  // EToolsAPIError naming the command when the node has none or it is
  // disabled. The tree is built again afterwards.
  void RunCommand(TProjectContainer* node, const std::string& caption);
  // The tree as indented lines: caption, then the commands' check marks
  // ("Caption  [Copy Local: x]") where a node shows any.
  std::string Print() const;

private:
  std::unique_ptr<TProjectContainer> FRoot;
  bool FFull = true;
};

// The host's project manager view: refreshed when a personality asks.
TProjectTreeModel& ProjectManager();

}  // namespace host
