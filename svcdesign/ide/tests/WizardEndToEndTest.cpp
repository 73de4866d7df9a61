// The road a user takes: the gallery item the package registered, the
// dialog, Next with a WSDL, the tree, attributes and preview, Finish, and the
// unit (or pair) in the project folder.
#include "platform/host/Package.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLPasWriter.h"
#include "svcdesign/ide/ImportOptDlg.h"
#include "svcdesign/ide/tests/IdeTestSupport.h"

using namespace idetest;

namespace {

// Runs the registered gallery item against a scripted dialog and compares the project folder with
// what the writer itself produces. A test queues its form steps and message answers first, then
// calls RunItem, which plays them.
class WizardEndToEndTest : public THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    // The package is loaded once the base fixture has set up the host, and TearDown unloads it
    // before the base takes the host down; keep the two in mirrored order.
    Package.Load();
  }
  void TearDown() override {
    Package.Unload();
    THostTest::TearDown();
  }
  TPackageRun Package;

  // Looks the item up by name and personality, since both languages offer one under the same name.
  // The dialog runs inside Execute, so whatever the driver needs has to be queued before this
  // call.
  void RunItem(const std::string& personality) {
    host::TGalleryItem item = host::Gallery().Find("WSDL Importer", personality);
    host::Gallery().Execute(item);
  }

  // What the writer makes of the fixture under the current flags, for a
  // project that does not hold the unit yet.
  static std::vector<std::pair<std::string, std::string>> Expected(const std::string& location, bool pascal) {
    // The unit name comes from the document's file name: a location ending in Forecast.wsdl gives
    // Forecast. The language picks the importer flags as well as the writer.
    auto imp = ImportWSDL(location, nullptr, nullptr,
                          pascal ? TImporterFlags{ifWriterHasOutParams} : TImporterFlags{ifWriterHasWeakAliases},
                          rtl::ChangeFileExt(GetOutFileName(location), ""), "", "", "", 30000, nullptr);
    std::unique_ptr<TWSDLWriter> w = CreateImportWriter(imp, pascal, "");
    std::vector<std::pair<std::string, std::string>> files;
    // A language with a separate source yields two texts from one writer. The source is read out
    // first, and Clear empties the writer so that the interface text does not follow on from it.
    if (w->HasSource()) {
      w->WriteSource();
      files.emplace_back(w->UnitName() + w->SourceExt(), w->DataToString());
      w->Clear();
    }
    w->WriteIntf();
    // A writer without a separate source puts the whole unit in the interface text, which then
    // takes the source extension: Forecast.pas. The first entry is therefore the main source file
    // in either language.
    files.emplace_back(w->UnitName() + (w->HasSource() ? w->IntfExt() : w->SourceExt()), w->DataToString());
    return files;
  }

  std::vector<std::string> ProjectFolderFiles() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(ProjectDir)) out.push_back(e.path().filename().string());
    // A directory iterator promises no order; sorting lets the tests compare with fixed lists.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(WizardEndToEndTest, GalleryDialogFinishWritesTheUnitForEachPersonality) {
  struct {
    const char* Personality;
    bool Pascal;
    // Listed in sorted order, as ProjectFolderFiles returns them. The first entry must also be the
    // main source, because the editor calls are checked against Files[0]: Forecast.cpp sorts
    // before Forecast.h and both before Project1.ideproj.
    std::vector<std::string> Files;
    const char* PreviewMark;
  } cases[] = {
      {host::PascalPersonality, true, {"Forecast.pas", "Project1.ideproj"}, "unit Forecast;"},
      {host::CppPersonality, false, {"Forecast.cpp", "Forecast.h", "Project1.ideproj"}, "#define   ForecastH"},
  };
  const std::string location = Fixture("Forecast.wsdl");
  for (auto& c : cases) {
    SCOPED_TRACE(c.Personality);
    // Both personalities share one fixture, so each pass starts from an empty project folder, no
    // saved settings and empty records.
    std::filesystem::remove_all(ProjectDir);
    std::filesystem::remove_all(SettingsDir);
    std::filesystem::create_directories(ProjectDir);
    UsePersonality(c.Personality);
    Services->CreatedModules.clear();
    Services->Calls.clear();
    // The options dialog turns warnings on in this global set. Left on from the first pass, it
    // would let the second pass meet the warnings check without its dialog having done anything.
    Global_WSDLGenFlags = Default_WSDLGenFlags;

    std::vector<std::string> seen;
    Driver->OnForm("TWSDLBindingDlg",
                   std::vector<vcl::TFormStep>{
                       [&](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set WSDLSource = " + location); },
                       // Options with "Default": they land in the settings file.
                       [&](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action ShowOptions"); },
                       [&](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); },
                       [&](vcl::TCustomForm& f) {
                         auto& dlg = dynamic_cast<TWSDLBindingDlg&>(f);
                         // A failing ASSERT leaves only this step, not the test. The entries then
                         // missing from "seen" make the comparison after RunItem fail too.
                         ASSERT_EQ(dlg.BindingPages().ActivePage(), &dlg.SelectionPage());
                         seen.push_back(dlg.ItemTree().Items.Root(0)->Text);
                         EXPECT_NE(dlg.CodePreview().Text().find(c.PreviewMark), std::string::npos);
                         // Selecting one operation narrows the preview to it: the text must
                         // mention GetReport and not Ping.
                         vcl::RunFormCommand(f, "select ItemTree = Forecast/Interfaces/ForecastPort/GetReport");
                         ASSERT_GE(dlg.ItemList().Items.Count(), 3);
                         // Row 1 is joined as caption=value, giving "Returns=Report"; the count
                         // check above keeps the index in range.
                         seen.push_back(dlg.ItemList().Items[1]->Caption + "=" + dlg.ItemList().Items[1]->SubItems[0]);
                         EXPECT_NE(dlg.CodePreview().Text().find("GetReport"), std::string::npos);
                         EXPECT_EQ(dlg.CodePreview().Text().find("Ping"), std::string::npos);
                       },
                       [&](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); }});
    // This dialog opens while the first one is still running its ShowOptions step, so its script
    // has to be queued before RunItem as well.
    Driver->OnForm("TImportOptDlg", std::vector<vcl::TFormStep>{
                                        [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set WarningsCb = True"); },
                                        [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set MakeOptionsDefaultCb = True"); },
                                        [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press OKBtn"); }});
    RunItem(c.Personality);
    EXPECT_TRUE(Driver->Finished()) << Driver->Unused();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(vcl::UIRecord().Exceptions.empty()) << vcl::UIRecord().Exceptions.front();
    EXPECT_EQ(seen, (std::vector<std::string>{"Forecast", "Returns=Report"}));

    // The files are what the writer makes, in the project folder, listed in the project.
    EXPECT_EQ(ProjectFolderFiles(), c.Files);
    ASSERT_EQ(Services->CreatedModules.size(), 1u);
    EXPECT_EQ(Services->CreatedModules[0].CreatorType, "Unit");
    EXPECT_EQ(Services->CreatedModules[0].AncestorName, "WSDLModule");
    // Expected writes under the global flags, so the option chosen in the dialog must still be set
    // here for the texts to agree.
    ASSERT_TRUE(Global_WSDLGenFlags.Contains(wfGenerateWarnings));
    // The project now lists the new unit, and with it active the writer could take the name as
    // used and choose another. The project is put back after the comparison; the checks in between
    // are EXPECTs, which do not return early.
    Services->ActiveProject = nullptr;
    auto expected = Expected(location, c.Pascal);
    for (auto& [name, text] : expected) EXPECT_EQ(ReadFile(ProjectDir + "/" + name), text) << name;
    EXPECT_GE(Project->IndexOfModule(ProjectDir + "/" + expected[0].first), 0);
    Services->ActiveProject = Project.get();
    // The whole call list is compared, so the order counts and nothing else may be opened: for C++
    // the source file is shown, not the header.
    EXPECT_EQ(Services->Calls, (std::vector<std::string>{"PrimaryEditor " + ProjectDir + "/" + c.Files[0],
                                                         "Show " + ProjectDir + "/" + c.Files[0],
                                                         "Activate " + ProjectDir + "/" + c.Files[0]}));

    // GenWarnings was ticked in the dialog and UseClassForAttr was not touched, yet both are
    // expected in the file: saving as default writes unchanged options too. An empty answer for
    // RememberLastInput means no value was stored, while FormHeight only has to have one.
    rtl::TIniFile ini(IniFile());
    EXPECT_EQ(ini.ReadString("InputFiles", "0", ""), location);
    EXPECT_EQ(ini.ReadString("Import Options", "GenWarnings", ""), "True");
    EXPECT_EQ(ini.ReadString("Import Options", "UseClassForAttr", ""), "False");
    EXPECT_EQ(ini.ReadString("Wizard State", "RememberLastInput", ""), "");
    EXPECT_NE(ini.ReadString("Wizard State", "FormHeight", ""), "");
  }
}

TEST_F(WizardEndToEndTest, CancelledOrFailedDialogCreatesNothing) {
  struct {
    const char* Name;
    std::vector<std::string> Commands;
    // How many exceptions the UI must have recorded. Cancelling raises none; the broken document
    // fails at each of its two NextPage commands, which makes 2.
    size_t Exceptions;
  } cases[] = {
      {"cancel on the source page", {"set WSDLSource = " + Fixture("Forecast.wsdl"), "cancel"}, 0},
      {"cancel on the selection page",
       {"set WSDLSource = " + Fixture("Forecast.wsdl"), "action NextPage", "press CancelButton"}, 0},
      {"import that fails", {"set WSDLSource = " + Fixture("Broken.wsdl"), "action NextPage", "action NextPage"}, 2},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The record outlives a pass, so it is emptied to make the count belong to this case alone.
    vcl::UIRecord().Clear();
    std::vector<vcl::TFormStep> steps;
    // Each step keeps its own copy of the command, because it runs later, inside RunItem, when
    // this loop is over.
    for (auto& cmd : c.Commands) steps.push_back([cmd](vcl::TCustomForm& f) { vcl::RunFormCommand(f, cmd); });
    Driver->OnForm("TWSDLBindingDlg", steps);
    RunItem(host::PascalPersonality);
    EXPECT_TRUE(Services->CreatedModules.empty());
    // The folder is not reset between cases: as none of them may create a file, each one finds
    // just the project file.
    EXPECT_EQ(ProjectFolderFiles(), std::vector<std::string>{"Project1.ideproj"});
    EXPECT_EQ(vcl::UIRecord().Exceptions.size(), c.Exceptions);
    // The cursor must be back to the default after a failed import as well as after a cancel.
    EXPECT_EQ(vcl::Screen->Cursor, vcl::crDefault);
  }
}

TEST_F(WizardEndToEndTest, FinishWritesInThePreviewsLanguage) {
  UsePersonality(host::CppPersonality);
  // Makes the preview a Pascal unit although the C++ item is run, so the personality and the
  // preview disagree about the language.
  WriterLang = 1;
  Driver->OnForm("TWSDLBindingDlg", std::vector<vcl::TFormStep>{
                                        [](vcl::TCustomForm& f) {
                                          vcl::RunFormCommand(f, "set WSDLSource = " + Fixture("Forecast.wsdl"));
                                        },
                                        [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); },
                                        [](vcl::TCustomForm& f) {
                                          auto& dlg = dynamic_cast<TWSDLBindingDlg&>(f);
                                          EXPECT_NE(dlg.CodePreview().Text().find("unit Forecast;"), std::string::npos);
                                        },
                                        [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); }});
  RunItem(host::CppPersonality);
  // One Pascal unit, not the Forecast.cpp and Forecast.h pair that the C++ item gives otherwise:
  // Finish follows the preview.
  EXPECT_EQ(ProjectFolderFiles(), (std::vector<std::string>{"Forecast.pas", "Project1.ideproj"}));
}

// A second import of the same document into the same project: Yes replaces
// the earlier unit in place, for either language.
TEST_F(WizardEndToEndTest, OverwriteYesReplacesTheEarlierImport) {
  for (const char* personality : {host::PascalPersonality, host::CppPersonality}) {
    SCOPED_TRACE(personality);
    std::filesystem::remove_all(ProjectDir);
    std::filesystem::create_directories(ProjectDir);
    UsePersonality(personality);
    Services->CreatedModules.clear();
    // Builds a fresh list of steps at each call, since every pass runs the dialog twice.
    auto script = [] {
      return std::vector<vcl::TFormStep>{
          [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set WSDLSource = " + Fixture("Forecast.wsdl")); },
          [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); },
          [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); }};
    };
    Driver->OnForm("TWSDLBindingDlg", script());
    RunItem(personality);
    // Taken after the first import; an equal list after the second shows that no file was added
    // under another name, such as a numbered one.
    std::vector<std::string> first = ProjectFolderFiles();
    Driver->OnForm("TWSDLBindingDlg", script());
    // Queued only for the second run, where the unit already exists and the question comes up.
    Driver->AnswerMessage(vcl::mrYes);
    RunItem(personality);
    EXPECT_TRUE(Driver->Finished());
    EXPECT_EQ(ProjectFolderFiles(), first);
    // Replacing still counts as a creation, so two modules are recorded. The second must carry the
    // Replaced mark and the same first file name as the first.
    ASSERT_EQ(Services->CreatedModules.size(), 2u);
    EXPECT_TRUE(Services->CreatedModules[1].Replaced);
    EXPECT_EQ(Services->CreatedModules[1].Files[0].FileName, Services->CreatedModules[0].Files[0].FileName);
  }
}

}  // namespace

