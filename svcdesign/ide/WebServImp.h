// The older single-dialog WSDL importer that the package offers to other
// packages: Pascal declarations of a WSDL document's port types and schema
// types, split into one unit per target namespace, each handed to a caller's
// callback with the module creator that yields its text. Also its dialog,
// "Web Services Import".
//
// Text from the document that lands in a Pascal string literal is escaped
// for it, and names become valid identifiers (a leading digit included).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/host/ToolsAPI.h"
#include "platform/soap/WSDLItems.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace svcdesign::WebServImp {

enum TWSDLImportOption { wiOneOutAsFunction, wiDocStyleStructsAsParams };
using TWSDLImportOptions = rtl::TSet<TWSDLImportOption>;

enum TInterfaceMapKind { imPortType, imOperation, imPart };

struct TInterfaceMap {
  std::string Namespace;
  TInterfaceMapKind Kind = imPortType;
  std::string PortType;
  std::string Operation;
  std::string Part;
  std::string NewName;
};

enum PartType { pUnknown, pIn, pOut, pInOut, pReturn };

struct TPartInfo {
  std::string Name;
  PartType Kind = pUnknown;
  std::string TypeName;  // the Pascal type
};

struct TComplexType {
  static constexpr int ckElement = 0, ckSimpleType = 3, ckClass = 7, ckArray = 17;
  std::string PascalName;
  std::string XMLName;
  int Kind = ckClass;
  std::string Namespace;
  std::string BaseClass;
  bool Written = false;
  // What the declaration needs: the aliased or element type; the array's
  // element type and dimensions; the enumeration values; the class members
  // (name, Pascal type).
  std::string AliasOf;
  int Dimensions = 0;
  std::vector<std::string> Values;
  std::vector<std::pair<std::string, std::string>> Members;
};

// The XML data-binding manager's options, as the importer sets them up.
class TBindingManager {
public:
  TBindingManager();
  std::map<std::string, std::string, std::less<>> Options;
  // The option of that name (case-insensitive); false when there is none.
  bool FindOption(const std::string& name, std::string& value) const;
};

// Writes one class declaration: fields under "private", properties under
// "published".
class TSoapClassDecl {
public:
  static std::string Write(const TComplexType& type);
};

class TWebServImp : public rtl::TObject {
public:
  TWebServImp();

  std::string StringType = "string";
  std::string BaseClass = "TRemotable";
  bool AutoValidate = true;
  TWSDLImportOptions Options;
  std::vector<TInterfaceMap> InterfaceMap;
  TBindingManager BindingManager;

  // Interface declarations of every port type not bound to HTTP, then those
  // of the imported documents.
  std::vector<std::string> GetPascalInterface(soap::TWSDLItems& items);
  // The argument text of an operation ("(...): T; " or "; ").
  std::string GetPascalArguments(soap::TWSDLItems& items, const soap::TWSDLOperation& op,
                                 const std::string& portType, const std::string& ns, bool& isFunction);
  // The Pascal type of a schema type's local name.
  std::string GetPascalDataType(const std::string& localName) const;
  // The name as a valid identifier (with AutoValidate).
  std::string ValidateName(const std::string& name) const;
  // The types of every schema the document and its imports hold.
  std::vector<TComplexType> GetPascalTypes(soap::TWSDLItems& items);
  // The type section for the types.
  std::string GetPascalTypeDef(std::vector<TComplexType>& types);

  // The recorded new name of an item, or empty.
  std::string MappedName(TInterfaceMapKind kind, const std::string& portType, const std::string& operation = {},
                         const std::string& part = {}) const;

  // When false, no GUID can be made (tests switch GUIDs off this way).
  bool CanCreateGUIDs = true;

private:
  std::string Validated(TInterfaceMapKind kind, const std::string& ns, const std::string& portType,
                        const std::string& operation, const std::string& part, const std::string& name);
  void CollectSchemaTypes(xml::TXMLSchemaDef* schema, std::vector<TComplexType>& types);
  std::string TypeOfQName(const std::string& qname) const;
};

// "'" + text with each "'" doubled + "'".
std::string PascalQuoted(const std::string& text);

// The creator of every unit of GenerateUnits; one per package load.
class TWSDLUnitCreator : public com::TInterfaced<host::IToolsModuleCreator> {
public:
  std::string Types;
  std::string Registrations;
  std::string Forwards;
  std::string UsesClause;
  bool IsTypeUnit = false;
  int UnitIndex = 0;

  // IToolsCreator
  std::string GetCreatorType() override { return "Unit"; }
  bool GetExisting() override { return false; }
  std::string GetFileSystem() override { return {}; }
  com::IPtr<host::IOTAProject> GetOwner() override { return host::GetActiveProject(); }
  bool GetUnnamed() override { return true; }
  // IToolsModuleCreator
  std::string GetAncestorName() override { return {}; }
  std::string GetImplFileName() override { return {}; }
  std::string GetIntfFileName() override { return {}; }
  std::string GetFormName() override { return {}; }
  bool GetMainForm() override { return false; }
  bool GetShowForm() override { return true; }
  bool GetShowSource() override { return true; }
  com::IPtr<host::IOTAFile> NewFormFile() override { return nullptr; }
  // The unit's text under the identifier the host will give the new module.
  com::IPtr<host::IOTAFile> NewImplSource() override;
  com::IPtr<host::IOTAFile> NewIntfSource() override { return nullptr; }
  void FormCreated(com::IInterface*) override {}

  // The unit's text for a module identifier.
  std::string NewModuleSource(const std::string& moduleIdent) const;
};

// Takes the WSDL file name and the creator; answers the name of the unit it created.
using TUnitCallback = std::function<std::string(const std::string& FileName, TWSDLUnitCreator* Creator)>;

void GenerateUnits(const std::string& FileName, const TUnitCallback& Callback);
void GenerateUnits(const std::string& FileName, const TUnitCallback& Callback, bool OneOutAsFunction,
                   bool WideStrings, bool NamespaceFromWSDL, const std::string& BaseClass,
                   bool CreateGUIDs = true);

// The package's one creator (nil before the unit's initialization).
TWSDLUnitCreator* UnitCreator();
void Initialize();
void Finalize();

// The dialog.
class TWSDLImporter : public vcl::TForm {
public:
  explicit TWSDLImporter(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TWSDLImporter"; }

  // Set by "&Generate".
  bool Generate = false;

  void WSDLSourceChange();
  void FileOpen1Accept();
  void Edit1Exit();
  void GenerateButtonClick();
  void HelpButtonClick();

  vcl::TEdit& WSDLSource() const { return Control<vcl::TEdit>("WSDLSource"); }
  vcl::TEdit& Edit1() const { return Control<vcl::TEdit>("Edit1"); }
  vcl::TButton& GenerateButton() const { return Control<vcl::TButton>("GenerateButton"); }
};

}  // namespace svcdesign::WebServImp
