// The web-reference engine: turns a service URL into a reference folder
// "<project folder>/Web References/<folder>" holding the service's documents,
// the map file (the discovery results) and the proxy source that wsdl.exe
// generates in the project's language, and adds them to the project. It also
// updates a reference in place, and removes what an add generated when the
// add fails.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Classes.h"
#include "svcbrowse/UDDIBrowserForm.h"

namespace svcbrowse {

// What the project's personality says about its proxies.
struct TPersonalitySettings {
  std::string Language;       // wsdl.exe's " /l:" value
  std::string Extension;      // of the proxy source, with its dot
  std::string ReferenceName;  // "Reference", or empty: proxies are named after the service
  std::string Namespace;      // the proxy's namespace; empty: from the proxy's name
};

inline constexpr const char* WebReferencesFolder = "Web References";
inline constexpr const char* DiscoResultsFile = "results.discomap";
inline constexpr const char* WebServicesAssembly = "System.Web.Services.dll";

// Whether a name from a discovery results file may be used as a file of the
// reference folder: a plain name, no folder part, not "." or "..".
bool IsPlainFileName(const std::string& name);

class TWebRef {
public:
  // Raises when the project's personality offers no code provider (before
  // any folder is made). With makeUnique the folder name gets the first free
  // suffix (Name, Name1, Name2, ...). The folder is made when missing.
  TWebRef(com::IPtr<host::IOTAProject> project, std::string url, std::string folderName, bool makeUnique);

  // Generates the files and adds them to the project; on any failure what
  // was generated is deleted and the failure raised again.
  void Add();
  // Regenerates the files of an existing reference in place.
  void Update();

  void GenerateFiles();
  void AddFilesToProject();
  void DeleteAll();
  // Reads the discovery results; names that are not plain file names are
  // left out (and reported).
  void LoadDiscoMapFile(const std::string& fileName);
  // The first map file of the project in the reference folder; false when
  // there is none.
  bool LoadExistingDiscoMap();
  void UpdateOpenModules();
  // The part of the folder name a service-named proxy is named after.
  std::string HostDomainPart() const;

  com::IPtr<host::IOTAProject> Project;
  std::string Url;
  std::string FolderName;
  std::string UniqueNumber;
  std::string WebReferencesDir;
  std::string FolderPath;
  std::vector<std::string> WsdlSwitches;
  std::string MapFile;
  std::string WsdlFile;
  std::string DiscoFile;
  std::string ProxyFile;
  rtl::TStringList SchemaFiles;
  TPersonalitySettings Settings;

private:
  std::string PathOf(const std::string& name) const;
  // On update, the proxy the project already lists for the map file.
  std::string FExistingProxy;
  // The "Web References" folder was made for this reference.
  bool FCreatedReferencesDir = false;
};

struct IWebRefCreator : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0DB3D194-739E-42ED-9C36-1A691ADCFC9D}");
  virtual void AddWebReference(host::IOTAProject* project) = 0;
};

class TWebRefCreator : public com::TInterfaced<IWebRefCreator> {
public:
  TWebRefCreator();
  ~TWebRefCreator() override;

  // Saves the project (and its modules), then shows the dialog.
  void AddWebReference(host::IOTAProject* project) override;
  void UpdateWebReference(host::IOTAProject* project, const std::string& url, const std::string& folderName);
  // The dialog's add event.
  void AddWebReferenceClick(rtl::TObject* sender, const std::string& url, const std::string& folderName);
  // The folder of the project's reference to that URL (same URL in any
  // letter case).
  bool HasExistingWebRef(const std::string& url, std::string& folderName);

  TUDDIBrowser* Dialog() const { return FDialog; }
  TWebRef* CurrentWebRef() const { return FWebRef.get(); }

private:
  void SetProject(host::IOTAProject* project);
  void InitCurrentWebRef(const std::string& url, const std::string& folderName, bool makeUnique);
  com::IPtr<host::IOTAProject> FProject;
  std::unique_ptr<TWebRef> FWebRef;
  TUDDIBrowser* FDialog = nullptr;
};

// The package's one creator, or nullptr.
extern TWebRefCreator* WebRefCreator;

}  // namespace svcbrowse
