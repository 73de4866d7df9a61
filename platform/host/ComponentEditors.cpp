/*
 * Picks the design-time editor for a component, or for one of its properties, by trying the
 * component's classes from the nearest ancestor outwards. Component editors come from the host's
 * built-in entries and a scoped registry, property editors from the design registry. When no
 * usable registration matches, a default editor is made instead.
 */
#include "platform/host/ComponentEditors.h"
#include "platform/db/DB.h"
#include "platform/db/DBRtti.h"
#include "platform/host/DBDesign.h"

namespace host {

TComponentEditor::~TComponentEditor() = default;

void TComponentEditor::Edit() {
  if (GetVerbCount() > 0) ExecuteVerb(0);
}

// The position in the ancestry chain is the distance. With a chain of TMyEdit, TEdit, TComponent,
// asking for "tedit" gives 1, since names compare without case.
int ClassDistance(const vcl::TComponent& c, const std::string& className) {
  std::vector<std::string> chain = db::ClassAncestry(c);
  for (size_t i = 0; i < chain.size(); ++i)
    if (rtl::SameText(chain[i], className)) return static_cast<int>(i);
  return -1;
}

rtl::TScopedRegistry<TComponentEditorEntry>& ComponentEditors() {
  static rtl::TScopedRegistry<TComponentEditorEntry> entries;
  return entries;
}

void RegisterComponentEditor(const std::string& componentClass, const std::string& editorClass,
                             TComponentEditorFactory factory) {
  // Only the factory is moved from, so both names are still intact for the log line.
  ComponentEditors().Add({componentClass, editorClass, std::move(factory)});
  DesignRegistry().Log.push_back("RegisterComponentEditor " + componentClass + " " + editorClass);
}

namespace {
// Built-in entries are considered first and ties go to the later one, so a registered editor
// replaces a built-in one for the same class. The result points at a list entry; don't keep it
// across registration changes.
const TComponentEditorEntry* FindEditor(const vcl::TComponent& c) {
  return NearestClassEntry(c, BuiltInComponentEditors(), ComponentEditors());
}
}  // namespace

std::unique_ptr<TComponentEditor> GetComponentEditor(vcl::TComponent* component, IDesigner* designer) {
  // An entry with an empty factory falls through to the default editor, because calling an empty
  // std::function throws.
  if (component)
    if (const TComponentEditorEntry* e = FindEditor(*component); e && e->Factory) return e->Factory(component, designer);
  return std::make_unique<TDefaultEditor>(component, designer);
}

std::string ComponentEditorClassName(const vcl::TComponent& component) {
  const TComponentEditorEntry* e = FindEditor(component);
  return e ? e->EditorClass : "TDefaultEditor";
}

std::vector<std::string> EditorVerbs(TComponentEditor& editor) {
  std::vector<std::string> r;
  for (int i = 0, n = editor.GetVerbCount(); i < n; ++i) r.push_back(editor.GetVerb(i));
  return r;
}

std::unique_ptr<TBasePropertyEditor> GetPropertyEditor(vcl::TComponent& component, const std::string& propName,
                                                      IDesigner* designer) {
  const db::TPropInfo* info = db::FindPropInfo(component, propName);
  if (!info) return nullptr;
  // The setter can run long after this call, so it holds its own counted reference to the
  // designer, which may be null.
  com::IPtr<IDesigner> keep(designer);
  TEditedComponent edited;
  edited.ClassName = component.ClassName();
  edited.Instance = &component;
  // The component is captured by reference and not owned: the editor must not be used after the
  // component is destroyed.
  edited.GetText = [info, &component] { return info->Get(component); };
  edited.SetText = [info, &component, keep](const std::string& v) {
    db::TComponentResolver resolve;
    if (keep) resolve = [keep](const std::string& n) { return keep->GetComponent(n); };
    info->Set(component, v, resolve);
    if (keep) {
      if (vcl::TComponent* root = keep->GetRoot()) db::OpenStreamedDataSets(*root);
      keep->Modified();
    }
  };
  // The editor of the nearest class that registered one for the property.
  const TDesignRegistry::TPropertyEditorEntry* entry = nullptr;
  // Each pass overwrites entry, so it ends up null when no class in the chain has a match.
  for (const std::string& cls : db::ClassAncestry(component))
    if ((entry = DesignRegistry().FindPropertyEditor(info->Type, cls, info->Name))) break;
  std::vector<TEditedComponent> list{std::move(edited)};
  if (entry && entry->Factory) return entry->Factory(std::move(list), info->Name);
  return std::make_unique<TStringProperty>(std::move(list), info->Name);
}

}  // namespace host
