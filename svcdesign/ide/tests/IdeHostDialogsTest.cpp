// The wizards' dialogs through the host program as a person meets them: ok
// and cancel press the dialogs' own buttons, buttons and pages go by their
// captions, an answers file that leaves a question open fails the run and
// leaves nothing behind, a terminal session asks again after a mistake.
#include <pty.h>
#include <termios.h>
#include "platform/webdesign/WebDesign.h"
#include "svcdesign/ide/tests/IdeTestSupport.h"
#include "testsupport/RunProgram.h"

using namespace idetest;

namespace {

using TRun = testsupport::TRunResult;
namespace fs = std::filesystem;

// Starts the built idehost as a separate process and judges it by its exit status, its two output
// streams and the files in a work folder. Answers come from a file with one block per dialog, or
// from lines typed at a pseudo-terminal; both ways share one command line. The settings folder
// lies outside the work folder, so saved options and history pass from one run to the next until a
// test deletes them. The loops over the personalities empty the work folder at the start of each
// pass, because files already there change what a run creates or asks.
const char* const kPersonalities[] = {host::PascalPersonality, host::CppPersonality};

// Work holds what the runs create, while the answers file and the settings stay beside it in Root,
// so a listing of Work shows just what a run has left.
class IdeHostDialogsTest : public THostTest {
protected:
  void SetUp() override {
    // The base class fills Root, so it has to run first; before that Root is empty and the work
    // folder would become /work.
    THostTest::SetUp();
    Work = Root + "/work";
    fs::create_directories(Work);
  }
  // idehost with the suite's packages; `more` adds to the command line.
  std::vector<std::string> Command(const std::string& item, const std::string& personality,
                                   std::vector<std::string> more) const {
    std::vector<std::string> args = {std::string(SUITE_BINARY_DIR) + "/bin/idehost",
                                     "--packages",
                                     std::string(SUITE_BINARY_DIR) + "/packages",
                                     "--run-gallery",
                                     item,
                                     "--personality",
                                     personality,
                                     "--settings",
                                     Root + "/hostsettings"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // Writes the answers over those of the run before and appends their path to the caller's
  // options. The vector is taken by value, so the appended options do not reach the caller's copy.
  TRun Run(const std::string& item, const std::string& personality, const std::string& answers,
           std::vector<std::string> more = {}) {
    WriteFile(Root + "/answers.txt", answers);
    more.push_back("--answers");
    more.push_back(Root + "/answers.txt");
    return testsupport::RunProgram(Command(item, personality, more));
  }
  // The same at a terminal: standard input is a pseudo-terminal holding the
  // typed lines (and an end of input after them), so idehost asks there.
  TRun RunAtTerminal(const std::string& item, const std::string& personality, const std::string& typed,
                     std::vector<std::string> more = {}) {
    int master = -1, slave = -1;
    char name[128] = {};
    // ASSERT macros can only be used in functions that return void, so the failure is recorded by
    // hand and an empty result goes back.
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return {};
    }
    // The terminal's mode has to be changed before anything is written, because echo is applied to
    // input as it arrives.
    termios t{};
    tcgetattr(slave, &t);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // the typed lines need not come back
    tcsetattr(slave, TCSANOW, &t);
    // The last byte is Ctrl-D. In line mode a terminal reports end of input for it only at the
    // start of a line; after an unfinished line it would merely hand that line over. The typed
    // text must therefore end with a newline.
    std::string input = typed + "\x04";
    // The whole session is queued before the program starts, so it has to fit into the terminal's
    // input buffer; a short write would cut off the last commands.
    EXPECT_EQ(::write(master, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    testsupport::TRunOptions opts;
    opts.Input = name;
    // Both ends stay open until the program has finished, since closing the master would hang up
    // the terminal it reads from.
    TRun r = testsupport::RunProgram(Command(item, personality, more), opts);
    ::close(slave);
    ::close(master);
    return r;
  }
  // A directory is listed in no particular order, so the names are sorted to let two listings be
  // compared directly.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(Work)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string ImportAnswers(const std::string& location, const std::string& last = "ok") const {
    return "form TWSDLBindingDlg\n"
           "  set Location of WSDL File or URL = " + location + "\n"
           "  press Options\n"
           "  press Next\n"
           "  " + last + "\n"
           "end\n"
           "form TImportOptDlg\n"
           "  set CheckListBox1[Generate verbose information about types and interfaces] = True\n"
           "  check Default\n"
           "  ok\n"
           "end\n";
  }
  std::string Work;
};

// Each name is followed by a space, so an empty list gives an empty string, and a failed
// comparison shows which files were there: a and b give "a b ".
std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + " ";
  return s;
}

TEST_F(IdeHostDialogsTest, OkPressesEachWizardsDefaultButtonUnderBothPersonalities) {
  for (const char* personality : kPersonalities) {
    SCOPED_TRACE(personality);
    bool pascal = webdesign::IsPascal(personality);
    std::string ext = pascal ? ".pas" : ".cpp";
    fs::remove_all(Work);
    // Without this the second pass could find VerboseMode=True in the file saved by the first and
    // prove nothing.
    fs::remove_all(Root + "/hostsettings");
    fs::create_directories(Work);
    std::string project = Work + "/App.idproj";

    // the import dialog: the options dialog's OK saves them as the default
    TRun r = Run("WSDL Importer", personality, ImportAnswers(Fixture("Forecast.wsdl")), {"--project", project});
    // The later wizards work in the project this run creates, so there is no point in going on
    // after a failure.
    ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
    EXPECT_NE(ReadFile(Root + "/hostsettings/WSDLImp.ini").find("VerboseMode=True"), std::string::npos);
    EXPECT_NE(r.Out.find("Project: " + project + " (created)\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("  created " + Work + "/Forecast" + ext + "\n"), std::string::npos) << r.Out;

    // the data module wizard, with the cross-platform designer: its form file is listed too
    r = Run("SOAP Server Data Module", personality,
            "form TSoapDMForm\n  press Help\n  set Module Name = Stock\n  ok\nend\n",
            {"--project", project, "--designer", "tfm"});
    ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
    // no help viewer: the topic is a line of the message view
    EXPECT_NE(r.Out.find("Messages:\n  Help topic 12201: SOAP Server Data Module\n"), std::string::npos) << r.Out;
    // The import has already made the project file, so the same path is now reported as changed,
    // not created.
    EXPECT_NE(r.Out.find("Project: " + project + " (changed)\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("  created " + Work + "/Unit1" + ext + "\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("  created " + Work + "/Unit1.tfm\n"), std::string::npos) << r.Out;
    EXPECT_NE(ReadFile(Work + "/Unit1.tfm").find("Stock"), std::string::npos);
    if (pascal) {
      EXPECT_NE(ReadFile(Work + "/Unit1.pas").find("tfm"), std::string::npos);
    }

    // the interface wizard
    r = Run("SOAP Server Interface", personality, "form TFrmInvWiz\n  set Service name = Echo\n  ok\nend\n",
            {"--project", project});
    ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
    // The name cannot be formed from the extension alone: the service Echo gives EchoIntf.pas for
    // Pascal but Echo.cpp for C++.
    EXPECT_NE(r.Out.find("  created " + Work + (pascal ? "/EchoIntf.pas\n" : "/Echo.cpp\n")), std::string::npos) << r.Out;

    // the project wizard needs no --project: its dialog names the new one
    r = Run("SOAP Server Application", personality,
            "form TNewWebAppDlg\n"
            "  set Kind of application = shared library module\n"
            "  set Project file = " + Work + "/WebApp\n"
            "  ok\n"
            "end\n"
            "message No\n");
    // The answer No turns down the question that follows the new project. With Yes the run goes on
    // to the TFrmInvWiz dialog, which would need a block of its own.
    ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("Project: " + Work + "/WebApp.idproj (created)\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("  created " + Work + "/WebApp" + ext + "\n"), std::string::npos) << r.Out;
    // Unit1 is already in the folder from the data module run, so the expected form is Unit2. It
    // ends in .ofm because this run does not ask for the tfm designer.
    EXPECT_NE(r.Out.find("  created " + Work + "/Unit2.ofm\n"), std::string::npos) << r.Out;
    EXPECT_NE(ReadFile(Work + "/WebApp.idproj").find("WebApp" + ext), std::string::npos);
  }
}

TEST_F(IdeHostDialogsTest, AQuestionTheAnswersLeaveOpenFailsTheRunAndLeavesNothing) {
  for (const char* personality : kPersonalities) {
    SCOPED_TRACE(personality);
    fs::remove_all(Work);
    fs::create_directories(Work);
    std::string project = Work + "/App.idproj";
    std::string answers = Root + "/answers.txt";
    struct Case {
      const char* Item;
      std::string Answers;
      bool WithProject;
      // Only the beginning of the error output, so the import's row can stop before the parser's
      // own words. A number in brackets is a line of the answers file: in the data module row form
      // is 1, set is 2 and end is 3, hence (3).
      std::string Error;
    } cases[] = {
        // the dialog refuses an empty name with a message nobody answers
        {"SOAP Server Application", "form TNewWebAppDlg\n  ok\nend\n", false,
         "idehost: " + answers + "(2): ok: No answer for the message (Error, OK): \"The project file name is empty.\"\n"},
        // the project and its modules are written, then the interface dialog goes unanswered
        {"SOAP Server Application",
         "form TNewWebAppDlg\n  set ProjectFile = " + Work + "/WebApp\n  ok\nend\nmessage Yes\n", false,
         "idehost: No answer for the dialog TFrmInvWiz \"Add New WebService\" in " + answers + "\n"},
        {"SOAP Server Data Module", "form TSoapDMForm\n  set Module Name = Stock\nend\n", true,
         "idehost: " + answers +
             "(3): the answers for TSoapDMForm end with the dialog still open (end them with ok, cancel or a button "
             "that closes it)\n"},
        // the import's error is shown to nobody: the run ends with it
        {"WSDL Importer", ImportAnswers(Fixture("Broken.wsdl")), true,
         "idehost: " + answers + "(4): press Next: "},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Answers);
      // The project wizard's dialog names its own project, so those cases run without --project.
      TRun r = Run(c.Item, personality, c.Answers, c.WithProject ? std::vector<std::string>{"--project", project}
                                                                 : std::vector<std::string>{});
      EXPECT_EQ(r.Status, 1) << r.Out;
      EXPECT_TRUE(r.Err.starts_with(c.Error)) << r.Err;
      // One newline means that the failure is told in a single line, with no second message after
      // it.
      EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
      // This covers the second case as well, whose project and modules were on disk before the
      // interface dialog went unanswered. The next case relies on it too, because Work is emptied
      // once per personality and not once per case.
      EXPECT_EQ(Joined(Files()), "") << "left behind";
    }
  }
}

TEST_F(IdeHostDialogsTest, TheOverwriteQuestionMustBeAnsweredAndARetryAfterAFailureWorks) {
  for (const char* personality : kPersonalities) {
    SCOPED_TRACE(personality);
    std::string ext = host::PersonalityInfo(personality).SourceExt;
    fs::remove_all(Work);
    fs::create_directories(Work);
    std::string project = Work + "/App.idproj";
    // This first import puts the unit in place, so that the same import below has something to
    // overwrite.
    ASSERT_EQ(Run("WSDL Importer", personality, ImportAnswers(Fixture("Forecast.wsdl")), {"--project", project}).Status, 0);
    std::string unit = ReadFile(Work + "/Forecast" + ext);
    std::vector<std::string> before = Files();
    TRun r = Run("WSDL Importer", personality, ImportAnswers(Fixture("Forecast.wsdl")), {"--project", project});
    EXPECT_EQ(r.Status, 1) << r.Out;
    EXPECT_NE(r.Err.find("No answer for the message (Confirm, Yes/No): \"A WSDL import with the same unit name exists"),
              std::string::npos)
        << r.Err;
    // Names and content are both compared, since a unit that was overwritten in place would leave
    // the listing unchanged.
    EXPECT_EQ(Files(), before) << "no second unit";
    EXPECT_EQ(ReadFile(Work + "/Forecast" + ext), unit);
    // The message line stands after the dialog blocks and is the only difference from the failed
    // run, so the changed outcome comes from that answer.
    r = Run("WSDL Importer", personality, ImportAnswers(Fixture("Forecast.wsdl")) + "message Yes\n", {"--project", project});
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("  replaced " + Work + "/Forecast" + ext + "\n"), std::string::npos) << r.Out;

    // the web application again after a failed run: nothing of it was left to refuse the name
    std::string webapp = "form TNewWebAppDlg\n  set ProjectFile = " + Work + "/Web\n  ok\nend\nmessage Yes\n";
    // Yes asks for the interface dialog, which has no block here, so the run has to fail after the
    // project has been written.
    ASSERT_EQ(Run("SOAP Server Application", personality, webapp).Status, 1);
    // The same answers plus the block that was lacking, with the same project name.
    r = Run("SOAP Server Application", personality, webapp + "form TFrmInvWiz\n  set Service name = Echo\n  ok\nend\n");
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("Project: " + Work + "/Web.idproj (created)\n"), std::string::npos) << r.Out;
    EXPECT_NE(ReadFile(Work + "/Web.idproj").find(ext == ".pas" ? "EchoIntf.pas" : "Echo.cpp"), std::string::npos);
  }
}

TEST_F(IdeHostDialogsTest, ATerminalSessionAsksAgainAfterAMistake) {
  for (const char* personality : kPersonalities) {
    SCOPED_TRACE(personality);
    std::string ext = host::PersonalityInfo(personality).SourceExt;
    fs::remove_all(Work);
    fs::remove_all(Root + "/hostsettings");  // no history to start from
    fs::create_directories(Work);
    // The lines are read by whichever dialog is open. press Options opens the nested one, so the
    // two wrong settings and cancel go there; bogus and ok are read by the import dialog again.
    // The run must get through every mistake to the final ok.
    TRun r = RunAtTerminal("WSDL Importer", personality,
                           "help\n"
                           "press Next\n"                            // disabled: nothing typed yet
                           "set WSDLSource = " + Fixture("Forecast.wsdl") + "\n"
                           "press &Next >\n"                         // enabled as soon as there is text
                           "set PreviewPages = Nowhere\n"
                           "press Attributes\n"
                           "press Code Preview\n"
                           "show CodePreview 13\n"
                           "press Help\n"
                           "press Options\n"                        // a wrong value keeps the nested dialog open
                           "set CheckListBox1[No such option] = True\n"
                           "set Default = maybe\n"
                           "cancel\n"
                           "bogus\n"
                           "ok\n",
                           {"--project", Work + "/App.idproj"});
    // The mistakes do not touch the exit status here, whereas an answers file with a failing step
    // ends its run with status 1.
    ASSERT_EQ(r.Status, 0) << r.Out << r.Err;
    EXPECT_TRUE(Exists(Work + "/Forecast" + ext)) << r.Out;
    // Each text is searched for on its own, so their order in the output is not checked.
    for (const std::string& seen : {
             std::string("ok                           press the default button"),
             std::string("Control NextFinishButton on form TWSDLBindingDlg is disabled"),
             std::string("Page control PreviewPages has no visible page 'Nowhere' (its pages: '&Code Preview', '&Attributes')"),
             std::string("Unknown command 'bogus'"),
             std::string("Control CheckListBox1 has no item 'No such option'"),
             std::string("TImportOptDlg> "),
             std::string("'maybe' is not a valid boolean value (True or False)"),
             std::string("NextPage '&Next >' (disabled)"),
             std::string("TButton OptionsButton '&Options' - Set Code Generation Options"),
             std::string("more lines (show CodePreview 13)"),
             std::string(", from line 13\n"),
             std::string("Messages:\n  Help topic 12300: WSDL Importer\n"),
             std::string("  created " + Work + "/Forecast" + ext),
         })
      EXPECT_NE(r.Out.find(seen), std::string::npos) << seen << "\n---\n" << r.Out;
    // At a terminal the complaints appear in the normal output, between the prompts, and the error
    // stream stays empty.
    EXPECT_TRUE(r.Err.empty()) << r.Err;
  }
  // the preview shows the unit's quotes as they are
  std::string pascal;
  TRun r = RunAtTerminal("WSDL Importer", host::PascalPersonality,
                         "set WSDLSource = " + Fixture("Forecast.wsdl") + "\npress Next\nshow CodePreview 81\ncancel\n",
                         {"--project", Work + "/Other.idproj"});
  // Cancelling is an ordinary way to end a wizard and not a failure, so the status is 0 although
  // nothing is made.
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("'urn:forecast'"), std::string::npos) << r.Out;
  // The search above would also succeed on doubled quotes, because ''urn:forecast'' contains
  // 'urn:forecast'. Only this second search tells the two apart.
  EXPECT_EQ(r.Out.find("''urn:forecast''"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("No files were created."), std::string::npos) << r.Out;
  EXPECT_FALSE(Exists(Work + "/Other.idproj")) << "a cancelled wizard leaves no empty project";
}

}  // namespace
