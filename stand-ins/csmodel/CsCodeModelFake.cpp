/*
 * Answers the code-model interfaces from public fields that a test fills in, and logs most
 * requests in one list shared by all the objects. The file symbols hand out separate error and
 * region objects, which refer back to them and turn the scripted data into record arrays only when
 * queried, so later changes to the fields still show. Operations of the structure context go
 * through one helper that logs the call and decides whether it fails. The list outlives the
 * objects, so a test that compares it whole must clear it first.
 */
#include "stand-ins/csmodel/CsCodeModelFake.h"
#include "platform/rtl/SysUtils.h"

namespace csmodelfake {

using com::S_OK;

// The reference lets a caller clear the list as well as read it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

namespace {

std::string Str(BSTR s) { return com::OleStrToString(s); }

// Empty data gives a null array, or one of length zero when emptyArray is set, so that a test can
// try a client with both. Otherwise record i is filled from data[i]. TRecord must be the type that
// info describes, since the raw array memory is cast to it.
template <class TRecord, class TData, class TFill>
SAFEARRAY* MakeArray(const com::TRecordInfo& info, const std::vector<TData>& data, bool emptyArray, TFill fill) {
  if (data.empty() && !emptyArray) return nullptr;
  SAFEARRAY* psa = com::SafeArrayCreateRecordVector(info, 0, static_cast<uint32_t>(data.size()));
  void* p = nullptr;
  if (com::SafeArrayAccessData(psa, &p) != S_OK) return psa;
  auto* records = static_cast<TRecord*>(p);
  for (size_t i = 0; i < data.size(); ++i) fill(records[i], data[i]);
  // This must pair with the access above: an array left locked cannot be destroyed.
  com::SafeArrayUnaccessData(psa);
  return psa;
}

class TFakeErrors : public com::TInterfaced<host::ICodeModelErrors> {
public:
  // The reference to the owner keeps the scripted data alive even when the client has already let
  // go of the symbols.
  explicit TFakeErrors(TFakeFileSymbols* owner) : FOwner(owner) {}
  HRESULT GetErrors(BSTR fileName, SAFEARRAY** errors) override {
    Calls().push_back("GetErrors " + Str(fileName));
    if (!errors) return com::E_POINTER;
    *errors = nullptr;
    // The callback runs before FailErrors and Errors are read, so what it changes already shapes
    // this answer.
    if (FOwner->DuringQuery) FOwner->DuringQuery();
    if (FOwner->FailErrors) return com::E_FAIL;
    *errors = MakeArray<host::TCodeModelError>(host::CodeModelErrorRecord(), FOwner->Errors, FOwner->EmptyArrays,
                                               [](host::TCodeModelError& r, const TErrorData& d) {
                                                 // Every record gets a newly allocated string, so the
                                                 // array shares nothing with the scripted data.
                                                 r = {d.StartLine, d.StartColumn, d.EndLine, d.EndColumn,
                                                      com::StringToOleStr(d.Message)};
                                               });
    return S_OK;
  }

private:
  com::IPtr<TFakeFileSymbols> FOwner;
};

class TFakeRegions : public com::TInterfaced<host::ICodeModelRegions> {
public:
  explicit TFakeRegions(TFakeFileSymbols* owner) : FOwner(owner) {}
  HRESULT GetRegions(BSTR fileName, SAFEARRAY** regions) override {
    Calls().push_back("GetRegions " + Str(fileName));
    if (!regions) return com::E_POINTER;
    // The same callback serves region queries. FailErrors, however, has no effect here.
    if (FOwner->DuringQuery) FOwner->DuringQuery();
    *regions = MakeArray<host::TCodeModelRegion>(host::CodeModelRegionRecord(), FOwner->Regions,
                                                 FOwner->EmptyArrays,
                                                 [](host::TCodeModelRegion& r, const TRegionData& d) {
                                                   r = {d.Kind, d.StartLine, d.StartColumn, d.EndLine,
                                                        d.EndColumn, com::StringToOleStr(d.Name), d.Flag};
                                                 });
    return S_OK;
  }

private:
  com::IPtr<TFakeFileSymbols> FOwner;
};

}  // namespace

// The call is logged before the failure is decided, so failed calls are in the list too. Most
// callers write their out value only on S_OK and leave it untouched otherwise.
HRESULT TFakeStructureContext::Record(const std::string& call) {
  Calls().push_back(call);
  return Fail ? com::E_FAIL : S_OK;
}

HRESULT TFakeStructureContext::Get_ContextIdent(BSTR* ident) {
  HRESULT hr = Record("Get_ContextIdent");
  if (hr == S_OK) com::SetOutString(ident, Ident);
  return hr;
}
HRESULT TFakeStructureContext::Get_StructureType(BSTR* type) {
  HRESULT hr = Record("Get_StructureType");
  if (hr == S_OK) com::SetOutString(type, Type);
  return hr;
}
HRESULT TFakeStructureContext::Get_ViewOptions(int32_t* options) {
  HRESULT hr = Record("Get_ViewOptions");
  if (hr == S_OK) *options = ViewOptions;
  return hr;
}
// Unlike the property getters, this clears its out value even when the scripted failure applies.
HRESULT TFakeStructureContext::GetRootStructureNode(int32_t index, host::IOTAStructureNode** node) {
  HRESULT hr = Record("GetRootStructureNode " + rtl::IntToStr(index));
  *node = nullptr;
  if (hr != S_OK) return hr;
  if (index < 0 || index >= static_cast<int32_t>(RootNodes.size())) return com::E_INVALIDARG;
  *node = RootNodes[static_cast<size_t>(index)].get();
  (*node)->AddRef();
  return S_OK;
}
HRESULT TFakeStructureContext::Get_RootNodeCount(int32_t* count) {
  HRESULT hr = Record("Get_RootNodeCount");
  if (hr == S_OK) *count = static_cast<int32_t>(RootNodes.size());
  return hr;
}
HRESULT TFakeStructureContext::AddRootNode(host::IOTAStructureNode* node, int32_t index) {
  HRESULT hr = Record("AddRootNode " + rtl::IntToStr(index));
  if (hr == S_OK && node) {
    // A negative index or one past the end appends. With two nodes, index 1 inserts between them,
    // while -1 and 5 both add at the end. A null node is logged and answered with S_OK but not
    // stored.
    size_t at = index < 0 || index > static_cast<int32_t>(RootNodes.size()) ? RootNodes.size() : size_t(index);
    RootNodes.insert(RootNodes.begin() + static_cast<std::ptrdiff_t>(at), com::IPtr<host::IOTAStructureNode>(node));
  }
  return hr;
}
HRESULT TFakeStructureContext::RemoveRootNode(host::IOTAStructureNode* node) {
  HRESULT hr = Record("RemoveRootNode");
  if (hr == S_OK)
    std::erase_if(RootNodes, [&](const com::IPtr<host::IOTAStructureNode>& n) { return n.get() == node; });
  return hr;
}
// The log tells only whether a menu item came along, not which one or for which node.
HRESULT TFakeStructureContext::InitPopupMenu(host::IOTAStructureNode*, host::IOTAStructureNodeMenuItem* menuItem) {
  return Record(std::string("InitPopupMenu") + (menuItem ? " item" : ""));
}
HRESULT TFakeStructureContext::DefaultNodeAction(host::IOTAStructureNode*) { return Record("DefaultNodeAction"); }
HRESULT TFakeStructureContext::NodeEdited(host::IOTAStructureNode*) { return Record("NodeEdited"); }
HRESULT TFakeStructureContext::NodeFocused(host::IOTAStructureNode*) { return Record("NodeFocused"); }
HRESULT TFakeStructureContext::NodeSelected(host::IOTAStructureNode*) { return Record("NodeSelected"); }
// The other context is not looked at; the answer is the scripted one.
HRESULT TFakeStructureContext::SameContext(host::IOTAStructureContext*, VARIANT_BOOL* same) {
  HRESULT hr = Record("SameContext");
  if (hr == S_OK) *same = com::ToVariantBool(Same);
  return hr;
}

// Captions are neither logged nor subject to a scripted failure, so reading them does not disturb
// a comparison of the calls.
HRESULT TFakeStructureNode::Get_Caption(BSTR* caption) {
  com::SetOutString(caption, Caption);
  return S_OK;
}

// Each request makes a new object, so a client must not expect the same pointer twice.
HRESULT TFakeFileSymbols::Get_Errors(host::ICodeModelErrors** errors) {
  Calls().push_back("Get_Errors");
  *errors = new TFakeErrors(this);
  (*errors)->AddRef();
  return S_OK;
}
HRESULT TFakeFileSymbols::Get_Regions(host::ICodeModelRegions** regions) {
  Calls().push_back("Get_Regions");
  *regions = new TFakeRegions(this);
  (*regions)->AddRef();
  return S_OK;
}
// Without a context the answer is null with S_OK, so success alone does not promise a pointer.
HRESULT TFakeFileSymbols::Get_StructureContext(host::IOTAStructureContext** context) {
  Calls().push_back("Get_StructureContext");
  *context = Context.get();
  if (*context) (*context)->AddRef();
  return S_OK;
}
// This and Parse only log. The scripted errors and regions stay as they are.
HRESULT TFakeFileSymbols::Modified() {
  Calls().push_back("FileParse.Modified");
  return S_OK;
}
HRESULT TFakeFileSymbols::Parse() {
  Calls().push_back("FileParse.Parse");
  return S_OK;
}

// A service switched off is hidden here, as if the object did not have it, and other interfaces
// are answered as usual. The switches are read at each query, so a pointer obtained earlier goes
// on working after its service is switched off.
com::HRESULT TFakeCodeModelObject::QueryInterface(const rtl::TGUID& iid, void** obj) {
  if ((iid == host::IBlockCompletionService::IID && !OfferCompletion) ||
      (iid == host::IMethodNavigationService::IID && !OfferNavigation)) {
    *obj = nullptr;
    return com::E_NOINTERFACE;
  }
  return TInterfaced::QueryInterface(iid, obj);
}
// The position is logged but does not influence the block values, which come straight from the
// fields even if no analysis was asked for.
HRESULT TFakeCodeModelObject::Analyze(BSTR fileName, int32_t line, int32_t character) {
  Calls().push_back("Analyze " + Str(fileName) + " " + rtl::IntToStr(line) + " " + rtl::IntToStr(character));
  return S_OK;
}
HRESULT TFakeCodeModelObject::Get_BlockKind(int32_t* kind) {
  *kind = BlockKind;
  return S_OK;
}
HRESULT TFakeCodeModelObject::Get_CanComplete(VARIANT_BOOL* can) {
  *can = com::ToVariantBool(CanComplete);
  return S_OK;
}
HRESULT TFakeCodeModelObject::Get_BlockLine(int32_t* line) {
  *line = BlockLine;
  return S_OK;
}
HRESULT TFakeCodeModelObject::Get_BlockColumn(int32_t* column) {
  *column = BlockColumn;
  return S_OK;
}
HRESULT TFakeCodeModelObject::Navigate(com::IInterface* interopView, BSTR fileName, int32_t navigateType,
                                       VARIANT_BOOL flag, VARIANT_BOOL* done) {
  // The flag is logged as its raw number, so a true one reads -1, as in "Navigate view a.cs 2 -1".
  // Of the view only its presence is noted.
  Calls().push_back(std::string("Navigate ") + (interopView ? "view " : "noview ") + Str(fileName) + " " +
                    rtl::IntToStr(navigateType) + " " + rtl::IntToStr(flag));
  *done = com::ToVariantBool(NavigateResult);
  return S_OK;
}

// The project is its own provider, so the reference given here keeps the whole project alive.
HRESULT TFakeManagedProject::Get_ItemsProvider(host::IToDoItemsProvider** provider) {
  Calls().push_back("Get_ItemsProvider");
  *provider = this;
  AddRef();
  return S_OK;
}
// The file name is only logged, and every file gets the same items. With no items the answer is a
// null array, as there is no switch for an empty one.
HRESULT TFakeManagedProject::GetItems(BSTR fileName, SAFEARRAY** items) {
  Calls().push_back("GetItems " + Str(fileName));
  *items = MakeArray<host::TCodeModelToDo>(host::CodeModelToDoRecord(), Items, false,
                                           [](host::TCodeModelToDo& r, const TToDoData& d) {
                                             r = {d.Position, com::StringToOleStr(d.Text)};
                                           });
  return S_OK;
}

}  // namespace csmodelfake
