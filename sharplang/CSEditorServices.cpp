/*
 * Connects the C# editor to the code model behind an edit buffer. Completion and navigation start
 * from a view, ask its code model for a service and answer false when a link in that chain is
 * missing. To-do items take another path: the project holding the file is looked up, and the
 * records of its provider go to a callback. The ids of two registrations are kept in file-wide
 * variables so that the finalizers can undo them.
 */
#include "sharplang/CSEditorServices.h"
#include "platform/com/ComObj.h"
#include "platform/host/EditorOptions.h"
#include "platform/host/EnvironmentOptions.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/Varnel_studio_toolsapi_tlb.h"
#include "dotnetlang/LangModuleRegions.h"
#include "sharplang/CSharpModuleExplorer.h"

namespace sharplang {

namespace {

// A view without a buffer gives null just as a null view does.
com::IPtr<com::IInterface> CodeModelOf(host::IOTAEditView* view) {
  com::IPtr<host::IOTAEditBuffer> buffer = view ? view->GetBuffer() : nullptr;
  return buffer ? buffer->GetCodeModel() : nullptr;
}

// In both ids zero means not registered; the finalizers test for it and put it back.
int GHandlerClass = 0;
int GMainFormHandler = 0;

}  // namespace

// The extensions are looked up on each call and not kept here.
bool IsCSharpEditorFile(const std::string& fileName) {
  return host::MatchExtensions(fileName, host::EnvironmentOptions().GetExtensionsForTypeID(CSharpEditorType));
}

namespace CSBlockCompletion {

bool Complete(host::IOTAEditView* view, const host::TOTAEditPos& pos) {
  if (!view) return false;
  com::IPtr<host::IOTAEditorServices> editor;
  com::IPtr<host::IOTAEditBuffer> buffer = view->GetBuffer();
  // The buffer must be of the C# editor type, since the block texts used below are C# ones.
  if (!buffer || !com::Supports(host::VarnelIDEServices, editor) ||
      !rtl::SameText(editor->GetEditorType(buffer->GetFileName()), CSharpEditorType))
    return false;
  com::IPtr<host::IBlockCompletionService> service = com::QueryIntf<host::IBlockCompletionService>(CodeModelOf(view));
  if (!service) return false;
  // ConvertPos takes both positions by reference, so it works on a copy of the constant one.
  host::TOTAEditPos edit = pos;
  host::TOTACharPos at;
  view->ConvertPos(true, edit, at);
  com::WideString file(buffer->GetFileName());
  // The service counts columns from 1 and the editor's character index from 0: index 4 is sent as
  // column 5. CharIndexOf turns the answered column back into an index.
  com::OleCheck(service->Analyze(file.c_bstr(), at.Line, at.CharIndex + 1));
  int32_t kind = 0;
  com::VARIANT_BOOL can = com::VARIANT_FALSE;
  com::OleCheck(service->Get_BlockKind(&kind));
  com::OleCheck(service->Get_CanComplete(&can));
  if (kind == 0 || !can) return false;
  int32_t line = 0, column = 0;
  com::OleCheck(service->Get_BlockLine(&line));
  com::OleCheck(service->Get_BlockColumn(&column));
  host::TOTACharPos startChar{dotnetlang::CharIndexOf(column), line};
  host::TOTAEditPos start;
  // With false as its first argument ConvertPos goes the other way, from character position to
  // edit position.
  view->ConvertPos(false, start, startChar);

  const bool brace = host::GetPrevEditorToken(view) == "{";
  const int option = host::EnvironmentOptions().BlockCompletion;
  // Option 2 completes only right after an opening brace.
  if (option == 2 && !brace) return false;
  // A brace before the caret gives the indented form under every option, and option 1 gives it
  // without a brace too. With option 0 and no brace, indent is false and the shorter text is
  // inserted.
  const bool indent = brace || option == 1;
  // Kind 1 is closed with a brace and kind 3 with a documentation comment; other kinds are left
  // alone.
  if (kind == 1) return host::CompleteBlock(view, pos, start, indent ? "||}" : "|}", indent, !indent, false, 1);
  if (kind == 3) return host::CompleteBlock(view, pos, start, "|///", true, false, false, 1);
  return false;
}

}  // namespace CSBlockCompletion

namespace CSMethodNavigate {

bool Navigate(host::IOTAEditView* view, int navigateType, bool flag) {
  if (!view) return false;
  com::IPtr<host::IMethodNavigationService> service = com::QueryIntf<host::IMethodNavigationService>(CodeModelOf(view));
  if (!service) return false;
  com::IPtr<com::IInterface> interop = host::CreateInteropEditView(view);
  // Types outside 0 to 3 are stopped here and do not reach the service.
  if (navigateType < 0 || navigateType > 3) return false;
  com::IPtr<host::IOTAEditBuffer> buffer = view->GetBuffer();
  com::WideString file(buffer ? buffer->GetFileName() : std::string());
  com::VARIANT_BOOL done = com::VARIANT_FALSE;
  com::OleCheck(service->Navigate(interop.get(), file.c_bstr(), navigateType, com::ToVariantBool(flag), &done));
  return com::FromVariantBool(done);
}

}  // namespace CSMethodNavigate

void TCSharpCFileHandler::ParseItems(const host::TToDoItemCallback& callback) {
  com::IPtr<host::IOTAProject> project;
  for (const com::IPtr<host::IOTAProject>& p : host::ProjectGroupProjects()) {
    com::IPtr<host::ICustomProjectGroupProject> files;
    if (!com::Supports(p.get(), files)) continue;
    // The inner loop stops at the first match and the outer one right after it, so a file listed
    // in two projects belongs to the first.
    for (int i = 0, n = files->GetFileEntryCount(); i < n && !project; ++i)
      if (rtl::SameFileName(files->GetFileName(i), FileName)) project = p;
    if (project) break;
  }
  com::IPtr<host::IProject> managed;
  // A file found in no project leaves the pointer null, and then no items are reported.
  if (!com::Supports(project.get(), managed)) return;
  com::IPtr<host::IToDoItemsProvider> provider;
  com::OleCheck(managed->Get_ItemsProvider(reinterpret_cast<host::IToDoItemsProvider**>(provider.put())));
  if (!provider) return;
  com::WideString file(FileName);
  com::TSafeArrayHolder items;
  com::OleCheck(provider->GetItems(file.c_bstr(), items.put()));
  // A null array means there are no items, not a failure.
  if (!items.get()) return;
  // The data is read below through a plain cast, so the shape is checked first: one dimension, and
  // the very record description the host uses for to-do items. Another layout would be read as
  // garbage.
  if (com::SafeArrayGetDim(items.get()) != 1 || com::SafeArrayGetRecordInfo(items.get()) != &host::CodeModelToDoRecord())
    throw com::EOleSysError("The code model answered an array of another kind", com::DISP_E_TYPEMISMATCH);
  void* data = nullptr;
  if (com::SafeArrayAccessData(items.get(), &data) != com::S_OK) rtl::RaiseLastOSError();
  // Ends the access even when the callback throws. It is declared after the holder and so runs
  // before it, as an array may not be destroyed while locked.
  struct TUnaccess {
    com::SAFEARRAY* A;
    ~TUnaccess() { com::SafeArrayUnaccessData(A); }
  } unaccess{items.get()};
  const auto* records = static_cast<const host::TCodeModelToDo*>(data);
  // The data pointer starts at the first element whatever the array's lower bound is, so counting
  // from 0 to the element count is right.
  for (uint32_t i = 0; i < items.get()->rgsabound[0].cElements; ++i)
    callback(com::OleStrToString(records[i].Text), records[i].Position);
}

namespace CSharpCFileHandler {

void RegisterHandler() {
  // While an id is held, a further call registers nothing.
  if (GHandlerClass) return;
  GHandlerClass = host::RegisterCFileHandler(
      {IsCSharpEditorFile, [](const std::string& f) { return std::make_unique<TCSharpCFileHandler>(f); }});
  host::RegisterToDoManagerCreator(std::make_unique<TCSharpSourceManagerCreator>());
}

void Finalization() {
  // The id is cleared as it is handed over, so a second call does nothing.
  if (GHandlerClass) host::UnregisterCFileHandler(std::exchange(GHandlerClass, 0));
}

}  // namespace CSharpCFileHandler

// The three arguments are not used; the engine only tells the current editor object that its
// template is done.
void TCSharpTemplateEngine::Execute(com::IInterface*, com::IInterface*, com::IInterface*) {
  com::IPtr<host::IOTAEditorServices> editor;
  if (!com::Supports(host::VarnelIDEServices, editor)) return;
  com::IPtr<host::IOTACodeTemplateEditor> target;
  if (com::Supports(editor->GetEditorObject(), target)) target->SetTemplateDone(true);
}

namespace CSharpTemplateScript {

void IDERegister() {
  // The work is put off to the main form's event; the id is kept so the handler can be removed.
  GMainFormHandler = host::MainFormCreated().Add([](rtl::TObject*) {
    com::IPtr<host::IOTACodeTemplateServices> templates;
    if (com::Supports(host::VarnelIDEServices, templates))
      templates->RegisterScriptEngine(com::IPtr<host::IOTACodeTemplateScriptEngine>(new TCSharpTemplateEngine).get());
  });
}

void Finalization() {
  if (GMainFormHandler) host::MainFormCreated().Remove(std::exchange(GMainFormHandler, 0));
}

}  // namespace CSharpTemplateScript

std::string TCsDesignerHandler::GetSourceEditor(host::TSourceModule& module) {
  // The module's own file comes before its buffers, and case is ignored, so Form1.CS counts too.
  if (rtl::SameText(rtl::ExtractFileExt(module.FileName), ".cs")) return module.FileName;
  for (const auto& b : module.SourceBuffers)
    if (rtl::SameText(rtl::ExtractFileExt(b->FileName), ".cs")) return b->FileName;
  return {};
}

com::IPtr<com::IInterface> TCsDesignerHandler::GetExplorerController(com::IInterface* designerModule) {
  if (!designerModule) return nullptr;
  com::IPtr<host::IExplorerControllerProvider> own;
  // A provider that answers null is treated like a module without one, and the explorer below is
  // used.
  if (com::Supports(designerModule, own))
    if (com::IPtr<com::IInterface> controller = own->GetExplorerController()) return controller;
  com::IPtr<TCSharpModuleExplorer> explorer = CSharpModuleExplorer::CSModuleExplorer();
  com::IPtr<host::IFileSymbols> symbols;
  // A module without file symbols leaves the explorer with whatever it had.
  if (explorer && com::Supports(designerModule, symbols)) explorer->SetFileSymbols(symbols.get());
  // The cast names the interface through which the explorer is handed out as a plain IInterface.
  return explorer ? com::IPtr<com::IInterface>(static_cast<host::IExplorerHack*>(explorer.get())) : nullptr;
}

}  // namespace sharplang
