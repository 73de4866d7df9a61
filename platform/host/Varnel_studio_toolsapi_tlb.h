// The host's managed tools API as its type library declares it: the
// structure view's context and nodes, and the faces of the managed C# code
// model (file symbols and parse, block completion, method navigation, the
// managed project's to-do items). Every operation answers an HRESULT;
// results come through a trailing out parameter; strings are BSTRs and
// lists safe arrays of the element records below (lines and columns
// 1-based).
#pragma once
#include <cstdint>
#include "platform/com/ActiveX.h"
#include "platform/com/OleAuto.h"

namespace host {

using com::BSTR;
using com::HRESULT;
using com::SAFEARRAY;
using com::VARIANT_BOOL;

// ---- element records of the code model's arrays

struct TCodeModelError {
  int32_t StartLine, StartColumn, EndLine, EndColumn;
  BSTR Message;
};
struct TCodeModelRegion {
  int32_t Kind;
  int32_t StartLine, StartColumn, EndLine, EndColumn;
  BSTR Name;
  int32_t Flag;  // a 32-bit Boolean
};
struct TCodeModelToDo {
  int32_t Position;
  BSTR Text;
};

// The record descriptions the arrays are made with (their BSTRs are freed
// with the array).
const com::TRecordInfo& CodeModelErrorRecord();
const com::TRecordInfo& CodeModelRegionRecord();
const com::TRecordInfo& CodeModelToDoRecord();

// ---- the structure view

struct IOTAStructureNode : com::IDispatch {
  using Base = com::IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5F4A9C11-7B2E-4D63-A8F0-3C1D6E9B2A01}");
  virtual HRESULT Get_Caption(BSTR* caption) = 0;
};

struct IOTAStructureNodeMenuItem : com::IDispatch {
  using Base = com::IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5F4A9C11-7B2E-4D63-A8F0-3C1D6E9B2A02}");
  virtual HRESULT Get_Caption(BSTR* caption) = 0;
};

struct IOTAStructureContext : com::IDispatch {
  using Base = com::IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5F4A9C11-7B2E-4D63-A8F0-3C1D6E9B2A03}");
  virtual HRESULT Get_ContextIdent(BSTR* ident) = 0;
  virtual HRESULT Get_StructureType(BSTR* type) = 0;
  virtual HRESULT Get_ViewOptions(int32_t* options) = 0;
  virtual HRESULT GetRootStructureNode(int32_t index, IOTAStructureNode** node) = 0;
  virtual HRESULT Get_RootNodeCount(int32_t* count) = 0;
  virtual HRESULT AddRootNode(IOTAStructureNode* node, int32_t index) = 0;
  virtual HRESULT RemoveRootNode(IOTAStructureNode* node) = 0;
  virtual HRESULT InitPopupMenu(IOTAStructureNode* node, IOTAStructureNodeMenuItem* menuItem) = 0;
  virtual HRESULT DefaultNodeAction(IOTAStructureNode* node) = 0;
  virtual HRESULT NodeEdited(IOTAStructureNode* node) = 0;
  virtual HRESULT NodeFocused(IOTAStructureNode* node) = 0;
  virtual HRESULT NodeSelected(IOTAStructureNode* node) = 0;
  virtual HRESULT SameContext(IOTAStructureContext* context, VARIANT_BOOL* same) = 0;
};

// ---- the code model

struct ICodeModelErrors : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5F4A9C11-7B2E-4D63-A8F0-3C1D6E9B2A10}");
  // A vector of TCodeModelError records, or nil.
  virtual HRESULT GetErrors(BSTR fileName, SAFEARRAY** errors) = 0;
};

struct ICodeModelRegions : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5F4A9C11-7B2E-4D63-A8F0-3C1D6E9B2A11}");
  // A vector of TCodeModelRegion records, or nil.
  virtual HRESULT GetRegions(BSTR fileName, SAFEARRAY** regions) = 0;
};

