// The import dialog on its own: history, import failures, the model tree,
// attributes, preview, the overwrite question, options and credentials.
#include "testsupport/LoopbackHttpServer.h"
#include "svcdesign/engine/GenWizardQueries.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLPasWriter.h"
#include "svcdesign/ide/ImportOptDlg.h"
#include "svcdesign/ide/tests/IdeTestSupport.h"

using namespace idetest;

namespace {

// The tests share one route: write the settings file if needed, build a dialog with NewDialog,
// import through ImportFrom, then read the outcome from the importer, the pages, the tree and the
// preview. Scripted answers for the modal forms and messages go to Driver before the action that
// opens them.
class WSDLBindFormTest : public THostTest {
protected:
  // By the time this returns the history and the saved position are loaded, so a test that needs a
  // settings file must write it first. The personality is set before any import because the first
  // preview already depends on it.
  std::unique_ptr<TWSDLBindingDlg> NewDialog(const std::string& personality = host::PascalPersonality) {
    auto dlg = std::make_unique<TWSDLBindingDlg>(nullptr);
    dlg->SetPersonality(personality);
    return dlg;
  }
  // Types a location and presses Next, as a user would.
  static void ImportFrom(TWSDLBindingDlg& dlg, const std::string& location) {
    dlg.WSDLSource().SetValueText(location);
    // The result of Execute is dropped here. A test learns whether the import worked from Importer
    // and the active page.
    dlg.NextPage().Execute();
  }
  // Pairs each caption with its first subitem only, so every row in the list must have at least
  // one subitem.
  static std::vector<std::pair<std::string, std::string>> Rows(TWSDLBindingDlg& dlg) {
    std::vector<std::pair<std::string, std::string>> rows;
    vcl::TListItems& items = dlg.ItemList().Items;
    for (int i = 0; i < items.Count(); ++i) rows.emplace_back(items[i]->Caption, items[i]->SubItems[0]);
    return rows;
  }
  static std::vector<std::string> Captions(TWSDLBindingDlg& dlg) {
    std::vector<std::string> out;
    for (auto& r : Rows(dlg)) out.push_back(r.first);
    return out;
  }
};

// Keys are read from 0 upwards until one is absent or blank. In the second case 0 and 1 are read,
// the blank 2 ends the loop and d.wsdl under 3 is not reached; in the last case key 0 is absent,
// so b.wsdl is not loaded either. RememberLastInput=False still fills the list but leaves the edit
// text blank.
TEST_F(WSDLBindFormTest, HistoryLoadsUpToTheFirstGap) {
  struct {
    const char* Ini;
    std::vector<std::string> Items;
    std::string Text;
  } cases[] = {
      {"[Wizard State]\nRememberLastInput=True\n[InputFiles]\n", {}, ""},
      {"[InputFiles]\n0=a.wsdl\n1=b.wsdl\n2=\n3=d.wsdl\n", {"a.wsdl", "b.wsdl"}, "a.wsdl"},
      {"[Wizard State]\nRememberLastInput=False\n[InputFiles]\n0=a.wsdl\n", {"a.wsdl"}, ""},
      {"[InputFiles]\n1=b.wsdl\n", {}, ""},
  };
  std::filesystem::create_directories(SettingsDir);
  for (auto& c : cases) {
    WriteFile(IniFile(), c.Ini);
    // A new dialog for each case, built after the file is written. It is destroyed at the end of
    // the pass, so whatever it saves on closing is replaced by the next case's file.
    auto dlg = NewDialog();
    EXPECT_EQ(dlg->WSDLSource().Items.ToVector(), c.Items) << c.Ini;
    EXPECT_EQ(dlg->WSDLSource().Text(), c.Text) << c.Ini;
    EXPECT_EQ(dlg->BindingPages().ActivePage(), &dlg->SourcePage());
  }
}

TEST_F(WSDLBindFormTest, ReadingSettingsWritesNothing) {
  // No file: opening the dialog creates none.
  {
    auto dlg = NewDialog();
    EXPECT_FALSE(Exists(IniFile()));
    // With no settings file the option reads as True, and the value lives in memory only, as the
    // check above shows.
    EXPECT_TRUE(UIOptions && UIOptions->GetBool("RememberLastInput"));
  }
  // UIOptions exists only as long as the dialog does, so code that runs after the dialog is gone
  // has to expect null.
  EXPECT_EQ(UIOptions, nullptr);
  // The default does not overwrite the user's choice, then or on closing.
  const std::string saved = "[Wizard State]\nRememberLastInput=False\nFormLeft=10\n";
  WriteFile(IniFile(), saved);
  {
    auto dlg = NewDialog();
    // Comparing the whole file while the dialog is open catches a default written back during
    // loading, even one that equals the stored value.
    EXPECT_EQ(ReadFile(IniFile()), saved);
    EXPECT_EQ(dlg->Left, 10);
  }
  // Read after the dialog is destroyed, because closing saves the window position. FormWidth was
  // not in the seeded text, so finding it proves that the save took place and that the two older
  // values came through it unchanged.
  rtl::TIniFile ini(IniFile());
  EXPECT_EQ(ini.ReadString("Wizard State", "RememberLastInput", ""), "False");
  EXPECT_EQ(ini.ReadString("Wizard State", "FormLeft", ""), "10");
  EXPECT_NE(ini.ReadString("Wizard State", "FormWidth", ""), "");
}

TEST_F(WSDLBindFormTest, SettingsFileHasOneLocation) {
  EXPECT_EQ(WSDLImpIniFileName(), SettingsDir + "/WSDLImp.ini");
  // Without IDE services there is no settings folder to ask for, and the path falls back to the
  // folder of the host executable.
  host::SetIDEServices(nullptr);
  EXPECT_EQ(WSDLImpIniFileName(), host::GetHostExeFolder() + "/WSDLImp.ini");
}

TEST_F(WSDLBindFormTest, ImportedLocationMovesToTheTopAndTheEleventhFallsOff) {
  const std::string forecast = Fixture("Forecast.wsdl");
  std::filesystem::create_directories(SettingsDir);
  std::string ini = "[InputFiles]\n";
  // Fills all ten slots, with the forecast document in slot 4 in place of old4.wsdl.
  for (int i = 0; i < 10; ++i)
    ini += std::to_string(i) + "=" + (i == 4 ? forecast : "old" + std::to_string(i) + ".wsdl") + "\n";
  WriteFile(IniFile(), ini);
  auto dlg = NewDialog();
  ImportFrom(*dlg, forecast);
  ASSERT_TRUE(dlg->Importer());
  std::vector<std::string> items = dlg->WSDLSource().Items.ToVector();
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0], forecast);
  EXPECT_EQ(std::count(items.begin(), items.end(), forecast), 1);
  // Moving a known entry from slot 4 to slot 0 shifts only slots 0 to 3 down by one. The size
  // stays at ten, so old9.wsdl keeps the last place.
  EXPECT_EQ(items[9], "old9.wsdl");

  // Back to the source page first, since on the selection page the same button means Finish.
  dlg->PreviousPageExecute();
  ImportFrom(*dlg, Fixture("Empty.wsdl"));
  // Read while the dialog is still open, so the history has to be stored by the import itself and
  // not on closing.
  rtl::TIniFile file(IniFile());
  EXPECT_EQ(file.ReadString("InputFiles", "0", ""), Fixture("Empty.wsdl"));
  EXPECT_EQ(file.ReadString("InputFiles", "1", ""), forecast);
  // Empty.wsdl is new to the list, so all ten entries move down: old8.wsdl lands in slot 9 and
  // old9.wsdl is dropped. The default "none" below tells an absent key 10 from a blank one.
  EXPECT_EQ(file.ReadString("InputFiles", "9", ""), "old8.wsdl");
  EXPECT_EQ(file.ReadString("InputFiles", "10", "none"), "none");
}

