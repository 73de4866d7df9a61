/*
 * Relays the structure view's requests to the structure context of the current file symbols.
 * SetFileSymbols takes two interfaces from one object, one that supplies the context and one that
 * parses. Each context operation first empties its out parameter, if it has one, and then runs
 * through Forward, which fetches the context anew for that call and turns exceptions into a result
 * code. Without symbols or a context, the operation succeeds and the emptied answer stands.
 * Modified and Parse use the parse interface and then also notify the host.
 */
#include "sharplang/CSharpModuleExplorer.h"
#include "platform/com/ComObj.h"
#include "platform/host/LanguageSupport.h"

namespace sharplang {

void TCSharpModuleExplorer::SetFileSymbols(com::IInterface* symbols) {
  // Both fields are replaced together, so the context and the parser come from the same object.
  FSymbols = com::QueryIntf<host::IFileSymbols>(symbols);
  FParse = com::QueryIntf<host::IFileParse>(symbols);
}

void TCSharpModuleExplorer::Modified() {
  // A failure raises here, so the host's parser thread is then not told of the change.
  if (FParse) com::OleCheck(FParse->Modified());
  host::ParseThreadModified();
}

void TCSharpModuleExplorer::Parse() {
  if (FParse) com::OleCheck(FParse->Parse());
  // The refresh comes after the parse, so the view is redrawn from the new state; without a
  // structure view service it is skipped.
  com::IPtr<host::IOTAStructureView> view;
  if (com::Supports(host::VarnelIDEServices, view)) view->Refresh(0);
}

com::IPtr<host::IOTAStructureContext> TCSharpModuleExplorer::Context() {
  com::IPtr<host::IOTAStructureContext> context;
  if (FSymbols)
    com::OleCheck(FSymbols->Get_StructureContext(reinterpret_cast<host::IOTAStructureContext**>(context.put())));
  return context;
}

template <class F>
HRESULT TCSharpModuleExplorer::Forward(F&& call) {
  // OleCheck raises a failed result and SafeCall turns it back into an HRESULT for the caller.
  // With no context the lambda does nothing and the result is S_OK.
  return com::SafeCall([&] {
    if (com::IPtr<host::IOTAStructureContext> c = Context()) com::OleCheck(call(c.get()));
  }, host::IOTAStructureContext::IID);
}

HRESULT TCSharpModuleExplorer::Get_ContextIdent(BSTR* ident) {
  // Cleared first, because without a context nothing else writes to it.
  com::ClearOutString(ident);
  return Forward([&](host::IOTAStructureContext* c) { return c->Get_ContextIdent(ident); });
}
HRESULT TCSharpModuleExplorer::Get_StructureType(BSTR* type) {
  com::ClearOutString(type);
  return Forward([&](host::IOTAStructureContext* c) { return c->Get_StructureType(type); });
}
HRESULT TCSharpModuleExplorer::Get_ViewOptions(int32_t* options) {
  if (options) *options = 0;
  return Forward([&](host::IOTAStructureContext* c) { return c->Get_ViewOptions(options); });
}
HRESULT TCSharpModuleExplorer::GetRootStructureNode(int32_t index, host::IOTAStructureNode** node) {
  if (node) *node = nullptr;
  return Forward([&](host::IOTAStructureContext* c) { return c->GetRootStructureNode(index, node); });
}
HRESULT TCSharpModuleExplorer::Get_RootNodeCount(int32_t* count) {
  if (count) *count = 0;
  return Forward([&](host::IOTAStructureContext* c) { return c->Get_RootNodeCount(count); });
}
HRESULT TCSharpModuleExplorer::AddRootNode(host::IOTAStructureNode* node, int32_t index) {
  return Forward([&](host::IOTAStructureContext* c) { return c->AddRootNode(node, index); });
}
HRESULT TCSharpModuleExplorer::RemoveRootNode(host::IOTAStructureNode* node) {
  return Forward([&](host::IOTAStructureContext* c) { return c->RemoveRootNode(node); });
}
HRESULT TCSharpModuleExplorer::InitPopupMenu(host::IOTAStructureNode* node, host::IOTAStructureNodeMenuItem* item) {
  return Forward([&](host::IOTAStructureContext* c) { return c->InitPopupMenu(node, item); });
}
HRESULT TCSharpModuleExplorer::DefaultNodeAction(host::IOTAStructureNode* node) {
  return Forward([&](host::IOTAStructureContext* c) { return c->DefaultNodeAction(node); });
}
HRESULT TCSharpModuleExplorer::NodeEdited(host::IOTAStructureNode* node) {
  return Forward([&](host::IOTAStructureContext* c) { return c->NodeEdited(node); });
}
HRESULT TCSharpModuleExplorer::NodeFocused(host::IOTAStructureNode* node) {
  return Forward([&](host::IOTAStructureContext* c) { return c->NodeFocused(node); });
}
HRESULT TCSharpModuleExplorer::NodeSelected(host::IOTAStructureNode* node) {
  return Forward([&](host::IOTAStructureContext* c) { return c->NodeSelected(node); });
}
HRESULT TCSharpModuleExplorer::SameContext(host::IOTAStructureContext* context, VARIANT_BOOL* same) {
  if (same) *same = com::VARIANT_FALSE;
  return Forward([&](host::IOTAStructureContext* c) { return c->SameContext(context, same); });
}

namespace CSharpModuleExplorer {
com::IPtr<TCSharpModuleExplorer>& CSModuleExplorer() {
  // Created on first use, so no other unit depends on the order of static construction.
  static com::IPtr<TCSharpModuleExplorer> explorer;
  return explorer;
}
// Drops the reference at package finalization instead of at static destruction.
void Finalization() { CSModuleExplorer() = nullptr; }
}  // namespace CSharpModuleExplorer

}  // namespace sharplang
