// The SOAP runtime's predefined types and the XML Schema namespaces it knows.
//
// XML Schema simple types map to run-time types through one table
// (XSTypeTable). Notable choices of that table:
//  - xs:string and the other string-valued types (normalizedString, token,
//    Name, NCName, anyURI, QName, ...) map to the single-byte string type
//    "AnsiString"; consumers replace it by the native string type "string" or,
//    on request, the wide string type "WideString".
//  - dateTime, date, time, duration and decimal map to classes descending
//    from TRemotableXS (TXSDateTime, TXSDate, TXSTime, TXSDuration, TXSDecimal);
//    base64Binary maps to the dynamic array TByteDynArray.
//  - anyType and anySimpleType map to Variant.
// The 1999 and 2000/10 draft names (timeInstant, timeDuration, binary,
// uriReference, recurringDuration) are known in those namespaces.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "platform/soap/TypeInfo.h"

namespace soap {

inline constexpr std::string_view SXMLSchemaURI_1999 = "http://www.w3.org/1999/XMLSchema";
inline constexpr std::string_view SXMLSchemaURI_2000_10 = "http://www.w3.org/2000/10/XMLSchema";
inline constexpr std::string_view SXMLSchemaURI_2001 = "http://www.w3.org/2001/XMLSchema";
// The current XML Schema namespace: the one built-in types are reported in.
inline constexpr std::string_view XMLSchemaNameSpace = SXMLSchemaURI_2001;
inline constexpr std::string_view XMLSchemaInstNameSpace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view SSoapEncodingURI = "http://schemas.xmlsoap.org/soap/encoding/";
// The runtime's own types (TSOAPAttachment and friends).
inline constexpr std::string_view SOAPRuntimeTypesNamespace = "http://www.varnel.com/namespaces/Types";
// The older short form of the same.
inline constexpr std::string_view SURNTypesNamespace = "urn:Types";

// The XML Schema namespaces the runtime knows, oldest first.
const std::vector<std::string>& XMLSchemaNamespaces();
bool IsXMLSchemaNamespace(std::string_view ns);
// "urn:Types" or SOAPRuntimeTypesNamespace.
bool IsRuntimeTypesNamespace(std::string_view ns);

// A predefined type by its run-time name ("Integer", "TXSDateTime", ...),
// compared without regard to case; none when unknown.
PTypeInfo FindPredefinedTypeInfo(std::string_view runtimeName);
// Every predefined type, in a fixed order.
const std::vector<PTypeInfo>& PredefinedTypeInfos();

// The three string types.
PTypeInfo AnsiStringTypeInfo();    // single-byte
PTypeInfo WideStringTypeInfo();    // wide
PTypeInfo NativeStringTypeInfo();  // native ("string")

// Root classes of the remotable hierarchy.
PTypeInfo TRemotableTypeInfo();
PTypeInfo TRemotableXSTypeInfo();
PTypeInfo TSOAPAttachmentTypeInfo();
PTypeInfo TXMLDataTypeInfo();

// Which namespaces a table row applies to.
enum TXSVersion : unsigned {
  xv1999 = 1,
  xv2000 = 2,
  xv2001 = 4,
  xvSoapEnc = 8,
  xvAllSchemas = xv1999 | xv2000 | xv2001,
  xvAll = xvAllSchemas | xvSoapEnc,
};

struct TXSTypeMapping {
  const char* XSName;       // local name in the schema namespace
  unsigned Versions;        // TXSVersion bits
  const char* RuntimeName;  // run-time type name (a predefined type)
};

// The XML Schema simple type table (the one place these mappings are kept).
const std::vector<TXSTypeMapping>& XSTypeTable();

// The table lookup alone: a built-in XML Schema or SOAP encoding type by
// namespace and local name; none for other namespaces or unknown names.
PTypeInfo XSBuiltInTypeInfo(std::string_view ns, std::string_view name);

}  // namespace soap
