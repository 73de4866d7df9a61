// The host's data design package: the dataset component editor with its
// fields editor and field designer, the data-aware property editors (index
// names, field links), the dataset and field nodes of the structure view, and
// the registration of standard actions and property categories.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/db/DB.h"
#include "platform/host/ComponentEditors.h"
#include "platform/host/TreeIntf.h"
#include "platform/vcl/ActnList.h"

namespace host {

// The designer behind a dataset's fields editor.
class TDSDesigner : public rtl::TObject {
public:
  explicit TDSDesigner(db::TDataSet* dataSet) : FDataSet(dataSet) {}
  ~TDSDesigner() override;
  db::TDataSet* DataSet() const { return FDataSet; }

  // Brackets the reading of the dataset's field definitions.
  virtual void BeginUpdateFieldDefs() {}
  virtual void EndUpdateFieldDefs() {}
  virtual void InitializeMenu() {}
  // Whether the fields editor offers aggregate and internal calculated fields.
  virtual bool SupportsAggregates() { return false; }
  virtual bool SupportsInternalCalc() { return false; }
  virtual void UpdateMenus() {}

  // Reads the field definitions again, inside the bracket.
  void UpdateFieldDefs();
  // The kinds of field "New Field" offers.
  std::vector<std::string> FieldKinds();

private:
  db::TDataSet* FDataSet;
};

using TDSDesignerFactory = std::function<std::unique_ptr<TDSDesigner>(db::TDataSet* dataSet)>;
template <class D>
TDSDesignerFactory DSDesignerClass() {
  return [](db::TDataSet* ds) { return std::unique_ptr<TDSDesigner>(new D(ds)); };
}

// The component editor of datasets: one verb, the fields editor.
class TDataSetEditor : public TComponentEditor {
public:
  using TComponentEditor::TComponentEditor;
  int GetVerbCount() override { return 1; }
  std::string GetVerb(int index) override;
  void ExecuteVerb(int index) override;
  // The designer the fields editor works with.
  virtual TDSDesignerFactory GetDSDesignerClass() { return DSDesignerClass<TDSDesigner>(); }

protected:
  // Shows the fields editor ("TFieldsEditor": FieldListBox, FieldKindCombo, OkBtn).
  void ShowFieldsEditor();
};

// A string property with a value list the subclass fills.
class TDBStringProperty : public TStringProperty {
public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() override { return TStringProperty::GetAttributes() + paValueList + paSortList; }
  void GetValues(const TGetStrProc& proc) override;
  virtual void GetValueList(rtl::TStrings& list) { (void)list; }
};

// The index names of the dataset being edited.
class TIndexNameProperty : public TDBStringProperty {
public:
  using TDBStringProperty::TDBStringProperty;
  void GetValueList(rtl::TStrings& list) override;
};

// The field lists of the dataset's indexes.
class TIndexFieldNamesProperty : public TDBStringProperty {
public:
  using TDBStringProperty::TDBStringProperty;
  void GetValueList(rtl::TStrings& list) override;
};

// Links a detail dataset's fields to its master's: the dialog
// "TFieldLinkDesigner" (DetailList, MasterList, JoinsList, AddButton,
// ClearButton, OkBtn, CancelBtn) pairs them; OK writes both lists.
class TFieldLinkProperty : public TBasePropertyEditor {
public:
  using TBasePropertyEditor::TBasePropertyEditor;
  TPropertyAttributes GetAttributes() override { return {paDialog, paRevertable}; }
  std::string GetValue() override { return GetMasterFields(); }
  void SetValue(const std::string& value) override { SetMasterFields(value); }
  void Edit() override;

  virtual std::string GetIndexFieldNames() { return {}; }
  virtual void SetIndexFieldNames(const std::string& value) { (void)value; }
  virtual std::string GetMasterFields() { return {}; }
  virtual void SetMasterFields(const std::string& value) { (void)value; }
  // The edited (detail) dataset.
  db::TDataSet* DataSet() const { return dynamic_cast<db::TDataSet*>(GetComponent(0)); }
  // The dataset its MasterSource shows; nullptr when it has none.
  db::TDataSet* MasterDataSet() const;
};

// The node of a dataset: its fields below it.
class TDataSetSprig : public TComponentSprig {
public:
  using TComponentSprig::TComponentSprig;
  void FigureChildren() override;
  virtual TDSDesignerFactory GetDSDesignerClass() { return DSDesignerClass<TDSDesigner>(); }
};

// The node of a field, under its dataset's node.
class TFieldSprig : public TComponentSprig {
public:
  using TComponentSprig::TComponentSprig;
  std::string Caption() override;
  void FigureParent() override {}
};

// The editors and nodes the data design package itself gives datasets and
// fields; registrations of packages come after them.
const std::vector<TComponentEditorEntry>& BuiltInComponentEditors();
const std::vector<TSprigEntry>& BuiltInSprigTypes();

// Standard actions: the action list editor offers them by category; a new
// action takes its caption, hint, image and category from the action of its
// class in the resource module.
struct TActionClassEntry {
  std::string ClassName;
  std::function<vcl::TBasicAction*(vcl::TComponent* owner)> Create;
};
using TActionResourceFactory = std::function<std::unique_ptr<vcl::TComponent>()>;
struct TActionRegistration {
  std::string Category;
  std::vector<TActionClassEntry> Classes;
  std::string ResourceClass;
  TActionResourceFactory Resource;
};
void RegisterActions(const std::string& category, std::vector<TActionClassEntry> classes,
                     const std::string& resourceClass, TActionResourceFactory resource);
rtl::TScopedRegistry<TActionRegistration>& ActionRegistrations();
// A new action of a registered class, owned by `owner`, set up from the
// resource. Raises EToolsAPIError for a class nobody registered.
vcl::TBasicAction* CreateAction(const std::string& className, vcl::TComponent* owner);

// Properties shown under a category in the inspector.
struct TPropertyCategoryEntry {
  std::string Category;
  std::string ComponentClass;
  std::vector<std::string> PropertyNames;
};
void RegisterPropertiesInCategory(const std::string& category, const std::string& componentClass,
                                  const std::vector<std::string>& propertyNames);
rtl::TScopedRegistry<TPropertyCategoryEntry>& PropertyCategories();
// The categories a property of a component is in.
std::vector<std::string> PropertyCategoriesOf(const vcl::TComponent& c, const std::string& propertyName);

}  // namespace host
