// The language-neutral half of the proxy generator.
//
// A TWSDLWriter takes an importer's model, prepares it for one target
// language (type-name mapping, identifier validation, reserved words,
// uniqueness; see WSDLImpTypeMap.cpp) and drives the generation of source
// text through a fixed skeleton of virtual steps. The language writers
// (TWSDLPasWriter, TWSDLCppWriter) fill in the language steps. The text is
// kept in memory as UTF-8 with CR LF line breaks.
//
// Construction: a language writer's constructor ends with
//   Init(Importer, UnitName)
// (virtual calls made from the base constructor would not reach it).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"
#include "svcdesign/engine/WSDLImpTypeMap.h"
#include "svcdesign/engine/WSDLImporterIntf.h"
#include "svcdesign/engine/WSDLModelIntf.h"

namespace svcdesign {

// ---- kinds ----

// The passes of the generation skeleton.
enum PassWriterType : uint8_t { ptForwardDecl, ptTypeDecl, ptTypeImpl, ptTypeFactoryDecl, ptTypeFactoryImpl, ptMethImpl };
using TPassWriterType = rtl::TSet<PassWriterType>;

// The kind of factory function a port type gets.
enum FactProcType : uint8_t { ftNone, ftWSDLURL, ftURL, ftNoURL };

// How a set value is written as text.
enum SetToStrOpt : uint8_t { stsBrackets, stsComma, stsInsertion, stsUnused };
using SetToStrOpts = rtl::TSet<SetToStrOpt>;

// ---- unit globals ----

// When true the header comment carries the document features instead of the
// date and the revision text (tests and reproducible output).
extern bool NoDateStamp;
// Join tables indexed by "not the first item".
extern const char* const Commas[2];
extern const char* const SemiStr[2];

// Abbreviations of the XML information members, by XMLItemInfo.
extern const char* const XMLItemInfoAbbrev[10];
// Short type-flag marks, by WSDLTypeFlag.
extern const char* const WSDLTypeFlagMark[5];
// Document-feature names, by WSDLImporterOpts.
extern const char* const WSDLImporterOptsStr[10];

class TWSDLWriter;

// ---- registration tracker for SOAP headers and faults ----

enum TRegTrackType : uint8_t { rtHeader, rtFault };

struct TMethodItem {
  std::string MethodName;
  std::string MethodType;  // "hmtAll", "hmtRequest" or "hmtResponse"
  bool Required = false;
};

class TMethodList {
public:
  // The first item whose name matches without regard to case, or nullptr.
  TMethodItem* Find(const std::string& MethodName) const;
  TMethodItem* Add(const std::string& MethodName, const std::string& MethodType, bool Required);
  int Count() const { return static_cast<int>(FItems.size()); }
  TMethodItem* Item(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }

private:
  std::vector<std::unique_ptr<TMethodItem>> FItems;
};

struct THeaderItem {
  std::string TypeName;
  std::string Namespace;
  TMethodList Methods;
};

class TRegTracker {
public:
  TRegTracker(TRegTrackType TrackType, std::string ClassFormat, std::string MethodFormat)
      : FTrackType(TrackType), FClassFormat(std::move(ClassFormat)), FMethodFormat(std::move(MethodFormat)) {}

  // A new type gets one method; a tracked type gets the method added, or an
  // already listed method becomes "hmtAll" with the new required flag.
  void AddItem(const std::string& TypeName, const std::string& MethodName, const std::string& Namespace,
               const std::string& MethodType, bool Required);
  // The registration lines of every tracked type, in the order first added.
  void WriteRegistration(const std::string& InterfaceName, const IWSDLOperationArray& Operations,
                         TWSDLWriter& Writer);

  THeaderItem* Find(const std::string& TypeName) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  THeaderItem* Item(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TRegTrackType TrackType() const { return FTrackType; }

private:
  TRegTrackType FTrackType;
  std::string FClassFormat;
  std::string FMethodFormat;
  std::vector<std::unique_ptr<THeaderItem>> FItems;
};

// ---- free routines ----

// Names of the members of Value (ordinals 0 to 31) present, in ordinal order.
// stsComma puts "," before every name but the first, stsInsertion "<< " before
// every name, stsBrackets wraps the result in "[" "]".
std::string SetToStr(const std::vector<std::string>& Names, uint32_t Value, SetToStrOpts Options);
std::string SetToStr(PTypeInfo TypeInfo, uint32_t Value, SetToStrOpts Options);
std::string SetToStr(PTypeInfo TypeInfo, uint32_t Value, bool Brackets);

// The factory function kind of a port type.
FactProcType WriteFactory(const IPtr<IWSDLPortType>& PortType);

void AddHeadersForOperation(const IPtr<IWSDLOperation>& Operation, TRegTracker& Tracker);
void AddFaultsForOperation(const IPtr<IWSDLOperation>& Operation, TRegTracker& Tracker);

// Document text made safe inside a line comment: line breaks and other
// control characters become blanks, and a trailing backslash (a C++ line
// continuation) gets a blank after it.
std::string LineCommentText(const std::string& Text);

// ---- the writer ----

class TWSDLWriter : public rtl::TObject {
public:
  ~TWSDLWriter() override;

