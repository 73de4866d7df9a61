// The designer gestures of idehost over the fixture forms, as a user runs them.
#include <gtest/gtest.h>
#include <filesystem>
#include "platform/rtl/Classes.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestHost.h"

namespace fs = std::filesystem;

namespace {

// Runs idehost as a separate process for each call of Run, with the package and both fixture forms
// open, and judges it by exit status, output and error text. Changes to the forms live only as
// long as that process, so gestures that build on each other have to go into one argument list.
// Files written to the temporary folder outlast the process and can be read afterwards.
class IdeHostDesign : public ::testing::Test {
protected:
  std::string Path(const std::string& name) const { return Dir / name; }
  static std::string Fixture(const std::string& name) { return std::string(SUITE_FIXTURES) + "/" + name; }

  // The gestures in args follow the package and the forms on the command line. Answers to dialogs
  // travel in a file, one script for the whole run; with an empty string no --answers option is
  // passed at all.
  testsupport::TRunResult Run(std::vector<std::string> args, const std::string& answers = {}) {
    std::vector<std::string> argv = {std::string(SUITE_BINARY_DIR) + "/bin/idehost", "--package", "dsetdesign",
                                     "--open-form", Fixture("Orders.frm"), "--open-form", Fixture("Customers.frm")};
    if (!answers.empty()) {
      rtl::SaveStringToFile(Path("answers.txt"), answers);
      argv.insert(argv.end(), {"--answers", Path("answers.txt")});
    }
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::RunProgram(argv);
  }

  // The lines of a --show, without its first line.
  static std::string Records(const std::string& out, const std::string& name, int nth = 0) {
    // nth counts from 0. Each further search starts one character past the last match, or it would
    // find the same heading again. The closing bracket and colon in the search text keep "Live
    // (TClientDataSetEditor):" from matching.
    size_t at = 0;
    for (int i = 0; i <= nth; ++i) {
      at = out.find(name + " (TClientDataSet): ", i ? at + 1 : 0);
      if (at == std::string::npos) return "(not shown)";
    }
    // The block runs on for as long as lines start with two spaces. The result begins at the
    // dataset's name, so its heading is included: a closed dataset gives just "Live
    // (TClientDataSet): closed" and a line end.
    size_t start = out.find('\n', at) + 1, end = start;
    while (end < out.size() && out.compare(end, 2, "  ") == 0) end = out.find('\n', end) + 1;
    return out.substr(at, end - at);
  }

  testsupport::TTempFolder Dir{"dsethost"};
};

}  // namespace

