// The host's web server application wizard, as the web design package offers
// it to other packages: a dialog for the kind of application and its project
// file, then a new project with its main source and one web module. An
// extension object (IWebWizardExt) supplies the dialog's caption and help
// context and the web module's sources.
//
// Web module templates: a personality's template file (WebModFileName) holds
// named sections, each starting at a line "@@section <name>" and running to
// the next such line. Sections are Format strings; their names are the
// entries of SourceTypeNames.
//
// Application kinds (the kind byte): 1 a CGI executable, 2 a shared library
// module, 3 an executable hosted by the web application debugger, which
// registers a class (the class name is asked for).
#pragma once
#include <cstdint>
#include <string>
#include "platform/com/Interfaces.h"
#include "platform/host/ToolsAPI.h"

namespace webdesign {

struct IWebWizardExt : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B70}");
  virtual std::string GetCaption() = 0;
  virtual int GetHelpContext() = 0;
  // The web module's sources for an application kind, the registered class
  // name `p2` (kind 3), the unit identifier `p3`, the module name `p4` and
  // its ancestor `p5`. `intfSource` comes in with the host's own text (empty:
  // no interface file).
  virtual void GetSources(uint8_t kind, const std::string& p2, const std::string& p3, const std::string& p4,
                          const std::string& p5, std::string& implSource, std::string& intfSource,
                          std::string& formText) = 0;
  virtual uint8_t GetProjectKind() = 0;
  virtual void SetProjectKind(uint8_t kind) = 0;
};

enum TWebAppKind : uint8_t { wakCGI = 1, wakLibrary = 2, wakHosted = 3 };

// The section names of web module templates, by source type.
inline constexpr int SourceTypeCount = 14;
extern const char* const SourceTypeNames[SourceTypeCount];

// Flags of GetSourceFromTemplate.
enum TTemplateSourceFlag { tsfAsStored = 1, tsfSource = 2 };

// The template file of a personality's web modules (in the host's template folder).
std::string WebModFileName(const std::string& personality);
// A named section of a template file (without its marker line). With
// tsfSource every line break becomes CR LF and the section's final line
// break is dropped. Raises EToolsAPIError when the file or section is missing.
std::string GetSourceFromTemplate(const std::string& fileName, const std::string& sectionName, int flags);

// Runs the wizard: the dialog (form class TNewWebAppDlg), then the project
// and its modules, made the active project. False when the user cancelled.
// Errors (a refused file, a template missing) raise; files already written
// by this run are removed again.
bool ExecuteWebWizardExt(IWebWizardExt* ext, const std::string& personality);

}  // namespace webdesign