  // -- the virtual steps, in slot order --
  virtual std::string GetTypeInfo(const IPtr<IWSDLType>& Type);
  virtual std::string GetBaseClassName(const IPtr<IWSDLType>& Type);
  virtual void Init(const IPtr<IWSDLImporter>& Importer, const std::string& UnitName);
  virtual void MapTypes(const IWSDLTypeArray& Types);
  virtual void ValidateTypes(const IWSDLTypeArray& Types);
  // True when Name may not be used as it is; Replacement is then the name to
  // try instead (empty: the caller appends "_"). Left alone when false.
  virtual bool IsReservedWord(const std::string& Name, std::string& Replacement) = 0;
  virtual void ValidatePortTypes(const IWSDLPortTypeArray& PortTypes);
  virtual void ValidatePart(const IPtr<IWSDLPart>& Part);
  virtual void WriteInterfaceBegin(const IPtr<IWSDLPortType>& PortType, TPassWriterType Pass) = 0;
  virtual void WriteInterfaceEnd(const IPtr<IWSDLPortType>& PortType, TPassWriterType Pass) = 0;
  virtual void WriteMethod(const IPtr<IWSDLOperation>& Operation, const IPtr<IWSDLPortType>& PortType,
                           TPassWriterType Pass) = 0;
  virtual void WriteEnum(const IPtr<IWSDLType>& Type) = 0;
  virtual void WriteAliasDef(const IPtr<IWSDLType>& Type) = 0;
  virtual void WriteArray(const IPtr<IWSDLType>& Type) = 0;
  virtual void WriteComplexTypeClass(const IPtr<IWSDLType>& Type, TPassWriterType Pass) = 0;
  virtual void WriteRegCalls() = 0;
  // Makes a text safe inside a string literal of the target language.
  virtual std::string Escape(const std::string& Text) = 0;
  virtual void WriteIntfHeader() {}
  virtual void WriteIntfFooter() {}
  // Every character outside 0-9, A-Z, a-z becomes "_".
  virtual std::string ReplaceSpecialChar(const std::string& Text);
  // The language type name of a schema type.
  virtual std::string GetDataType(const IPtr<IWSDLType>& Type);
  virtual std::string TypeNameFromTypeInfo(PTypeInfo TypeInfo);
  // Indentation put before comment lines.
  virtual std::string GetTypeInfoPad() { return ""; }
  virtual bool IsCaseSensitive() { return true; }
  virtual void SetOutFile(const std::string& UnitName) { FUnitName = UnitName; }
  virtual bool RemapMembersOfTypeName() { return false; }
  virtual std::string IntfExt() { return ".xxx"; }
  virtual bool HasSource() { return false; }
  virtual std::string SourceExt() = 0;
  // The generation skeleton: the whole interface text.
  virtual void WriteIntf();
  virtual void WriteSource() {}
  virtual void WriteForwards();
  virtual void WriteInterfaces();
  virtual void WriteImplHeader() {}
  virtual void WriteImplementations();
  virtual void WriteTypes();
  virtual void WriteInterface(const IPtr<IWSDLPortType>& PortType, TPassWriterType Pass);
  // One pass over the types; returns the number handed to WriteTypeDecl.
  virtual int WriteTypes(TPassWriterType Pass, TWSDLTypeKinds Kinds, TWSDLTypeKinds ExcludedKinds);
  virtual void WriteTypeDecl(const IPtr<IWSDLType>& Type, TPassWriterType Pass);
  virtual void WriteEnumPrologue() {}
  virtual void WriteEnumEpilogue() {}
  // The debug log "<unit>.xml".
  virtual void WriteDebug();

  // -- the text (the writer's stream) --
  // The whole text appended so far.
  const std::string& DataToString() const { return FData; }
  // Empties the text and gives its memory back (the stream's Clear).
  void Clear() { std::string().swap(FData); }
  // Hands the text over and empties the writer, without a copy.
  std::string TakeData() {
    std::string text = std::move(FData);
    std::string().swap(FData);
    return text;
  }
  size_t GetSize() const { return FData.size(); }
  void SetSize(size_t NewSize) { FData.resize(NewSize); }
  // Appends raw bytes.
  void Write(const void* Buffer, size_t Count);
  // Writes the text to a file, with the UTF-8 byte-order mark when some byte
  // is 0x80 or above; sends "Writing: %s" unless wfQuietMode.
  void WriteToFile(const std::string& FileName);

