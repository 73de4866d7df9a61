// The host's services object as the packages reach it: the active project
// with its modules, the active designer kind and the host executable's folder.
// Tests (and idehost) create one THostServices and install it; packages only
// query it through VarnelIDEServices.
#pragma once
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"

namespace host {

// One module of a project, as the host describes it.
struct IOTAModuleInfo : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B01}");
  virtual std::string GetFileName() = 0;
};

struct IOTAProject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B02}");
  virtual std::string GetFileName() = 0;
  virtual int GetModuleCount() = 0;
  virtual com::IPtr<IOTAModuleInfo> GetModule(int index) = 0;
};

// The module side of the services object: which project is active.
struct IOTAModuleServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B03}");
  virtual com::IPtr<IOTAProject> GetActiveProject() = 0;
};

// The environment side: the kind of designer the host is showing.
struct IIdeEnvironmentServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B04}");
  virtual std::string GetActiveDesignerType() = 0;
};

// A project held in memory: a file name and its modules' file names.
class TProject : public com::TInterfaced<IOTAProject> {
public:
  explicit TProject(std::string fileName = {}) : FileName(std::move(fileName)) {}
  std::string GetFileName() override { return FileName; }
  int GetModuleCount() override { return static_cast<int>(ModuleFileNames.size()); }
  com::IPtr<IOTAModuleInfo> GetModule(int index) override;

  std::string FileName;
  std::vector<std::string> ModuleFileNames;
};

// The services object. Everything is plain data that its owner sets.
class THostServices : public com::TInterfaced<IOTAModuleServices, IIdeEnvironmentServices> {
public:
  com::IPtr<IOTAProject> GetActiveProject() override { return ActiveProject; }
  std::string GetActiveDesignerType() override { return ActiveDesignerType; }

  com::IPtr<IOTAProject> ActiveProject;
  std::string ActiveDesignerType;
  // The host executable's folder; empty means the folder of the running program.
  std::string ExeFolder;
};

// The one services object of the running host, or none.
extern com::IPtr<com::IInterface> VarnelIDEServices;

// Installs (or, with nullptr, removes) the services object.
void SetIDEServices(THostServices* services);
// The installed object as THostServices, or nullptr.
THostServices* IDEServices();

// The active project of the host, or none (no services or no project).
com::IPtr<IOTAProject> GetActiveProject();

// The folder of the host executable, without a trailing delimiter.
std::string GetHostExeFolder();

}  // namespace host
