// The C# editor's services on the code model: block completion, method
// navigation, the to-do file handler, the code-template script engine and
// the designer handler. Each only forwards to the code model and converts
// its answers.
#pragma once
#include <string>
#include "platform/host/CodeInsight.h"
#include "platform/host/EditorServices.h"

namespace sharplang {

inline constexpr const char* CSharpEditorType = "Varnel.EditOptions.C#";

namespace CSBlockCompletion {
// Completes the block the code model finds open at the position; true when
// it did.
bool Complete(host::IOTAEditView* view, const host::TOTAEditPos& pos);
}  // namespace CSBlockCompletion

namespace CSMethodNavigate {
// Navigate types 0 to 3 (others answer false); the code model's answer.
bool Navigate(host::IOTAEditView* view, int navigateType, bool flag);
}  // namespace CSMethodNavigate

// Whether the file is one the C# editor opens.
bool IsCSharpEditorFile(const std::string& fileName);

class TCSharpCFileHandler : public host::TCFileHandler {
public:
  using host::TCFileHandler::TCFileHandler;
  bool CanHandleFile(const std::string& fileName) override { return IsCSharpEditorFile(fileName); }
  int CommentType() override { return 4; }
  // The to-do items of the handler's file, from the managed project that
  // holds it.
  void ParseItems(const host::TToDoItemCallback& callback) override;
};

class TCSharpSourceManagerCreator : public host::TBaseSourceManagerCreator {
public:
  bool CanHandleFile(const std::string& fileName) override { return IsCSharpEditorFile(fileName); }
};

namespace CSharpCFileHandler {
// Registers the handler class and the to-do manager creator.
void RegisterHandler();
// Unregisters the handler class (unit finalization).
void Finalization();
}  // namespace CSharpCFileHandler

class TCSharpTemplateEngine : public com::TInterfaced<host::IOTACodeTemplateScriptEngine> {
public:
  std::string GetIDString() override { return "Varnel.TemplateScriptEngine.C#.Default"; }
  std::string GetLanguage() override { return "CSharp"; }
  void Execute(com::IInterface* codeTemplate, com::IInterface* point, com::IInterface* templateCode) override;
};

namespace CSharpTemplateScript {
// Registers the engine with the code-template services once the main form exists.
void IDERegister();
void Finalization();
}  // namespace CSharpTemplateScript

class TCsDesignerHandler : public host::TDotNetGenericDesignerHandler {
public:
  bool IsCaseSensitive() override { return true; }
  std::string GetSaveFilter() override { return "C# Files (*.cs)|*.cs"; }
  // The first of the module's files with the ".cs" extension, or "".
  std::string GetSourceEditor(host::TSourceModule& module) override;
  // The designer module's own controller, else the package's explorer,
  // given the module's file symbols.
  com::IPtr<com::IInterface> GetExplorerController(com::IInterface* designerModule) override;
};

}  // namespace sharplang
