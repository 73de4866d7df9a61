// The editor's options per editor type: which file extensions each type
// opens, and the highlighter (by id) its files are shown with. The table is
// the host's own; packages read it.
#pragma once
#include <string>
#include <vector>

namespace host {

struct TEditorTypeOptions {
  std::string TypeID;         // "Varnel.EditOptions.C#"
  std::string Extensions;     // "cs", several separated by ";"
  std::string HighlighterID;  // "" when the type has none
};

// The host's editor types.
const std::vector<TEditorTypeOptions>& EditorTypes();
// The editor type of that id (SameText), or nullptr.
const TEditorTypeOptions* FindEditorType(const std::string& typeId);
// The editor type whose extensions match the file, or nullptr.
const TEditorTypeOptions* EditorTypeOfFile(const std::string& fileName);
// Whether the file's extension (without its dot, any case) is one of the
// ";"-separated extensions.
bool MatchExtensions(const std::string& fileName, const std::string& extensions);

}  // namespace host