// A port type that takes the document's name: the Pascal unit gets a counter
// and the message view says why; the C++ pair keeps the name.
TEST_F(WizardEndToEndTest, RenamedPascalUnitIsExplainedInTheMessageView) {
  struct {
    const char* Personality;
    std::vector<std::string> Files;
    // Compared as a whole and in order: a line for each created file, source before header, then
    // the reason for a new name if there is one.
    std::vector<std::string> Messages;
  } cases[] = {
      {host::PascalPersonality,
       {"Orders1.pas", "Project1.ideproj"},
       {"Created " + ProjectDir + "/Orders1.pas",
        "Unit 'Orders' is named 'Orders1': 'Orders' is already the name of the port type Orders"}},
      {host::CppPersonality,
       {"Orders.cpp", "Orders.h", "Project1.ideproj"},
       {"Created " + ProjectDir + "/Orders.cpp", "Created " + ProjectDir + "/Orders.h"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Personality);
    std::filesystem::remove_all(ProjectDir);
    std::filesystem::create_directories(ProjectDir);
    UsePersonality(c.Personality);
    // Messages of the Pascal pass would otherwise stand in front of those of the C++ pass.
    Services->Messages.clear();
    Driver->OnForm("TWSDLBindingDlg",
                   std::vector<vcl::TFormStep>{
                       [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set WSDLSource = " + Fixture("Orders.wsdl")); },
                       [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); },
                       [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); }});
    RunItem(c.Personality);
    EXPECT_TRUE(Driver->Finished()) << Driver->Unused();
    EXPECT_EQ(ProjectFolderFiles(), c.Files);
    EXPECT_EQ(Services->Messages, c.Messages);
  }
}

