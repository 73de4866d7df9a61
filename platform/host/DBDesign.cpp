/*
 * Builds modal dialogs from form text held in string constants, fills their lists from a dataset
 * and, for field links, turns the edited rows back into two semicolon-separated property values.
 * The C++ code and the form text meet only through control and handler names, so both sides must
 * change together. Registered actions and property categories go into function-local static
 * registries, which CreateAction and PropertyCategoriesOf search later. Each of those
 * registrations also leaves a line in the log of DesignRegistry().
 */
#include "platform/host/DBDesign.h"
#include "platform/db/DBClient.h"
#include "platform/db/DBRtti.h"
#include "platform/host/DsnDBCst.h"
#include "platform/host/ToolsAPI.h"
#include "platform/vcl/FormResource.h"
#include "platform/vcl/StdCtrls.h"

namespace host {

namespace {

const char* const kFieldsEditorForm = R"(object FieldsEditor: TForm
  Caption = 'Fields'
  BorderStyle = bsSizeable
  object FieldListBox: TListBox
  end
  object FieldKindCombo: TComboBox
    Style = csDropDownList
  end
  object OkBtn: TButton
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
end
)";

// ModalResult 1 and 2 are the VCL's mrOk and mrCancel; TFieldLinkProperty::Edit writes back only
// on the first. The OnClick values are looked up in the handler table that the TFieldLinkDesigner
// constructor passes along.
const char* const kFieldLinkForm = R"(object FieldLinkDesigner: TForm
  Caption = 'Field Link Designer'
  BorderStyle = bsDialog
  Position = poScreenCenter
  object DetailList: TListBox
  end
  object MasterList: TListBox
  end
  object AddButton: TButton
    Caption = '&Add'
    OnClick = AddButtonClick
  end
  object JoinsList: TListBox
  end
  object ClearButton: TButton
    Caption = '&Clear'
    OnClick = ClearButtonClick
  end
  object OkBtn: TButton
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
  object CancelBtn: TButton
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
  end
end
)";

class TFieldsEditor : public vcl::TForm {
public:
  TFieldsEditor() : vcl::TForm(nullptr) {
    vcl::ReadFormResource(*this, kFieldsEditorForm, {}, "TFieldsEditor");
    DoCreate();
  }
  std::string ClassName() const override { return "TFieldsEditor"; }
};

class TFieldLinkDesigner : public vcl::TForm {
public:
  TFieldLinkDesigner() : vcl::TForm(nullptr) {
    // Both handlers capture this, so the form must stay at the same address while its buttons can
    // fire. Edit meets that by keeping it as a local for the whole modal run.
    vcl::ReadFormResource(*this, kFieldLinkForm,
                          {{"AddButtonClick", [this](rtl::TObject*) { AddButtonClick(); }},
                           {"ClearButtonClick", [this](rtl::TObject*) { Control<vcl::TListBox>("JoinsList").Items.Clear(); }}},
                          "TFieldLinkDesigner");
    DoCreate();
  }
  std::string ClassName() const override { return "TFieldLinkDesigner"; }

  // Appends one row in the form "detail -> master", the same text Edit builds for existing links
  // and later cuts apart, so the separator must stay identical in all three places.
  void AddButtonClick() {
    auto& detail = Control<vcl::TListBox>("DetailList");
    auto& master = Control<vcl::TListBox>("MasterList");
    // ItemIndex is -1 when nothing is selected; a pair needs a selection on both sides, and an
    // empty MasterList can never supply one.
    if (detail.ItemIndex() < 0 || master.ItemIndex() < 0) return;
    Control<vcl::TListBox>("JoinsList").Items.Add(detail.Items[detail.ItemIndex()] + " -> " +
                                                  master.Items[master.ItemIndex()]);
  }
};

// Puts a semicolon before an item only once the result has text: {"A", "B"} gives "A;B", and an
// empty vector gives an empty string.
std::string Join(const std::vector<std::string>& items) {
  std::string r;
  for (const std::string& s : items) r += (r.empty() ? "" : ";") + s;
  return r;
}

