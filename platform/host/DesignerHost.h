// The host's own objects behind the designer framework: the design
// environment it hands to designers and the module behind an open form.
// Both record every operation a designer calls (ComponentDesigner::Log())
// and answer from fields that tests and idehost set.
#pragma once
#include <string>
#include <vector>
#include "platform/host/ComponentDesigner.h"

namespace host::ComponentDesigner {

class THostDesignEnvironment : public com::TInterfaced<IDesignEnvironment> {
public:
  // What the operations answer.
  std::string ProjectName = "Project1";
  std::string ProjectDirectory;
  std::string SearchPath;
  std::string LanguageName = "Orvane";
  TDesignOptions Options;
  TRect WorkArea{0, 0, 1024, 768};
  int32_t OffsetX = 0, OffsetY = 0;
  bool AutoCreateForms = true;
  // The form resources added through AddFormResource: name and text.
  std::vector<std::pair<std::string, std::string>> FormResources;

  void ResetCompClass() override;
  void ShowHelpKeyword(const std::string& keyword, const std::string& helpFile) override;
  void Reserved3() override;
  void SetDesignerMode(uint8_t mode) override;
  void BeginDesignerUpdate() override;
  void EndDesignerUpdate() override;
  std::string GetProjectName() override;
  std::string GetProjectDirectory() override;
  std::string GetSearchPath(bool forDesign) override;
  std::string GetLanguageName() override;
  void Reserved11() override;
  bool GetSnapToGrid() override;
  void Reserved13() override;
  void Reserved14() override;
  int32_t GetGridSize() override;
  void GetDesignOptions(TDesignOptions& options) override;
  TRect GetWorkArea() override;
  void GetDesignerOffset(int32_t& x, int32_t& y) override;
  void Reserved19() override;
  void Reserved20() override;
  void Reserved21() override;
  void Reserved22() override;
  void ActivateObject(uint8_t kind, IInterface* activatable) override;
  void ShowStatus(const std::string& text, bool busy) override;
  void ModalStarted() override;
  void ModalEnded() override;
  void OpenUnit(const std::string& fileName) override;
  std::string ExpandMacros(const std::string& text) override;
  bool GetAutoCreateForms() override;
  void AddFormResource(const std::string& s1, const std::string& s2, rtl::TStrings& strings,
                       rtl::TMemoryStream& stream) override;
};

// The module of an open form: its unit and form file, as a designer module
// and as a tools-API module.
class TFormModule : public com::TInterfaced<IDesignerModule, IOTAModule> {
public:
  // The files in module order: the unit first, then the form file.
  explicit TFormModule(std::vector<std::string> files) : FFiles(std::move(files)) {}
  bool ReadOnly = false;
  bool Inherited = false;
  // Names given out by the enumerations.
  std::vector<std::string> Methods, ProjectModules;
  int ModifiedCount = 0;

  // IDesignerModule
  void SetDesignerActive(bool active) override;
  void CreateMethod(const std::string& name, IInterface* eventInfo) override;
  void SaveModule() override;
  std::string GetMethodName(const std::string& value) override;
  void GetMethods(IInterface* eventInfo, const TGetStrProc& proc) override;
  bool GetReadOnly() override { return ReadOnly; }
  void Modified() override;
  bool MethodExists(const std::string& name) override;
  void ValidateComponent(IInterface* compInfo, const std::string& s1, const std::string& s2) override;
  void ComponentRenamed(IInterface* compInfo, const std::string& newName) override;
  void RenameMethod(const std::string& oldName, const std::string& newName) override;
  void ShowMethod(const std::string& name) override;
  void GetProjectModules(const TGetStrProc& proc) override;
  void AddUsesUnit(const std::string& unitName) override;
  void ShowSource() override;
  void Reserved16() override;
  void ShowForm() override;
  std::string GetAncestorClass(const std::string& className) override;
  void ConvertText(const std::string& text, rtl::TStrings& in, rtl::TStrings& out) override;
  void Reserved20() override;
  bool GetInherited() override { return Inherited; }
  std::string GetFileName() override;
  void CreateEventMethod(const std::string& s1, const std::string& s2, IInterface* eventInfo,
                         const std::string& s3) override;
  bool GetModuleReadOnly() override { return ReadOnly; }
  bool GetDestroying() override { return false; }
  void Activate() override;

  // IOTAModule
  int GetModuleFileCount() override { return static_cast<int>(FFiles.size()); }
  std::string GetModuleFileName(int index) override;
  com::IPtr<IOTAProject> GetOwner() override { return nullptr; }
  com::IPtr<IOTAEditor> PrimaryEditor() override { return nullptr; }

private:
  std::vector<std::string> FFiles;
};

}  // namespace host::ComponentDesigner
