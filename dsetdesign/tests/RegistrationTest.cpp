/*
 * Checks what the package registers with the host and how the registered editors behave on live
 * components. The fixture loads the package first, so the tests can ask the host for editors,
 * actions and node classes by class or property name, just as the designer would. Editors are then
 * read or run against the fixture's datasets, with scripted handlers standing in for the user
 * whenever a dialog opens. The field designer is also built directly, to reach its nested
 * brackets.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "dsetdesign/LQrlReg.h"
#include "dsetdesign/tests/DesignFixture.h"
#include "platform/db/DBClientActns.h"
#include "dsetdesign/DBClientActnRes.h"
#include "platform/host/DsnDBCst.h"
#include "platform/host/ToolsAPI.h"
#include "platform/vcl/StdCtrls.h"

using namespace dsetdesign;
using namespace dsettest;

namespace {
// ValueList gives the names in the editor's own order. They are sorted here, ignoring case, only
// when the editor asks for it with paSortList, so a lost attribute shows up as a wrong order.
std::vector<std::string> Values(host::TBasePropertyEditor& e) {
  std::vector<std::string> v = e.ValueList();
  if (e.GetAttributes().Contains(host::paSortList))
    std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return rtl::CompareText(a, b) < 0; });
  return v;
}
}  // namespace

TEST(Register, RegistersInTheOrderTheHostExpects) {
  DesignFixture f;
  const std::vector<std::string> expected = {
      "RegisterComponents Data Access TClientDataSet,TDataSetProvider",
      "RegisterPropertyEditor string TCustomClientDataSet.ProviderName TProviderNameProperty",
      "RegisterPropertyEditor string TCustomClientDataSet.OutProviderName TProviderNameProperty",
      "RegisterPropertiesInCategory Linkage TCustomClientDataSet ProviderName;OutProviderName",
      "RegisterActions Tessmark Client TClientDataSetApply,TClientDataSetRevert,TClientDataSetUndo "
      "TClientDatasetActions",
      "RegisterPropertyEditor WideString TCustomClientDataSet.IndexName TIndexNameProperty",
      "RegisterPropertyEditor WideString TCustomClientDataSet.IndexFieldNames TIndexFieldNamesProperty",
      "RegisterPropertyEditor WideString TCustomClientDataSet.MasterFields TCDSFieldLinkProperty",
      "RegisterPropertyEditor string TCustomClientDataSet.FileName TCDSFilenameProperty",
      "RegisterPropertyEditor string TAggregateField.IndexName TLookupAggIndexProperty",
      "RegisterComponentEditor TCustomClientDataSet TClientDataSetEditor",
      "RegisterSprigType TCustomProvider TCustomProviderSprig",
      "RegisterSprigType TDataSetProvider TDataSetProviderSprig",
      "RegisterSprigType TCustomClientDataSet TClientDataSetSprig",
  };
  // The whole log is compared, so an entry that is missing, added or moved fails the test.
  EXPECT_EQ(host::DesignRegistry().Log, expected);
  EXPECT_EQ(host::PropertyCategoriesOf(*f.Orders, "OutProviderName"), std::vector<std::string>{"Linkage"});
  // Nearest class wins: a provider over a dataset gets its own node class.
  auto* prov = Make<db::TDataSetProvider>(*f.Form1, "P");
  EXPECT_EQ(host::SprigClassName(*prov), "TDataSetProviderSprig");
  EXPECT_EQ(host::SprigClassName(*f.Orders), "TClientDataSetSprig");
  // The package registers no node class for plain datasets, so this one falls back to the host's
  // TDataSetSprig.
  EXPECT_EQ(host::SprigClassName(*Make<TArrayDataSet>(*f.Form1, "T")), "TDataSetSprig");
}

TEST(Register, NewActionsTakeCaptionAndImageFromTheResourceModule) {
  DesignFixture f;
  struct {
    const char* Class;
    const char* Caption;
    int Image;
  } rows[] = {{"TClientDataSetApply", "Apply Updates", 2}, {"TClientDataSetRevert", "Revert", 1},
              {"TClientDataSetUndo", "Undo", 0}};
  for (auto& r : rows) {
    // The action is created without an owner, so the unique_ptr has to free it.
    std::unique_ptr<vcl::TBasicAction> a(host::CreateAction(r.Class, nullptr));
    auto* action = dynamic_cast<vcl::TAction*>(a.get());
    ASSERT_NE(action, nullptr) << r.Class;
    EXPECT_EQ(action->ClassName(), r.Class);
    EXPECT_EQ(action->Caption, r.Caption);
    EXPECT_EQ(action->ImageIndex, r.Image);
    EXPECT_EQ(action->Category, "Dataset");
  }
  // The module is also built directly, to read settings the loop above does not compare.
  TClientDatasetActions module(nullptr);
  EXPECT_EQ(module.Control<db::TClientDataSetApply>("ClientDataSetApply1").MaxErrors, -1);
  EXPECT_FALSE(module.Control<db::TClientDataSetUndo>("ClientDataSetUndo1").FollowChange);
  EXPECT_THROW(host::CreateAction("TNoSuchAction", nullptr), host::EToolsAPIError);
}

TEST(PropertyEditors, ProviderNamesComeFromTheServerTheBrokerOrTheOwner) {
  DesignFixture f;
  // ZetaProvider is made before AlphaProvider, so the expected list differs from the order of
  // creation.
  Make<db::TDataSetProvider>(*f.Form1, "ZetaProvider")->DataSet = f.Orders;
  Make<db::TDataSetProvider>(*f.Form1, "AlphaProvider")->DataSet = f.Orders;
  auto editor = host::GetPropertyEditor(*f.Empty, "ProviderName", f.Designer);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->GetAttributes().Contains(host::paValueList));
  EXPECT_EQ(Values(*editor), (std::vector<std::string>{"AlphaProvider", "ZetaProvider"}));
  editor->SetValue("AlphaProvider");
  EXPECT_EQ(f.Empty->ProviderName, "AlphaProvider");
  EXPECT_TRUE(f.Designer->IsModified());

  // A remote server lists its application server's providers instead.
  Make<db::TDataSetProvider>(*f.Form2, "RemoteOne")->DataSet = f.Other;
  // The server name stands for Form2, so its provider RemoteOne is listed and the two on Form1 no
  // longer are.
  db::RegisterAppServer("Remote.App", f.Form2);
  auto* conn = Make<db::TDispatchConnection>(*f.Form1, "Conn");
  conn->ServerName = "Remote.App";
  auto* broker = Make<db::TConnectionBroker>(*f.Form1, "Broker");
  broker->Connection = conn;
  f.Empty->ConnectionBroker = broker;
  EXPECT_EQ(Values(*editor), std::vector<std::string>{"RemoteOne"});
  // The remote server is set by component name through its own property editor. It is the same
  // connection the broker holds, so the list stays the same.
  host::GetPropertyEditor(*f.Empty, "RemoteServer", f.Designer)->SetValue("Conn");
  EXPECT_EQ(f.Empty->RemoteServer, conn);
  EXPECT_EQ(Values(*editor), std::vector<std::string>{"RemoteOne"});
  db::UnregisterAppServer("Remote.App");
  // Once the name is gone the list must raise, not fall back on the owner's providers, which could
  // not be reached through that server.
  EXPECT_THROW(editor->ValueList(), db::EDatabaseError);
}

TEST(PropertyEditors, FileNameIsPickedWithAnOpenDialog) {
  DesignFixture f;
  auto editor = host::GetPropertyEditor(*f.Empty, "FileName", f.Designer);
  // 132 is 128 + 4, one bit each for paRevertable and paDialog, so no value list is offered.
  EXPECT_EQ(editor->GetAttributes().Bits(), 132u);
  f.Driver->AnswerFile("/data/people.cds");
  editor->Edit();
  EXPECT_EQ(f.Empty->FileName, "/data/people.cds");
  // An empty answer means the dialog was cancelled, and the name picked before must stay.
  f.Driver->AnswerFile("");
  editor->Edit();
  EXPECT_EQ(f.Empty->FileName, "/data/people.cds");
}

TEST(PropertyEditors, MasterFieldsOpenADatasetWithoutFieldsOnlyForTheLinkEditor) {
  DesignFixture f;
  auto* prov = Make<db::TDataSetProvider>(*f.Form1, "OrdersProvider");
  prov->DataSet = f.Orders;
  auto* detail = Make<db::TClientDataSet>(*f.Form1, "Detail");
  detail->ProviderName = "OrdersProvider";
  detail->PacketRecords = 25;
  auto* src = Make<db::TDataSource>(*f.Form1, "OtherSource");
  src->DataSet = f.Orders;
  detail->SetMasterSource(src);
  auto editor = host::GetPropertyEditor(*detail, "MasterFields", f.Designer);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->GetAttributes().Contains(host::paDialog));

  // Both start at values other than the expected 0, so the checks fail if the dialog never opens.
  int seenPacketRecords = -2;
  int seenRecords = -1;
  // While the dialog is open the dataset has to be open for its field list, yet with PacketRecords
  // at 0 and no records fetched. Pairing Item with Item sets MasterFields and IndexFieldNames
  // together.
  f.Driver->OnForm("TFieldLinkDesigner", [&](vcl::TCustomForm& form) {
    seenPacketRecords = detail->PacketRecords;
    seenRecords = detail->RecordCount();
    EXPECT_EQ(form.Control<vcl::TListBox>("DetailList").Items.ToVector(), (std::vector<std::string>{"ID", "Item"}));
    vcl::RunFormCommand(form, "set DetailList = Item");
    vcl::RunFormCommand(form, "set MasterList = Item");
    vcl::RunFormCommand(form, "press AddButton");
    vcl::RunFormCommand(form, "press OkBtn");
  });
  editor->Edit();
  EXPECT_EQ(seenPacketRecords, 0);
  EXPECT_EQ(seenRecords, 0);
  EXPECT_FALSE(detail->Active());
  EXPECT_EQ(detail->PacketRecords, 25);
  EXPECT_EQ(detail->MasterFields, "Item");
  EXPECT_EQ(detail->IndexFieldNames, "Item");

  // Also when the editor fails (here: nobody answers its dialog).
  EXPECT_THROW(editor->Edit(), vcl::EUIDriverError);
  EXPECT_FALSE(detail->Active());
  EXPECT_EQ(detail->PacketRecords, 25);
}

TEST(PropertyEditors, IndexNamesOfTheDatasetAndOfAnAggregatesDataset) {
  DesignFixture f;
  f.Orders->IndexDefs = {{"ByItem", "Item"}, {"ById", "ID", true}};
  auto names = host::GetPropertyEditor(*f.Orders, "IndexName", f.Designer);
  EXPECT_EQ(Values(*names), (std::vector<std::string>{"ById", "ByItem"}));
  auto fields = host::GetPropertyEditor(*f.Orders, "IndexFieldNames", f.Designer);
  EXPECT_EQ(Values(*fields), (std::vector<std::string>{"ID", "Item"}));
  db::TAggregateField& agg = f.Orders->AddAggregate("Total", "SUM(ID)");
  // The aggregate field is handed to the registry by hand, with functions that read and write its
  // IndexName. The names offered must be those of Orders, the dataset it belongs to.
  host::TEditedComponent c{"TAggregateField", &agg, [&] { return agg.IndexName; },
                           [&](const std::string& v) { agg.IndexName = v; }};
  auto aggEditor = host::DesignRegistry().MakePropertyEditor("string", "IndexName", {c});
  ASSERT_NE(aggEditor, nullptr);
  EXPECT_EQ(Values(*aggEditor), (std::vector<std::string>{"ById", "ByItem"}));
}

TEST(FieldDesigner, KeepsPacketRecordsAcrossNestedBrackets) {
  DesignFixture f;
  auto* prov = Make<db::TDataSetProvider>(*f.Form1, "OrdersProvider");
  prov->DataSet = f.Orders;
  auto* cds = Make<db::TClientDataSet>(*f.Form1, "Client");
  cds->ProviderName = "OrdersProvider";
  cds->PacketRecords = 10;
  TCDSDesigner d(cds);
  d.BeginUpdateFieldDefs();
  // The inner call must not save again: it would store the 0 set by the outer one, and the last
  // EndUpdateFieldDefs would then restore 0 in place of 10.
  d.BeginUpdateFieldDefs();
  EXPECT_EQ(cds->PacketRecords, 0);
  EXPECT_FALSE(cds->FieldDefs.Updated);
  d.EndUpdateFieldDefs();
  // Closing the inner bracket restores nothing yet, as the outer one still needs fetching held
  // off.
  EXPECT_EQ(cds->PacketRecords, 0);
  d.EndUpdateFieldDefs();
  EXPECT_EQ(cds->PacketRecords, 10);

  // The fields editor reads the field list without fetching records.
  EXPECT_EQ(d.FieldKinds(), (std::vector<std::string>{"Data", "Calculated", "Lookup", "InternalCalc", "Aggregate"}));
  // The two definitions come through the provider from Orders, while the client stays closed and
  // PacketRecords ends at 10 again.
  d.UpdateFieldDefs();
  EXPECT_EQ(cds->FieldDefs.Count(), 2);
  EXPECT_FALSE(cds->Active());
  EXPECT_EQ(cds->PacketRecords, 10);

  std::vector<std::string> shown;
  f.Driver->OnForm("TFieldsEditor", [&](vcl::TCustomForm& form) {
    shown = form.Control<vcl::TListBox>("FieldListBox").Items.ToVector();
    EXPECT_EQ(form.Control<vcl::TComboBox>("FieldKindCombo").Items.Count(), 5);
    vcl::RunFormCommand(form, "ok");
  });
  // This editor comes from the host's registry, so the check covers the registered component
  // editor as well as the field designer. Verb 0 opens the fields editor.
  auto editor = host::GetComponentEditor(cds, f.Designer);
  editor->ExecuteVerb(0);
  EXPECT_EQ(shown, (std::vector<std::string>{"ID", "Item"}));
}
