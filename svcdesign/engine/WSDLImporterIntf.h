// The importer's interfaces and the importer options shared by the importer,
// the writers and the front end.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/rtl/System.h"
#include "svcdesign/engine/WSDLModelIntf.h"
#include "svcdesign/engine/UDDIHlprDesign.h"

namespace rtl {
class TStream;
class TStringList;
class TVarRec;  // Format's argument (SysUtils.h)
}  // namespace rtl

namespace soap {
class TWSDLItems;  // the WSDL document object
}

namespace svcdesign {

// ---- importer options ----

enum WSDLGenFlags : uint8_t {
  wfDebug,                         // 0
  wfVerbose,                       // 1
  wfSkipHttpBindings,              // 2
  wfOneOutIsReturn,                // 3
  wfServer,                        // 4
  wfUseXMLBindingManager,          // 5
  wfAmbiguousComplexTypesAsArray,  // 6
  wfUnwindLiteralParameters,       // 7
  wfOutputLiteralTypes,            // 8
  wfMapStringsToWideStrings,       // 9
  wfIgnoreSchemaErrors,            // 10
  wfAutoInitMembers,               // 11
  wfAutoDestroyMembers,            // 12
  wfQuietMode,                     // 13
  wfSelectiveCodeGen,              // 14
  wfGenerateWarnings,              // 15
  wfMapArraysToClasses,            // 16
  wfTypesInNamespace,              // 17
  wfSkipUnusedTypes,               // 18
  wfUseSerializerClassForAttrs,    // 19
  wfValidateEnumMembers,           // 20
  wfProcessFaults,                 // 21
  wfProcessHeaders,                // 22
  wfGenTrueGUIDs,                  // 23
  wfProcessRefSchemas,             // 24
  wfStrongClassAliases,            // 25
  wfAllowOutParameters,            // 26
  wfUseSettersAndGetters,          // 27
  wfProcessOptionalNillable,       // 28
  wfUseXSTypeForSimpleNillable,    // 29
  wfUseScopedEnumeration,          // 30
  wfLastOption                     // 31, closes the enumeration; never set
};
using TWSDLGenFlags = rtl::TSet<WSDLGenFlags>;

// The value names, by ordinal ("wfDebug", ...).
extern const char* const WSDLGenFlagsStr[32];

inline constexpr TWSDLGenFlags Default_WSDLGenFlags = TWSDLGenFlags::FromBits(0x537E908E);

// The one current option set of the package.  Read it at each use; never
// keep a copy, since the options dialog and the wizard's preview change it.
extern TWSDLGenFlags Global_WSDLGenFlags;

// Names of parts taken as the return value, split at any of ";,/:".
extern std::string DefaultReturnParamNames;

// What the writer that follows the import can express.
enum ImporterFlags : uint8_t { ifWriterHasWeakAliases, ifWriterHasOutParams };
using TImporterFlags = rtl::TSet<ImporterFlags>;

// Features found in the document; only ever added to.
enum WSDLImporterOpts : uint8_t {
  woHasSOAPDM,
  woHasDocumentStyle,
  woHasOptionalElem,
  woHasUnboundedElem,
  woHasNillableElem,
  woHasUnqualifiedElem,
  woHasAttribute,
  woHasText,
  woHasAny,
  woHasRef
};
using TWSDLImporterOpts = rtl::TSet<WSDLImporterOpts>;

// Arguments of a formatted write or warning: a format text and its arguments
// as for rtl::Format.
using TFormatArgs = std::vector<rtl::TVarRec>;
using TWriteCallback = std::function<void(const std::string& Fmt, const TFormatArgs& Args)>;

// ---- interfaces ----

// Locations already read, compared without regard to case.
struct IProcessedTracker : com::IInterface {
  using Base = com::IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6002D17A-EDF2-4E1A-8AC5-3101B5A136EE}");
  virtual bool ProcessedAlready(const std::string& Location) = 0;
  // Appends without a duplicate test; callers test first.
  virtual void AddProcessed(const std::string& Location) = 0;
  virtual void Clear() = 0;
  virtual int GetCount() = 0;
  virtual const std::string& GetItem(int Index) = 0;

protected:
  ~IProcessedTracker() = default;
};