struct IFileSymbols : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{4BC0FA96-F783-339A-9E65-21E2F36F0553}");
  virtual HRESULT Get_Errors(ICodeModelErrors** errors) = 0;
  virtual HRESULT Get_Regions(ICodeModelRegions** regions) = 0;
  virtual HRESULT Get_StructureContext(IOTAStructureContext** context) = 0;
};

struct IFileParse : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{325F8844-7EC5-3867-8281-BB3DD9934766}");
  virtual HRESULT Modified() = 0;
  virtual HRESULT Parse() = 0;
};

struct IBlockCompletionService : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7AEB3A47-55DB-3E61-B114-30D8557FD3F2}");
  // Analyses the file at a line and character (1-based).
  virtual HRESULT Analyze(BSTR fileName, int32_t line, int32_t character) = 0;
  // 0 none, 1 a brace block, 3 a documentation comment.
  virtual HRESULT Get_BlockKind(int32_t* kind) = 0;
  virtual HRESULT Get_CanComplete(VARIANT_BOOL* can) = 0;
  virtual HRESULT Get_BlockLine(int32_t* line) = 0;
  virtual HRESULT Get_BlockColumn(int32_t* column) = 0;
};

struct IMethodNavigationService : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{711E1D36-28A1-345B-9FB6-6814FF9005B5}");
  // Types 0-3: next method, previous method, first and last.
  virtual HRESULT Navigate(com::IInterface* interopView, BSTR fileName, int32_t navigateType, VARIANT_BOOL flag,
                           VARIANT_BOOL* done) = 0;
};

struct IToDoItemsProvider : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5F4A9C11-7B2E-4D63-A8F0-3C1D6E9B2A12}");
  // A vector of TCodeModelToDo records, or nil.
  virtual HRESULT GetItems(BSTR fileName, SAFEARRAY** items) = 0;
};

// The managed face of a host project.
struct IProject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{5F4A9C11-7B2E-4D63-A8F0-3C1D6E9B2A13}");
  virtual HRESULT Get_ItemsProvider(IToDoItemsProvider** provider) = 0;
};
inline constexpr const rtl::TGUID& IID_IProject = IProject::IID;


}  // namespace host

// ---- the form editor's managed twins: the managed twins of the tools API's
// form editor and component, as a design assembly implements them. Methods
// are in slot order; slots whose purpose is the assembly's own carry the
// name MethodN.

namespace host::Varnel_studio_toolsapi_tlb {

using com::BSTR;
using com::HRESULT;
using com::IDispatch;
using com::IInterface;
using com::VARIANT;
using com::VARIANT_BOOL;

struct IOTAComponent;

// The callback of a children enumeration: once per child, until it answers false.
struct IOTAGetChildCallback : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{28A28BA8-B900-4049-9C49-76086941DEE3}");
  virtual HRESULT GetChild(VARIANT param, IOTAComponent* component, VARIANT_BOOL* continueEnum) = 0;

protected:
  ~IOTAGetChildCallback() = default;
};

