// Texts of the web-services front end, and the host's template folders.
#pragma once
#include <string>

namespace svcdesign {

// Wizard identities shown in the gallery.
inline constexpr const char* sWizardAuthor = "Quintor";
inline constexpr const char* sWebServicesPage = "WebServices";
inline constexpr const char* sWSDLImpWizName = "WSDL Importer";
inline constexpr const char* sWSDLImpWizComment = "Creates a Client Proxy from a WSDL Document";
inline constexpr const char* sWSDLImpWizID = "Varnel.WSDLWizard";
inline constexpr const char* sWSDLImpWizIcon = "WSDLIMPORTCPP";

// The import dialog.
inline constexpr const char* sNextCaption = "&Next >";
inline constexpr const char* sFinishCaption = "&Finish";
inline constexpr const char* sOverwriteImport =
    "A WSDL import with the same unit name exists in the active project.  Would you like to overwrite this import?";
inline constexpr const char* sOpenWSDLFilter =
    "WSDL Files (*.wsdl, *.xml)|*.wsdl;*.xml|XML Files (*.xml)|*.xml|All files (*.*)|*.*";
inline constexpr const char* sTypesNode = "Types";
inline constexpr const char* sInterfacesNode = "Interfaces";
inline constexpr const char* sUDDINode = "UDDI";

// Attribute captions.
inline constexpr const char* sAttrName = "Name";
inline constexpr const char* sAttrNamespace = "Namespace";
inline constexpr const char* sAttrOperations = "Operations";
inline constexpr const char* sAttrStyle = "Style";
inline constexpr const char* sAttrTransport = "Transport";
inline constexpr const char* sAttrBinding = "Binding";
inline constexpr const char* sAttrSOAPAction = "SOAPAction";
inline constexpr const char* sAttrReturns = "Returns";
inline constexpr const char* sAttrParameters = "Parameters";
inline constexpr const char* sAttrUses = "Uses";
inline constexpr const char* sAttrNativeType = "Native Type";
inline constexpr const char* sAttrVersion = "Version";
inline constexpr const char* sAttrEncoding = "Encoding";
inline constexpr const char* sAttrResource = "Resource";

// The settings file of the import wizard and its sections.
inline constexpr const char* sWSDLImpIniName = "WSDLImp.ini";
inline constexpr const char* sSettingsNotSaved = "Warning: the settings were not saved: %s";
inline constexpr const char* sWizardStateSection = "Wizard State";
inline constexpr const char* sInputFilesSection = "InputFiles";
inline constexpr const char* sImportOptionsSection = "Import Options";

// The host's source templates, with a trailing separator. The first
// non-empty answer is kept until the package unloads.
std::string GetTemplateDir();
// The C++ templates: GetTemplateDir + "cpp" + separator.
std::string GetCppTemplateDir();

// Unit start-up and shut-down: the kept template folder is released.
void DoneSoapDesConst();
// Registration: the titles of the help topics the dialogs and questions name.
void RegisterHelpTopics();

}  // namespace svcdesign
