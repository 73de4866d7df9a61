// The language-neutral model of an imported WSDL document: port types with
// their operations and parts, schema types with their members.  The importer
// builds it, the writers and the import wizard read it.  Objects are
// reference counted and handed around only through these interfaces.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/rtl/System.h"
#include "platform/soap/InvokeRegistry.h"
#include "platform/soap/TypeInfo.h"

namespace svcdesign {

using com::IPtr;
using rtl::TGUID;

// The SOAP runtime's types the model refers to.
using PTypeInfo = soap::PTypeInfo;
using soap::TSerializationOption;
using soap::TSerializationOptions;
using soap::xoHolderClass;
using soap::xoAttributeOnLastMember;
using soap::xoInlineArrays;
using soap::xoLiteralParam;
using soap::xoSimpleTypeWrapper;

// ---- enumerations (value = ordinal; sets hold bit = ordinal) ----

enum WSDLItemType : uint8_t { wiUndefined, wiPortType, wiOperation, wiPart, wiType, wiTypes, wiPortTypes };

enum PartType : uint8_t { pUnknown, pIn, pOut, pInOut, pReturn, pAttribute, pDefaultArray };
inline constexpr const char* PartTypeStr[] = {"pUnknown", "pIn",        "pOut",         "pInOut",
                                               "pReturn",  "pAttribute", "pDefaultArray"};

enum PartFlag : uint8_t { pfOptional, pfUnbounded, pfNillable, pfFormUnqualified, pfText, pfAny, pfRef };
using TPartFlag = rtl::TSet<PartFlag>;
inline constexpr const char* PartFlagStr[] = {"optional", "unbounded", "nillable", "unqualified",
                                               "text",     "any",       "ref"};

enum ArgumentType : uint8_t { argIn, argOut, argInOut, argReturn };

enum UnwrapStatus : uint8_t { usNotReq, usCan, usCannot };

// Why a document/literal operation could not be unwrapped; the texts are
// CannotUnwrapStr in WSDLImpConst.
enum CannotUnwrap : uint8_t {
  cuInputMessageHasMoreThanOnePart,
  cuOutputMessageHasMoreThanOnePart,
  cuInputPartRefersToTypeNotElement,
  cuOutputPartRefersToTypeNotElement,
  cuInputWrapperElementNotSameAsOperationName,
  cuInputPartNotAComplexType,
  cuOutputPartNotAComplexType,
  cuMoreThanOneStrictlyOutMembersWereFound,
  cuTypeNeedsSpecialSerialization,
  cuOutputElementIsAPureCollection
};
using TCannotUnwrap = rtl::TSet<CannotUnwrap>;
inline constexpr int CannotUnwrapCount = 10;

enum TweakPartOpt : uint8_t { tpNone, tpUnwrapped };
using TTweakPartOpts = rtl::TSet<TweakPartOpt>;

enum WSDLTypeKind : uint8_t { wtNotDefined, wtDuplicate, wtEnumeration, wtAlias, wtArray, wtClass };
using TWSDLTypeKinds = rtl::TSet<WSDLTypeKind>;
inline constexpr const char* WSDLTypeKindStr[] = {"undefined", "duplicate", "enum", "alias", "array", "class"};

enum WSDLTypeFlag : uint8_t { wfNone, wfLiteralParam, wfFault, wfHeader, wfArrayAsClass };
inline constexpr const char* WSDLTypeFlagStr[] = {"", "Wrapper", "Fault", "Header", "ArrayAsClass"};

enum XMLItemInfo : uint8_t {
  xtiGlobal,
  xtiKnownType,
  xtiElement,
  xtiComplex,
  xtiSimple,
  xtiAttribute,
  xtiFakeUnboundedType,
  xtiFakeAliasType,
  xtiForNillable,
  xtiMixed
};
using TXMLItemInfo = rtl::TSet<XMLItemInfo>;
inline constexpr const char* XMLItemInfoStr[] = {"global", "predefined", "element",   "complex",  "simple",
                                                  "attribute", "fakeArray", "fakeAlias", "nillable", "mixed"};

enum PortTypeFlags : uint8_t { ptfWasUnwrapped };
using TPortTypeFlags = rtl::TSet<PortTypeFlags>;

// Bits of the port type flags word (IWSDLPortType::GetFlags).
inline constexpr uint16_t pfDocumentStyle = 0x02;
inline constexpr uint16_t pfLiteralUse = 0x04;
inline constexpr uint16_t pfDefaultSOAPAction = 0x08;
inline constexpr uint16_t pfAppServerSOAP = 0x40;
inline constexpr uint16_t pfUDDIBinding = 0x80;
inline constexpr uint16_t pfSOAPActionList = 0x100;

// ---- interfaces ----

struct IWSDLItem;
struct IWSDLPart;
struct IWSDLOperation;
struct IWSDLPortType;
struct IWSDLType;
struct IWSDLImporter;  // WSDLImporterIntf.h

// Getters return references to the holder's own fields, valid until the
// holder changes: copy a value or list to change the holder while using it.
using ArrayOfString = std::vector<std::string>;
using IWSDLItemArray = std::vector<IPtr<IWSDLItem>>;
using IWSDLPartArray = std::vector<IPtr<IWSDLPart>>;
using IWSDLOperationArray = std::vector<IPtr<IWSDLOperation>>;
using IWSDLPortTypeArray = std::vector<IPtr<IWSDLPortType>>;
using IWSDLTypeArray = std::vector<IPtr<IWSDLType>>;
using UnwrapStatusArray = std::vector<UnwrapStatus>;

struct IWSDLItem : com::IInterface {
  using Base = com::IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6DEF541F-1073-4EAA-AD81-891AED0A080A}");
  virtual const std::string& GetName() = 0;
  // The language name, or the XML name while no language name was given.
  virtual const std::string& GetLangName() = 0;
  virtual void SetLangName(const std::string& Value) = 0;
  // A further text, copied by IWSDLPart::Clone and read by nothing else.
  virtual const std::string& GetExtraText() = 0;
  virtual WSDLItemType GetItemType() = 0;
  virtual bool IsSelected() = 0;
  virtual void SetSelected(bool Value) = 0;
  virtual const ArrayOfString& GetDocumentation() = 0;
  virtual void AddDocumentation(const std::string& Line) = 0;
  virtual void SetExtraText(const std::string& Value) = 0;
  virtual void SetName(const std::string& Value) = 0;

protected:
  ~IWSDLItem() = default;
};

