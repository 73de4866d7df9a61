/*
 * Drives the client dataset's verbs and its dialog for copying data with no user present. Where a
 * verb or function will open a dialog, the test hands the scripted driver its answers first,
 * because the dialog opens and closes inside the call. The checks then look at the dataset's own
 * state, at the files written and at the designer's count of modifications, which tells a verb
 * that changed the form from one that did not.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "dsetdesign/CDSEdit.h"
#include "dsetdesign/LQrlReg.h"
#include "dsetdesign/tests/DesignFixture.h"
#include "platform/host/DsnDBCst.h"

using namespace dsetdesign;
using namespace dsettest;

namespace {

std::vector<std::string> Verbs(db::TCustomClientDataSet* ds, host::IDesigner* d) {
  TClientDataSetEditor e(ds, d);
  return host::EditorVerbs(e);
}

// Runs a verb by caption; answers whether the designer heard of a change.
bool RunVerb(DesignFixture& f, db::TCustomClientDataSet* ds, const std::string& caption) {
  TClientDataSetEditor e(ds, f.Designer);
  std::vector<std::string> verbs = host::EditorVerbs(e);
  // The index is looked up by caption because it shifts with the dataset's state: saving as XML is
  // verb 4 on an active dataset, but verb 5 on a closed one that holds data and has field
  // definitions.
  auto it = std::find(verbs.begin(), verbs.end(), caption);
  EXPECT_NE(it, verbs.end()) << caption;
  // Comparing the count before and after, not a modified flag, keeps a change made by an earlier
  // verb of the same test from passing for this one's.
  int before = f.Designer->ModifiedCount();
  e.ExecuteVerb(static_cast<int>(it - verbs.begin()));
  return f.Designer->ModifiedCount() > before;
}

}  // namespace

TEST(ClientDataSetEditor, VerbsFollowTheDatasetsState) {
  DesignFixture f;
  using namespace host;
  const std::vector<std::string> inactive = {SDataSetEditorVerb, SFetchParams, SClientDSAssignData, SLoadFromFile};
  std::vector<std::string> withDefs = inactive;
  withDefs.push_back(SCreateDataSet);
  const std::vector<std::string> active = {SDataSetEditorVerb, SFetchParams,    SClientDSAssignData, SLoadFromFile,
                                           SSaveToXmlFile,     SSaveToXmlUTF8File, SSaveToFile,       SClientDSClearData};
  std::vector<std::string> heldWithDefs = active;
  // Create DataSet goes in at index 4, right after the four verbs common to these lists, which
  // moves the three saves and Clear Data to 5 to 8.
  heldWithDefs.insert(heldWithDefs.begin() + 4, SCreateDataSet);

  EXPECT_EQ(Verbs(f.Empty, f.Designer), inactive);
  f.Empty->FieldDefs.Add("A", db::ftInteger);
  EXPECT_EQ(Verbs(f.Empty, f.Designer), withDefs);
  // Orders has field definitions too, but while it is active Create DataSet is not offered.
  EXPECT_EQ(Verbs(f.Orders, f.Designer), active);  // the fourth own verb saves as XML
  // Closed, but holding the data a form file keeps for it.
  std::string packet = *f.Orders->Data();
  f.Orders->HoldData(packet);
  EXPECT_FALSE(f.Orders->Active());
  EXPECT_EQ(Verbs(f.Orders, f.Designer), heldWithDefs);
  EXPECT_EQ(host::ComponentEditorClassName(*f.Orders), "TClientDataSetEditor");
}

TEST(ClientDataSetEditor, VerbsRunAndTellTheDesignerWhenTheyChangeSomething) {
  DesignFixture f;
  testsupport::TTempFolder dir("cdsverbs");
  std::string file = dir / "orders.xml";
  std::vector<db::TRecordData> records = f.Orders->AllRecords();

  f.Driver->AnswerFile(file);
  // Saving leaves the form as it was, so the designer must not hear of it. Clear Data must report
  // a change, and it also closes the dataset.
  EXPECT_FALSE(RunVerb(f, f.Orders, host::SSaveToXmlFile));
  ASSERT_TRUE(rtl::FileExists(file));
  EXPECT_TRUE(RunVerb(f, f.Orders, host::SClientDSClearData));
  EXPECT_FALSE(f.Orders->Active());
  f.Driver->AnswerFile("");  // cancelled: nothing loaded, nothing changed
  EXPECT_FALSE(RunVerb(f, f.Orders, host::SLoadFromFile));
  f.Driver->AnswerFile(file);
  EXPECT_TRUE(RunVerb(f, f.Orders, host::SLoadFromFile));
  EXPECT_EQ(f.Orders->AllRecords(), records);

  // Saving over a file asks first; "No" leaves it.
  std::string before = rtl::LoadFileToString(file);
  f.Driver->AnswerFile(file);
  f.Driver->AnswerMessage(vcl::mrNo);
  // The file still holds the XML saved above while this verb writes another format, so an
  // overwrite in spite of the answer would show in its bytes.
  EXPECT_FALSE(RunVerb(f, f.Orders, host::SSaveToFile));
  EXPECT_EQ(rtl::LoadFileToString(file), before);

  f.Empty->FieldDefs.Add("A", db::ftInteger);
  EXPECT_TRUE(RunVerb(f, f.Empty, host::SCreateDataSet));
  EXPECT_TRUE(f.Empty->Active());

  auto* prov = Make<db::TDataSetProvider>(*f.Form1, "OrdersProvider");
  prov->DataSet = f.Orders;
  // The parameter is created on the dataset behind the provider, so the client can only get its
  // one parameter by fetching it.
  f.Orders->Params.CreateParam(db::ftInteger, "Top").Value = int64_t(5);
  auto* client = Make<db::TClientDataSet>(*f.Form1, "Client");
  client->ProviderName = "OrdersProvider";
  EXPECT_TRUE(RunVerb(f, client, host::SFetchParams));
  EXPECT_EQ(client->Params.Count(), 1);
}

TEST(ClientDataSetEditor, ADamagedFileRaisesAndLeavesTheDataset) {
  DesignFixture f;
  testsupport::TTempFolder dir("cdsdamaged");
  std::string file = dir / "orders.cds";
  f.Orders->SaveToFile(file);
  std::string bytes = rtl::LoadFileToString(file);
  rtl::SaveStringToFile(file, bytes.substr(0, bytes.size() - 3));
  std::vector<db::TRecordData> before = f.Orders->AllRecords();
  f.Driver->AnswerFile(file);
  TClientDataSetEditor e(f.Orders, f.Designer);
  try {
    // Load from File has index 3 in each state listed in the first test, so no lookup by caption
    // is needed.
    e.ExecuteVerb(3);  // load
    ADD_FAILURE() << "loaded";
  } catch (const db::EDatabaseError& err) {
    EXPECT_NE(err.Message.find("orders.cds"), std::string::npos) << err.Message;
  }
  // A failed load must leave the old records in place and report no change to the designer.
  EXPECT_EQ(f.Orders->AllRecords(), before);
  EXPECT_EQ(f.Designer->ModifiedCount(), 0);
}

TEST(ClientDataSetEditor, FetchWithoutAProviderRaisesAndChangesNothing) {
  DesignFixture f;
  TClientDataSetEditor e(f.Empty, f.Designer);
  // Verb 1 is Fetch Params, and Empty names no provider to fetch from.
  EXPECT_THROW(e.ExecuteVerb(1), db::EDatabaseError);
  EXPECT_EQ(f.Designer->ModifiedCount(), 0);
}

TEST(ClientDataForm, ListsReachableDatasetsAndCopiesThePickedOnesData) {
  DesignFixture f;
  auto* table = Make<TArrayDataSet>(*f.Form1, "Table");
  table->Rows = {{std::string("A")}, {std::string("B")}};
  std::vector<std::string> listed;
  std::string caption;
  // The handler runs while the dialog is open inside EditClientDataSet, so it copies what it sees
  // into locals for the checks after the call.
  f.Driver->OnForm("TClientDataForm", [&](vcl::TCustomForm& form) {
    auto& d = static_cast<TClientDataForm&>(form);
    listed = d.DataSetList->Items.ToVector();
    caption = d.Caption;
    EXPECT_TRUE(d.OkBtn->Enabled);
    EXPECT_EQ(d.ActiveControl, d.DataSetList);
    EXPECT_EQ(d.HelpContext, 27250);
    vcl::RunFormCommand(d, "set DataSetList = Form2.Other");
    vcl::RunFormCommand(d, "press OkBtn");
  });
  // Starting from another cursor makes the check below prove that the call ends on crDefault, and
  // does not just put back what it found.
  vcl::Screen->Cursor = 7;
  EXPECT_TRUE(EditClientDataSet(f.Empty, f.Designer));
  EXPECT_EQ(vcl::Screen->Cursor, vcl::crDefault);
  EXPECT_EQ(listed, (std::vector<std::string>{"Form2.Other", "Orders", "Table"}));  // sorted, not Empty itself
  EXPECT_EQ(caption, "Assign Local Data to Form1.Empty");
  EXPECT_EQ(f.Empty->Data(), f.Other->Data());

  // Another kind of dataset goes through a provider made for the copy.
  f.Driver->OnForm("TClientDataForm", std::vector<vcl::TFormStep>{[](vcl::TCustomForm& form) {
                     vcl::RunFormCommand(form, "set DataSetList = Table");
                     vcl::RunFormCommand(form, "press OkBtn");
                   }});
  EXPECT_TRUE(EditClientDataSet(f.Empty, f.Designer));
  EXPECT_EQ(f.Empty->RecordCount(), 2);
  // The table was closed before the copy, so having been opened to read its two rows it must be
  // closed again.
  EXPECT_FALSE(table->Active());

  // A failing copy keeps the dialog open and shows the error.
  table->FailOpen = true;
  bool stillOpen = false;
  f.Driver->OnForm("TClientDataForm", std::vector<vcl::TFormStep>{[&](vcl::TCustomForm& form) {
                     vcl::RunFormCommand(form, "set DataSetList = Table");
                     vcl::RunFormCommand(form, "press OkBtn");
                     // A result of mrNone after OK means the dialog has not ended. The cancel that
                     // follows ends it and makes EditClientDataSet answer false.
                     stillOpen = form.ModalResult == vcl::mrNone;
                     vcl::RunFormCommand(form, "cancel");
                   }});
  EXPECT_FALSE(EditClientDataSet(f.Empty, f.Designer));
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(vcl::UIRecord().Exceptions.size(), 1u);
  EXPECT_EQ(vcl::UIRecord().Exceptions[0], "Table: the table is locked");
  // The two rows are those of the earlier copy: the failed one must not have emptied the dataset.
  EXPECT_EQ(f.Empty->RecordCount(), 2);
}

TEST(ClientDataForm, WithNothingToCopyOkStaysDisabled) {
  DesignFixture f;
  // A root of its own: nothing else is reachable.
  host::TDesignEnvironment env;
  auto root = std::make_unique<vcl::TForm>(nullptr);
  root->Name = "Alone";
  auto* ds = Make<db::TClientDataSet>(*root, "Single");
  host::TDesignRoot& r = env.AddRoot(std::move(root));
  f.Driver->OnForm("TClientDataForm", [](vcl::TCustomForm& form) {
    auto& d = static_cast<TClientDataForm&>(form);
    EXPECT_EQ(d.DataSetList->Items.Count(), 0);
    EXPECT_FALSE(d.OkBtn->Enabled);
    EXPECT_FALSE(d.DataSetList->Enabled);
    EXPECT_EQ(d.ActiveControl, d.CancelBtn);
    EXPECT_FALSE(d.OkBtn->Press());
    // Double-clicking and pressing Enter are tried besides the button, since a list without a
    // choice must not let them end the dialog either.
    d.DataSetListDblClick();
    char enter = '\r';
    d.DataSetListKeyPress(enter);
    EXPECT_EQ(d.ModalResult, vcl::mrNone);
    vcl::RunFormCommand(d, "press CancelBtn");
  });
  EXPECT_FALSE(EditClientDataSet(ds, r.Designer.get()));
}
