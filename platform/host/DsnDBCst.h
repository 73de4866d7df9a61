// Texts of the host's data design package.
#pragma once

namespace host {

// Palette page of the data access components.
inline constexpr const char* srDAccess = "Data Access";
// The inspector's category of properties that link components.
inline constexpr const char* sLinkageCategoryName = "Linkage";
// The dot between an owner's and a component's name.
inline constexpr const char* DotSep = ".";

inline constexpr const char* SDataSetEditorVerb = "Fields &Editor...";
inline constexpr const char* SFieldsEditorCaption = "%s%s%s Fields";
inline constexpr const char* SFieldLinkDesignerCaption = "Field Link Designer";

// Client dataset editor.
inline constexpr const char* SClientDataSetEditor = "Assign Local Data to %s%s%s";
inline constexpr const char* SFetchParams = "&Fetch Params";
inline constexpr const char* SClientDSAssignData = "Assign Local Data...";
inline constexpr const char* SLoadFromFile = "&Load from File...";
inline constexpr const char* SCreateDataSet = "&Create DataSet";
inline constexpr const char* SSaveToXmlFile = "Save to &XML File...";
inline constexpr const char* SSaveToXmlUTF8File = "Save to XML UTF-&8 File...";
inline constexpr const char* SSaveToFile = "Save to &Binary File...";
inline constexpr const char* SClientDSClearData = "Clear &Data";
inline constexpr const char* SAllClientDataFilter =
    "Client data (*.cds;*.xml)|*.cds;*.xml|Binary client data (*.cds)|*.cds|XML client data (*.xml)|*.xml|"
    "All files (*.*)|*.*";
inline constexpr const char* SXMLClientDataFilter = "XML client data (*.xml)|*.xml|All files (*.*)|*.*";
inline constexpr const char* SClientDataFilter = "Binary client data (*.cds)|*.cds|All files (*.*)|*.*";

}  // namespace host
