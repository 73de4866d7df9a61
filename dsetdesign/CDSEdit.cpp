/*
 * Gives a client dataset its design-time commands and carries them out. Positions past the
 * inherited ones are mapped to a fixed table of eight rows, and the rows on offer depend on
 * whether the dataset is open, holds data or can be created. Commands that change the dataset end
 * in the designer's Modified, while saving does not. Copying from another dataset goes through a
 * modal form, which needs its dataset set before Edit runs and moves the data in its OK handler.
 */
#include "dsetdesign/CDSEdit.h"
#include "dsetdesign/LQrlReg.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Provider.h"
#include "platform/host/DsnDBCst.h"
#include "platform/host/ToolsAPI.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormResource.h"

namespace dsetdesign {

// Refreshes CanCreate while counting, so it has to run before an index is mapped to a row. A
// closed dataset with fields but no data adds 3 + 1 = 4 verbs, an open one 7, and a closed one
// with both fields and data 8.
int TClientDataSetEditor::GetVerbCount() {
  int n = host::TDataSetEditor::GetVerbCount();
  db::TCustomClientDataSet* ds = DataSet();
  if (!ds) return n;
  CanCreate = !ds->Active() && (ds->FieldCount() > 0 || ds->FieldDefs.Count() > 0);
  int own = ds->Active() || ds->DataSize() > 0 ? 7 : 3;
  return n + own + (CanCreate ? 1 : 0);
}

// Row 3, create, is the one that can drop out from the middle, so later positions step over it.
// With 5 inherited verbs, index 8 gives 3: that is create when CanCreate is set, and otherwise
// becomes row 4, save to XML.
int TClientDataSetEditor::OwnVerb(int index) {
  int i = index - host::TDataSetEditor::GetVerbCount();
  if (i > 2 && !CanCreate) ++i;
  return i;
}

std::string TClientDataSetEditor::GetVerb(int index) {
  if (index < host::TDataSetEditor::GetVerbCount()) return host::TDataSetEditor::GetVerb(index);
  switch (OwnVerb(index)) {
    case 0: return host::SFetchParams;
    case 1: return host::SClientDSAssignData;
    case 2: return host::SLoadFromFile;
    case 3: return host::SCreateDataSet;
    case 4: return host::SSaveToXmlFile;
    case 5: return host::SSaveToXmlUTF8File;
    case 6: return host::SSaveToFile;
    case 7: return host::SClientDSClearData;
    default: return {};
  }
}

void TClientDataSetEditor::ExecuteVerb(int index) {
  if (index < host::TDataSetEditor::GetVerbCount()) return host::TDataSetEditor::ExecuteVerb(index);
  db::TCustomClientDataSet* ds = DataSet();
  if (!ds) return;
  bool changed = false;
  switch (OwnVerb(index)) {
    case 0:
      ds->FetchParams();
      changed = true;
      break;
    case 1: changed = EditClientDataSet(ds, Designer()); break;
    case 2: changed = LoadFromFile(ds); break;
    case 3:
      ds->CreateDataSet();
      changed = true;
      break;
    case 4: SaveToFile(ds, db::dfXML); break;
    case 5: SaveToFile(ds, db::dfXMLUTF8); break;
    case 6: SaveToFile(ds, db::dfBinary); break;
    case 7:
      ds->SetData(std::nullopt);
      changed = true;
      break;
    default: return;
  }
  if (changed && Designer()) Designer()->Modified();
}

host::TDSDesignerFactory TClientDataSetEditor::GetDSDesignerClass() { return host::DSDesignerClass<TCDSDesigner>(); }

// ---------------------------------------------------------------------------

TClientDataForm::TClientDataForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  vcl::LoadFormResource(*this, "CDSEdit.frm",
                        {{"FormCreate", [this](rtl::TObject*) { FormCreate(); }},
                         {"OkBtnClick", [this](rtl::TObject*) { OkBtnClick(); }},
                         {"HelpBtnClick", [this](rtl::TObject*) { HelpBtnClick(); }}});
  DataSetList = &Control<vcl::TListBox>("DataSetList");
  OkBtn = &Control<vcl::TButton>("OkBtn");
  CancelBtn = &Control<vcl::TButton>("CancelBtn");
  HelpBtn = &Control<vcl::TButton>("HelpBtn");
  // Comes last because FormCreate, bound by name above, already uses DataSetList.
  DoCreate();
}

void TClientDataForm::FormCreate() {
  HelpContext = ClientDataFormHelpContext;
  DataSetList->Items.SetSorted(true);
}