// One MIME attachment part of a binding operation.
struct IMIMEPart : com::IInterface {
  using Base = com::IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{B63967BF-A502-4BF5-AC4C-A881BEB4EEB8}");
  virtual const std::string& GetPartName() = 0;
  virtual void SetPartName(const std::string& Value) = 0;
  virtual const std::string& GetOperationName() = 0;
  virtual void SetOperationName(const std::string& Value) = 0;
  virtual const std::string& GetMIMEType() = 0;
  virtual void SetMIMEType(const std::string& Value) = 0;
  virtual ArgumentType GetArgType() = 0;
  virtual void SetArgType(ArgumentType Value) = 0;

protected:
  ~IMIMEPart() = default;
};
using IMIMEPartArray = std::vector<IPtr<IMIMEPart>>;

struct IWSDLImporterOptions : com::IInterface {
  using Base = com::IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{39A33B69-612E-4618-8145-D09487A0CF40}");
  virtual TWSDLImporterOpts GetOptions() = 0;
  virtual void SetOptions(TWSDLImporterOpts Value) = 0;

protected:
  ~IWSDLImporterOptions() = default;
};

struct IWSDLImporter : IWSDLImporterOptions {
  using Base = IWSDLImporterOptions;
  static constexpr TGUID IID = rtl::MakeGUID("{7E1189C1-3A62-433B-8C15-0C1CFCEFBFEC}");
  // Reads the document (from Stream when given, else from Location) and
  // builds the model.
  virtual void Import(const std::string& Location, rtl::TStream* Stream) = 0;
  virtual std::string GetFileName() = 0;
  virtual const std::string& GetOutFile() = 0;
  virtual void SetOutFile(const std::string& Value) = 0;
  virtual std::string GetEncoding() = 0;
  virtual std::string GetVersion() = 0;
  // The importer as the WSDL document object.
  virtual soap::TWSDLItems* GetWSDLItems() = 0;
  virtual const IWSDLTypeArray& GetTypes() = 0;
  virtual const IWSDLPortTypeArray& GetPortTypes() = 0;
  virtual const IPtr<IWSDLTypes>& GetWSDLTypes() = 0;
  virtual const IPtr<IWSDLPortTypes>& GetWSDLPortTypes() = 0;
  // Marks the one item to be written in selective mode (none clears).
  virtual void SelectItem(const IPtr<IWSDLItem>& Item) = 0;
  virtual IPtr<IWSDLType> FindType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Required,
                                   TXMLItemInfo Excluded, bool Create) = 0;
  // True when a type is not to be written.
  virtual bool SkipType(const IPtr<IWSDLType>& Type, bool SkipUndeclared) = 0;
  // A class type that wraps Type (found by name or made).
  virtual IPtr<IWSDLType> CreateSerializer(const IPtr<IWSDLType>& Type, const std::string& Name,
                                           const std::string& Namespace, const std::string& MemberName,
                                           TSerializationOptions Options, bool Replace) = 0;
  // Formats and appends one warning.
  virtual void AddWarning(const std::string& Fmt, const TFormatArgs& Args) = 0;
  virtual const TWriteCallback& GetOnWrite() = 0;
  virtual void SetOnWrite(const TWriteCallback& Value) = 0;
  virtual const std::string& GetDefName() = 0;
  virtual void SetDefName(const std::string& Value) = 0;
  // A new tracker: all WSDL locations read, then all schema locations read.
  virtual IPtr<IProcessedTracker> GetImportList() = 0;
  // In the order added, duplicates allowed; owned by the importer.
  virtual rtl::TStringList* GetWarningList() = 0;
  virtual const IPtr<IImportBindingInfo>& GetUDDIImportInfo() = 0;
  virtual void SetUDDIImportInfo(const IPtr<IImportBindingInfo>& Value) = 0;
  virtual IPtr<IMIMEPart> FindMimePart(const std::string& PartName, const std::string& OperationName,
                                       ArgumentType ArgType) = 0;
  virtual void GetMIMEParts(const std::string& BindingName) = 0;
  virtual void ClearMIMEParts() = 0;

protected:
  ~IWSDLImporter() = default;
};

}  // namespace svcdesign