// The unit is written when someone reads the preview, and Finish hands over
// what the preview holds instead of writing it again. Each header comment asks
// the clock once, so its calls count the units written.
int ClockCalls = 0;
// The fixed text can be searched for in the result, and it keeps the stamp the same in the preview
// and in the file.
std::string CountedClock() {
  ++ClockCalls;
  return "19/12/2026 06:00:00";
}

TEST_F(WizardEndToEndTest, PreviewIsWrittenWhenReadAndFinishTakesIt) {
  // The stamp has to be on, because the count rests on the header asking for the time.
  NoDateStamp = false;
  TWSDLWriter::DateTimeText = CountedClock;
  // Takes the clock out again on every way out of the test, including the return of a failed
  // ASSERT, so that later tests do not get the counted one.
  struct TClockReset {
    ~TClockReset() { TWSDLWriter::DateTimeText = nullptr; }
  } clockReset;
  struct {
    const char* Personality;
    bool ReadPreview;
    // Used only together with ReadPreview: a case that leaves the whole preview unread is stored
    // as the baseline before this flag is looked at.
    bool ReadSelective;
  } cases[] = {
      {host::PascalPersonality, false, false}, {host::PascalPersonality, true, false},
      {host::PascalPersonality, true, true},   {host::CppPersonality, false, false},
      {host::CppPersonality, true, false},     {host::CppPersonality, true, true},
  };
  // Clock calls of the unread run, indexed by the "pascal" flag: 0 for C++, 1 for Pascal. In the
  // table the unread case of a language must come before its other cases, which compare with this
  // value; -1 means not measured yet.
  int unread[2] = {-1, -1};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.Personality) + (c.ReadPreview ? " read" : "") + (c.ReadSelective ? " selective" : ""));
    std::filesystem::remove_all(ProjectDir);
    std::filesystem::create_directories(ProjectDir);
    UsePersonality(c.Personality);
    Services->CreatedModules.clear();
    ClockCalls = 0;
    std::string preview;
    Driver->OnForm(
        "TWSDLBindingDlg",
        std::vector<vcl::TFormStep>{
            [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set WSDLSource = " + Fixture("Forecast.wsdl")); },
            [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); },
            [&](vcl::TCustomForm& f) {
              auto& dlg = dynamic_cast<TWSDLBindingDlg&>(f);
              // Nobody has looked at the preview yet.
              EXPECT_EQ(ClockCalls, 0);
              // Reading the text is what makes the dialog write it. The whole unit has to be read
              // before the selection below moves the preview to a single type.
              if (c.ReadPreview) preview = dlg.CodePreview().Text();
              if (c.ReadSelective) {
                vcl::RunFormCommand(f, "select ItemTree = Forecast/Types/Report");
                EXPECT_EQ(dlg.CodePreview().Text().find("unit Forecast;"), std::string::npos);
              }
            },
            [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action NextPage"); }});
    RunItem(c.Personality);
    ASSERT_EQ(Services->CreatedModules.size(), 1u);
    const auto& files = Services->CreatedModules[0].Files;
    // The interface comes last: the header of a C++ pair, or the single file of a Pascal unit. The
    // reference points into the services' record and holds until the next pass clears it.
    const std::string& intf = files.back().Text();
    EXPECT_NE(intf.find("19/12/2026 06:00:00"), std::string::npos);
    // Wrapping one side in a string compares the text; two char pointers would compare addresses.
    const bool pascal = c.Personality == std::string(host::PascalPersonality);
    if (!c.ReadPreview) {
      // The count is measured for each language instead of assumed, as a pair may ask the clock
      // more often than a single unit.
      unread[pascal] = ClockCalls;
      continue;
    }
    if (c.ReadSelective) {
      // The preview moved on to one type: Finish writes the unit itself.
      EXPECT_EQ(ClockCalls, unread[pascal] + 1);
      continue;
    }
    // Read: as many units written as when nobody read it, and the interface
    // text is the one shown (the memo ends its last line with a break).
    EXPECT_EQ(ClockCalls, unread[pascal]);
    EXPECT_EQ(intf.ends_with("\r\n") ? intf : intf + "\r\n", preview);
  }
}