TEST_F(WSDLBindFormTest, FailedImportStaysOnTheSourcePage) {
  for (const std::string& bad : {Fixture("Broken.wsdl"), Fixture("Missing.wsdl")}) {
    // The record is shared by all dialogs and is cleared for each document, because exactly one
    // exception is expected per failed import.
    vcl::UIRecord().Clear();
    auto dlg = NewDialog();
    const vcl::TCursor before = 5;  // whatever the host showed
    // A cursor value set by the test makes the later check prove that the earlier cursor is put
    // back, not merely that some default is set.
    vcl::Screen->Cursor = before;
    // The failure does not reach the test as a C++ exception. It ends up in the UI record, which
    // is where the message is checked.
    ImportFrom(*dlg, bad);
    EXPECT_EQ(dlg->BindingPages().ActivePage(), &dlg->SourcePage()) << bad;
    EXPECT_FALSE(dlg->Importer());
    EXPECT_EQ(vcl::Screen->Cursor, before);
    // An assertion rather than an expectation, because the next check reads element 0.
    ASSERT_EQ(vcl::UIRecord().Exceptions.size(), 1u) << bad;
    // The message names the document.
    EXPECT_NE(vcl::UIRecord().Exceptions[0].find(rtl::ExtractFileName(bad)), std::string::npos)
        << vcl::UIRecord().Exceptions[0];
    // The caption follows the page: it becomes "&Finish" only when the selection page is reached.
    EXPECT_EQ(dlg->NextPage().Caption, "&Next >");
    EXPECT_TRUE(dlg->WSDLSource().Items.ToVector().empty()) << "history saved only after a successful import";
  }
}

