// Small models built in code for the C++ writer tests, and an importer that
// serves them the way the real one serves an imported document.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/soap/XSBuiltIns.h"
#include "svcdesign/engine/WSDLImpModel.h"
#include "svcdesign/engine/WSDLImporterIntf.h"

namespace cppwtest {

using namespace svcdesign;
using com::IPtr;

inline const char* const XSNS = "http://www.w3.org/2001/XMLSchema";

class TModelImporter : public com::TInterfaced<IWSDLImporter> {
public:
  TModelImporter() : FTypes(new TWSDLTypes()), FPortTypes(new TWSDLPortTypes()) {}
  ~TModelImporter() override {
    for (auto& t : FTypes->GetTypes()) t->Cleanup();
  }

  std::string FileName = "Stock.wsdl";
  std::string OutFile = "Stock";
  std::string Encoding = "utf-8";
  std::string Version = "1.0";
  TWSDLImporterOpts Options;
  std::vector<std::string> Imports;
  rtl::TStringList Warnings;

  TWSDLImporterOpts GetOptions() override { return Options; }
  void SetOptions(TWSDLImporterOpts Value) override { Options = Value; }
  void Import(const std::string&, rtl::TStream*) override {}
  std::string GetFileName() override { return FileName; }
  std::string GetOutFile() override { return OutFile; }
  void SetOutFile(const std::string& Value) override { OutFile = Value; }
  std::string GetEncoding() override { return Encoding; }
  std::string GetVersion() override { return Version; }
  soap::TWSDLItems* GetWSDLItems() override { return nullptr; }
  IWSDLTypeArray GetTypes() override { return FTypes->GetTypes(); }
  IWSDLPortTypeArray GetPortTypes() override { return FPortTypes->GetPortTypes(); }
  IPtr<IWSDLTypes> GetWSDLTypes() override { return FTypes; }
  IPtr<IWSDLPortTypes> GetWSDLPortTypes() override { return FPortTypes; }
  void SelectItem(const IPtr<IWSDLItem>& Item) override {
    FTypes->SetSelected(false);
    FPortTypes->SetSelected(false);
    if (Item) Item->SetSelected(true);
  }
  IPtr<IWSDLType> FindType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Required,
                           TXMLItemInfo Excluded, bool Create) override {
    return FTypes->FindType(Name, Namespace, Required, Excluded, Create);
  }
  bool SkipType(const IPtr<IWSDLType>& Type, bool SkipUndeclared) override {
    if (FPortTypes->GetPortTypes().empty()) {
      if (!(SkipUndeclared && (Type->GetDataKind() == wtNotDefined || Type->GetDataKind() == wtDuplicate)))
        return false;
    }
    if (Global_WSDLGenFlags.Contains(wfSkipUnusedTypes) && !Type->IsUsed()) return true;
    if (Type->GetTypeFlag() == wfLiteralParam && !Type->IsUsed() && !Global_WSDLGenFlags.Contains(wfOutputLiteralTypes))
      return true;
    return SkipUndeclared && (Type->GetDataKind() == wtNotDefined || Type->GetDataKind() == wtDuplicate);
  }
  IPtr<IWSDLType> CreateSerializer(const IPtr<IWSDLType>&, const std::string&, const std::string&, const std::string&,
                                   TSerializationOptions, bool) override {
    return nullptr;
  }
  void AddWarning(const std::string& Fmt, const TFormatArgs& Args) override { Warnings.Add(rtl::Format(Fmt, Args)); }
  TWriteCallback GetOnWrite() override { return {}; }
  void SetOnWrite(const TWriteCallback&) override {}
  std::string GetDefName() override { return "Stock"; }
  void SetDefName(const std::string&) override {}
  IPtr<IProcessedTracker> GetImportList() override {
    IPtr<IProcessedTracker> t(new TProcessedTracker());
    t->AddProcessed(FileName);
    for (const auto& i : Imports) t->AddProcessed(i);
    return t;
  }
  rtl::TStringList* GetWarningList() override { return &Warnings; }
  IPtr<IImportBindingInfo> GetUDDIImportInfo() override { return nullptr; }
  void SetUDDIImportInfo(const IPtr<IImportBindingInfo>&) override {}
  IPtr<IMIMEPart> FindMimePart(const std::string&, const std::string&, ArgumentType) override { return nullptr; }
  void GetMIMEParts(const std::string&) override {}
  void ClearMIMEParts() override {}

  // -- building --
  IPtr<IWSDLType> XS(const std::string& Name) {
    IPtr<IWSDLType> t = FTypes->FindType(Name, XSNS, TXMLItemInfo{xtiGlobal, xtiKnownType}, {}, true);
    t->SetUsed(true);
    return t;
  }
  IPtr<IWSDLType> Type(const std::string& Name, WSDLTypeKind Kind, const std::string& Ns = "urn:Stock") {
    IPtr<IWSDLType> t = FTypes->NewType(Name, Ns, TXMLItemInfo{xtiGlobal, xtiComplex});
    t->SetDataKind(Kind);
    t->SetUsed(true);
    return t;
  }
  IPtr<IWSDLType> Enum(const std::string& Name, const std::vector<std::string>& Values,
                       const std::string& Ns = "urn:Stock") {
    IPtr<IWSDLType> t = FTypes->NewType(Name, Ns, TXMLItemInfo{xtiGlobal, xtiSimple});
    t->SetDataKind(wtEnumeration);
    IWSDLItemArray items;
    for (const auto& v : Values) items.push_back(IPtr<IWSDLItem>(new TWSDLItem(v)));
    t->SetEnumValues(items);
    t->SetUsed(true);
    return t;
  }
  IPtr<IWSDLType> Array(const std::string& Name, const IPtr<IWSDLType>& Item, int Dims = 1,
                        const std::string& Ns = "urn:Stock") {
    IPtr<IWSDLType> t = Type(Name, wtArray, Ns);
    t->SetBaseType(Item);
    t->SetDimensions(Dims);
    return t;
  }
  static IPtr<IWSDLPart> Member(const IPtr<IWSDLType>& Owner, const std::string& Name, const IPtr<IWSDLType>& Type,
                                TPartFlag Flags = {}, PartType Kind = pUnknown) {
    IPtr<IWSDLPart> p(new TWSDLPart(Name));
    p->SetDataType(Type);
    p->SetPartFlags(Flags);
    p->SetPartType(Kind);
    Owner->AddMember(p);
    return p;
  }
  IPtr<IWSDLPortType> PortType(const std::string& Name, const std::string& Guid, const std::string& Ns = "urn:Stock") {
    IPtr<IWSDLPortType> p(new TWSDLPortType(Name, Ns));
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

private:
  IPtr<IWSDLTypes> FTypes;
  IPtr<IWSDLPortTypes> FPortTypes;
};

}  // namespace cppwtest
