/*
 * Keeps design-time registrations in one process-wide TDesignRegistry and makes editors from them.
 * The Register functions append an entry tagged with the package registering at that moment, then
 * write a log line. Editor lookups scan from the newest entry back, and MakePropertyEditor runs
 * the factory it finds. The resulting editor reaches the edited property through the text
 * accessors of its TEditedComponent items. Entries leave by package, by editor class or all at
 * once.
 */
#include "platform/host/DesignIntf.h"
#include "platform/rtl/SysUtils.h"

namespace host {

namespace {
std::string Joined(const std::vector<std::string>& items) {
  std::string r;
  for (const std::string& s : items) r += (r.empty() ? "" : ",") + s;
  return r;
}
}  // namespace

TBasePropertyEditor::TBasePropertyEditor(std::vector<TEditedComponent> components, std::string propName)
    : FComponents(std::move(components)), FPropName(std::move(propName)) {}

TBasePropertyEditor::~TBasePropertyEditor() = default;

// An index out of range, negative included, gives null. Callers can pass the result straight to
// dynamic_cast, which turns null into null.
rtl::TObject* TBasePropertyEditor::GetComponent(int index) const {
  if (index < 0 || index >= PropCount()) return nullptr;
  return FComponents[static_cast<size_t>(index)].Instance;
}

std::vector<std::string> TBasePropertyEditor::ValueList() {
  std::vector<std::string> r;
  // The callback refers to the local r, so a GetValues override must call it before returning and
  // must not store it. Values keep the order they arrive in; paSortList is not applied here.
  GetValues([&](const std::string& s) { r.push_back(s); });
  return r;
}

// With several components selected, only the first one's text is shown, even if the others differ.
std::string TStringProperty::GetStrValue() const {
  if (FComponents.empty() || !FComponents[0].GetText) return {};
  return FComponents[0].GetText();
}

// Components without a setter are skipped. If a setter throws, the components before it already
// hold the new text.
void TStringProperty::SetStrValue(const std::string& value) {
  for (const TEditedComponent& c : FComponents)
    if (c.SetText) c.SetText(value);
}

TSelectionEditor::~TSelectionEditor() = default;

std::vector<std::string> TSelectionEditor::RequiredUnits() {
  std::vector<std::string> r;
  RequiresUnits([&](const std::string& s) { r.push_back(s); });
  return r;
}

// A page may be registered in several calls; their class lists are joined in call order, and
// repeats are kept.
std::vector<std::string> TDesignRegistry::PaletteClasses(const std::string& page) const {
  std::vector<std::string> r;
  for (const TPaletteCall& c : PaletteCalls)
    if (rtl::SameText(c.Page, page)) r.insert(r.end(), c.Classes.begin(), c.Classes.end());
  return r;
}

// All three keys must match, ignoring case, and ancestors are not tried: an entry for TDataSet is
// not found when asked for a descendant's name. The pointer leads into the vector, so the next
// registration or removal may invalidate it.
const TDesignRegistry::TPropertyEditorEntry* TDesignRegistry::FindPropertyEditor(
    const std::string& propertyType, const std::string& componentClass, const std::string& propertyName) const {
  for (auto it = PropertyEditors.rbegin(); it != PropertyEditors.rend(); ++it)
    if (rtl::SameText(it->PropertyType, propertyType) && rtl::SameText(it->ComponentClass, componentClass) &&
        rtl::SameText(it->PropertyName, propertyName))
      return &*it;
  return nullptr;
}

const TDesignRegistry::TSelectionEditorEntry* TDesignRegistry::FindSelectionEditor(
    const std::string& componentClass) const {
  for (auto it = SelectionEditors.rbegin(); it != SelectionEditors.rend(); ++it)
    if (rtl::SameText(it->ComponentClass, componentClass)) return &*it;
  return nullptr;
}

std::unique_ptr<TBasePropertyEditor> TDesignRegistry::MakePropertyEditor(
    const std::string& propertyType, const std::string& propertyName, std::vector<TEditedComponent> components) const {
  if (components.empty()) return nullptr;
  // The first component's class decides for the whole selection. This must be read before
  // components is moved into the factory below.
  const TPropertyEditorEntry* e = FindPropertyEditor(propertyType, components[0].ClassName, propertyName);
  if (!e || !e->Factory) return nullptr;
  return e->Factory(std::move(components), propertyName);
}

namespace {
// Takes the entries the predicate accepts out of the list, so that their
// factories are destroyed after the list is consistent again.
template <class T, class Pred>
std::vector<T> TakeOut(std::vector<T>& list, Pred pred) {
  // Each element is tested before it is moved, and both vectors keep the original order. For
  // packages P, Q, P and a predicate accepting P, two entries go to gone and one stays.
  std::vector<T> gone, kept;
  for (T& e : list) (pred(e) ? gone : kept).push_back(std::move(e));
  list = std::move(kept);
  return gone;
}
}  // namespace

void TDesignRegistry::Clear() {
  auto all = [](const auto&) { return true; };
  // These locals look idle but hold the removed entries until the function ends, so factories are
  // destroyed only after all the lists have been emptied.
  auto palette = TakeOut(PaletteCalls, all);
  auto editors = TakeOut(PropertyEditors, all);
  auto selections = TakeOut(SelectionEditors, all);
  auto modules = TakeOut(CustomModules, all);
  DemandLoadStates.clear();
  Log.clear();
}

// Entries are matched through SamePackage. As in Clear, the locals delay destruction until all
// four lists are consistent, in case a factory's destructor reaches back into the registry.
void TDesignRegistry::ReleasePackage(const std::string& package) {
  auto mine = [&](const auto& e) { return rtl::SamePackage(e.Package, package); };
  auto palette = TakeOut(PaletteCalls, mine);
  auto editors = TakeOut(PropertyEditors, mine);
  auto selections = TakeOut(SelectionEditors, mine);
  auto modules = TakeOut(CustomModules, mine);
}

TDesignRegistry& DesignRegistry() {
  static TDesignRegistry registry;
  return registry;
}

void RegisterComponents(const std::string& page, const std::vector<std::string>& componentClasses) {
  // The package name is captured now, because ReleasePackage later has nothing else to tell whose
  // entry this is.
  DesignRegistry().PaletteCalls.push_back({page, componentClasses, rtl::RegisteringPackage()});
  DesignRegistry().Log.push_back("RegisterComponents " + page + " " + Joined(componentClasses));
}

void RegisterPropertyEditor(const std::string& propertyType, const std::string& componentClass,
                            const std::string& propertyName, const std::string& editorClass,
                            TPropertyEditorFactory factory) {
  // Nothing is replaced: an earlier entry with the same keys stays behind the new one and is found
  // again once the new one is removed.
  DesignRegistry().PropertyEditors.push_back(
      {propertyType, componentClass, propertyName, editorClass, std::move(factory), rtl::RegisteringPackage()});
  DesignRegistry().Log.push_back("RegisterPropertyEditor " + propertyType + " " + componentClass + "." +
                                 propertyName + " " + editorClass);
}

void RegisterSelectionEditor(const std::string& componentClass, const std::string& editorClass,
                             TSelectionEditorFactory factory) {
  DesignRegistry().SelectionEditors.push_back(
      {componentClass, editorClass, std::move(factory), rtl::RegisteringPackage()});
  DesignRegistry().Log.push_back("RegisterSelectionEditor " + componentClass + " " + editorClass);
}

void RegisterCustomModule(const std::string& componentClass, const std::string& customModuleClass) {
  DesignRegistry().CustomModules.push_back({componentClass, customModuleClass, rtl::RegisteringPackage()});
  DesignRegistry().Log.push_back("RegisterCustomModule " + componentClass + " " + customModuleClass);
}

void ForceDemandLoadState(int state) {
  DesignRegistry().DemandLoadStates.push_back(state);
  DesignRegistry().Log.push_back("ForceDemandLoadState " + std::to_string(state));
}

// Goes by editor class alone, so entries from different packages are dropped if they share the
// name. Palette pages, custom modules and the log are left as they are.
void UnregisterEditorClass(const std::string& editorClass) {
  auto& r = DesignRegistry();
  std::erase_if(r.PropertyEditors, [&](const auto& e) { return rtl::SameText(e.EditorClass, editorClass); });
  std::erase_if(r.SelectionEditors, [&](const auto& e) { return rtl::SameText(e.EditorClass, editorClass); });
}

}  // namespace host