// Type nodes and operation nodes are filled in lazily: a node first shows an expand mark with no
// children behind it, and its children are created when it is expanded. The image index tells the
// kinds of node apart, so a new kind needs an index of its own.
TEST_F(WSDLBindFormTest, TreeShowsTypesAndInterfacesWithExpandMarks) {
  auto dlg = NewDialog();
  ImportFrom(*dlg, Fixture("Forecast.wsdl"));
  ASSERT_EQ(dlg->BindingPages().ActivePage(), &dlg->SelectionPage());
  EXPECT_EQ(dlg->NextPage().Caption, "&Finish");
  vcl::TTreeView& tree = dlg->ItemTree();
  ASSERT_EQ(tree.Items.RootCount(), 1);
  vcl::TTreeNode* root = tree.Items.Root(0);
  EXPECT_EQ(root->Text, "Forecast");
  EXPECT_TRUE(root->Expanded());
  EXPECT_EQ(tree.Selected(), root);
  // The order under the root is fixed, types before interfaces, and the code below relies on it by
  // index.
  ASSERT_EQ(root->Count(), 2);
  vcl::TTreeNode* types = root->Item(0);
  vcl::TTreeNode* intfs = root->Item(1);
  EXPECT_EQ(types->Text, "Types");
  EXPECT_EQ(types->ImageIndex, 5);
  EXPECT_FALSE(types->Expanded());
  EXPECT_EQ(intfs->Text, "Interfaces");
  EXPECT_EQ(intfs->ImageIndex, 6);
  ASSERT_EQ(intfs->Count(), 1);
  vcl::TTreeNode* port = intfs->Item(0);
  EXPECT_EQ(port->Text, "ForecastPort");
  EXPECT_EQ(port->ImageIndex, 1);
  // HasChildren comes from the model and not from the child count. Without it the tree would offer
  // no way to expand the node, and the operations would never be created.
  EXPECT_TRUE(port->HasChildren());
  EXPECT_EQ(port->Count(), 0) << "operations come on expanding";
  port->Expand(false);
  ASSERT_EQ(port->Count(), 2);
  EXPECT_EQ(port->Item(1)->Text, "Ping");
  EXPECT_EQ(port->Item(1)->ImageIndex, 2);

  // The type nodes are found although Types is still collapsed, so they are created with the tree;
  // only their members wait for an expansion.
  vcl::TTreeNode* sky = tree.Items.FindPath("Forecast/Types/Sky");
  vcl::TTreeNode* report = tree.Items.FindPath("Forecast/Types/Report");
  ASSERT_TRUE(sky && report);
  EXPECT_EQ(sky->ImageIndex, 4);
  EXPECT_TRUE(sky->HasChildren());
  sky->Expand(false);
  report->Expand(false);
  ASSERT_EQ(sky->Count(), 2);
  EXPECT_EQ(sky->Item(0)->Text, "Sunny");
  EXPECT_EQ(sky->Item(0)->ImageIndex, 7);
  ASSERT_EQ(report->Count(), 3);
  EXPECT_EQ(report->Item(2)->Text, "high");
  // Expanding again adds nothing.
  report->Collapse(false);
  report->Expand(false);
  EXPECT_EQ(report->Count(), 3);
}

// The group nodes are left out when they would be empty, so code that walks the tree must not
// assume that Types or Interfaces is there. The root text differs from the file name, which shows
// that it is not derived from it.
TEST_F(WSDLBindFormTest, DocumentWithoutTypesOrInterfacesShowsOnlyTheRoot) {
  auto dlg = NewDialog();
  ImportFrom(*dlg, Fixture("Empty.wsdl"));
  ASSERT_EQ(dlg->ItemTree().Items.RootCount(), 1);
  EXPECT_EQ(dlg->ItemTree().Items.Root(0)->Text, "Nothing");
  EXPECT_EQ(dlg->ItemTree().Items.Root(0)->Count(), 0);
  EXPECT_EQ(Captions(*dlg), (std::vector<std::string>{"Name", "Version", "Encoding", "Resource"}));
}

TEST_F(WSDLBindFormTest, AttributeRowsPerNode) {
  auto dlg = NewDialog();
  ImportFrom(*dlg, Fixture("Forecast.wsdl"));
  using Rows_t = std::vector<std::pair<std::string, std::string>>;
  // No node is selected by the test here. The import selects the root, and its rows are already in
  // the list.
  EXPECT_EQ(Rows(*dlg), (Rows_t{{"Name", "Forecast"},
                               {"Version", "1.0"},
                               {"Encoding", "utf-8"},
                               {"Resource", Fixture("Forecast.wsdl")}}));
  // A row without a value is left out instead of being shown blank: Ping has neither result nor
  // parameters, so its list goes from Name straight to SOAPAction.
  struct {
    const char* Path;
    Rows_t Expected;
  } cases[] = {
      {"Forecast/Interfaces/ForecastPort/GetReport",
       {{"Name", "GetReport"},
        {"Returns", "Report"},
        {"Parameters", "(string city, int day)"},
        {"SOAPAction", "urn:forecast#GetReport"},
        {"Uses", "encoded"},
        {"Namespace", "urn:forecast"}}},
      {"Forecast/Interfaces/ForecastPort/Ping",
       {{"Name", "Ping"}, {"SOAPAction", "urn:forecast#Ping"}, {"Uses", "encoded"}, {"Namespace", "urn:forecast"}}},
  };
  for (auto& c : cases) {
    // The operations do not exist until their port is expanded, so SelectPath has to expand each
    // level on its way down.
    ASSERT_TRUE(dlg->ItemTree().SelectPath(c.Path)) << c.Path;
    EXPECT_EQ(Rows(*dlg), c.Expected) << c.Path;
  }
  ASSERT_TRUE(dlg->ItemTree().SelectPath("Forecast/Interfaces/ForecastPort"));
  Rows_t port = Rows(*dlg);
  // Only the first three rows of a port are fixed here and more may follow, whereas a type must
  // have exactly three.
  ASSERT_GE(port.size(), 3u);
  EXPECT_EQ(port[0], (std::pair<std::string, std::string>{"Name", "ForecastPort"}));
  EXPECT_EQ(port[1], (std::pair<std::string, std::string>{"Namespace", "urn:forecast"}));
  EXPECT_EQ(port[2], (std::pair<std::string, std::string>{"Operations", "2"}));
  ASSERT_TRUE(dlg->ItemTree().SelectPath("Forecast/Types/Report"));
  Rows_t type = Rows(*dlg);
  ASSERT_EQ(type.size(), 3u);
  EXPECT_EQ(type[2].first, "Native Type");
  EXPECT_EQ(type[2].second, "Report");
}