  // -- text primitives --
  void WriteStr(const std::string& Text);
  void WriteLn(const std::string& Text = {});
  void WriteLn(const std::string& Fmt, const TFormatArgs& Args);
  void WriteFmt(const std::string& Fmt, const TFormatArgs& Args);
  void WriteFeedback(const std::string& Fmt, const TFormatArgs& Args);
  // Appends the pieces as they stand: the cheap form of WriteFmt for lines
  // that need no padding or number formatting.
  template <class... T>
  void Put(const T&... Pieces) {
    (FData.append(std::string_view(Pieces)), ...);
  }
  // Text left-aligned in a field of Width code points, as Format's "%-Ns".
  void PutPadded(std::string_view Text, size_t Width) { AppendPadded(FData, Text, Width); }
  // The pieces joined, left-aligned in a field of Width code points.
  template <class... T>
  void PutPaddedJoin(size_t Width, const T&... Pieces) {
    size_t start = FData.size();
    (FData.append(std::string_view(Pieces)), ...);
    PadFrom(start, Width);
  }
  static void AppendPadded(std::string& Out, std::string_view Text, size_t Width);
  // Blanks after the text appended since Start, up to Width code points.
  void PadFrom(size_t Start, size_t Width) {
    size_t len = rtl::Utf8Length(std::string_view(FData).substr(Start));
    if (len < Width) FData.append(Width - len, ' ');
  }
  // Text as LineCommentText makes it, appended.
  void PutLineComment(std::string_view Text);

  // -- model queries --
  bool GetDebugMode() const;
  bool GetVerboseMode() const;
  bool SkipType(const IPtr<IWSDLType>& Type, bool ForRegistration);
  int TypeCount(TWSDLTypeKinds Kinds);
  bool IsComplex(const IPtr<IWSDLType>& Type);
  bool IsComplexArray(const IPtr<IWSDLType>& Type);
  bool WriteOutSerialOpts(const IPtr<IWSDLType>& Type);
  bool HasIndexDecl(const IPtr<IWSDLPart>& Part);
  bool HasIndexDecl(const IPtr<IWSDLPart>& Part, TPartFlag& Flags, bool& IsAttribute);
  bool EmitIndexMacros(TWSDLImporterOpts& Opts);
  bool GenSpecifiedSupport(const IPtr<IWSDLPart>& Part);
  bool GenIndexedSpecifiedSupport(const IPtr<IWSDLPart>& Part);
  bool HasInfoAboutMethod(const IPtr<IWSDLOperation>& Operation);
  std::string GetMethodInfo(const IPtr<IWSDLOperation>& Operation);

  // -- shared comment writers --
  void WriteWSDLInfo();
  void WritePredefinedInfo();
  void WriteComplexClassInfo(const IPtr<IWSDLType>& Type);
  void WriteInterfaceInfo(const IPtr<IWSDLPortType>& PortType);
  // The verbose type summary of the base ("ns"[!U][mark][abbrevs]).
  std::string TypeSummary(const IPtr<IWSDLType>& Type);

  // -- name validation (WSDLImpTypeMap.cpp) --
  // Gives an item a usable language name. Scope (may be null) holds the
  // names already taken; MemberTypes and Index serve the member-type clash
  // test of writers that remap member names (Index -1: none). A plain
  // pointer: every name of the unit passes through here.
  void ValidateName(IWSDLItem* Item, const TNameScope* Scope, const TMemberTypeIndex* MemberTypes,
                    int Index);

  // -- state --
  const IPtr<IWSDLImporter>& Importer() const { return FImporter; }
  const std::string& UnitName() const { return FUnitName; }
  const std::string& Location() const { return FLocation; }
  // A folder put in front of the debug log's file name.
  void SetDirectory(const std::string& Directory) { FDirectory = Directory; }
  // The file the last debug log went to.
  const std::string& DebugLogFileName() const { return FDebugLogFileName; }

  // The clock of the header comment's date stamp (tests may replace it).
  static std::string (*DateTimeText)();

protected:
  TWSDLWriter() = default;

  TWriteCallback FFeedback;
  std::string FLocation;
  std::string FUnitName;
  IPtr<IWSDLImporter> FImporter;
  std::string FDirectory;
  bool FInEnumeration = false;

  // The text itself, for language writers that append to it in place.
  std::string& Data() { return FData; }

  // A type named like what the unit declares for a port type (the factory
  // "Get<PortType>", a prefix each) would clash with it: such a type gets
  // "_" appended, staying unique among the types.
  void RenameTypesLikePortTypeNames(std::initializer_list<const char*> Prefixes);

private:
  std::string FData;
  std::string FDebugLogFileName;
};

}  // namespace svcdesign
