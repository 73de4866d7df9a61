// The import driver: reads a WSDL document with everything it imports into
// the model, and serves the model to the writers and the wizard.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/soap/WSDLItems.h"
#include "svcdesign/engine/WSDLImporterIntf.h"
#include "svcdesign/engine/WSDLModelIntf.h"


namespace svcdesign {

inline constexpr const char* SWSDLNamespaceURI = "http://schemas.xmlsoap.org/wsdl/";

// The name a location proposes: the last path segment (or the folder of a
// trailing delimiter), cut before the first of ".", "?", "#" or "/".
std::string GetNameFromLocation(const std::string& Location);
// An identifier: letters, digits and "_", not starting with a digit.
std::string GetValidIdent(const std::string& Text);
// The unit name proposed for a location.
std::string GetOutFileName(const std::string& Location);
// A location as it may be shown or written into generated source: a URL
// loses its user name and password.
std::string ShownLocation(const std::string& Location);

// Reads the document at Location (or from Stream) with every document it
// imports; the credentials and the time-out are for URL locations, and the
// user name and password go only to the host of Location (and the proxy's
// to the proxy). Load failures and a document without a WSDL definition raise.
IPtr<IWSDLImporter> ImportWSDL(const std::string& Location, rtl::TStream* Stream, const TWriteCallback& OnWrite,
                               TImporterFlags Flags, const std::string& OutFile, const std::string& Proxy,
                               const std::string& UserName, const std::string& Password, int TimeOut,
                               const IPtr<IImportBindingInfo>& BindingInfo);

// The most documents one import reads (WSDL documents and schemas together).
inline constexpr int MaxImportDocuments = 500;
// Reading all documents of one import may take this many times the
// per-request time-out; then the import stops with an error.
inline constexpr int ImportTimeOutFactor = 10;

// Start-up and shut-down of the importer's globals: the default options, the
// default return-part names and the reserved-name file.
void InitializeWSDLImporter();
void FinalizeWSDLImporter();

// What the two sub-importers share: the importer's write callback and warning list.
class TWSDLBaseImporter {
public:
  TWSDLBaseImporter(const TWriteCallback& OnWrite, rtl::TStringList* Warnings)
      : FOnWrite(OnWrite), FWarnings(Warnings) {}
  virtual ~TWSDLBaseImporter() = default;

protected:
  // Nothing happens without a callback.
  void Write(const std::string& Fmt, const TFormatArgs& Args) {
    if (FOnWrite) FOnWrite(Fmt, Args);
  }
  TWriteCallback FOnWrite;
  rtl::TStringList* FWarnings;
};

// Hold it through IWSDLImporter (as ImportWSDL does): the sub-importers and
// the model take references to it while it imports.
class TWSDLImporter : public com::TInterfaced<IWSDLImporter> {
public:
  explicit TWSDLImporter(rtl::TObject* Owner = nullptr, TImporterFlags Flags = {});
  ~TWSDLImporter() override;

  TImporterFlags ImporterFlags() const { return FImporterFlags; }

  // IWSDLImporterOptions
  TWSDLImporterOpts GetOptions() override { return FOptions; }
  void SetOptions(TWSDLImporterOpts Value) override { FOptions = Value; }

  // IWSDLImporter
  void Import(const std::string& Location, rtl::TStream* Stream) override;
  std::string GetFileName() override;
  const std::string& GetOutFile() override { return FOutFile; }
  void SetOutFile(const std::string& Value) override { FOutFile = Value; }
  std::string GetEncoding() override;
  std::string GetVersion() override;
  soap::TWSDLItems* GetWSDLItems() override { return FItems.get(); }
  const IWSDLTypeArray& GetTypes() override { return FTypes->GetTypes(); }
  const IWSDLPortTypeArray& GetPortTypes() override { return FPortTypes->GetPortTypes(); }
  const IPtr<IWSDLTypes>& GetWSDLTypes() override { return FTypes; }
  const IPtr<IWSDLPortTypes>& GetWSDLPortTypes() override { return FPortTypes; }
  void SelectItem(const IPtr<IWSDLItem>& Item) override;
  IPtr<IWSDLType> FindType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Required,
                           TXMLItemInfo Excluded, bool Create) override;
  bool SkipType(const IPtr<IWSDLType>& Type, bool SkipUndeclared) override;
  IPtr<IWSDLType> CreateSerializer(const IPtr<IWSDLType>& Type, const std::string& Name, const std::string& Namespace,
                                   const std::string& MemberName, TSerializationOptions Options,
                                   bool Replace) override;
  void AddWarning(const std::string& Fmt, const TFormatArgs& Args) override;
  const TWriteCallback& GetOnWrite() override { return FOnWrite; }
  void SetOnWrite(const TWriteCallback& Value) override { FOnWrite = Value; }
  const std::string& GetDefName() override { return FDefName; }
  void SetDefName(const std::string& Value) override { FDefName = Value; }
  IPtr<IProcessedTracker> GetImportList() override;
  rtl::TStringList* GetWarningList() override { return FWarnings.get(); }
  const IPtr<IImportBindingInfo>& GetUDDIImportInfo() override { return FBindingInfo; }
  void SetUDDIImportInfo(const IPtr<IImportBindingInfo>& Value) override { FBindingInfo = Value; }
  IPtr<IMIMEPart> FindMimePart(const std::string& PartName, const std::string& OperationName,
                               ArgumentType ArgType) override;
  void GetMIMEParts(const std::string& BindingName) override;
  void ClearMIMEParts() override { FMIMEParts.clear(); }

  IPtr<IProcessedTracker> GetWSDLTracker() const { return FWSDLTracker; }
  IPtr<IProcessedTracker> GetSchemaTracker() const { return FSchemaTracker; }
  // A document or schema that could not be read: feedback, and one warning per location.
  void ReportUnreadable(const std::string& Location, const std::string& Message);
  // Types completed by a declaration: a type declared again (the same schema
  // inline in two documents, or one name declared twice) keeps its first
  // declaration. True the first time a type is declared.
  bool FirstDeclaration(IWSDLType* Type);
  void ForgetDeclarations();

private:
  void ImportTypes(soap::TWSDLItems* Doc, bool ClearFirst, const std::string& Location);
  void ImportPortTypes(soap::TWSDLItems* Doc);
  void ImportsCallback(soap::TImportNotification Notification, soap::TWSDLItems* Wsdl, xml::TXMLSchemaDef* Schema,
                       const std::string& Location);
  void Cleanup();

  std::unique_ptr<soap::TWSDLItems> FItems;
  TImporterFlags FImporterFlags;
  TWSDLImporterOpts FOptions;
  IMIMEPartArray FMIMEParts;
  std::string FDefName;
  std::string FOutFile;
  TWriteCallback FOnWrite;
  IPtr<IWSDLTypes> FTypes;
  IPtr<IWSDLPortTypes> FPortTypes;
  IPtr<IProcessedTracker> FWSDLTracker;
  IPtr<IProcessedTracker> FSchemaTracker;
  std::unique_ptr<rtl::TStringList> FWarnings;
  IPtr<IImportBindingInfo> FBindingInfo;
  // Types completed by a declaration (see TWSDLTypeImporter): our own types
  // carry the mark of this importer, others are listed.
  uint64_t FDeclaredMark = 0;
  std::unordered_set<IWSDLType*> FDeclared;
  // Failures already reported (location and message), so each is warned about once.
  std::unordered_set<std::string> FFailed;
};

}  // namespace svcdesign