// To preview one node the dialog marks it in the model, sets wfSelectiveCodeGen and runs the
// writer. Both the marks and the flag have to be undone afterwards, because the flag is global and
// the model is used again for the next preview.
TEST_F(WSDLBindFormTest, PreviewIsSelectiveAndLeavesNoSelectionBehind) {
  auto dlg = NewDialog();
  ImportFrom(*dlg, Fixture("Forecast.wsdl"));
  // With the root selected the preview holds the whole unit, which gives the baseline for the
  // selective text below.
  std::string whole = dlg->CodePreview().Text();
  EXPECT_NE(whole.find("unit Forecast;"), std::string::npos);
  EXPECT_NE(whole.find("ForecastPort"), std::string::npos);
  ASSERT_TRUE(dlg->ItemTree().SelectPath("Forecast/Interfaces/ForecastPort/GetReport"));
  std::string one = dlg->CodePreview().Text();
  EXPECT_NE(one.find("GetReport"), std::string::npos);
  // Ping belongs to the same port as GetReport, so its absence shows that the selection works on
  // single operations and not on whole interfaces.
  EXPECT_EQ(one.find("Ping"), std::string::npos);
  EXPECT_FALSE(Global_WSDLGenFlags.Contains(wfSelectiveCodeGen));
  for (const auto& p : dlg->Importer()->GetPortTypes()) EXPECT_FALSE(p->IsSelected());
  for (const auto& t : dlg->Importer()->GetTypes()) EXPECT_FALSE(t->IsSelected());

  // Off the preview sheet nothing is written; back on it the preview follows.
  dlg->PreviewPages().SelectPage(&dlg->AttributeSheet());
  ASSERT_TRUE(dlg->ItemTree().SelectPath("Forecast/Types/Report"));
  // The text is still that of GetReport although Report is now selected. It is brought up to date
  // when the sheet is shown again, which saves a writer run for each node visited meanwhile.
  EXPECT_EQ(dlg->CodePreview().Text(), one);
  dlg->PreviewPages().SelectPage(&dlg->CodePreviewSheet());
  EXPECT_NE(dlg->CodePreview().Text(), one);
  EXPECT_NE(dlg->CodePreview().Text().find("Report"), std::string::npos);
}

// A preview that fails half-way (here: the overwrite question nobody
// answers) keeps the last text and leaves no selective flag or selection.
TEST_F(WSDLBindFormTest, FailedPreviewKeepsTheTextAndResetsTheSelection) {
  auto dlg = NewDialog();
  ImportFrom(*dlg, Fixture("Forecast.wsdl"));
  ASSERT_TRUE(dlg->ItemTree().SelectPath("Forecast/Interfaces/ForecastPort/GetReport"));
  std::string shown = dlg->CodePreview().Text();
  // Added only after the import, so the import and the first selection run without a question. The
  // next preview finds the name taken and has to ask.
  Project->AddModule(ProjectDir + "/Forecast.pas");
  vcl::UIRecord().Clear();
  // The unanswered question ends the run; it is not shown and passed over.
  try {
    // No answer is queued, so the driver throws from inside the preview, after the selection has
    // been made. This is the path on which the cleanup must still run.
    dlg->ItemTree().SelectPath("Forecast/Types/Report");
    ADD_FAILURE() << "the unanswered question was passed over";
  } catch (const vcl::EUIDriverError& e) {
    EXPECT_NE(e.Message.find("No answer for the message"), std::string::npos) << e.Message;
  }
  // The exception went to the caller, so it must not have been recorded as a handled one as well.
  EXPECT_TRUE(vcl::UIRecord().Exceptions.empty());
  EXPECT_EQ(dlg->CodePreview().Text(), shown);
  EXPECT_FALSE(Global_WSDLGenFlags.Contains(wfSelectiveCodeGen));
  for (const auto& t : dlg->Importer()->GetTypes()) EXPECT_FALSE(t->IsSelected()) << t->GetName();
  for (const auto& p : dlg->Importer()->GetPortTypes()) EXPECT_FALSE(p->IsSelected());
}

