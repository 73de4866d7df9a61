/*
 * Loads a service description and the documents it imports into one model of types and port types,
 * and offers the lookups that work on that model. ImportWSDL creates and configures the importer,
 * then Import loads the main document, reads its types, lets ImportsCallback add the imported
 * documents and reads the main port types last. Closing passes then rework, mark and sort what was
 * gathered. The steps share one type list, one port type list and the warnings, while two
 * trackers, for WSDL documents and for schemas, keep a location from being read twice.
 */
#include "svcdesign/engine/WSDLImporter.h"
#include <atomic>
#include "platform/soap/Locations.h"
#include "platform/soap/WSDLItems.h"
#include "svcdesign/engine/WSDLImpConst.h"
#include "svcdesign/engine/WSDLImpModel.h"
#include "svcdesign/engine/WSDLImpPostProcess.h"
#include "svcdesign/engine/WSDLImpTypeMap.h"
#include "svcdesign/engine/WSDLPortTypeImporter.h"
#include "svcdesign/engine/WSDLTypeImporter.h"

namespace svcdesign {

// ---- names ----

std::string GetNameFromLocation(const std::string& Location) {
  // Takes the last path segment and cuts it at the first dot, query or fragment mark:
  // "C:\svc\Stock.wsdl" gives "Stock". An empty location gives an empty name.
  auto isDelim = [](char c) { return c == '\\' || c == '/' || c == ':'; };
  auto lastDelimBefore = [&](size_t end) -> std::ptrdiff_t {
    for (size_t i = end; i > 0; --i)
      if (isDelim(Location[i - 1])) return static_cast<std::ptrdiff_t>(i - 1);
    return -1;
  };
  std::ptrdiff_t p = lastDelimBefore(Location.size());
  // A trailing delimiter ("/svc/Stock/") names the folder before it.
  if (p > 0 && static_cast<size_t>(p) == Location.size() - 1) p = lastDelimBefore(static_cast<size_t>(p));
  std::string name = Location.substr(static_cast<size_t>(p + 1));
  // The slash is in the set because a trailing delimiter is still in the name here: "/svc/Stock/"
  // has arrived as "Stock/" and leaves as "Stock".
  size_t cut = name.find_first_of(".?#/");
  if (cut != std::string::npos) name.erase(cut);
  return name;
}

// A leading digit is kept behind an added "_", while any other unusable first character is
// replaced: "3-Stock" becomes "_3_Stock" and "-Stock" becomes "_Stock". The result is never empty,
// but different texts can meet in one name, as "a-b" and "a.b" do in "a_b".
std::string GetValidIdent(const std::string& Text) {
  if (Text.empty()) return "_";
  auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // The rule is per character: a UTF-8 sequence is one character, and so
  // one "_".
  auto next = [&](size_t i) {
    size_t j = i + 1;
    // Only a lead byte pulls in the continuation bytes after it. A stray continuation byte counts
    // as one character, so the index moves on even in malformed UTF-8.
    if (static_cast<unsigned char>(Text[i]) >= 0xC0)
      while (j < Text.size() && (static_cast<unsigned char>(Text[j]) & 0xC0) == 0x80) ++j;
    return j;
  };
  std::string r;
  size_t i = 0;
  if (isDigit(Text[0])) {
    r = "_";
  } else if (!isAlpha(Text[0]) && Text[0] != '_') {
    r = "_";
    i = next(0);
  }
  for (; i < Text.size(); i = next(i)) {
    const char c = Text[i];
    r += isAlpha(c) || isDigit(c) || c == '_' ? c : '_';
  }
  return r;
}

std::string GetOutFileName(const std::string& Location) { return GetValidIdent(GetNameFromLocation(Location)); }

// The form of a location for messages, warnings and generated source, with the user information of
// an HTTP URL taken out. Loading and the trackers work with the full location.
std::string ShownLocation(const std::string& Location) {
  if (!soap::IsHttpURL(Location)) return Location;
  soap::TURLParts parts;
  if (!soap::SplitURL(Location, parts) || parts.UserInfo.empty()) return Location;
  return soap::StripUserInfo(Location);
}

// ---- start-up ----

void InitializeWSDLImporter() {
  // Overwrites the global flags and return names with their defaults, so settings made before this
  // call are lost.
  Global_WSDLGenFlags = Default_WSDLGenFlags;
  DefaultReturnParamNames = "Result;Return";
  LoadReservedNameFile(FindReservedNameFile());
}

void FinalizeWSDLImporter() {
  UnloadReservedNameFile();
  DefaultReturnParamNames.clear();
}

// ---- ImportWSDL ----

IPtr<IWSDLImporter> ImportWSDL(const std::string& Location, rtl::TStream* Stream, const TWriteCallback& OnWrite,
                               TImporterFlags Flags, const std::string& OutFile, const std::string& Proxy,
                               const std::string& UserName, const std::string& Password, int TimeOut,
                               const IPtr<IImportBindingInfo>& BindingInfo) {
  // The IPtr on the next line owns the object, also when Import throws; the plain pointer only
  // serves to reach the stream loader.
  auto* imp = new TWSDLImporter(nullptr, Flags);
  IPtr<IWSDLImporter> result(imp);
  result->SetOnWrite(OnWrite);
  result->SetOutFile(OutFile);
  // The loader must be set up before Import, which starts reading at once. The bound on total time
  // is computed in 64 bits so that a large TimeOut does not overflow, and is 0 when TimeOut is not
  // positive.
  soap::TStreamLoader* loader = imp->GetWSDLItems()->StreamLoader();
  loader->SetProxy(Proxy);
  loader->SetUserName(UserName);
  loader->SetPassword(Password);
  loader->SetTimeout(TimeOut);
  // A server that answers slowly, document after document, cannot hold the
  // import for ever.
  loader->MaxTotalTime = TimeOut > 0 ? int64_t{ImportTimeOutFactor} * TimeOut : 0;
  result->SetUDDIImportInfo(BindingInfo);
  result->Import(Location, Stream);
  return result;
}

// ---- the importer ----

namespace {
// Declaration marks: one per importer and clearing, never 0.
uint64_t NewDeclaredMark() {
  // Atomic, so importers created on different threads still draw different marks. The increment
  // comes before the return, which makes the first mark 1.
  static std::atomic<uint64_t> Last{0};
  return ++Last;
}
}  // namespace

TWSDLImporter::TWSDLImporter(rtl::TObject* Owner, TImporterFlags Flags)
    : FItems(std::make_unique<soap::TWSDLItems>(Owner)),
      FImporterFlags(Flags),
      FTypes(NewWSDLTypes()),
      FPortTypes(NewWSDLPortTypes()),
      FWSDLTracker(NewProcessedTracker()),
      FSchemaTracker(NewProcessedTracker()),
      FWarnings(std::make_unique<rtl::TStringList>()),
      FDeclaredMark(NewDeclaredMark()) {
  FItems->StreamLoader()->MaxDocuments = MaxImportDocuments;
}

TWSDLImporter::~TWSDLImporter() { Cleanup(); }

// Answers true once per type until ForgetDeclarations runs. The importer's own kind of type
// carries the mark itself, which saves a set lookup; other implementations are remembered in
// FDeclared.
bool TWSDLImporter::FirstDeclaration(IWSDLType* Type) {
  if (TWSDLType* T = AsOwnType(Type)) return T->MarkDeclared(FDeclaredMark);
  return FDeclared.insert(Type).second;
}

// A fresh mark outdates those on all types at once, without visiting them; only the set has to be
// emptied.
void TWSDLImporter::ForgetDeclarations() {
  FDeclaredMark = NewDeclaredMark();
  FDeclared.clear();
}

// The destructor runs this too, so a type that a caller keeps beyond the importer has had its
// references cut.
void TWSDLImporter::Cleanup() {
  // Types refer to each other in cycles; cut them so that the counts reach 0.
  for (const IPtr<IWSDLType>& t : FTypes->GetTypes()) t->Cleanup();
  FDeclared.clear();
}

std::string TWSDLImporter::GetFileName() { return ShownLocation(FItems->FileName()); }
std::string TWSDLImporter::GetEncoding() { return FItems->Encoding(); }
std::string TWSDLImporter::GetVersion() { return FItems->Version(); }

// With a stream, the content comes from there and Location only supplies the name and the tracker
// entry.
void TWSDLImporter::Import(const std::string& Location, rtl::TStream* Stream) {
  FItems->SetFileName(Location);
  if (Stream)
    FItems->LoadFromStream(*Stream);
  else
    FItems->Load();
  if (!FItems->GetWSDLDefinition())
    throw rtl::Exception(rtl::Format(SMissingDefinitionNode, {GetFileName(), SWSDLNamespaceURI}));
  FDefName = FItems->DefinitionName();
  if (FDefName.empty()) FDefName = GetNameFromLocation(Location);
  FWSDLTracker->Clear();
  // Listed before the walk, so that a document importing the main one back finds it processed and
  // does not read it again.
  FWSDLTracker->AddProcessed(Location);
  ImportTypes(FItems.get(), true, Location);
  FItems->IterateImports(
      [this](soap::TImportNotification n, soap::TWSDLItems* wsdl, xml::TXMLSchemaDef* schema,
             const std::string& location) { ImportsCallback(n, wsdl, schema, location); },
      [this](const std::string& location, const std::string& message) { ReportUnreadable(location, message); });
  // Comes after the walk so that types declared in imported documents are already in the list when
  // the main operations refer to them.
  ImportPortTypes(FItems.get());
  // The walk stopped at the bound on reading time: the model is incomplete.
  if (const std::string& stop = FItems->StreamLoader()->TotalTimeError(); !stop.empty()) throw rtl::Exception(stop);
  MungeTypes(FTypes, FPortTypes, FImporterFlags);
  MarkTypes(FPortTypes);
  // Has to follow MarkTypes: the SkipType callback asks whether a type is used.
  SortTypes(
      FTypes, [this](const IPtr<IWSDLType>& T) { return SkipType(T, false); },
      [this](const std::string& W) { FWarnings->Add(W); });
}

void TWSDLImporter::ImportTypes(soap::TWSDLItems* Doc, bool ClearFirst, const std::string& Location) {
  // The temporary IPtr takes a reference to this object, so the importer must already be held by
  // another one, as in ImportWSDL; otherwise releasing the temporary could destroy it.
  TWSDLTypeImporter ti(IPtr<IWSDLImporter>(this), FOnWrite, FWarnings.get(), this);
  ti.ImportFromWSDL(Doc->Schemas(), FTypes, ClearFirst, FSchemaTracker, Location);
}

void TWSDLImporter::ImportPortTypes(soap::TWSDLItems* Doc) {
  TWSDLInterfaceImporter pi(IPtr<IWSDLImporter>(this), FOnWrite, FWarnings.get());
  pi.ImportPortTypes(FItems.get(), Doc, FPortTypes);
}

void TWSDLImporter::ImportsCallback(soap::TImportNotification Notification, soap::TWSDLItems* Wsdl,
                                    xml::TXMLSchemaDef* Schema, const std::string& Location) {
  // One location may be tracked both as a schema and as a WSDL document, so the kind of document
  // chooses the tracker.
  const bool processed =
      Schema ? FSchemaTracker->ProcessedAlready(Location) : FWSDLTracker->ProcessedAlready(Location);
  // An announcement only reports whether the document will be read or skipped; the model and the
  // trackers stay as they are.
  if (Notification == soap::inAnnounce) {
    if (!Global_WSDLGenFlags.Contains(wfQuietMode) && FOnWrite)
      FOnWrite(std::string(processed ? SSkipLocation : SImportLocation) + rtl::sLineBreak, {ShownLocation(Location)});
    return;
  }
  if (processed) return;
  if (Schema) {
    TWSDLTypeImporter ti(IPtr<IWSDLImporter>(this), FOnWrite, FWarnings.get(), this);
    ti.ImportFromSchema(Schema, FTypes, FSchemaTracker, Location);
    // The schema walk has already listed it; list it once.
    if (!FSchemaTracker->ProcessedAlready(Location)) FSchemaTracker->AddProcessed(Location);
  } else if (Wsdl) {
    // Types go first because the port types refer to them. ClearFirst is false here, or the types
    // gathered so far would be dropped.
    ImportTypes(Wsdl, false, Location);
    ImportPortTypes(Wsdl);
    FWSDLTracker->AddProcessed(Location);
  }
}

void TWSDLImporter::ReportUnreadable(const std::string& Location, const std::string& Message) {
  // The same failure of the same location is reported once, while a different message for it is
  // reported again. The import goes on either way.
  if (!FFailed.insert(Location + "\n" + Message).second) return;
  if (FOnWrite) {
    FOnWrite(std::string(SSchemaErrorLocation) + rtl::sLineBreak, {ShownLocation(Location)});
    FOnWrite(std::string(SSchemaErrorMessage) + rtl::sLineBreak, {Message});
  }
  // Without a callback nobody would learn that the document's types are missing.
  AddWarning(SImportNotRead, {ShownLocation(Location), Message});
}

// Selection is exclusive across types and port types; a null Item just clears it.
void TWSDLImporter::SelectItem(const IPtr<IWSDLItem>& Item) {
  FTypes->SetSelected(false);
  FPortTypes->SetSelected(false);
  if (Item) Item->SetSelected(true);
}

IPtr<IWSDLType> TWSDLImporter::FindType(const std::string& Name, const std::string& Namespace,
                                        TXMLItemInfo Required, TXMLItemInfo Excluded, bool Create) {
  return FTypes->FindType(Name, Namespace, Required, Excluded, Create);
}

bool TWSDLImporter::SkipType(const IPtr<IWSDLType>& Type, bool SkipUndeclared) {
  if (!Type) return true;
  const WSDLTypeKind kind = Type->GetDataKind();
  const bool undeclared = kind == wtNotDefined || kind == wtDuplicate;
  // Without port types no operation can make a type used, so the usage tests below would drop
  // wanted types. Only undeclared kinds are then skipped, and only on request.
  if (FPortTypes->GetPortTypes().empty() && !(SkipUndeclared && undeclared)) return false;
  if (Global_WSDLGenFlags.Contains(wfSkipUnusedTypes) && !Type->IsUsed()) return true;
  if (Type->GetTypeFlag() == wfLiteralParam && !Type->IsUsed() && !Global_WSDLGenFlags.Contains(wfOutputLiteralTypes))
    return true;
  return SkipUndeclared && undeclared;
}

// Wraps Type in a class with a single member. A reused wrapper keeps its own options and member
// name; Options and MemberName count only for a new one.
IPtr<IWSDLType> TWSDLImporter::CreateSerializer(const IPtr<IWSDLType>& Type, const std::string& Name,
                                                const std::string& Namespace, const std::string& MemberName,
                                                TSerializationOptions Options, bool Replace) {
  const TXMLItemInfo excluded{xtiGlobal, xtiElement, xtiComplex, xtiSimple, xtiAttribute};
  // A wrapper of that name is reused only when it wraps the same type: two
  // parts of one name but different simple types need two wrappers.
  IPtr<IWSDLType> wrapper;
  for (const IPtr<IWSDLType>& t : FTypes->GetTypes()) {
    if (t->GetName() != Name || t->GetNamespace() != Namespace) continue;
    TXMLItemInfo info = t->GetXMLInfo();
    if (!info.Contains(xtiFakeAliasType) || !(info * excluded).Empty()) continue;
    IWSDLPartArray members = t->GetMembers();
    if (members.size() == 1 && members[0]->GetDataType().get() == Type.get()) {
      wrapper = t;
      break;
    }
  }
  if (!wrapper) {
    wrapper = NewWSDLType(Name, Namespace, wtClass, {xtiFakeAliasType});
    wrapper->SetSerializationOptions(Options);
    wrapper->SetTypeFlag(Type ? Type->GetTypeFlag() : wfNone);
    wrapper->AddMember(NewWSDLPart(MemberName, pUnknown, Type));
    FTypes->AddType(wrapper);
  }
  if (Replace) {
    for (const IPtr<IWSDLType>& t : FTypes->GetTypes()) {
      // The wrapper's own member must go on pointing at Type; redirecting it would make the
      // wrapper contain itself.
      if (t.get() == wrapper.get()) continue;
      if (t->GetBaseType().get() == Type.get()) t->SetBaseType(wrapper);
      for (const IPtr<IWSDLPart>& m : t->GetMembers())
        if (m->GetDataType().get() == Type.get()) m->SetDataType(wrapper);
    }
    for (const IPtr<IWSDLPortType>& pt : FPortTypes->GetPortTypes())
      for (const IPtr<IWSDLOperation>& op : pt->GetOperations())
        for (const IPtr<IWSDLPart>& p : op->GetParts())
          if (p->GetDataType().get() == Type.get()) p->SetDataType(wrapper);
  }
  return wrapper;
}

void TWSDLImporter::AddWarning(const std::string& Fmt, const TFormatArgs& Args) {
  FWarnings->Add(rtl::Format(Fmt, Args));
}

// Builds a separate list, because the trackers need the full locations for matching. WSDL
// documents come first, then schemas.
IPtr<IProcessedTracker> TWSDLImporter::GetImportList() {
  IPtr<IProcessedTracker> list = NewProcessedTracker();
  // The writers print the list into the generated source.
  for (int i = 0; i < FWSDLTracker->GetCount(); ++i) list->AddProcessed(ShownLocation(FWSDLTracker->GetItem(i)));
  for (int i = 0; i < FSchemaTracker->GetCount(); ++i) list->AddProcessed(ShownLocation(FSchemaTracker->GetItem(i)));
  return list;
}

IPtr<IMIMEPart> TWSDLImporter::FindMimePart(const std::string& PartName, const std::string& OperationName,
                                            ArgumentType ArgType) {
  for (const IPtr<IMIMEPart>& m : FMIMEParts) {
    if (m->GetPartName() != PartName || m->GetArgType() != ArgType) continue;
    const std::string op = m->GetOperationName();
    // An entry without an operation name fits every operation. The first fit in list order wins,
    // even if a later entry names the operation exactly.
    if (op.empty() || op == OperationName) return m;
  }
  return nullptr;
}

// Appends without clearing, so parts of several bindings add up in call order, which is also the
// search order of FindMimePart.
void TWSDLImporter::GetMIMEParts(const std::string& BindingName) {
  for (const soap::TMIMEPartInfo& info : FItems->GetMIMEParts(BindingName)) {
    IPtr<IMIMEPart> m(new TMIMEPart());
    m->SetPartName(info.PartName);
    m->SetMIMEType(info.MIMEType);
    m->SetOperationName(info.OperationName);
    m->SetArgType(info.Input ? argIn : argOut);
    FMIMEParts.push_back(m);
  }
}

}  // namespace svcdesign
