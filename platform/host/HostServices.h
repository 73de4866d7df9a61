// The host's services object: module creation into the active project, the
// open modules, the environment answers and the message view. Tests (and
// idehost) create one THostServices, set what it answers and install it;
// packages reach it only through VarnelIDEServices. It records what it was
// asked: modules created (file names and texts), follow-up calls on the
// modules in order, messages.
#pragma once
#include <string>
#include <vector>
#include "platform/host/Projects.h"
#include "platform/host/ToolsAPI.h"

namespace host {

// A module creation or text replacement refused by the host (a file name
// outside the project folder, a file on disk the host did not create).
class ECreateModuleError : public EToolsAPIError {
public:
  using EToolsAPIError::EToolsAPIError;
};

class TModule;

class THostServices
    : public com::TInterfaced<IOTAModuleServices, IIdeModuleServices, IIdeEnvironmentServices, IIdeMessageServices> {
public:
  THostServices();
  ~THostServices() override;

  // ---- what the host answers (set by its owner)
  com::IPtr<IOTAProject> ActiveProject;
  std::string ActiveDesignerType = "ofm";
  // Answered with a trailing separator added; empty answers empty.
  std::string TemplateDirectory;
  // Answered as it stands; empty means rtl::SettingsFolder().
  std::string SettingsDirectory;
  // The host executable's folder; empty means the folder of the running program.
  std::string ExeFolder;
  // The active personality (what the gallery shows).
  std::string Personality;

  // ---- what the host was asked
  struct TFileRecord {
    std::string FileName;  // full native name
    std::string Text;
  };
  struct TModuleRecord {
    std::string CreatorType;
    std::string AncestorName;
    std::string FormName;
    std::string FormText;            // empty without a form
    std::vector<TFileRecord> Files;  // implementation first, then the interface file
    std::string ProjectFileName;     // the owner project; empty when none
    bool Replaced = false;           // an existing module of the project got the new text
    bool Written = false;            // false for a module without a project (kept in memory)
  };
  std::vector<TModuleRecord> CreatedModules;
  // Follow-up calls on modules and editors, in order, e.g.
  // "PrimaryEditor /p/Unit1.pas", "Show /p/Unit1.pas", "Activate /p/Unit1.pas".
  std::vector<std::string> Calls;
  // The message view, oldest first.
  std::vector<std::string> Messages;

  // A file the host wrote, for undoing a failed gesture.
  struct TWrittenFile {
    std::string FileName;
    bool Existed = false;
    std::string OldText;
  };
  const std::vector<TWrittenFile>& WrittenFiles() const { return FWritten; }
  // Undoes every file write since the last Commit (new files are removed,
  // replaced ones get their old text back), newest first; the project files
  // it saved are restored the same way.
  void Rollback();
  // Forgets the record of written files (the gesture succeeded).
  void Commit() { FWritten.clear(); }

  // IOTAModuleServices
  com::IPtr<IOTAProject> GetActiveProject() override { return ActiveProject; }
  // IIdeModuleServices
  com::IPtr<IOTAModule> CreateModule(IToolsModuleCreator* creator) override;
  int GetModuleCount() override;
  com::IPtr<IOTAModule> GetModule(int index) override;
  void GetNewModuleName(const std::string& prefix, std::string& unitIdent, std::string& fileName,
                        std::string& className) override;
  // IIdeEnvironmentServices
  std::string GetActiveDesignerType() override { return ActiveDesignerType; }
  std::string GetTemplateDirectory() override;
  std::string GetSettingsDirectory() override;
  // IIdeMessageServices
  void AddTitleMessage(const std::string& text) override { Messages.push_back(text); }
  void ClearMessages() override { Messages.clear(); }

  // Writes a file the host creates or replaces, recorded for Rollback.
  // Through a temporary file in the same folder, so a failed write leaves
  // no half-written file.
  void WriteHostFile(const std::string& fileName, const std::string& text);
  // Saves a project through WriteHostFile.
  void SaveProject(TProject& project);

private:
  friend class TModule;
  friend class TModuleEditor;
  std::vector<com::IPtr<IOTAModule>> FModules;
  std::vector<TWrittenFile> FWritten;
};

// Installs (or, with nullptr, removes) the services object as VarnelIDEServices.
void SetIDEServices(THostServices* services);
// The installed object as THostServices, or nullptr.
THostServices* IDEServices();

}  // namespace host
