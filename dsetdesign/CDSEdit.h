// The client dataset component editor and its data dialogs: the verbs a
// client dataset adds to the dataset editor's, the "Client DataSet Data"
// dialog that copies another dataset's data, and the load and save dialogs.
#pragma once
#include <string>
#include "platform/db/DBClient.h"
#include "platform/host/DBDesign.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace dsetdesign {

class TClientDataSetEditor : public host::TDataSetEditor {
public:
  using host::TDataSetEditor::TDataSetEditor;
  void ExecuteVerb(int index) override;
  std::string GetVerb(int index) override;
  int GetVerbCount() override;
  host::TDSDesignerFactory GetDSDesignerClass() override;

protected:
  // Set on every verb count: the dataset is closed and has fields or field
  // definitions, so "create" is offered.
  bool CanCreate = false;

private:
  db::TCustomClientDataSet* DataSet() const { return dynamic_cast<db::TCustomClientDataSet*>(Component()); }
  // The row of the verb table an index past the dataset editor's stands for.
  int OwnVerb(int index);
};

class TClientDataForm : public vcl::TForm {
public:
  explicit TClientDataForm(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TClientDataForm"; }

  vcl::TListBox* DataSetList;
  vcl::TButton* OkBtn;
  vcl::TButton* CancelBtn;
  vcl::TButton* HelpBtn;
  db::TCustomClientDataSet* DataSet = nullptr;
  host::IDesigner* Designer = nullptr;

  // Lists one component the designer named.
  void CheckComponent(const std::string& name);
  // Fills the list and shows the dialog; true when the user confirmed.
  bool Edit();
  void OkBtnClick();
  void FormCreate();
  void HelpBtnClick();
  void DataSetListDblClick();
  void DataSetListKeyPress(char& key);
};

inline constexpr int ClientDataFormHelpContext = 27250;

bool EditClientDataSet(db::TCustomClientDataSet* ADataSet, host::IDesigner* ADesigner);
std::string GetLoadFromFileName();
bool LoadFromFile(db::TCustomClientDataSet* ADataSet);
void SaveToFile(db::TCustomClientDataSet* ADataSet, db::TDataPacketFormat Format);

}  // namespace dsetdesign