TEST_F(WSDLBindFormTest, CppPersonalityPreviewsTheHeader) {
  UsePersonality(host::CppPersonality);
  auto dlg = NewDialog(host::CppPersonality);
  ImportFrom(*dlg, Fixture("Forecast.wsdl"));
  EXPECT_FALSE(dlg->UsePascal());
  EXPECT_NE(dlg->CodePreview().Text().find("#define   ForecastH"), std::string::npos);
  // WriterLang takes precedence over the personality: at 1 the dialog writes Pascal even in a C++
  // project. UsePascal works this out on each call, so the change shows at once.
  WriterLang = 1;
  EXPECT_TRUE(dlg->UsePascal());
}

// The overwrite question for both languages: Yes keeps the earlier unit's
// name, No lets the writer move to a free one; asked once per dialog.
TEST_F(WSDLBindFormTest, OverwriteAnswerIsHonouredForBothLanguages) {
  struct {
    const char* Personality;
    const char* ExistingFile;
    vcl::TModalResult Answer;
    const char* Expected;
  } cases[] = {
      {host::PascalPersonality, "Forecast.pas", vcl::mrYes, "unit Forecast;"},
      {host::PascalPersonality, "Forecast.pas", vcl::mrNo, "unit Forecast1;"},
      {host::CppPersonality, "Forecast.cpp", vcl::mrYes, "#define   ForecastH"},
      {host::CppPersonality, "Forecast.cpp", vcl::mrNo, "#define   Forecast1H"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.Personality) + " " + vcl::ModalResultName(c.Answer));
    UsePersonality(c.Personality);
    Project->AddModule(ProjectDir + "/" + c.ExistingFile);
    vcl::UIRecord().Clear();
    // The answer is queued before the import, because the question comes up during the first
    // preview and that runs inside ImportFrom.
    Driver->AnswerMessage(c.Answer);
    auto dlg = NewDialog(c.Personality);
    ImportFrom(*dlg, Fixture("Forecast.wsdl"));
    ASSERT_EQ(vcl::UIRecord().Messages.size(), 1u);
    EXPECT_EQ(vcl::UIRecord().Messages[0].Text,
              "A WSDL import with the same unit name exists in the active project.  Would you like to overwrite "
              "this import?");
    EXPECT_EQ(vcl::UIRecord().Messages[0].Type, vcl::mtConfirmation);
    EXPECT_NE(dlg->CodePreview().Text().find(c.Expected), std::string::npos) << dlg->CodePreview().Text();
    // Yes fixes the name for the rest of the dialog. No leaves FixedUnitName empty, and the writer
    // then looks for a free name itself: Forecast is taken, so it arrives at Forecast1.
    EXPECT_EQ(dlg->FixedUnitName(), c.Answer == vcl::mrYes ? "Forecast" : "");
    // Not asked again in this dialog.
    ASSERT_TRUE(dlg->ItemTree().SelectPath("Forecast/Interfaces/ForecastPort"));
    // Each of these two selections writes the preview again, so a question tied to the writer run
    // instead of the dialog would raise the message count above one.
    ASSERT_TRUE(dlg->ItemTree().SelectPath("Forecast"));
    EXPECT_EQ(vcl::UIRecord().Messages.size(), 1u);
    EXPECT_NE(dlg->CodePreview().Text().find(c.Expected), std::string::npos);
    EXPECT_TRUE(Driver->Finished());
  }
}

TEST_F(WSDLBindFormTest, ExplicitPascalUnitNameStillYieldsToATypeName) {
  auto imp = ImportWSDL(Fixture("Forecast.wsdl"), nullptr, nullptr, {ifWriterHasOutParams}, "Report", "", "", "", 30000,
                        nullptr);
  Project->AddModule(ProjectDir + "/Report.pas");
  // Report is also a type in the document, and a Pascal unit cannot declare an identifier equal to
  // its own name, so even an explicit name gets a suffix. Forecast names no type and is kept, and
  // the C++ writer keeps Report as it is.
  EXPECT_EQ(CreateImportWriter(imp, true, "Report")->UnitName(), "Report1");
  EXPECT_EQ(CreateImportWriter(imp, true, "Forecast")->UnitName(), "Forecast");
  EXPECT_EQ(CreateImportWriter(imp, false, "Report")->UnitName(), "Report");
}

