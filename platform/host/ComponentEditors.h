// The form designer's side of the design-editor API: the designer a root
// (form or data module) is edited in, and component editors, which add verbs
// to a component's context menu and run them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/DesignIntf.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/Controls.h"

namespace host {

// The designer of one root.
struct IDesigner : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8B7C2E41-5D0A-4F3B-9C6E-1A2B3C4D5E61}");
  virtual vcl::TComponent* GetRoot() = 0;
  // The names of the components of that class (or a descendant) that the
  // root can reach: its own by name, those of other open roots as "Root.Name".
  virtual void GetComponentNames(const std::string& className, const TGetStrProc& proc) = 0;
  // The component a name of GetComponentNames stands for; nullptr when none.
  virtual vcl::TComponent* GetComponent(const std::string& name) = 0;
  // Tells the designer the root changed, so that it is saved and redrawn.
  virtual void Modified() = 0;
};

class TComponentEditor : public rtl::TObject {
public:
  TComponentEditor(vcl::TComponent* component, IDesigner* designer) : FComponent(component), FDesigner(designer) {}
  ~TComponentEditor() override;
  virtual int GetVerbCount() { return 0; }
  virtual std::string GetVerb(int index) {
    (void)index;
    return {};
  }
  virtual void ExecuteVerb(int index) { (void)index; }
  // A double click: the first verb, when there is one.
  virtual void Edit();
  vcl::TComponent* Component() const { return FComponent; }
  IDesigner* Designer() const { return FDesigner.get(); }

private:
  vcl::TComponent* FComponent;
  com::IPtr<IDesigner> FDesigner;
};

// What the designer uses for a component no editor is registered for.
class TDefaultEditor : public TComponentEditor {
public:
  using TComponentEditor::TComponentEditor;
};

using TComponentEditorFactory =
    std::function<std::unique_ptr<TComponentEditor>(vcl::TComponent* component, IDesigner* designer)>;
template <class E>
TComponentEditorFactory ComponentEditorClass() {
  return [](vcl::TComponent* c, IDesigner* d) { return std::unique_ptr<TComponentEditor>(new E(c, d)); };
}

// How far a component's class is from a class it descends from: 0 for the
// class itself, -1 when it does not descend from it.
int ClassDistance(const vcl::TComponent& c, const std::string& className);

// The registration (with a ComponentClass) for the nearest class of the
// component, of the host's own ones and then a registry's: the later of two
// for one class; nullptr when none.
template <class Entry>
const Entry* NearestClassEntry(const vcl::TComponent& c, const std::vector<Entry>& builtIn,
                               const rtl::TScopedRegistry<Entry>& registered) {
  const Entry* best = nullptr;
  int bestDistance = -1;
  auto consider = [&](const Entry& e) {
    int d = ClassDistance(c, e.ComponentClass);
    if (d >= 0 && (!best || d <= bestDistance)) best = &e, bestDistance = d;
  };
  for (const Entry& e : builtIn) consider(e);
  for (const auto& e : registered) consider(e.Item);
  return best;
}

void RegisterComponentEditor(const std::string& componentClass, const std::string& editorClass,
                             TComponentEditorFactory factory);
// The editor registered for the nearest class of the component (the later
// registration of two for one class); a TDefaultEditor when there is none.
std::unique_ptr<TComponentEditor> GetComponentEditor(vcl::TComponent* component, IDesigner* designer);
// The class name of that editor ("TDefaultEditor" when none is registered).
std::string ComponentEditorClassName(const vcl::TComponent& component);
// The captions of an editor's verbs, in menu order.
std::vector<std::string> EditorVerbs(TComponentEditor& editor);

// A property's editor as the inspector makes it for one component: the
// editor registered for the component's nearest class, with the property's
// text accessors from the class's published properties. nullptr when either
// is missing.
std::unique_ptr<TBasePropertyEditor> GetPropertyEditor(vcl::TComponent& component, const std::string& propName,
                                                      IDesigner* designer);

// What the component editor registrations hold; they go with the package
// that made them.
struct TComponentEditorEntry {
  std::string ComponentClass;
  std::string EditorClass;
  TComponentEditorFactory Factory;
};
rtl::TScopedRegistry<TComponentEditorEntry>& ComponentEditors();

}  // namespace host
