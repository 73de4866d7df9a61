// Models built in code for the writer tests (both languages), served by a
// small importer the way the real one serves an imported document, and the
// option guard.
#pragma once
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "svcdesign/engine/WSDLImpModel.h"
#include "svcdesign/engine/WSDLImpWriter.h"
#include "svcdesign/engine/WSDLImporterIntf.h"

namespace writertest {

using namespace svcdesign;
using com::IPtr;

// Lets a test put together types, port types, operations and parts by hand and serves them through
// the importer interface that the writers read. The building calls at the end of the importer
// create an item, fill it and add it to its owner, so types come first and are then passed to
// members, parameters, headers and faults. The query calls return that same data, and no document
// is parsed. Options live in globals outside the model, and SkipType reads them at each call.
inline const char* const XSNS = "http://www.w3.org/2001/XMLSchema";

// Restores the global options and the date stamp after a test.
class TOptionGuard {
public:
  // Saves the options but doesn't reset them, so a test starts from whatever is set at that
  // moment. The date stamp is turned off at once, which keeps header text independent of the
  // clock.
  TOptionGuard() : FFlags(Global_WSDLGenFlags), FNoDate(NoDateStamp) { NoDateStamp = true; }
  ~TOptionGuard() {
    Global_WSDLGenFlags = FFlags;
    NoDateStamp = FNoDate;
  }
  // Works on the globals and needs no guard object, but without a live guard the change outlasts
  // the test.
  static void Set(WSDLGenFlags f, bool on) {
    if (on)
      Global_WSDLGenFlags.Include(f);
    else
      Global_WSDLGenFlags.Exclude(f);
  }

private:
  TWSDLGenFlags FFlags;
  bool FNoDate;
};

// Data fields are public so that a test can change them between building and writing. The two
// lists are private and are filled through the building calls.
class TModelImporter : public com::TInterfaced<IWSDLImporter> {
public:
  // The document's name gives its file, unit and default namespace ("urn:<name>").
  explicit TModelImporter(const std::string& Name = "Sample", std::string Version_ = {})
      : FileName(Name + ".wsdl"), OutFile(Name), Version(std::move(Version_)), DefaultNs("urn:" + Name),
        FTypes(new TWSDLTypes()), FPortTypes(new TWSDLPortTypes()) {}
  // The body runs before the fields are destroyed, so each type can still be cleaned up while the
  // others exist.
  ~TModelImporter() override {
    for (auto& t : FTypes->GetTypes()) t->Cleanup();
  }

  std::string FileName;
  // Also returned as the default name by GetDefName; SetDefName is ignored, so only SetOutFile or
  // a direct assignment changes it.
  std::string OutFile;
  std::string Encoding = "utf-8";
  std::string Version;
  // Read at each building call, so a new value applies only to items built afterwards.
  std::string DefaultNs;
  TWSDLImporterOpts Options;
  std::vector<std::string> Imports;
  rtl::TStringList Warnings;
  IPtr<IImportBindingInfo> BindingInfo;
  TWriteCallback OnWrite;

