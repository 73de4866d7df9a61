// The host's design-editor API: the component palette, property editors,
// selection editors and custom modules that a package's Register procedure
// hands to the object inspector and the form designer.
//
// The headless host has no inspector: it records every registration in
// order (DesignRegistry()), and tests or gestures make the registered
// editors over components of their own and call them as the inspector would.
// Component classes are named, not instantiated: the palette and the editor
// tables key on class names.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/System.h"

namespace host {

// What the inspector offers for a property (bit n is ordinal n).
enum TPropertyAttribute {
  paValueList = 0,      // a drop-down of GetValues
  paSubProperties = 1,  // expandable
  paDialog = 2,         // a "..." button that runs Edit
  paMultiSelect = 3,    // shown when several components are selected
  paAutoUpdate = 4,     // SetValue on every key stroke
  paSortList = 5,       // the drop-down is sorted
  paReadOnly = 6,       // the text cannot be typed
  paRevertable = 7,     // "revert to inherited" is offered
  paFullWidthName = 8,
  paVolatileSubProperties = 9,
  paVolatileValues = 10,  // the value list is asked for again on every drop-down
  paReference = 11,
  paNotNestable = 12,
};
using TPropertyAttributes = rtl::TSet<TPropertyAttribute>;

// One selected component as an editor sees it: its class name, the object
// itself, and the edited property's text accessors.
struct TEditedComponent {
  std::string ClassName;
  rtl::TObject* Instance = nullptr;
  std::function<std::string()> GetText;
  std::function<void(const std::string&)> SetText;
};

using TGetStrProc = std::function<void(const std::string&)>;

// The base of property editors: a property of one or more selected components.
class TBasePropertyEditor : public rtl::TObject {
public:
  TBasePropertyEditor(std::vector<TEditedComponent> components, std::string propName);
  ~TBasePropertyEditor() override;

  int PropCount() const { return static_cast<int>(FComponents.size()); }
  // The selected component's object (nil past the end).
  rtl::TObject* GetComponent(int index) const;
  const std::string& GetName() const { return FPropName; }

  virtual TPropertyAttributes GetAttributes() { return {paRevertable}; }
  virtual std::string GetValue() = 0;
  virtual void SetValue(const std::string& value) = 0;
  virtual void GetValues(const TGetStrProc& proc) { (void)proc; }
  virtual void Edit() {}

  // The drop-down as the inspector fills it.
  std::vector<std::string> ValueList();

protected:
  std::vector<TEditedComponent> FComponents;
  std::string FPropName;
};

// A property of string type: the first component's text, and a new text for all.
class TStringProperty : public TBasePropertyEditor {
public:
  using TBasePropertyEditor::TBasePropertyEditor;
  TPropertyAttributes GetAttributes() override { return {paMultiSelect, paRevertable}; }
  std::string GetValue() override { return GetStrValue(); }
  void SetValue(const std::string& value) override { SetStrValue(value); }
  std::string GetStrValue() const;
  void SetStrValue(const std::string& value);
};

// Selection editors add the units a form needs for its selected components.
class TSelectionEditor : public rtl::TObject {
public:
  explicit TSelectionEditor(std::vector<std::string> selection = {}) : FSelection(std::move(selection)) {}
  ~TSelectionEditor() override;
  virtual void RequiresUnits(const TGetStrProc& proc) { (void)proc; }
  // The units RequiresUnits names, in order.
  std::vector<std::string> RequiredUnits();
  const std::vector<std::string>& Selection() const { return FSelection; }

private:
  std::vector<std::string> FSelection;
};

using TPropertyEditorFactory =
    std::function<std::unique_ptr<TBasePropertyEditor>(std::vector<TEditedComponent> components,
                                                      const std::string& propName)>;
using TSelectionEditorFactory =
    std::function<std::unique_ptr<TSelectionEditor>(std::vector<std::string> selection)>;

// The factory of an editor class with the base constructors.
template <class E>
TPropertyEditorFactory PropertyEditorClass() {
  return [](std::vector<TEditedComponent> components, const std::string& propName) {
    return std::unique_ptr<TBasePropertyEditor>(new E(std::move(components), propName));
  };
}
template <class E>
TSelectionEditorFactory SelectionEditorClass() {
  return [](std::vector<std::string> selection) { return std::unique_ptr<TSelectionEditor>(new E(std::move(selection))); };
}

// What the registrations recorded, in the order they were made. Each entry
// belongs to the package that made it (Package) and goes when that package
// unloads; the Log and the demand-load states stay as the record of calls.
struct TDesignRegistry : rtl::TPackageRegistry {
  struct TPaletteCall {
    std::string Page;
    std::vector<std::string> Classes;
    std::string Package;
  };
  struct TPropertyEditorEntry {
    std::string PropertyType;  // "string", ...
    std::string ComponentClass;
    std::string PropertyName;
    std::string EditorClass;
    TPropertyEditorFactory Factory;
    std::string Package;
  };
  struct TSelectionEditorEntry {
    std::string ComponentClass;
    std::string EditorClass;
    TSelectionEditorFactory Factory;
    std::string Package;
  };
  struct TCustomModuleEntry {
    std::string ComponentClass;
    std::string CustomModuleClass;
    std::string Package;
  };
  std::vector<TPaletteCall> PaletteCalls;
  std::vector<TPropertyEditorEntry> PropertyEditors;
  std::vector<TSelectionEditorEntry> SelectionEditors;
  std::vector<TCustomModuleEntry> CustomModules;
  std::vector<int> DemandLoadStates;
  // Every call as one line ("RegisterComponents WebServices THTTPRIO,...").
  std::vector<std::string> Log;

  // The components on a palette page, in registration order.
  std::vector<std::string> PaletteClasses(const std::string& page) const;
  // The editor for a property of a component class (the last registered
  // wins, as in the inspector); nullptr when none.
  const TPropertyEditorEntry* FindPropertyEditor(const std::string& propertyType, const std::string& componentClass,
                                                 const std::string& propertyName) const;
  const TSelectionEditorEntry* FindSelectionEditor(const std::string& componentClass) const;
  // An editor made over the components (nullptr when none is registered).
  std::unique_ptr<TBasePropertyEditor> MakePropertyEditor(const std::string& propertyType,
                                                         const std::string& propertyName,
                                                         std::vector<TEditedComponent> components) const;
  void Clear();
  void ReleasePackage(const std::string& package) override;
  void Reset() override { Clear(); }
};

TDesignRegistry& DesignRegistry();

void RegisterComponents(const std::string& page, const std::vector<std::string>& componentClasses);
void RegisterPropertyEditor(const std::string& propertyType, const std::string& componentClass,
                            const std::string& propertyName, const std::string& editorClass,
                            TPropertyEditorFactory factory);
void RegisterSelectionEditor(const std::string& componentClass, const std::string& editorClass,
                             TSelectionEditorFactory factory);
// The data module designer of a component class: the host's custom module
// class named by `customModuleClass` (e.g. "TDataModuleCustomModule").
void RegisterCustomModule(const std::string& componentClass, const std::string& customModuleClass);
// How the host loads the package's designers on demand; the value is recorded.
void ForceDemandLoadState(int state);
// Drops the property and selection editors of an editor class: a package
// does this from its finalization, since the factories are its code.
void UnregisterEditorClass(const std::string& editorClass);

}  // namespace host
