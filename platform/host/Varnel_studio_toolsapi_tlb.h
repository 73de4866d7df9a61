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