// Inverse of Join for field lists, tolerant of stray blanks and separators: "Order No; Item;"
// gives "Order No" and "Item".
std::vector<std::string> Split(const std::string& names) {
  rtl::TStringList l;
  l.SetDelimiter(';');
  // Without strict mode a TStringList also breaks at spaces, which would cut a field name such as
  // "Order No" in two.
  l.SetStrictDelimiter(true);
  l.SetDelimitedText(names);
  std::vector<std::string> r;
  for (const std::string& s : l)
    if (!rtl::Trim(s).empty()) r.push_back(rtl::Trim(s));
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------

TDSDesigner::~TDSDesigner() = default;

// Once BeginUpdateFieldDefs has returned, EndUpdateFieldDefs runs exactly once, whether Update
// succeeds or throws; the exception still reaches the caller. If the begin call itself throws, the
// end call is not made.
void TDSDesigner::UpdateFieldDefs() {
  BeginUpdateFieldDefs();
  try {
    FDataSet->FieldDefs.Update();
  } catch (...) {
    EndUpdateFieldDefs();
    throw;
  }
  EndUpdateFieldDefs();
}

// "Data" has to stay first, because ShowFieldsEditor preselects index 0. The two optional kinds
// depend on virtual answers that are false in the base designer.
std::vector<std::string> TDSDesigner::FieldKinds() {
  std::vector<std::string> r{"Data", "Calculated", "Lookup"};
  if (SupportsInternalCalc()) r.push_back("InternalCalc");
  if (SupportsAggregates()) r.push_back("Aggregate");
  return r;
}

std::string TDataSetEditor::GetVerb(int index) { return index == 0 ? SDataSetEditorVerb : std::string(); }

void TDataSetEditor::ExecuteVerb(int index) {
  if (index == 0) ShowFieldsEditor();
}

void TDataSetEditor::ShowFieldsEditor() {
  auto* ds = dynamic_cast<db::TDataSet*>(Component());
  if (!ds) return;
  // The factory comes from a virtual method, so a derived editor can substitute its own designer,
  // whose hooks run below and whose FieldKinds fills the combo box. The unique_ptr keeps it alive
  // until the dialog has closed.
  std::unique_ptr<TDSDesigner> designer = GetDSDesignerClass()(ds);
  designer->InitializeMenu();
  // Comes before the form is filled and before UpdateMenus, so a designer's menu update can rely
  // on freshly read definitions.
  designer->UpdateFieldDefs();
  designer->UpdateMenus();
  TFieldsEditor form;
  std::string owner = ds->Owner() ? ds->Owner()->Name : std::string();
  form.Caption = rtl::Format(SFieldsEditorCaption, {owner, std::string(DotSep), ds->Name});
  rtl::TStringList names;
  ds->GetFieldNames(names);
  form.Control<vcl::TListBox>("FieldListBox").Items.AddStrings(names);
  auto& kinds = form.Control<vcl::TComboBox>("FieldKindCombo");
  kinds.Items.AddStrings(designer->FieldKinds());
  kinds.SetItemIndex(0);
  form.ShowModal();
}

// Adapts the callback style of the inspector to a plain list, so subclasses override only
// GetValueList.
void TDBStringProperty::GetValues(const TGetStrProc& proc) {
  rtl::TStringList list;
  GetValueList(list);
  for (const std::string& s : list) proc(s);
}

void TIndexNameProperty::GetValueList(rtl::TStrings& list) {
  // Only the first selected component is asked; if it is not a client dataset, the list stays
  // empty.
  if (auto* cds = dynamic_cast<db::TCustomClientDataSet*>(GetComponent(0))) cds->GetIndexNames(list);
}

// Adds one entry per index, not per field: an index over "A;B" contributes that whole string as a
// single choice.
void TIndexFieldNamesProperty::GetValueList(rtl::TStrings& list) {
  if (auto* cds = dynamic_cast<db::TCustomClientDataSet*>(GetComponent(0)))
    for (const db::TIndexDef& d : cds->IndexDefs) list.Add(d.Fields);
}

// MasterSource is fetched by property name, so no particular dataset class is required. The result
// is null if there is no edited dataset, if the property yields no TDataSource, or if that source
// has no DataSet.
db::TDataSet* TFieldLinkProperty::MasterDataSet() const {
  db::TDataSet* ds = DataSet();
  auto* src = ds ? dynamic_cast<db::TDataSource*>(db::GetObjectProp(*ds, "MasterSource")) : nullptr;
  return src ? src->DataSet : nullptr;
}

void TFieldLinkProperty::Edit() {
  db::TDataSet* ds = DataSet();
  if (!ds) return;
  TFieldLinkDesigner form;
  rtl::TStringList names;
  ds->GetFieldNames(names);
  form.Control<vcl::TListBox>("DetailList").Items.AddStrings(names);
  if (db::TDataSet* master = MasterDataSet()) {
    master->GetFieldNames(names);
    form.Control<vcl::TListBox>("MasterList").Items.AddStrings(names);
  }
  auto& joins = form.Control<vcl::TListBox>("JoinsList");
  std::vector<std::string> details = Split(GetIndexFieldNames()), masters = Split(GetMasterFields());
  // Fields are paired by position up to the shorter list: "A;B;C" with "X;Y" shows "A -> X" and "B
  // -> Y". An unpaired C gets no row, and OK rebuilds both properties from the rows alone.
  for (size_t i = 0; i < details.size() && i < masters.size(); ++i) joins.Items.Add(details[i] + " -> " + masters[i]);
  if (form.ShowModal() != vcl::mrOk) return;
  details.clear();
  masters.clear();
  for (const std::string& j : joins.Items) {
    // The separator is four characters long. In "CustNo -> No" it is found at 6, so the detail
    // name is the first six characters and the master name starts at 10.
    size_t arrow = j.find(" -> ");
    details.push_back(j.substr(0, arrow));
    masters.push_back(j.substr(arrow + 4));
  }
  // Both lists come from the same rows and therefore match in length. If all rows were cleared,
  // both setters receive an empty string.
  SetIndexFieldNames(Join(details));
  SetMasterFields(Join(masters));
}

// Aggregate fields are held apart from the ordinary ones, so a second loop is needed; their nodes
// follow those of the ordinary fields.
void TDataSetSprig::FigureChildren() {
  auto* ds = dynamic_cast<db::TDataSet*>(Item());
  if (!ds) return;
  for (int i = 0; i < ds->FieldCount(); ++i) Add(MakeSprig(ds->Fields(i)));
  for (int i = 0; i < ds->AggFieldCount(); ++i) Add(MakeSprig(ds->AggFields(i)));
}

std::string TFieldSprig::Caption() {
  auto* f = dynamic_cast<db::TField*>(Item());
  return f ? f->FieldName : TComponentSprig::Caption();
}

const std::vector<TComponentEditorEntry>& BuiltInComponentEditors() {
  static const std::vector<TComponentEditorEntry> entries = {
      {"TDataSet", "TDataSetEditor", ComponentEditorClass<TDataSetEditor>()}};
  return entries;
}

const std::vector<TSprigEntry>& BuiltInSprigTypes() {
  static const std::vector<TSprigEntry> entries = {{"TDataSet", "TDataSetSprig", SprigClass<TDataSetSprig>()},
                                                   {"TField", "TFieldSprig", SprigClass<TFieldSprig>()}};
  return entries;
}

// ---------------------------------------------------------------------------

rtl::TScopedRegistry<TActionRegistration>& ActionRegistrations() {
  // Constructed on first use, so a registration made during static initialization finds a ready
  // registry.
  static rtl::TScopedRegistry<TActionRegistration> r;
  return r;
}

void RegisterActions(const std::string& category, std::vector<TActionClassEntry> classes,
                     const std::string& resourceClass, TActionResourceFactory resource) {
  std::string names;
  // The names must be collected before the next statement moves classes away, since the log line
  // still needs them.
  for (const TActionClassEntry& c : classes) names += (names.empty() ? "" : ",") + c.ClassName;
  ActionRegistrations().Add({category, std::move(classes), resourceClass, std::move(resource)});
  DesignRegistry().Log.push_back("RegisterActions " + category + " " + names + " " + resourceClass);
}

// The first registered match wins, compared without regard to case. The resource module is built
// anew for each call and destroyed on return, which is why its values are copied into the new
// action rather than referenced.
vcl::TBasicAction* CreateAction(const std::string& className, vcl::TComponent* owner) {
  for (const auto& entry : ActionRegistrations())
    for (const TActionClassEntry& c : entry.Item.Classes) {
      const TActionRegistration& r = entry.Item;
      if (!rtl::SameText(c.ClassName, className)) continue;
      vcl::TBasicAction* a = c.Create(owner);
      auto* action = dynamic_cast<vcl::TAction*>(a);
      std::unique_ptr<vcl::TComponent> res = r.Resource ? r.Resource() : nullptr;
      // The loop is skipped if the new object is not a TAction or no resource exists; the action
      // is then returned with the settings it was created with.
      for (size_t i = 0; action && res && i < res->ComponentCount(); ++i) {
        auto* model = dynamic_cast<vcl::TAction*>(res->Components(i));
        // Models are matched by class, not by component name, and the first one of that class is
        // used.
        if (!model || !rtl::SameText(model->ClassName(), className)) continue;
        action->Caption = model->Caption;
        action->Hint = model->Hint;
        action->Category = model->Category;
        action->ImageIndex = model->ImageIndex;
        action->HelpContext = model->HelpContext;
        break;
      }
      return a;
    }
  throw EToolsAPIError("No standard action of class " + className + " is registered");
}

rtl::TScopedRegistry<TPropertyCategoryEntry>& PropertyCategories() {
  static rtl::TScopedRegistry<TPropertyCategoryEntry> r;
  return r;
}

void RegisterPropertiesInCategory(const std::string& category, const std::string& componentClass,
                                  const std::vector<std::string>& propertyNames) {
  PropertyCategories().Add({category, componentClass, propertyNames});
  DesignRegistry().Log.push_back("RegisterPropertiesInCategory " + category + " " + componentClass + " " +
                                 Join(propertyNames));
}

// Entries with a negative ClassDistance are passed over; the others contribute their category for
// each matching name. A category registered twice for the same property is therefore returned
// twice.
std::vector<std::string> PropertyCategoriesOf(const vcl::TComponent& c, const std::string& propertyName) {
  std::vector<std::string> r;
  for (const auto& entry : PropertyCategories()) {
    const TPropertyCategoryEntry& e = entry.Item;
    if (ClassDistance(c, e.ComponentClass) < 0) continue;
    for (const std::string& p : e.PropertyNames)
      if (rtl::SameText(p, propertyName)) r.push_back(e.Category);
  }
  return r;
}

}  // namespace host
