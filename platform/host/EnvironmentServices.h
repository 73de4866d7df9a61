// The environment services of the host: the active designer, the template
// and settings folders, the host program's folder and the active
// personality. A unit of THostServices (Services.h).
#pragma once
#include <string>
#include "platform/host/ServiceUnit.h"
#include "platform/host/ToolsAPI.h"

namespace host {

class TEnvironmentServices : public THostServiceUnit<IIdeEnvironmentServices> {
public:
  // ---- what the host answers (set by its owner)
  std::string ActiveDesignerType = "ofm";
  // Answered with a trailing separator added; empty answers empty.
  std::string TemplateDirectory;
  // Answered as it stands; empty means rtl::SettingsFolder().
  std::string SettingsDirectory;
  // The host executable's folder; empty means the folder of the running program.
  std::string ExeFolder;
  // The active personality (what the gallery shows).
  std::string Personality;

  // IIdeEnvironmentServices
  std::string GetActiveDesignerType() override { return ActiveDesignerType; }
  std::string GetTemplateDirectory() override;
  std::string GetSettingsDirectory() override;

protected:
  TEnvironmentServices() = default;
  ~TEnvironmentServices() = default;
};

// Where the host program keeps its source templates: the folder "templates"
// beside the host executable, with a trailing separator.
std::string DefaultTemplateDirectory();

}  // namespace host