// Options confirmed on the selection page with other flags start again from
// the document, so that no name given under the old flags survives.
TEST_F(WSDLBindFormTest, ChangedOptionsReimportTheDocument) {
  auto dlg = NewDialog();
  ImportFrom(*dlg, Fixture("Forecast.wsdl"));
  ASSERT_TRUE(dlg->ItemTree().SelectPath("Forecast/Types/Report"));

  // Unchanged flags: the same model, the preview redone.
  Driver->OnForm("TImportOptDlg", [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press OKBtn"); });
  dlg->Control<vcl::TAction>("ShowOptions").Execute();
  // Taken after the first OK, since that may itself change the global flags to those shown in the
  // options form. Only the second OK is certain to confirm an unchanged set.
  TWSDLGenFlags confirmed = Global_WSDLGenFlags;
  Driver->OnForm("TImportOptDlg", [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press OKBtn"); });
  dlg->Control<vcl::TAction>("ShowOptions").Execute();
  EXPECT_EQ(Global_WSDLGenFlags, confirmed);
  // Held, so that a new importer cannot take the address of a freed one.
  IPtr<IWSDLImporter> second = dlg->Importer();

  Driver->OnForm("TImportOptDlg", std::vector<vcl::TFormStep>{
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set MapStringToWideStringCb = True"); },
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press OKBtn"); }});
  dlg->Control<vcl::TAction>("ShowOptions").Execute();
  ASSERT_TRUE(Global_WSDLGenFlags.Contains(wfMapStringsToWideStrings));
  ASSERT_TRUE(dlg->Importer());
  // A different address means a new importer, so the document was read again rather than the old
  // model being written with new flags.
  EXPECT_NE(dlg->Importer().get(), second.get());
  ASSERT_TRUE(dlg->ItemTree().Selected());
  // The selection is carried over by path, because the nodes of the old tree do not outlive the
  // new import.
  EXPECT_EQ(dlg->ItemTree().Selected()->Path(), "Forecast/Types/Report");

  // The preview is what a fresh import writes under the new flags.
  auto fresh = ImportWSDL(Fixture("Forecast.wsdl"), nullptr, nullptr, {ifWriterHasOutParams}, "Forecast", "", "", "",
                          30000, nullptr);
  for (const auto& t : fresh->GetTypes())
    if (t->GetName() == "Report") fresh->SelectItem(t);
  // Repeats by hand what the dialog does for a selected node: mark it, set the global flag, write,
  // clear the flag. The flag must be set before the writer runs and cleared before anything else
  // is written.
  Global_WSDLGenFlags.Include(wfSelectiveCodeGen);
  TWSDLPasWriter writer(fresh);
  writer.WriteIntf();
  Global_WSDLGenFlags.Exclude(wfSelectiveCodeGen);
  EXPECT_EQ(Lines(dlg->CodePreview().Text()), Lines(writer.DataToString()));
  // Guards the comparison above, which would also hold if both texts had been written without the
  // new flag.
  EXPECT_NE(dlg->CodePreview().Text().find("WideString"), std::string::npos);
}

// The first opening in a dialog shows the saved defaults, later ones what
// the user confirmed last.
TEST_F(WSDLBindFormTest, OptionsShowSavedDefaultsFirstThenTheConfirmedOnes) {
  std::filesystem::create_directories(SettingsDir);
  WriteFile(IniFile(), "[Import Options]\nVerboseMode=True\n");
  auto dlg = NewDialog();
  std::vector<std::string> shown;
  // Records the flags as the form shows them on opening, so it has to be the first step of each
  // script. The cast to a reference throws if another form is open.
  auto look = [&shown](vcl::TCustomForm& f) {
    auto& o = dynamic_cast<TImportOptDlg&>(f);
    shown.push_back(rtl::IntToStr(static_cast<int64_t>(o.GetWSDLGenFlags().Bits())));
  };
  Driver->OnForm("TImportOptDlg", std::vector<vcl::TFormStep>{
                                      look,
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set WarningsCb = True"); },
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press OKBtn"); }});
  // The scripts are used in the order they were queued: the first opening ticks a box and presses
  // OK, the second only looks and cancels.
  Driver->OnForm("TImportOptDlg", std::vector<vcl::TFormStep>{look, [](vcl::TCustomForm& f) {
                                                                 vcl::RunFormCommand(f, "press CancelBtn");
                                                               }});
  dlg->Control<vcl::TAction>("ShowOptions").Execute();
  EXPECT_TRUE(dlg->OptionsSet());
  EXPECT_EQ(Global_WSDLGenFlags.Bits(), TWSDLGenFlags({wfVerbose, wfGenerateWarnings}).Bits());
  dlg->Control<vcl::TAction>("ShowOptions").Execute();
  // The first opening shows just the saved wfVerbose. The second shows wfVerbose together with
  // wfGenerateWarnings, although the file still holds only the former.
  EXPECT_EQ(shown, (std::vector<std::string>{rtl::IntToStr(static_cast<int64_t>(TWSDLGenFlags{wfVerbose}.Bits())),
                                             rtl::IntToStr(static_cast<int64_t>(Global_WSDLGenFlags.Bits()))}));
  EXPECT_EQ(ReadFile(IniFile()).find("GenWarnings"), std::string::npos) << "not saved without Default";
}

// Flags and credentials are edited in the form and reach the dialog only on OK. OptionsSet stays
// false after Cancel, so the cancelled opening does not count as a confirmed one.
TEST_F(WSDLBindFormTest, CancelledOptionsChangeNothing) {
  auto dlg = NewDialog();
  TWSDLGenFlags before = Global_WSDLGenFlags;
  Driver->OnForm("TImportOptDlg", std::vector<vcl::TFormStep>{
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set ServerImplCb = True"); },
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set UserName = bob"); },
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press CancelBtn"); }});
  dlg->Control<vcl::TAction>("ShowOptions").Execute();
  EXPECT_EQ(Global_WSDLGenFlags, before);
  EXPECT_EQ(dlg->UserName(), "");
  EXPECT_FALSE(dlg->OptionsSet());
}

// The user's credentials reach the host the user named, not the hosts the
// document points at, and are never written to the settings file.
TEST_F(WSDLBindFormTest, CredentialsGoOnlyToTheUsersHost) {
  soaptest::LoopbackHttpServer home, other;
  home.Start();
  other.Start();
  std::string wsdl = ReadFile(Fixture("Forecast.wsdl"));
  std::string import = "<import namespace=\"urn:extra\" location=\"" + other.URL("/extra.wsdl") + "\"/>";
  // Placing the import element in the served copy makes the importer follow it to the second
  // server. The fixture must contain a plain "<types>" tag, otherwise insert throws.
  wsdl.insert(wsdl.find("<types>"), import);
  home.Serve("/svc/forecast.wsdl", wsdl);
  other.Serve("/extra.wsdl",
              "<?xml version=\"1.0\"?><definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
              "targetNamespace=\"urn:extra\"/>");

  auto dlg = NewDialog();
  Driver->OnForm("TImportOptDlg", std::vector<vcl::TFormStep>{
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set UserName = alice"); },
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set Password = s3cret-pw"); },
                                      [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press OKBtn"); }});
  // The credentials have to be confirmed before the import, because they are needed for fetching
  // the document itself.
  dlg->Control<vcl::TAction>("ShowOptions").Execute();
  EXPECT_EQ(dlg->UserName(), "alice");
  ImportFrom(*dlg, home.URL("/svc/forecast.wsdl"));
  ASSERT_TRUE(dlg->Importer()) << (vcl::UIRecord().Exceptions.empty() ? "" : vcl::UIRecord().Exceptions[0]);
  // Closing the dialog writes settings, so it is destroyed before the file is searched for the
  // name and the password.
  dlg.reset();
  home.Stop();
  other.Stop();
  ASSERT_FALSE(home.Requests().empty());
  // This covers every request to the user's host, the first included, so the credentials are sent
  // without waiting to be asked for.
  for (const auto& r : home.Requests()) EXPECT_FALSE(r.Authorization.empty()) << r.Path;
  // Without this check the loop below would pass on an empty list, even if the imported document
  // had never been fetched.
  ASSERT_FALSE(other.Requests().empty());
  for (const auto& r : other.Requests()) EXPECT_EQ(r.Authorization, "") << r.Path;
  std::string ini = ReadFile(IniFile());
  EXPECT_EQ(ini.find("s3cret-pw"), std::string::npos);
  EXPECT_EQ(ini.find("alice"), std::string::npos);
}

TEST_F(WSDLBindFormTest, APasswordInTheURLStaysOutOfTheHistory) {
  soaptest::LoopbackHttpServer home;
  home.Start();
  home.Serve("/svc/forecast.wsdl", ReadFile(Fixture("Forecast.wsdl")));
  std::string typed = home.URL("/svc/forecast.wsdl");
  const std::string plain = typed;
  typed.insert(typed.find("//") + 2, "bob:pw-9x@");
  auto dlg = NewDialog();
  // The second round meets the plain address already in the list. The typed text has to be
  // stripped before it is compared with the history, otherwise the same document would be listed
  // twice.
  for (int twice = 0; twice < 2; ++twice) {
    ImportFrom(*dlg, typed);
    ASSERT_TRUE(dlg->Importer());
    dlg->PreviousPageExecute();
  }
  EXPECT_EQ(dlg->WSDLSource().Items.ToVector(), std::vector<std::string>{plain});
  EXPECT_EQ(dlg->WSDLSource().Text(), typed);  // what the user typed still imports
  dlg.reset();
  home.Stop();
  // Stripping applies to the history only: the requests themselves must still carry the
  // credentials from the address.
  for (const auto& r : home.Requests()) EXPECT_FALSE(r.Authorization.empty()) << r.Path;
  std::string ini = ReadFile(IniFile());
  EXPECT_NE(ini.find("0=" + plain), std::string::npos) << ini;
  EXPECT_EQ(ini.find("pw-9x"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("bob"), std::string::npos) << ini;
}

TEST_F(WSDLBindFormTest, OpenFileStoresItsFolderAndStatusBarShowsTheBindingKey) {
  auto dlg = NewDialog();
  // Queued before the action runs, because the file dialog is answered from within Execute.
  Driver->AnswerFile(Fixture("Forecast.wsdl"));
  dlg->OpenSource().Execute();
  EXPECT_EQ(dlg->WSDLSource().Text(), Fixture("Forecast.wsdl"));
  EXPECT_EQ(rtl::TIniFile(IniFile()).ReadString("Wizard State", "LastWSDLDir", ""), std::string(SUITE_FIXTURES));
  EXPECT_EQ(dlg->OpenSource().Dialog()->DefaultExt, ".wsdl");

  com::IPtr<TImportBindingInfo> info(new TImportBindingInfo());
  // The scheme is in capitals here and in small letters below, so the match between the typed
  // location and the record must ignore that difference.
  info->SetWSDLLocation("HTTP://registry/svc?wsdl");
  info->SetBindingKey("uuid:1234");
  dlg->SetBindingInfo(info.get());
  dlg->WSDLSource().SetValueText("http://registry/svc?wsdl");
  EXPECT_EQ(dlg->StatusBar1().Panels.at(1).Text, "uuid:1234");
  // The key belongs to one location only, so typing another one has to clear the panel, or it
  // would describe the wrong document.
  dlg->WSDLSource().SetValueText("other.wsdl");
  EXPECT_EQ(dlg->StatusBar1().Panels.at(1).Text, "");
}

// The registry browser's choice: its location goes into the combo box, the
// record is kept and shown in the tree, and Next is pressed.
TEST_F(WSDLBindFormTest, UDDIChoiceImportsItsDocument) {
  struct TSeen {
    std::string User, Password, Proxy;
  };
  // Static locals, so that the callback can use them without capturing anything.
  static TSeen seen;
  static bool choose;
  auto browse = [](const std::string& u, const std::string& p, const std::string& x, IPtr<IImportBindingInfo>& chosen) {
    seen = {u, p, x};
    if (!choose) return false;
    com::IPtr<TImportBindingInfo> info(new TImportBindingInfo());
    info->SetWSDLLocation(Fixture("Forecast.wsdl"));
    info->SetOperator("http://registry.invalid/inquire");
    info->SetBindingKey("uuid:42");
    // The local pointer goes out of scope on return, so the caller's pointer must hold a reference
    // of its own.
    chosen = info.get();
    return true;
  };
  TUDDIBrowseProc saved = UDDIBrowse;
  UDDIBrowse = browse;
  auto dlg = NewDialog();
  // The argument order differs from that of the callback: proxy, user, password here, but user,
  // password, proxy there.
  dlg->SetConnection("proxy:8080", "ann", "pw");
  // A callback that returns false stands for a cancelled browser: no record is kept and the page
  // does not change.
  choose = false;
  dlg->UDDIBrowClick();
  EXPECT_EQ(seen.User, "ann");
  EXPECT_EQ(seen.Proxy, "proxy:8080");
  EXPECT_FALSE(dlg->BindingInfo());
  EXPECT_EQ(dlg->BindingPages().ActivePage(), &dlg->SourcePage());

  choose = true;
  dlg->UDDIBrowClick();
  // The global hook is restored before the first assertion that can leave the test early, so a
  // failure cannot pass the fake browser on to later tests.
  UDDIBrowse = saved;
  ASSERT_EQ(dlg->BindingPages().ActivePage(), &dlg->SelectionPage());
  EXPECT_EQ(dlg->StatusBar1().Panels.at(1).Text, "uuid:42");
  vcl::TTreeNode* uddi = dlg->ItemTree().Items.FindPath("Forecast/UDDI");
  ASSERT_NE(uddi, nullptr);
  ASSERT_EQ(uddi->Count(), 2) << "no access point, no third leaf";
  EXPECT_EQ(uddi->Item(0)->Text, "http://registry.invalid/inquire");
  EXPECT_EQ(uddi->Item(1)->Text, "uuid:42");
}

TEST_F(WSDLBindFormTest, FormMatchesItsDesign) {
  auto dlg = NewDialog();
  EXPECT_EQ(dlg->Caption, "WSDL Import Wizard");
  EXPECT_EQ(dlg->ClientWidth, 714);
  EXPECT_EQ(dlg->ClientHeight, 468);
  EXPECT_EQ(dlg->Position, vcl::poScreenCenter);
  // The design width is also the minimum, so the user can enlarge the form but not make it
  // narrower.
  EXPECT_EQ(dlg->Constraints.MinWidth, dlg->Width);
  vcl::TButton& uddi = dlg->Control<vcl::TButton>("UDDIBrow");
  // The button is hidden and disabled by design, while its handler still works when called
  // directly, as the registry test does.
  EXPECT_FALSE(uddi.Visible);
  EXPECT_FALSE(uddi.Enabled);
  EXPECT_EQ(dlg->Control<vcl::TButton>("NextFinishButton").EffectiveCaption(), "&Next >");
  EXPECT_EQ(dlg->ItemList().Columns.size(), 2u);
  // Next needs a location.
  EXPECT_FALSE(dlg->NextPage().Execute());
  dlg->Control<vcl::TAction>("HelpDisplay").Execute();
  ASSERT_FALSE(vcl::UIRecord().HelpContexts.empty());
  EXPECT_EQ(vcl::UIRecord().HelpContexts.back(), 12300);
}

}  // namespace