// Lists names in a form that OkBtnClick can hand back to the designer: plain for a component with
// the dataset's own owner, "Owner.Name" for one from elsewhere. The dataset itself is left out,
// compared without regard to case.
void TClientDataForm::CheckComponent(const std::string& name) {
  vcl::TComponent* c = Designer ? Designer->GetComponent(name) : nullptr;
  if (!c || !DataSet) return;
  if (c->Owner() == DataSet->Owner()) {
    if (!rtl::SameText(c->Name, DataSet->Name)) DataSetList->Items.Add(c->Name);
  } else if (c->Owner()) {
    DataSetList->Items.Add(c->Owner()->Name + "." + c->Name);
  }
}

bool TClientDataForm::Edit() {
  std::string owner = DataSet->Owner() ? DataSet->Owner()->Name : std::string();
  Caption = rtl::Format(host::SClientDataSetEditor, {owner, std::string(host::DotSep), DataSet->Name});
  if (Designer) Designer->GetComponentNames("TDataSet", [this](const std::string& n) { CheckComponent(n); });
  if (DataSetList->Items.Count() == 0) {
    CancelBtn->SetFocus();
  } else {
    DataSetList->Enabled = true;
    DataSetList->SetItemIndex(0);
    OkBtn->Enabled = true;
    DataSetList->SetFocus();
  }
  return ShowModal() == vcl::mrOk;
}

void TClientDataForm::OkBtnClick() {
  // The button closes the dialog after this handler; a failure keeps it open.
  OkBtn->ModalResult = vcl::mrOk;
  // The hourglass while the data moves, then the default cursor again.
  struct THourGlass {
    THourGlass() { vcl::Screen->Cursor = vcl::crHourGlass; }
    ~THourGlass() { vcl::Screen->Cursor = vcl::crDefault; }
  };
  try {
    THourGlass hourglass;
    int i = DataSetList->ItemIndex();
    vcl::TComponent* source = i >= 0 && Designer ? Designer->GetComponent(DataSetList->Items[i]) : nullptr;
    // A client dataset is tested first because it is a TDataSet as well, and its data can be taken
    // directly. Another dataset needs a temporary provider to package its records.
    if (auto* cds = dynamic_cast<db::TCustomClientDataSet*>(source)) {
      DataSet->SetData(cds->Data());
    } else if (auto* ds = dynamic_cast<db::TDataSet*>(source)) {
      db::TDataSetProvider provider(nullptr);
      provider.DataSet = ds;
      DataSet->SetData(provider.Data());
    }
  } catch (...) {
    // The hourglass is already gone here, since leaving the try block destroyed it. Both results
    // are reset to keep the dialog open, and the exception travels on.
    OkBtn->ModalResult = vcl::mrNone;
    ModalResult = vcl::mrNone;
    throw;
  }
}

void TClientDataForm::HelpBtnClick() { host::ShowHelpContext(HelpContext); }

void TClientDataForm::DataSetListDblClick() {
  if (OkBtn->Enabled) OkBtn->Click();
}

void TClientDataForm::DataSetListKeyPress(char& key) {
  if (key == '\r' && OkBtn->Enabled) {
    // Clearing the key consumes it, so Enter is not processed a second time by the list.
    key = '\0';
    OkBtn->Click();
  }
}

bool EditClientDataSet(db::TCustomClientDataSet* ADataSet, host::IDesigner* ADesigner) {
  TClientDataForm form(vcl::Application);
  form.DataSet = ADataSet;
  form.Designer = ADesigner;
  return form.Edit();
}

std::string GetLoadFromFileName() {
  vcl::TOpenDialog dlg(vcl::Application);
  dlg.Title = db::SOpenFileTitle;
  dlg.DefaultExt = "xml";
  dlg.Filter = host::SAllClientDataFilter;
  return dlg.Execute() ? dlg.FileName : std::string();
}

bool LoadFromFile(db::TCustomClientDataSet* ADataSet) {
  std::string name = GetLoadFromFileName();
  // An empty name means the dialog was cancelled, which counts as no change.
  if (name.empty()) return false;
  ADataSet->LoadFromFile(name);
  return true;
}

void SaveToFile(db::TCustomClientDataSet* ADataSet, db::TDataPacketFormat Format) {
  vcl::TSaveDialog dlg(vcl::Application);
  dlg.Options += vcl::ofOverwritePrompt;
  // Both XML formats share extension and filter; Format alone tells them apart when the file is
  // written.
  if (Format == db::dfBinary) {
    dlg.DefaultExt = "cds";
    dlg.Filter = host::SClientDataFilter;
  } else {
    dlg.DefaultExt = "xml";
    dlg.Filter = host::SXMLClientDataFilter;
  }
  if (dlg.Execute()) ADataSet->SaveToFile(dlg.FileName, Format);
}

}  // namespace dsetdesign