struct IWSDLItemNS : IWSDLItem {
  using Base = IWSDLItem;
  static constexpr TGUID IID = rtl::MakeGUID("{FFC880F9-EE27-4B36-B980-3D2C47E587A5}");
  virtual const std::string& GetNamespace() = 0;
  virtual void SetNamespace(const std::string& Value) = 0;

protected:
  ~IWSDLItemNS() = default;
};

// Breaks the reference cycles types form among themselves.
struct ICleanupIntf : IWSDLItemNS {
  using Base = IWSDLItemNS;
  static constexpr TGUID IID = rtl::MakeGUID("{59185376-33F2-49E4-BED1-34D8DBC25833}");
  virtual void Cleanup() = 0;

protected:
  ~ICleanupIntf() = default;
};

struct IWSDLPart : IWSDLItemNS {
  using Base = IWSDLItemNS;
  static constexpr TGUID IID = rtl::MakeGUID("{3B0F1F7C-8545-4956-8C70-946CE63692A8}");
  virtual PartType GetPartType() = 0;
  virtual void SetPartType(PartType Value) = 0;
  virtual const IPtr<IWSDLType>& GetDataType() = 0;
  virtual void SetDataType(const IPtr<IWSDLType>& Value) = 0;
  virtual TPartFlag GetPartFlags() = 0;
  virtual void SetPartFlags(TPartFlag Value) = 0;
  // True while pfOptional is not set.
  virtual bool GetRequired() = 0;
  virtual void SetRequired(bool Value) = 0;
  virtual const std::string& GetDefaultValue() = 0;
  // A new part with the same part type, data type, flags, names, namespace,
  // selection and documentation; the default value is not copied.
  virtual IPtr<IWSDLPart> Clone() = 0;
  // -- for the schema import --
  virtual void SetDefaultValue(const std::string& Value) = 0;

protected:
  ~IWSDLPart() = default;
};