  TWSDLImporterOpts GetOptions() override { return Options; }
  void SetOptions(TWSDLImporterOpts Value) override { Options = Value; }
  // Does nothing, because the model is already complete when a writer gets it.
  void Import(const std::string&, rtl::TStream*) override {}
  std::string GetFileName() override { return FileName; }
  const std::string& GetOutFile() override { return OutFile; }
  void SetOutFile(const std::string& Value) override { OutFile = Value; }
  std::string GetEncoding() override { return Encoding; }
  std::string GetVersion() override { return Version; }
  soap::TWSDLItems* GetWSDLItems() override { return nullptr; }
  const IWSDLTypeArray& GetTypes() override { return FTypes->GetTypes(); }
  const IWSDLPortTypeArray& GetPortTypes() override { return FPortTypes->GetPortTypes(); }
  const IPtr<IWSDLTypes>& GetWSDLTypes() override { return FTypes; }
  const IPtr<IWSDLPortTypes>& GetWSDLPortTypes() override { return FPortTypes; }
  void SelectItem(const IPtr<IWSDLItem>& Item) override {
    // Clearing comes first; done last, it would wipe the new choice too. A null item therefore
    // just removes the selection.
    FTypes->SetSelected(false);
    FPortTypes->SetSelected(false);
    if (Item) Item->SetSelected(true);
  }
  IPtr<IWSDLType> FindType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Required,
                           TXMLItemInfo Excluded, bool Create) override {
    return FTypes->FindType(Name, Namespace, Required, Excluded, Create);
  }
  bool SkipType(const IPtr<IWSDLType>& Type, bool SkipUndeclared) override {
    bool undeclared = Type->GetDataKind() == wtNotDefined || Type->GetDataKind() == wtDuplicate;
    // A document with types but no port types keeps its unused types: they are written unless the
    // caller skips undeclared ones and this is one of them. With SkipUndeclared false, an unused
    // class in such a model gives false here even if wfSkipUnusedTypes is set.
    if (FPortTypes->GetPortTypes().empty() && !(SkipUndeclared && undeclared)) return false;
    if (Global_WSDLGenFlags.Contains(wfSkipUnusedTypes) && !Type->IsUsed()) return true;
    // An unused literal parameter type is dropped even without wfSkipUnusedTypes, unless
    // wfOutputLiteralTypes asks for it. A used one passes on to the last check.
    if (Type->GetTypeFlag() == wfLiteralParam && !Type->IsUsed() &&
        !Global_WSDLGenFlags.Contains(wfOutputLiteralTypes))
      return true;
    return SkipUndeclared && undeclared;
  }
  IPtr<IWSDLType> CreateSerializer(const IPtr<IWSDLType>&, const std::string&, const std::string&, const std::string&,
                                   TSerializationOptions, bool) override {
    return nullptr;
  }
  void AddWarning(const std::string& Fmt, const TFormatArgs& Args) override { Warnings.Add(rtl::Format(Fmt, Args)); }
  const TWriteCallback& GetOnWrite() override { return OnWrite; }
  void SetOnWrite(const TWriteCallback& Value) override { OnWrite = Value; }
  const std::string& GetDefName() override { return OutFile; }
  void SetDefName(const std::string&) override {}
  // Builds a new tracker on each call, with the document's own file name first and the imports
  // after it in their order. A tracker handed out earlier doesn't see later changes to Imports.
  IPtr<IProcessedTracker> GetImportList() override {
    IPtr<IProcessedTracker> t(new TProcessedTracker());
    t->AddProcessed(FileName);
    for (const auto& i : Imports) t->AddProcessed(i);
    return t;
  }
  // Points into this object, so it is valid only as long as the importer lives, and the caller
  // must not delete it.
  rtl::TStringList* GetWarningList() override { return &Warnings; }
  const IPtr<IImportBindingInfo>& GetUDDIImportInfo() override { return BindingInfo; }
  void SetUDDIImportInfo(const IPtr<IImportBindingInfo>& Value) override { BindingInfo = Value; }
  IPtr<IMIMEPart> FindMimePart(const std::string&, const std::string&, ArgumentType) override { return nullptr; }
  void GetMIMEParts(const std::string&) override {}
  void ClearMIMEParts() override {}

