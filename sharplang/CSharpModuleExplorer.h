// The structure view's adapter for C# files: it forwards the structure
// context's operations to the context the code model's file symbols answer
// and answers nothing as a model explorer.
#pragma once
#include "platform/host/CodeInsight.h"
#include "platform/host/Varnel_studio_toolsapi_tlb.h"

namespace sharplang {

using host::BSTR;
using host::HRESULT;
using host::VARIANT_BOOL;

class TCSharpModuleExplorer
    : public com::TInterfaced<host::IExplorerHack, host::IOTAStructureContext, host::IModelExplorer,
                              host::IModelFinder, host::IModelListeners, host::IExplorerFactory> {
public:
  // IExplorerHack: keeps the symbols and their parse interface.
  void SetFileSymbols(com::IInterface* symbols) override;
  // Tells the code model and the host's parser thread of a change.
  void Modified();
  // Has the code model parse, then the structure view refresh.
  void Parse();

  // IDispatch: late binding is not offered.
  HRESULT GetTypeInfoCount(uint32_t*) override { return com::E_NOTIMPL; }
  HRESULT GetTypeInfo(uint32_t, uint32_t, void**) override { return com::E_NOTIMPL; }
  HRESULT GetIDsOfNames(const rtl::TGUID&, com::OLECHAR**, uint32_t, uint32_t, int32_t*) override {
    return com::E_NOTIMPL;
  }
  HRESULT Invoke(int32_t, const rtl::TGUID&, uint32_t, uint16_t, void*, com::VARIANT*, void*, uint32_t*) override {
    return com::E_NOTIMPL;
  }
  // IOTAStructureContext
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

  // The model explorer answers nothing.
  int32_t CompleteClassAt(const std::string&, int32_t) override { return 0; }
  int32_t Navigate(const std::string&, int32_t) override { return 0; }
  com::IPtr<com::IInterface> LocationFromPos(const std::string&, int32_t) override { return nullptr; }
  com::IPtr<com::IInterface> GetUpdater() override { return nullptr; }
  com::IPtr<com::IInterface> Find(const std::string&) override { return nullptr; }
  com::IPtr<com::IInterface> Get(int32_t) override { return nullptr; }
  com::IPtr<com::IInterface> GetRoot() override { return nullptr; }
  com::IPtr<com::IInterface> RequestNew(const std::string&) override { return nullptr; }
  bool CanNew(const std::string&) override { return false; }
  void NewModule(const std::string&) override {}
  void AddModelListener(com::IInterface*) override {}
  void RemoveModelListener(com::IInterface*) override {}
  com::IPtr<host::IModelExplorer> CreateExplorer() override { return this; }

private:
  // The context the symbols answer now, or none.
  com::IPtr<host::IOTAStructureContext> Context();
  // Runs the call on the context: an exception becomes the call's result.
  template <class F>
  HRESULT Forward(F&& call);

  com::IPtr<host::IFileSymbols> FSymbols;
  com::IPtr<host::IFileParse> FParse;
};

namespace CSharpModuleExplorer {
// The package's explorer, set by a host or package; none by default.
com::IPtr<TCSharpModuleExplorer>& CSModuleExplorer();
// Releases it (unit finalization).
void Finalization();
}  // namespace CSharpModuleExplorer

}  // namespace sharplang
