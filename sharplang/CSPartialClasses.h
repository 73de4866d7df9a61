// Partial-class files of C# forms and user controls: a form's designer code
// in a second file beside it, named like the form with ".Design.cs". New
// modules get the file when "Partial Classes" is on; modules opened from
// disk open it with them when it is there; renaming the form renames it.
#pragma once
#include <string>
#include "platform/host/Creators.h"

namespace sharplang {

class TCsCodeMgrModHandler;

// Offered every new source module; makes a handler for C# modules.
class TCsGauntletHandler : public host::TModuleHandlerGauntletMember {
public:
  void NewSourceModule(host::TSourceModule& module) override;
  // The handler it made last.
  TCsCodeMgrModHandler* LastHandler() const { return FHandler.get(); }

private:
  com::IPtr<TCsCodeMgrModHandler> FHandler;
};

// One per C# source module; lives with it.
class TCsCodeMgrModHandler : public host::TNotifierObject<host::IOTANotifier> {
public:
  explicit TCsCodeMgrModHandler(host::TSourceModule& module) : FModule(&module) {}
  // Finds or makes the design file (see the header comment); raises
  // EToolsAPIError "Design file %s already exists" when a new module's
  // design file is there already.
  void Attach();
  void Destroyed() override { FModule = nullptr; }
  // The design file's name, empty when the module has none.
  const std::string& DesignFile() const { return FDesignFile; }

private:
  host::TSourceModule* FModule;
  std::string FDesignFile;
};

// Renames a module's design file with the module.
class TCsDesignNotifier : public host::TModuleNotifierObject<> {
public:
  explicit TCsDesignNotifier(host::TSourceModule& module) : FModule(&module), FFileName(module.FileName) {}
  void ModuleRenamed(const std::string& newName) override;
  void Destroyed() override;
  void SetIndex(int index) { FIndex = index; }
  int Index() const { return FIndex; }

private:
  host::TSourceModule* FModule;
  std::string FFileName;  // the module's name before the rename
  int FIndex = -1;
};

// The design template of a form's template ("WinFormTemplate.cs" gives
// "WinFormDesignTemplate.cs"), "" for other templates.
std::string DesignTemplateOf(const std::string& templateName);

// The gauntlet member of the package (the registration unit's
// initialization adds it; finalization removes it).
void AddCsGauntletHandler();
void RemoveCsGauntletHandler();
TCsGauntletHandler* CsGauntletHandler();

}  // namespace sharplang