  // -- building --
  // A predefined XML Schema type, as the schema import refers to one.
  IPtr<IWSDLType> XS(const std::string& Name) {
    // Looks the name up and allows creation, unlike the builders below, which ask for a new type
    // on every call.
    IPtr<IWSDLType> t = FTypes->FindType(Name, XSNS, TXMLItemInfo{xtiGlobal, xtiKnownType}, {}, true);
    t->SetUsed(true);
    return t;
  }
  // Pass false for Used to get a type that SkipType can drop. Array and Class go through here and
  // so are marked as used.
  IPtr<IWSDLType> Type(const std::string& Name, WSDLTypeKind Kind, const std::string& Ns = {},
                       bool Used = true) {
    IPtr<IWSDLType> t = FTypes->NewType(Name, NsOr(Ns), TXMLItemInfo{xtiGlobal, xtiComplex});
    t->SetDataKind(Kind);
    if (Used) t->SetUsed(true);
    return t;
  }
  IPtr<IWSDLType> Class(const std::string& Name, const std::string& Ns = {}) { return Type(Name, wtClass, Ns); }
  // Aliases and enumerations are registered as simple types, while those made by Type are complex.
  IPtr<IWSDLType> Alias(const std::string& Name, const IPtr<IWSDLType>& Base, const std::string& Ns = {}) {
    IPtr<IWSDLType> t = FTypes->NewType(Name, NsOr(Ns), TXMLItemInfo{xtiGlobal, xtiSimple});
    t->SetDataKind(wtAlias);
    t->SetBaseType(Base);
    t->SetUsed(true);
    return t;
  }
  IPtr<IWSDLType> Enum(const std::string& Name, const std::vector<std::string>& Values,
                       const std::string& Ns = {}) {
    IPtr<IWSDLType> t = FTypes->NewType(Name, NsOr(Ns), TXMLItemInfo{xtiGlobal, xtiSimple});
    t->SetDataKind(wtEnumeration);
    IWSDLItemArray items;
    for (const auto& v : Values) items.push_back(IPtr<IWSDLItem>(new TWSDLItem(v)));
    t->SetEnumValues(items);
    t->SetUsed(true);
    return t;
  }
  IPtr<IWSDLType> Array(const std::string& Name, const IPtr<IWSDLType>& Item, int Dims = 1,
                        const std::string& Ns = {}) {
    IPtr<IWSDLType> t = Type(Name, wtArray, Ns);
    t->SetBaseType(Item);
    t->SetDimensions(Dims);
    return t;
  }
  // Doesn't mark the member's type as used. The returned part is the one added to the owner, so a
  // test can go on setting it.
  static IPtr<IWSDLPart> Member(const IPtr<IWSDLType>& Owner, const std::string& Name, const IPtr<IWSDLType>& Type,
                                TPartFlag Flags = {}, PartType Kind = pUnknown) {
    IPtr<IWSDLPart> p(new TWSDLPart(Name));
    p->SetDataType(Type);
    p->SetPartFlags(Flags);
    p->SetPartType(Kind);
    Owner->AddMember(p);
    return p;
  }
  // Port types are added in call order, and tests pick them by index.
  IPtr<IWSDLPortType> PortType(const std::string& Name, const std::string& Guid, const std::string& Ns = {}) {
    IPtr<IWSDLPortType> p(new TWSDLPortType(Name, NsOr(Ns)));
    p->SetGUID(rtl::StringToGUID(Guid));
    FPortTypes->AddPortType(p);
    return p;
  }
  static IPtr<IWSDLOperation> Operation(const IPtr<IWSDLPortType>& PortType, const std::string& Name) {
    IPtr<IWSDLOperation> o(new TWSDLOperation(Name));
    PortType->AddOperation(o);
    return o;
  }
  static IPtr<IWSDLPart> Param(const IPtr<IWSDLOperation>& Op, const std::string& Name, PartType Kind,
                               const IPtr<IWSDLType>& Type) {
    IPtr<IWSDLPart> p(new TWSDLPart(Name));
    p->SetPartType(Kind);
    p->SetDataType(Type);
    Op->AddPart(p);
    return p;
  }
  // The namespace comes from the header's type, or is empty when the type is null.
  static IPtr<IWSDLPart> Header(const IPtr<IWSDLOperation>& Op, const std::string& Name, PartType Kind,
                                const IPtr<IWSDLType>& Type, bool Required = true) {
    IPtr<IWSDLPart> p(new TWSDLPart(Name, Type ? Type->GetNamespace() : std::string()));
    p->SetPartType(Kind);
    p->SetDataType(Type);
    p->SetRequired(Required);
    Op->AddHeader(p);
    return p;
  }
  // The part takes its name and namespace from the type, so unlike Header this needs a type that
  // isn't null.
  static IPtr<IWSDLPart> Fault(const IPtr<IWSDLOperation>& Op, const IPtr<IWSDLType>& Type) {
    IPtr<IWSDLPart> p(new TWSDLPart(Type->GetName(), Type->GetNamespace()));
    p->SetPartType(pOut);
    p->SetDataType(Type);
    Op->AddFault(p);
    return p;
  }

private:
  // Empty means the default, so a model named Sample gives "urn:Sample". A builder can't make an
  // item without a namespace unless DefaultNs is itself empty.
  std::string NsOr(const std::string& Ns) const { return Ns.empty() ? DefaultNs : Ns; }
  IPtr<IWSDLTypes> FTypes;
  IPtr<IWSDLPortTypes> FPortTypes;
};

}  // namespace writertest