struct IWSDLOperation : IWSDLItem {
  using Base = IWSDLItem;
  static constexpr TGUID IID = rtl::MakeGUID("{FA3FE9E2-8EEF-40D5-A3E2-B4681EA951A5}");
  virtual const IWSDLPartArray& GetParts() = 0;
  virtual const IWSDLPartArray& GetHeaders() = 0;
  virtual const IWSDLPartArray& GetFaults() = 0;
  virtual bool IsOverloaded() = 0;
  virtual const std::string& GetSOAPAction() = 0;
  virtual const std::string& GetStyle() = 0;
  virtual const std::string& GetInputUse() = 0;
  virtual const std::string& GetInputNamespace() = 0;
  virtual const std::string& GetOutputUse() = 0;
  virtual const std::string& GetOutputNamespace() = 0;
  // Position of the first pReturn part, -1 when none.
  virtual int GetReturnIndex() = 0;
  virtual void SetOverloaded(bool Value) = 0;
  virtual TCannotUnwrap GetCannotUnwrap() = 0;
  virtual void SetCannotUnwrap(TCannotUnwrap Value) = 0;
  virtual const IPtr<IWSDLPart>& GetInputWrapper() = 0;
  virtual const IPtr<IWSDLPart>& GetOutputWrapper() = 0;
  // Chooses the return part and merges in and out parts.
  virtual void FixupParts(const IPtr<IWSDLImporter>& Importer, TTweakPartOpts Opts) = 0;
  // Mode 0 nothing, 1 unwrap the wrapper elements, 2 mark the wrapper types of
  // a message that stays wrapped.
  virtual void UnwrapParts(int Mode, bool UnwindRequested) = 0;
  // Unwrap status of the input (true) or output (false) message; records the
  // reasons that prevent unwrapping.
  virtual UnwrapStatus GetUnwrapStatus(bool Input) = 0;
  // -- for the port type import --
  virtual void AddPart(const IPtr<IWSDLPart>& Part) = 0;
  virtual void AddHeader(const IPtr<IWSDLPart>& Part) = 0;
  virtual void AddFault(const IPtr<IWSDLPart>& Part) = 0;
  virtual void SetParts(const IWSDLPartArray& Value) = 0;
  virtual void SetHeaders(const IWSDLPartArray& Value) = 0;
  virtual void SetFaults(const IWSDLPartArray& Value) = 0;
  virtual void SetSOAPAction(const std::string& Value) = 0;
  virtual void SetStyle(const std::string& Value) = 0;
  virtual void SetInputUse(const std::string& Value) = 0;
  virtual void SetInputNamespace(const std::string& Value) = 0;
  virtual void SetOutputUse(const std::string& Value) = 0;
  virtual void SetOutputNamespace(const std::string& Value) = 0;
  virtual void SetInputWrapper(const IPtr<IWSDLPart>& Value) = 0;
  virtual void SetOutputWrapper(const IPtr<IWSDLPart>& Value) = 0;

protected:
  ~IWSDLOperation() = default;
};

struct IWSDLPortType : IWSDLItemNS {
  using Base = IWSDLItemNS;
  static constexpr TGUID IID = rtl::MakeGUID("{868CC2F2-3954-486F-9A94-46D168C63D07}");
  virtual int GetOperationCount() = 0;
  virtual const IWSDLOperationArray& GetOperations() = 0;
  virtual TGUID GetGUID() = 0;
  virtual const std::string& GetBinding() = 0;
  virtual const std::string& GetService() = 0;
  virtual const std::string& GetPort() = 0;
  virtual const std::string& GetURL() = 0;
  // Own style, or else the first operation's style.
  virtual const std::string& GetStyle() = 0;
  virtual const std::string& GetTransport() = 0;
  virtual const std::string& GetSOAPAction() = 0;
  // Stores the action; sets pfSOAPActionList when IsList, else pfDefaultSOAPAction.
  virtual void SetSOAPAction(const std::string& Action, bool IsList) = 0;
  virtual bool HasDefaultSOAPAction() = 0;
  virtual bool HasSOAPActionList() = 0;
  virtual uint16_t GetFlags() = 0;
  virtual const std::string& GetAncestor() = 0;
  virtual void SetFlags(uint16_t Value) = 0;
  virtual TPortTypeFlags GetPortTypeFlags() = 0;
  // -- for the port type import --
  virtual void AddOperation(const IPtr<IWSDLOperation>& Op) = 0;
  virtual void SetGUID(const TGUID& Value) = 0;
  virtual void SetBinding(const std::string& Value) = 0;
  virtual void SetService(const std::string& Value) = 0;
  virtual void SetPort(const std::string& Value) = 0;
  virtual void SetURL(const std::string& Value) = 0;
  virtual void SetStyle(const std::string& Value) = 0;
  virtual void SetTransport(const std::string& Value) = 0;
  virtual void SetAncestor(const std::string& Value) = 0;
  virtual void SetPortTypeFlags(TPortTypeFlags Value) = 0;

protected:
  ~IWSDLPortType() = default;
};

