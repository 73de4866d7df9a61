/*
 * Holds the fixed table of editor types and answers lookups in it by type id or by file extension.
 * Both lookups take the first match in table order and return pointers into a static table that is
 * never changed, so callers may keep them.
 */
#include "platform/host/EditorOptions.h"
#include "platform/host/EnvironmentOptions.h"
#include "platform/rtl/SysUtils.h"

namespace host {

const std::vector<TEditorTypeOptions>& EditorTypes() {
  static const std::vector<TEditorTypeOptions> types = {
      {"Varnel.EditOptions.C#", "cs", ""},
      {"Varnel.EditOptions.VisualBasic", "vb", "Varnel.Highlighter.VisualBasic"},
  };
  return types;
}

const TEditorTypeOptions* FindEditorType(const std::string& typeId) {
  for (const TEditorTypeOptions& t : EditorTypes())
    if (rtl::SameText(t.TypeID, typeId)) return &t;
  return nullptr;
}

const TEditorTypeOptions* EditorTypeOfFile(const std::string& fileName) {
  for (const TEditorTypeOptions& t : EditorTypes())
    if (MatchExtensions(fileName, t.Extensions)) return &t;
  return nullptr;
}

bool MatchExtensions(const std::string& fileName, const std::string& extensions) {
  std::string ext = rtl::ExtractFileExt(fileName);
  // No extension, or a lone dot, matches nothing.
  if (ext.size() < 2) return false;
  ext.erase(0, 1);
  // Empty entries are skipped and blanks trimmed: "Main.VB" matches "cs; vb".
  for (const std::string& e : rtl::SplitString(extensions, ";"))
    if (!e.empty() && rtl::SameText(rtl::Trim(e), ext)) return true;
  return false;
}

std::string TEnvironmentOptions::GetExtensionsForTypeID(const std::string& typeId) {
  const TEditorTypeOptions* t = FindEditorType(typeId);
  return t ? t->Extensions : std::string();
}

}  // namespace host