TEST_F(IdeHostDesign, VerbsFollowTheDatasetsState) {
  auto r = Run({"--verbs", "Empty", "--verbs", "Defined", "--verbs", "Live", "--verbs", "Orders"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Each expected block runs into the start of the next one, so a surplus verb at the end of a
  // list breaks the match. The last block ends on the closing message instead, which also shows
  // that listing verbs modifies no form.
  const char* closedNoDefs =
      "Verbs of Empty (TClientDataSetEditor):\n  0  Fields Editor\n  1  Fetch Params\n  2  Assign Local Data\n"
      "  3  Load from File\nVerbs";
  const char* closedWithDefs =
      "Verbs of Defined (TClientDataSetEditor):\n  0  Fields Editor\n  1  Fetch Params\n  2  Assign Local Data\n"
      "  3  Load from File\n  4  Create DataSet\nVerbs";
  const char* active =
      "Verbs of Live (TClientDataSetEditor):\n  0  Fields Editor\n  1  Fetch Params\n  2  Assign Local Data\n"
      "  3  Load from File\n  4  Save to XML File\n  5  Save to XML UTF-8 File\n  6  Save to Binary File\n"
      "  7  Clear Data\nVerbs";
  const char* holdingData =
      "Verbs of Orders (TClientDataSetEditor):\n  0  Fields Editor\n  1  Fetch Params\n  2  Assign Local Data\n"
      "  3  Load from File\n  4  Create DataSet\n  5  Save to XML File\n  6  Save to XML UTF-8 File\n"
      "  7  Save to Binary File\n  8  Clear Data\nNo form was modified.\n";
  for (const char* block : {closedNoDefs, closedWithDefs, active, holdingData})
    EXPECT_NE(r.Out.find(block), std::string::npos) << block << "\n---\n" << r.Out;
}

TEST_F(IdeHostDesign, SavedDataLoadsBackInEachFormat) {
  struct {
    const char* Verb;
    const char* File;
  } formats[] = {{"Save to XML File", "live.xml"}, {"Save to XML UTF-8 File", "live-utf8.xml"},
                 {"Save to Binary File", "live.cds"}};
  for (auto& f : formats) {
    SCOPED_TRACE(f.Verb);
    std::string file = Path(f.File);
    // The answers are used up in order: save Live, load Live, save Defined, load Defined. The ".2"
    // gives the second dataset a file of its own, since saving over an existing file would ask a
    // question the script has no answer for.
    auto r = Run({"--show", "Live", "--run-verb", std::string("Live=") + f.Verb, "--run-verb", "Live=Clear Data",
                  "--show", "Live", "--run-verb", "Live=Load from File", "--show", "Live",
                  // a new dataset of the field definitions goes the same way
                  "--run-verb", "Defined=Create DataSet", "--run-verb", std::string("Defined=") + f.Verb,
                  "--run-verb", "Defined=Clear Data", "--run-verb", "Defined=Load from File", "--show", "Defined"},
                 "file " + file + "\nfile " + file + "\nfile " + file + ".2\nfile " + file + ".2\n");
    ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
    std::string before = Records(r.Out, "Live", 0);
    // The rows include a null price and a character outside ASCII, so each format has to carry
    // both through the round trip.
    EXPECT_EQ(before,
              "Live (TClientDataSet): 3 records\n  ID | Item | Price\n  1 | Pen | 1.5\n"
              "  2 | Ink \xE2\x82\xAC | (null)\n  3 | Pad | 0.25\n");
    // Live is shown three times in the run: 0 is before the save, 1 after Clear Data and 2 after
    // the load.
    EXPECT_EQ(Records(r.Out, "Live", 1), "Live (TClientDataSet): closed\n");
    EXPECT_EQ(Records(r.Out, "Live", 2), before);
    // With no records to save, the file must still bring back the columns.
    EXPECT_EQ(Records(r.Out, "Defined", 0), "Defined (TClientDataSet): 0 records\n  Code | Qty\n");
    EXPECT_NE(r.Out.find("Ran \"Load from File\" on Live: the form is modified"), std::string::npos);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(r.Err, "");
  }
}

TEST_F(IdeHostDesign, LocalDataIsAssignedFromADatasetOnAnotherForm) {
  auto r = Run({"--run-verb", "Client=Assign Local Data", "--show", "Client", "--show", "CustomersModule.Customers"},
               "form TClientDataForm\n  set DataSetList = CustomersModule.Customers\n  press OkBtn\nend\n");
  ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
  std::string copied = Records(r.Out, "Client");
  // The two headings differ in the dataset's name, so both texts are compared from the colon on:
  // record count, columns and rows.
  EXPECT_EQ(copied.substr(copied.find(':')), Records(r.Out, "Customers").substr(Records(r.Out, "Customers").find(':')));
  EXPECT_NE(copied.find("2 records"), std::string::npos) << r.Out;
  // The line end right after OrdersModule rules out a second name: the form the data was copied
  // from stays unmodified.
  EXPECT_NE(r.Out.find("Modified: OrdersModule\n"), std::string::npos);
}

TEST_F(IdeHostDesign, AProviderDroppedOnADatasetConnectsIt) {
  // The same drop is made twice. The first sets the provider and modifies the form; the second
  // finds it already set and must report no change.
  auto r = Run({"--values", "Client.ProviderName", "--drop", "OrdersProvider=Client", "--drop",
                "OrdersProvider=Client", "--structure"});
  ASSERT_EQ(r.Status, 0) << r.Err << r.Out;
  EXPECT_NE(r.Out.find("Values of Client.ProviderName:\n  OrdersProvider\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("Dropped OrdersProvider on Client: changed, the form is modified\n"
                       "Dropped OrdersProvider on Client: nothing changed\n"),
            std::string::npos)
      << r.Out;
  // OrdersProvider stands under Live, the dataset it provides, and Client under OrdersProvider, so
  // the drop shows in the tree as well.
  EXPECT_NE(r.Out.find("Structure of OrdersModule:\n"
                       "  OrdersModule\n"
                       "    Empty (!)\n"
                       "    Defined (!)\n"
                       "    Orders (!)\n"
                       "    Live\n"
                       "      ID\n"
                       "      Item\n"
                       "      Price\n"
                       "      OrdersProvider\n"
                       "        Client\n"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("Modified: OrdersModule\n"), std::string::npos);
}

TEST_F(IdeHostDesign, ADamagedDataFileIsAClearError) {
  // The length of 10 is given because the text ends in a zero byte, which would otherwise end the
  // string at nine characters.
  rtl::SaveStringToFile(Path("bad.cds"), std::string("CDSPACK\x1a\x01\x00", 10) + "garbage");
  auto r = Run({"--run-verb", "Live=Load from File"}, "file " + Path("bad.cds") + "\n");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("bad.cds"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("checksum"), std::string::npos) << r.Err;
  // Bad gestures are one line each.
  for (auto args : std::vector<std::vector<std::string>>{{"--verbs", "Nobody"},
                                                          {"--run-verb", "Live=Fly"},
                                                          {"--drop", "Live"},
                                                          {"--values", "Live.NoSuchProperty"}}) {
    // An unknown component, an unknown verb, a drop without a target and an unknown property must
    // each end with status 1 and exactly one line of error text.
    auto bad = Run(args);
    EXPECT_EQ(bad.Status, 1) << args[0];
    EXPECT_EQ(std::count(bad.Err.begin(), bad.Err.end(), '\n'), 1) << bad.Err;
  }
}
