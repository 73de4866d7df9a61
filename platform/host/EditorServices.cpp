/*
 * Converts between screen columns and character indexes, finds the token before the cursor, and
 * keeps the registered script engines. The token search relies on ConvertPos, because the cursor
 * is kept as a tab-expanded column while the line is indexed by character. Block completions are
 * not applied to any text; they are appended to one shared list that BlockCompletions exposes.
 */
#include "platform/host/EditorServices.h"
#include "platform/host/EditorOptions.h"
#include "platform/rtl/SysUtils.h"
#include <algorithm>
#include <cctype>

namespace host {

TEditView::TEditView(std::string fileName, const std::string& text, com::IPtr<com::IInterface> codeModel)
    : FileName(std::move(fileName)), CodeModel(std::move(codeModel)) {
  Lines.SetText(text);
}

// Reads one position and fills the other, as the flag says. A line number outside the text is
// treated as an empty line, so column and index then differ by one.
void TEditView::ConvertPos(bool editPosToCharPos, TOTAEditPos& editPos, TOTACharPos& charPos) {
  const int tab = TabWidth > 0 ? TabWidth : 1;
  if (editPosToCharPos) {
    charPos.Line = editPos.Line;
    const int index = editPos.Line - 1;
    const std::string line = index >= 0 && index < Lines.Count() ? Lines[index] : std::string();
    int col = 1, i = 0;
    while (i < static_cast<int>(line.size())) {
      // A tab moves to the column after the next multiple of the tab width: with width 8, from
      // column 1 to 9.
      int next = line[i] == '\t' ? ((col - 1) / tab + 1) * tab + 1 : col + 1;
      // A column inside a tab's span gives the tab itself: for a line starting with a tab, column
      // 5 gives index 0 and column 9 index 1.
      if (next > editPos.Col) break;
      col = next;
      ++i;
    }
    // Past the end of the line, columns count as blanks.
    charPos.CharIndex = static_cast<int16_t>(i < static_cast<int>(line.size()) ? i : i + (editPos.Col - col));
  } else {
    editPos.Line = charPos.Line;
    const int index = charPos.Line - 1;
    const std::string line = index >= 0 && index < Lines.Count() ? Lines[index] : std::string();
    int col = 1;
    // Indexes beyond the line's end count one column each, the reverse of the other branch: in
    // "ab", index 4 is column 5.
    for (int i = 0; i < charPos.CharIndex; ++i)
      col = i < static_cast<int>(line.size()) && line[i] == '\t' ? ((col - 1) / tab + 1) * tab + 1 : col + 1;
    editPos.Col = static_cast<int16_t>(col);
  }
}

std::string TEditorServices::GetEditorType(const std::string& fileName) {
  const TEditorTypeOptions* t = EditorTypeOfFile(fileName);
  return t ? t->TypeID : std::string();
}

void TEditorServices::RegisterScriptEngine(IOTACodeTemplateScriptEngine* engine) {
  if (!engine) throw rtl::EArgumentException("RegisterScriptEngine: no engine given");
  FEngines.Add(com::IPtr<IOTACodeTemplateScriptEngine>(engine));
}

com::IPtr<IOTACodeTemplateScriptEngine> TEditorServices::GetScriptEngine(int index) {
  if (index < 0 || index >= GetScriptEngineCount()) return nullptr;
  return FEngines.Entries()[static_cast<size_t>(index)].Item;
}

namespace {
// The cast matters: isalnum is undefined for negative char values other than EOF.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
}  // namespace

std::string GetPrevEditorToken(IOTAEditView* view) {
  auto* ev = dynamic_cast<TEditView*>(view);
  if (!ev) return {};
  TOTAEditPos pos = ev->Cursor;
  TOTACharPos cp;
  ev->ConvertPos(true, pos, cp);
  const int index = pos.Line - 1;
  if (index < 0 || index >= ev->Lines.Count()) return {};
  const std::string line = ev->Lines[index];
  // The cursor may stand past the line's end, so the index is clipped before the line is read.
  int end = std::min<int>(cp.CharIndex, static_cast<int>(line.size()));
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  if (end == 0) return {};
  int start = end - 1;
  // A symbol stays a single character: before the cursor, "foo(" gives "(" and "x = foo " gives
  // "foo".
  if (IsWordChar(line[start]))
    while (start > 0 && IsWordChar(line[start - 1])) --start;
  return line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

std::vector<TBlockCompletion>& BlockCompletions() {
  static std::vector<TBlockCompletion> r;
  return r;
}

bool CompleteBlock(IOTAEditView* view, const TOTAEditPos& pos, const TOTAEditPos& blockStart,
                   const std::string& text, bool indent, bool notIndent, bool flag, int count) {
  // A nil view is still recorded, with an empty file name.
  com::IPtr<IOTAEditBuffer> buffer = view ? view->GetBuffer() : nullptr;
  BlockCompletions().push_back(
      {buffer ? buffer->GetFileName() : std::string(), pos, blockStart, text, indent, notIndent, flag, count});
  return true;
}

namespace {
// The view under the faces the code model asks for; it holds the view.
class TInteropEditView : public com::TInterfaced<com::IInterface> {
public:
  explicit TInteropEditView(IOTAEditView* view) : FView(view) {}

protected:
  // Passes the query on to the view, so the interface handed out belongs to the view, not to this
  // wrapper.
  com::HRESULT QueryUnknownInterface(const rtl::TGUID& iid, void** obj) override {
    return FView ? FView->QueryInterface(iid, obj) : com::E_NOINTERFACE;
  }

private:
  com::IPtr<IOTAEditView> FView;
};
}  // namespace

com::IPtr<com::IInterface> CreateInteropEditView(IOTAEditView* view) {
  if (!view) return nullptr;
  return com::IPtr<com::IInterface>(new TInteropEditView(view));
}

}  // namespace host
