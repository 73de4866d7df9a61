// The module services of the host: module creation into the active project,
// the open modules and their follow-up calls, and the files the host wrote
// (for undoing a failed gesture). A unit of THostServices (Services.h).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/host/Projects.h"
#include "platform/host/ServiceUnit.h"
#include "platform/host/ToolsAPI.h"

namespace host {

// A module creation or text replacement refused by the host (a file name
// outside the project folder, a file on disk the host did not create).
class ECreateModuleError : public EToolsAPIError {
public:
  using EToolsAPIError::EToolsAPIError;
};

class TModule;

class TModuleServices : public THostServiceUnit<IOTAModuleServices, IIdeModuleServices, IOTAActionServices> {
public:
  // ---- what the host answers (set by its owner)
  com::IPtr<IOTAProject> ActiveProject;

  // ---- what the host was asked
  struct TFileRecord {
    std::string FileName;  // full native name
    // The text written, shared with the creator's file object, not copied.
    std::shared_ptr<const std::string> Source;
    const std::string& Text() const { return *Source; }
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

  // IOTAActionServices: recorded in Calls as "ReloadFile <file>".
  bool ReloadFile(const std::string& fileName) override;

  // Writes a file the host creates or replaces, recorded for Rollback.
  // Through a temporary file in the same folder, so a failed write leaves
  // no half-written file.
  void WriteHostFile(const std::string& fileName, const std::string& text);
  // Saves a project through WriteHostFile.
  void SaveProject(TProject& project);

protected:
  TModuleServices() = default;
  ~TModuleServices();

private:
  friend class TModule;
  friend class TModuleEditor;
  THostServices& Host();
  std::vector<com::IPtr<IOTAModule>> FModules;
  std::vector<TWrittenFile> FWritten;
};

}  // namespace host
