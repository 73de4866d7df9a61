// The editor's services as the personalities' editor code calls them: edit
// views and their positions, the editor type of a file, block completion,
// the code-template script engines and the structure view. A unit of the
// services object (Services.h); the headless host has no editor window, so
// what would change the screen is recorded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/ServiceUnit.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

// An edit position: column and line, both 1-based, columns counting tabs
// expanded.
struct TOTAEditPos {
  int16_t Col = 1;
  int32_t Line = 1;
  friend bool operator==(const TOTAEditPos&, const TOTAEditPos&) = default;
};
// A character position: 0-based index into the line's characters, 1-based line.
struct TOTACharPos {
  int16_t CharIndex = 0;
  int32_t Line = 1;
  friend bool operator==(const TOTACharPos&, const TOTACharPos&) = default;
};

struct IOTAEditBuffer : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8B3E51D0-2C47-4A9E-B6F1-0D7A3C5E9F01}");
  virtual std::string GetFileName() = 0;
  // The buffer's object in the code model (none when the file has none).
  virtual com::IPtr<com::IInterface> GetCodeModel() = 0;
};

struct IOTAEditView : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8B3E51D0-2C47-4A9E-B6F1-0D7A3C5E9F02}");
  virtual com::IPtr<IOTAEditBuffer> GetBuffer() = 0;
  virtual TOTAEditPos GetCursorPos() = 0;
  virtual void ConvertPos(bool editPosToCharPos, TOTAEditPos& editPos, TOTACharPos& charPos) = 0;
};

// The host's edit view of a text: its lines, cursor and code-model object.
// Tabs expand to the next multiple of TabWidth.
class TEditView : public com::TInterfaced<IOTAEditView, IOTAEditBuffer> {
public:
  TEditView(std::string fileName, const std::string& text, com::IPtr<com::IInterface> codeModel = {});
  std::string FileName;
  rtl::TStringList Lines;
  TOTAEditPos Cursor;
  com::IPtr<com::IInterface> CodeModel;
  int TabWidth = 8;

  com::IPtr<IOTAEditBuffer> GetBuffer() override { return this; }
  TOTAEditPos GetCursorPos() override { return Cursor; }
  void ConvertPos(bool editPosToCharPos, TOTAEditPos& editPos, TOTACharPos& charPos) override;
  std::string GetFileName() override { return FileName; }
  com::IPtr<com::IInterface> GetCodeModel() override { return CodeModel; }
};

// What the object the editor services answer takes once a code template ran.
struct IOTACodeTemplateEditor : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{332DBE22-AB36-44B7-B835-BC95F6F9E688}");
  virtual void SetTemplateDone(bool done) = 0;
};

struct IOTAEditorServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{BE733055-5ED8-45B4-BAB1-19C46C237408}");
  // The editor type id of the file ("Varnel.EditOptions.C#"), "" for none.
  virtual std::string GetEditorType(const std::string& fileName) = 0;
  // The editor's current object (its top view), or none.
  virtual com::IPtr<com::IInterface> GetEditorObject() = 0;
};

// A script engine of the code templates.
struct IOTACodeTemplateScriptEngine : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{49A9DED0-9B1B-425B-9752-06E85ED9AE78}");
  virtual std::string GetIDString() = 0;
  virtual std::string GetLanguage() = 0;
  virtual void Execute(com::IInterface* codeTemplate, com::IInterface* point, com::IInterface* templateCode) = 0;
};

struct IOTACodeTemplateServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{92E1F6C0-1273-4412-9728-C83CA94AC9D0}");
  virtual void RegisterScriptEngine(IOTACodeTemplateScriptEngine* engine) = 0;
  virtual int GetScriptEngineCount() = 0;
  virtual com::IPtr<IOTACodeTemplateScriptEngine> GetScriptEngine(int index) = 0;
};

// The structure view.
struct IOTAStructureView : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{9A4B002F-C7D6-4114-BC6D-704E5F323C48}");
  virtual void Refresh(int32_t how) = 0;
};

class TEditorServices
    : public THostServiceUnit<IOTAEditorServices, IOTACodeTemplateServices, IOTAStructureView> {
public:
  // ---- what the host answers (set by its owner)
  com::IPtr<com::IInterface> EditorObject;
  // ---- what it was asked
  std::vector<int32_t> StructureRefreshes;

  std::string GetEditorType(const std::string& fileName) override;
  com::IPtr<com::IInterface> GetEditorObject() override { return EditorObject; }
  void RegisterScriptEngine(IOTACodeTemplateScriptEngine* engine) override;
  int GetScriptEngineCount() override { return static_cast<int>(FEngines.Count()); }
  com::IPtr<IOTACodeTemplateScriptEngine> GetScriptEngine(int index) override;
  void Refresh(int32_t how) override { StructureRefreshes.push_back(how); }

protected:
  TEditorServices() = default;
  ~TEditorServices() = default;

private:
  rtl::TScopedRegistry<com::IPtr<IOTACodeTemplateScriptEngine>> FEngines;
};

// ---- block completion (the editor's helpers)

// The token before the view's cursor on its line (words, numbers and
// single symbols; blanks skipped), "" at the start of a line.
std::string GetPrevEditorToken(IOTAEditView* view);

// One completion the editor was asked for.
struct TBlockCompletion {
  std::string FileName;
  TOTAEditPos Pos, BlockStart;
  std::string Text;
  bool Indent, NotIndent, Flag;
  int Count;
};
// Completes a block at `pos` whose start is `blockStart` with the text ("|"
// marks the line breaks and the cursor); recorded, answers true.
bool CompleteBlock(IOTAEditView* view, const TOTAEditPos& pos, const TOTAEditPos& blockStart,
                   const std::string& text, bool indent, bool notIndent, bool flag, int count);
std::vector<TBlockCompletion>& BlockCompletions();

// The view as the code model's services take it: an object that answers
// the view's faces.
com::IPtr<com::IInterface> CreateInteropEditView(IOTAEditView* view);

}  // namespace host