struct IWSDLType : ICleanupIntf {
  using Base = ICleanupIntf;
  static constexpr TGUID IID = rtl::MakeGUID("{A6BE420E-B65E-45F3-B98B-995355F3B16D}");
  virtual WSDLTypeKind GetDataKind() = 0;
  virtual WSDLTypeFlag GetTypeFlag() = 0;
  // The runtime's description of a predefined type, or none.
  virtual PTypeInfo GetTypeInfo() = 0;
  // Each value an item whose name is the literal.
  virtual const IWSDLItemArray& GetEnumValues() = 0;
  virtual const IPtr<IWSDLType>& GetBaseType() = 0;
  // The list itself, valid until the type's members change; copy it to
  // change them while walking it.
  virtual const IWSDLPartArray& GetMembers() = 0;
  virtual int GetDimensions() = 0;
  // The used flag; fault and header types and classes with a used base also
  // count as used (and get the flag when asked).
  virtual bool IsUsed() = 0;
  virtual TXMLItemInfo GetXMLInfo() = 0;
  virtual void AddMember(const IPtr<IWSDLPart>& Member) = 0;
  virtual void SetDataKind(WSDLTypeKind Value) = 0;
  virtual void SetTypeFlag(WSDLTypeFlag Value) = 0;
  virtual void SetTypeInfo(PTypeInfo Value) = 0;
  virtual void SetEnumValues(const IWSDLItemArray& Value) = 0;
  virtual void SetBaseType(const IPtr<IWSDLType>& Value) = 0;
  virtual void SetMembers(const IWSDLPartArray& Value) = 0;
  virtual void SetDimensions(int Value) = 0;
  // Setting true also marks the base type and every member's data type.
  virtual void SetUsed(bool Value) = 0;
  virtual void SetXMLInfo(TXMLItemInfo Value) = 0;
  virtual TSerializationOptions GetSerializationOptions() = 0;
  virtual void SetSerializationOptions(TSerializationOptions Value) = 0;
  // The wrapper class type for a nillable XS simple type, or none.
  virtual const IPtr<IWSDLType>& GetXSWrapperType() = 0;
  // -- for the type list --
  virtual void SetXSWrapperType(const IPtr<IWSDLType>& Value) = 0;

protected:
  ~IWSDLType() = default;
};

struct IWSDLTypes : IWSDLItem {
  using Base = IWSDLItem;
  static constexpr TGUID IID = rtl::MakeGUID("{9E5BC5E8-FC00-4C1A-B602-B93AC60EDE50}");
  // First type with exactly this name and namespace whose XML information
  // holds all of Required and none of Excluded; created when Create is true.
  virtual IPtr<IWSDLType> FindType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Required,
                                   TXMLItemInfo Excluded, bool Create) = 0;
  virtual IPtr<IWSDLType> FindArrayType(const IPtr<IWSDLType>& ItemType, bool Inline) = 0;
  virtual IPtr<IWSDLType> FindAliasType(const IPtr<IWSDLType>& BaseType, const std::string& Name,
                                        const std::string& Namespace) = 0;
  virtual void AddType(const IPtr<IWSDLType>& Type) = 0;
  virtual IPtr<IWSDLType> NewType(const std::string& Name, const std::string& Namespace, TXMLItemInfo Info) = 0;
  virtual const IWSDLTypeArray& GetTypes() = 0;
  virtual void Clear() = 0;
  // Position by object identity, -1 when absent.
  virtual int IndexOf(const IPtr<IWSDLType>& Type) = 0;
  // Takes the type out and puts it back at NewIndex, the others shifting.
  virtual void Move(int CurIndex, int NewIndex) = 0;
  virtual void Exchange(int Index1, int Index2) = 0;
  virtual IPtr<IWSDLType> GetType(int Index) = 0;

protected:
  ~IWSDLTypes() = default;
};

struct IWSDLPortTypes : IWSDLItem {
  using Base = IWSDLItem;
  static constexpr TGUID IID = rtl::MakeGUID("{5207B2A5-C2F4-41C9-A32E-42EC49A1EF0F}");
  virtual void AddPortType(const IPtr<IWSDLPortType>& PortType) = 0;
  // The list itself, valid until the next change: asked for on every
  // type the importer skips or keeps, so it is not copied.
  virtual const IWSDLPortTypeArray& GetPortTypes() = 0;
  virtual void Clear() = 0;

protected:
  ~IWSDLPortTypes() = default;
};

// The type behind aliases.  Without OnlyToClass: follows base types while the
// type is an alias.  With it: an alias whose base is a class gives that
// class; any other type gives itself.
IPtr<IWSDLType> UnwindType(const IPtr<IWSDLType>& Type, bool OnlyToClass = false);
// Types call it when their kind or base type changes and when they are made:
// UnwindType remembers what it found for as long as no type changes.
void NoteTypeShapeChange();

}  // namespace svcdesign
