// The stand-in managed C# code model: the objects the code-model services
// reach through the managed tools API, scripted by a test and recording
// what they were asked. There is no managed code model on Linux; these are
// of our own design.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/host/ToolsAPI.h"
#include "platform/host/Varnel_studio_toolsapi_tlb.h"

namespace csmodelfake {

using host::BSTR;
using host::HRESULT;
using host::SAFEARRAY;
using host::VARIANT_BOOL;

struct TErrorData {
  int32_t StartLine, StartColumn, EndLine, EndColumn;
  std::string Message;
};
struct TRegionData {
  int32_t Kind, StartLine, StartColumn, EndLine, EndColumn;
  std::string Name;
  int32_t Flag;
};
struct TToDoData {
  int32_t Position;
  std::string Text;
};

// What every fake object was asked, in order ("GetErrors a.cs", ...).
std::vector<std::string>& Calls();

// A structure context that records its calls and answers scripted values;
// Fail makes every operation answer E_FAIL.
class TFakeStructureContext : public com::TAutoIntfObject<host::IOTAStructureContext> {
public:
  std::string Ident = "Fake.Context", Type = "Fake.Structure";
  int32_t ViewOptions = 5;
  std::vector<com::IPtr<host::IOTAStructureNode>> RootNodes;
  bool Same = true;
  bool Fail = false;

  HRESULT Get_ContextIdent(BSTR* ident) override;
  HRESULT Get_StructureType(BSTR* type) override;
  HRESULT Get_ViewOptions(int32_t* options) override;
  HRESULT GetRootStructureNode(int32_t index, host::IOTAStructureNode** node) override;
  HRESULT Get_RootNodeCount(int32_t* count) override;
  HRESULT AddRootNode(host::IOTAStructureNode* node, int32_t index) override;
  HRESULT RemoveRootNode(host::IOTAStructureNode* node) override;
  HRESULT InitPopupMenu(host::IOTAStructureNode* node, host::IOTAStructureNodeMenuItem* menuItem) override;
  HRESULT DefaultNodeAction(host::IOTAStructureNode* node) override;
  HRESULT NodeEdited(host::IOTAStructureNode* node) override;
  HRESULT NodeFocused(host::IOTAStructureNode* node) override;
  HRESULT NodeSelected(host::IOTAStructureNode* node) override;
  HRESULT SameContext(host::IOTAStructureContext* context, VARIANT_BOOL* same) override;

private:
  HRESULT Record(const std::string& call);
};

// A node of the structure view with a caption.
class TFakeStructureNode : public com::TAutoIntfObject<host::IOTAStructureNode> {
public:
  explicit TFakeStructureNode(std::string caption) : Caption(std::move(caption)) {}
  std::string Caption;
  HRESULT Get_Caption(BSTR* caption) override;
};

// The symbols of one file: its errors and regions (answered for any file
// name asked), its structure context, and its parse requests.
class TFakeFileSymbols : public com::TInterfaced<host::IFileSymbols, host::IFileParse> {
public:
  std::vector<TErrorData> Errors;
  std::vector<TRegionData> Regions;
  com::IPtr<TFakeStructureContext> Context;
  // An empty array instead of none when there is nothing to answer.
  bool EmptyArrays = false;
  // The errors object answers E_FAIL.
  bool FailErrors = false;
  // Called while GetErrors answers (to act during a query).
  std::function<void()> DuringQuery;

  HRESULT Get_Errors(host::ICodeModelErrors** errors) override;
  HRESULT Get_Regions(host::ICodeModelRegions** regions) override;
  HRESULT Get_StructureContext(host::IOTAStructureContext** context) override;
  HRESULT Modified() override;
  HRESULT Parse() override;
};

// Puts the symbols behind a module (as a module handler), as the host's
// C# modules have them.
class TFakeSymbolsHandler : public host::TNotifierObject<host::IOTANotifier> {
public:
  explicit TFakeSymbolsHandler(com::IInterface* symbols) : FSymbols(symbols) {}

protected:
  com::HRESULT QueryUnknownInterface(const rtl::TGUID& iid, void** obj) override {
    return FSymbols->QueryInterface(iid, obj);
  }

private:
  com::IPtr<com::IInterface> FSymbols;
};

// A buffer's code-model object: the block-completion and navigation
// services, each offered or not.
class TFakeCodeModelObject
    : public com::TInterfaced<host::IBlockCompletionService, host::IMethodNavigationService> {
public:
  bool OfferCompletion = true, OfferNavigation = true;
  int32_t BlockKind = 1;
  bool CanComplete = true;
  int32_t BlockLine = 1, BlockColumn = 1;
  bool NavigateResult = true;

  HRESULT Analyze(BSTR fileName, int32_t line, int32_t character) override;
  HRESULT Get_BlockKind(int32_t* kind) override;
  HRESULT Get_CanComplete(VARIANT_BOOL* can) override;
  HRESULT Get_BlockLine(int32_t* line) override;
  HRESULT Get_BlockColumn(int32_t* column) override;
  HRESULT Navigate(com::IInterface* interopView, BSTR fileName, int32_t navigateType, VARIANT_BOOL flag,
                   VARIANT_BOOL* done) override;
  com::HRESULT QueryInterface(const rtl::TGUID& iid, void** obj) override;
};

// The managed face of a project, with the to-do items of every file.
class TFakeManagedProject : public com::TInterfaced<host::IProject, host::IToDoItemsProvider> {
public:
  std::vector<TToDoData> Items;
  HRESULT Get_ItemsProvider(host::IToDoItemsProvider** provider) override;
  HRESULT GetItems(BSTR fileName, SAFEARRAY** items) override;
};

}  // namespace csmodelfake
