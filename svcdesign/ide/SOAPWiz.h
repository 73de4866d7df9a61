// The "SOAP Server Application" gallery item: runs the host's web server
// application wizard with an extension that puts a SOAP dispatcher, an
// invoker and a WSDL publisher on the web module, then offers to add an
// invokable interface.
#pragma once
#include <cstdint>
#include <string>
#include "platform/host/ToolsAPI.h"
#include "platform/webdesign/WebAppWizard.h"

namespace svcdesign::SOAPWiz {

inline constexpr const char* sSoapAppWizName = "SOAP Server Application";
inline constexpr const char* sSoapAppWizComment = "Creates a new SOAP server application DLL or EXE";
inline constexpr const char* sSoapAppWizIDPrefix = "Varnel.NewSoapModule.";
inline constexpr const char* sSoapAppWizIcon = "NEWSOAPICON";
inline constexpr const char* sSoapAppCaption = "New SOAP Server Application";
inline constexpr const char* sCreateInterfaceQuestion = "Create Interface for SOAP module?";
inline constexpr int SoapAppHelpContext = 12200;
inline constexpr int CreateInterfaceHelpContext = 12202;

// The web module's form: %0:s the module name, %1:s the invoker class without "T".
extern const char* const sSoapWebModuleText;

class TNewSoapModuleExpert
    : public host::TNotifierObject<host::IToolsGalleryWizard3, host::IToolsProjectWizard> {
public:
  explicit TNewSoapModuleExpert(const std::string& APersonality) : Personality(APersonality) {}
  std::string Personality;

  // IOTAWizard
  std::string GetIDString() override { return sSoapAppWizIDPrefix + Personality; }
  std::string GetName() override { return sSoapAppWizName; }
  int GetState() override { return 0; }
  void Execute() override;
  // IToolsGalleryWizard
  std::string GetAuthor() override;
  std::string GetComment() override { return sSoapAppWizComment; }
  std::string GetPage() override;
  host::HICON GetGlyph() override;
  // IToolsGalleryWizard2 (answered through IToolsGalleryWizard3)
  std::string GetDesigner() override { return "ofm"; }
  // IToolsGalleryWizard3
  com::IPtr<host::IOTAGalleryCategory> GetGalleryCategory() override { return nullptr; }
  std::string GetPersonality() override { return Personality; }

  host::IOTAWizard* AsWizard() { return static_cast<host::IToolsGalleryWizard3*>(this); }
};

class TWebWizardExt : public com::TInterfaced<webdesign::IWebWizardExt> {
public:
  explicit TWebWizardExt(const std::string& APersonality) : Personality(APersonality) {}
  std::string Personality;
  uint8_t ProjectKind = 0;

  std::string GetCaption() override { return sSoapAppCaption; }
  int GetHelpContext() override { return SoapAppHelpContext; }
  void GetSources(uint8_t kind, const std::string& p2, const std::string& p3, const std::string& p4,
                  const std::string& p5, std::string& implSource, std::string& intfSource,
                  std::string& formText) override;
  uint8_t GetProjectKind() override { return ProjectKind; }
  void SetProjectKind(uint8_t kind) override { ProjectKind = kind; }
};

void Register();

}  // namespace svcdesign::SOAPWiz
