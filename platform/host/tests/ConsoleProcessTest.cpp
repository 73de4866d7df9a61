/*
 * Tests splitting and quoting of command lines, then runs a small shell script as a real child
 * process. The fixture writes that script into a fresh folder and empties the process log, so the
 * run tests can compare exact paths, output lines and log entries. They reuse one process object
 * for several runs and check that its state follows the latest one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "platform/host/ConsoleProcess.h"
#include "platform/rtl/Classes.h"

namespace {

using host::SplitCommandLine;

// Quotes group text without ending an argument, so "a b"c becomes the single argument a bc. A
// doubled quote inside quotes stands for one quote, an empty pair still makes an argument, and an
// unclosed quote runs to the end.
TEST(ConsoleProcess, SplitsCommandTextsByTheWindowsRules) {
  struct {
    const char* Text;
    std::vector<std::string> Args;
  } cases[] = {
      {"", {}},
      {"  al.exe  @x.rsp ", {"al.exe", "@x.rsp"}},
      {"\"C:\\Program Files\\al.exe\" a", {"C:\\Program Files\\al.exe", "a"}},
      {"p \"a b\"c d", {"p", "a bc", "d"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},     // 2n+1 backslashes: n and a quote
      {"p \"a\\\\\" b", {"p", "a\\", "b"}},  // 2n backslashes: n, the quote closes
      {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},   // no quote after: literal
      {"p \"a\"\"b\" c", {"p", "a\"b", "c"}},
      {"p \"\"", {"p", ""}},
      {"p\t\"unclosed arg", {"p", "unclosed arg"}},
      {"\\\\srv\\x.exe \"q\"", {"\\\\srv\\x.exe", "q"}},  // the program keeps its backslashes
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.Text), c.Args) << c.Text;
}

TEST(ConsoleProcess, QuotedNamesComeBackUnchanged) {
  // The hard names are those with a backslash before a quote or at the end, where it would
  // otherwise escape the closing quote.
  for (std::string name : {"plain", "with blank", "end\\", "quote\"inside", "a\\\"b", "", "/p/x y/App.resources.dll"}) {
    std::string q = host::QuoteFileName(name);
    EXPECT_EQ(q.front(), '"');
    auto args = SplitCommandLine("tool " + q + " next");
    // Exactly three arguments prove that the quoted name neither split nor swallowed the word
    // after it.
    ASSERT_EQ(args.size(), 3u) << q;
    EXPECT_EQ(args[1], name) << q;
  }
  EXPECT_EQ(host::QuoteFileName("/p/de/App.resources.dll"), "\"/p/de/App.resources.dll\"");
}

class ConsoleProcessRun : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = rtl::CreateUniqueDir({}, "proc");
    Tool = Dir + "/tool.exe";
    // Prints its folder and arguments, a line on standard error, and exits
    // with the code its first argument names.
    rtl::SaveStringToFile(Tool,
                          "#!/bin/sh\npwd\nfor a in \"$@\"; do echo \"[$a]\"; done\nprintf 'err line\\r\\n' >&2\n"
                          "printf 'no newline'\nexit \"$1\"\n");
    ::chmod(Tool.c_str(), 0755);
    rtl::ForceDirectories(Dir + "/work");
    host::ClearProcessLog();
  }
  void TearDown() override {
    // The script and the work folder go first, as a folder must be empty to be removed.
    std::remove(Tool.c_str());
    rtl::RemoveDir(Dir + "/work");
    rtl::RemoveDir(Dir);
  }
  std::string Dir, Tool;
};

TEST_F(ConsoleProcessRun, RunsWithoutAShellInTheFolderGivenAndReportsLines) {
  host::TProgressProcess p;
  p.DisplayFile = "tool.exe";
  p.SearchPath = Dir;
  // A shell would expand $HOME and end the command at the semicolon; the expected line [$HOME;x]
  // shows that neither happens.
  p.CommandLine = "tool.exe 3 \"a b\" $HOME;x";
  p.CurrentDirectory = Dir + "/work";
  std::vector<std::string> seen;
  p.OnOutputLine = [&](const std::string& line, bool isError) { seen.push_back((isError ? "E:" : "O:") + line); };
  p.Run();
  // The script started and ended with 3, and a nonzero exit code counts as failed.
  EXPECT_EQ(p.State(), host::psFailed);
  EXPECT_EQ(p.ExitCode(), 3);
  EXPECT_EQ(p.ProgramFile(), Tool);
  // The last text has no line end and is still reported, while the error line loses both its
  // carriage return and line feed.
  EXPECT_EQ(p.OutputLines(), (std::vector<std::string>{Dir + "/work", "[3]", "[a b]", "[$HOME;x]", "no newline"}));
  EXPECT_EQ(p.ErrorLines(), (std::vector<std::string>{"err line"}));
  // Five output lines and one error line; their order across the two streams is left open.
  EXPECT_EQ(seen.size(), 6u);
  auto log = host::ProcessLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].CurrentDirectory, Dir + "/work");
  EXPECT_EQ(log[0].ExitCode, 3);

  p.CommandLine = host::QuoteFileName(Tool) + " 0";
  p.Run();
  EXPECT_EQ(p.State(), host::psSucceeded);
  // Named without its extension, on the path or with its folder.
  for (std::string cmd : {std::string("tool 0"), host::QuoteFileName(Dir + "/tool") + " 0"}) {
    p.CommandLine = cmd;
    p.Run();
    EXPECT_EQ(p.State(), host::psSucceeded) << cmd;
    EXPECT_EQ(p.ProgramFile(), Tool);
  }
}

TEST_F(ConsoleProcessRun, CouldNotStartIsAStateOfItsOwn) {
  host::TConsoleProcess p;
  p.SearchPath = Dir;
  // Three ways to fail: a name not on the search path, an empty command, and a full path to no
  // file.
  for (std::string cmd : {std::string("missing.exe 0"), std::string(), Dir + "/missing.exe 0"}) {
    p.CommandLine = cmd;
    p.Run();
    EXPECT_EQ(p.State(), host::psNotStarted) << cmd;
    // The value -1 marks that no exit code exists, so it cannot be mistaken for one the tool gave.
    EXPECT_EQ(p.ExitCode(), -1);
    EXPECT_FALSE(p.StartError().empty());
  }
  // A tool that exits with 2 has failed; it was found.
  p.CommandLine = "tool.exe 2";
  p.Run();
  EXPECT_EQ(p.State(), host::psFailed);
  EXPECT_EQ(p.ExitCode(), 2);
  // A working folder that does not exist keeps the tool from starting.
  p.CurrentDirectory = Dir + "/nowhere";
  // The command is the one that just ran, so the folder alone accounts for the different state.
  p.Run();
  EXPECT_EQ(p.State(), host::psNotStarted);
}

}  // namespace
