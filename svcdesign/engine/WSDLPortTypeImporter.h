// Port type and operation import: turns the port types of one WSDL document
// into model port types with their operations, parts, headers and faults.
#pragma once
#include <string>
#include "svcdesign/engine/WSDLImporter.h"

namespace soap {
class TWSDLItems;
struct TWSDLPortType;
struct TWSDLOperation;
struct TWSDLPart;
}  // namespace soap

namespace svcdesign {

// The SOAP runtime's multi-tier server interface and its operations, in order.
inline constexpr const char* SAppServerSOAP = "IAppServerSOAP";
inline constexpr const char* SInvokable = "IInvokable";
extern const char* const AppServerSOAPOperations[7];

inline constexpr const char* SGUIDTemplate = "Name(%s), Namespace(%s), BindingName(%s), Service(%s), Port(%s)";
inline constexpr const char* SOperationNameMarker = "%operationName%";

// At least the seven multi-tier operations first, under another name.
bool IsPortTypeDerivedFromIAppServerSOAP(const soap::TWSDLPortType& PortType);

// The text with the first occurrence of Find (case included) replaced.
std::string SubstituteStrings(const std::string& Text, const std::string& Find, const std::string& Replace);

// The interface GUID of a port type: the MD5 digest of the filled template.
TGUID MakePortTypeGUID(const std::string& Name, const std::string& Namespace, const std::string& Binding,
                       const std::string& Service, const std::string& Port);

class TWSDLInterfaceImporter : public TWSDLBaseImporter {
public:
  TWSDLInterfaceImporter(const IPtr<IWSDLImporter>& Importer, const TWriteCallback& OnWrite,
                         rtl::TStringList* Warnings);
  // Appends one model port type per port type of Doc. Bindings and services
  // are looked up in every loaded document (Root), the rest in Doc first.
  void ImportPortTypes(soap::TWSDLItems* Root, soap::TWSDLItems* Doc, const IPtr<IWSDLPortTypes>& List);

private:
  void ImportPortType(const soap::TWSDLPortType& PortType, const IPtr<IWSDLPortTypes>& List);
  void ImportOperations(const soap::TWSDLPortType& PortType, const IPtr<IWSDLPortType>& PT,
                        const std::string& Binding);
  IPtr<IWSDLPart> AddPart(const soap::TWSDLPart& Part, ArgumentType Dir, int Target, const IPtr<IWSDLOperation>& Op,
                          bool MIMECheck, const std::string& MIMEOpName);
  void ImportHeaders(const IPtr<IWSDLOperation>& Op, const std::string& Binding, int Overload);
  void ImportFaults(const soap::TWSDLOperation& OpNode, const IPtr<IWSDLOperation>& Op);
  void WrapSimpleTypes(int Target, const IPtr<IWSDLOperation>& Op);
  uint16_t DecideUnwrapping(const IPtr<IWSDLPortType>& PT);
  void SummarizeSOAPActions(const IPtr<IWSDLPortType>& PT);

  IPtr<IWSDLImporter> FImporter;
  soap::TWSDLItems* FRoot = nullptr;
  soap::TWSDLItems* FDoc = nullptr;
};

}  // namespace svcdesign