struct IOTAComponent : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7E2F4B10-93C6-4D1A-8B5E-3C0A6F1D2E01}");
  virtual HRESULT GetComponentType(BSTR* typeName) = 0;                           // 1
  virtual HRESULT GetComponentHandle(IInterface** handle) = 0;                    // 2
  virtual HRESULT GetParent(IOTAComponent** parent) = 0;                          // 3
  virtual HRESULT IsTControl(VARIANT_BOOL* result) = 0;                           // 4
  virtual HRESULT GetPropCount(int32_t* count) = 0;                               // 5
  virtual HRESULT GetPropName(int32_t index, BSTR* name) = 0;                     // 6
  virtual HRESULT GetPropType(int32_t index, int32_t* typeKind) = 0;              // 7
  virtual HRESULT GetPropTypeByName(BSTR name, int32_t* typeKind) = 0;            // 8
  virtual HRESULT GetPropValue(int32_t index, VARIANT* value, VARIANT_BOOL* result) = 0;
  virtual HRESULT GetPropValueByName(BSTR name, VARIANT* value, VARIANT_BOOL* result) = 0;
  virtual HRESULT SetProp(int32_t index, VARIANT value, VARIANT_BOOL* result) = 0;     // 11
  virtual HRESULT SetPropByName(BSTR name, VARIANT value, VARIANT_BOOL* result) = 0;   // 12
  virtual HRESULT Method13() = 0;                                                       // 13
  virtual HRESULT GetChildren(VARIANT param, IOTAGetChildCallback* callback, VARIANT_BOOL* result) = 0;
  virtual HRESULT GetControlCount(int32_t* count) = 0;                            // 15
  virtual HRESULT GetControl(int32_t index, IOTAComponent** control) = 0;         // 16
  virtual HRESULT GetComponentCount(int32_t* count) = 0;                          // 17
  virtual HRESULT GetComponent(int32_t index, IOTAComponent** component) = 0;     // 18
  virtual HRESULT Select(VARIANT_BOOL addToSelection, VARIANT_BOOL* result) = 0;  // 19
  virtual HRESULT Focus(VARIANT_BOOL addToSelection, VARIANT_BOOL* result) = 0;   // 20
  virtual HRESULT Delete(VARIANT_BOOL* result) = 0;                               // 21

protected:
  ~IOTAComponent() = default;
};

// The managed editor part of a module's editor.
struct IOTAEditor : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{614847EC-D01E-4170-8F12-58E5A162F250}");
  virtual HRESULT Method1() = 0;
  virtual HRESULT Method2() = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT Method4() = 0;
  virtual HRESULT Method5() = 0;
  virtual HRESULT Method6() = 0;
  virtual HRESULT Method7() = 0;
  virtual HRESULT Method8() = 0;
  virtual HRESULT GetFileName(BSTR* fileName) = 0;          // 9
  virtual HRESULT GetModified(VARIANT_BOOL* modified) = 0;  // 10
  virtual HRESULT Method11() = 0;
  virtual HRESULT Show() = 0;                               // 12
  virtual HRESULT MarkModified() = 0;                       // 13

protected:
  ~IOTAEditor() = default;
};

struct IOTAFormEditor : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7E2F4B10-93C6-4D1A-8B5E-3C0A6F1D2E02}");
  virtual HRESULT Method1() = 0;
  virtual HRESULT Method2() = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT Method4() = 0;
  virtual HRESULT Method5() = 0;
  virtual HRESULT Method6() = 0;
  virtual HRESULT GetRootComponent(IOTAComponent** root) = 0;              // 7
  virtual HRESULT FindComponent(BSTR name, IOTAComponent** component) = 0; // 8
  virtual HRESULT GetSelComponent(int32_t index, IOTAComponent** component) = 0;  // 9
  virtual HRESULT GetSelCount(int32_t* count) = 0;                         // 10
  virtual HRESULT Method11(int32_t index, IOTAComponent** component) = 0;  // 11
  virtual HRESULT Method12(IOTAComponent** component) = 0;                 // 12
  virtual HRESULT CreateComponent(IOTAComponent* container, BSTR typeName, int32_t x, int32_t y, int32_t width,
                                  int32_t height, IOTAComponent** component) = 0;  // 13

protected:
  ~IOTAFormEditor() = default;
};

// The form's streams and time stamp, when the form editor has them.
struct IOTAFormEditorStreams : IDispatch {
  using Base = IDispatch;
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{F203BC3F-2DA9-4F40-B05D-8EA610F24B2E}");
  virtual HRESULT GetFormStream(com::IStream** stream) = 0;  // 1
  virtual HRESULT Method2(int32_t value) = 0;                // 2
  virtual HRESULT GetTimeStamp(double* dateTime) = 0;        // 3
  virtual HRESULT Method4() = 0;                             // 4

protected:
  ~IOTAFormEditorStreams() = default;
};

}  // namespace host::Varnel_studio_toolsapi_tlb
