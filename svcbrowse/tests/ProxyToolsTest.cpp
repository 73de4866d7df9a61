/*
 * Runs the wrapper around the disco and wsdl command-line tools and checks what it passes to them
 * and what it reports back. Most tests install fake tools that log their folder and arguments;
 * environment variables set their output and exit status. The outcome of a run shows in three
 * places: the answer or exception of Execute, the lines in the message view, and the current
 * compiler's CompileResult.
 */
#include <gtest/gtest.h>
#include "platform/host/ConsoleProcess.h"
#include "svcbrowse/ProxyTools.h"
#include "svcbrowse/tests/WebRefFixture.h"

namespace svcbrowse::test {
namespace {

using ToolRunTest = TWebRefTest;

// Written the way ToolLines gives a message, with bars between its parts. The middle part, which
// holds the URL in other messages, is empty here.
const std::string NotFound = "Fatal Error||disco.exe could not be found on the search path or in the registry";

TEST_F(ToolRunTest, OutcomesAreReportedAsTheHostExpects) {
  UseFakeTools();
  const std::string url = "http://127.0.0.1/Calc.wsdl";
  struct {
    const char* Name;
    const char* Stdout;
    const char* Stderr;
    const char* Exit;
    bool Ok;        // Execute's answer when it does not raise
    bool Raises;
    std::string Raised;
    // An error line sets this to 3 even when the tool exits with 0 and Execute answers true.
    int CompileResult;
    // The text after "error:" is reported in capitals and keeps its leading blank, as in " GONE".
    // The lines of stderr are joined with a blank after each, so "first" and "second" become
    // "first second " with a blank at the end.
    std::vector<std::string> Lines;
  } cases[] = {
      {"clean run", "Mono Web Service Discovery Tool", "", "0", true, false, "", 0, {}},
      // mono's disco on a missing document: exit 0 and the error on stdout
      {"error line, exit 0", "Disco found nothing\nERROR: There was an error downloading", "", "0", true, false, "", 3,
       {"External Tool Error|" + url + "| THERE WAS AN ERROR DOWNLOADING", NotFound}},
      // mono's wsdl fails with 2: that is the tool's status, not "could not start"
      {"error line, exit 2", "Error: Initialization failure.", "", "2", false, true,
       "disco.exe could not be found on the search path or in the registry", 3,
       {"External Tool Error|" + url + "| INITIALIZATION FAILURE.", NotFound}},
      {"stderr, exit 1", "", "first\nsecond", "1", false, true, "first second ", 3,
       {"Fatal Error|" + url + "|first second "}},
      {"error on stderr only", "banner", "warning\nfatal error: gone", "1", false, true, "warning fatal error: gone ", 3,
       {"External Tool Error|" + url + "| GONE", "Fatal Error|" + url + "|warning fatal error: gone "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Services->ClearMessages();
    // The compiler object serves all cases, so a 3 from the case before must be cleared.
    Compiler.CompileResult = 0;
    ::setenv("WEBREF_FAKE_STDOUT", c.Stdout, 1);
    ::setenv("WEBREF_FAKE_STDERR", c.Stderr, 1);
    ::setenv("WEBREF_FAKE_EXIT", c.Exit, 1);
    com::IPtr<TFrameworkProxyTool> tool(new TFrameworkProxyTool("disco.exe", ".map", "DiscoExeLocation"));
    // Caught by hand instead of with EXPECT_THROW, so that the message can be compared as well.
    if (c.Raises) {
      try {
        tool->Execute(url, Host->Root.Path(), {});
        ADD_FAILURE() << "no exception";
      } catch (const EProcessException& e) {
        EXPECT_EQ(e.Message, c.Raised);
      }
    } else {
      EXPECT_EQ(tool->Execute(url, Host->Root.Path(), {}), c.Ok);
    }
    EXPECT_EQ(ToolLines(), c.Lines);
    EXPECT_EQ(Compiler.CompileResult, c.CompileResult);
  }
}

TEST_F(ToolRunTest, MissingToolIsReportedTwiceAndRaises) {
  // Points the lookup at a folder that does not exist, and no fake tools are installed, so
  // disco.exe cannot be found.
  dotnet::SetFrameworkSDKbin(Host->Root / "no such folder");
  com::IPtr<TFrameworkProxyTool> tool(new TFrameworkProxyTool("disco.exe", ".map", "DiscoExeLocation"));
  EXPECT_THROW(tool->Execute("http://127.0.0.1/x.wsdl", Host->Root.Path(), {}), EProcessException);
  EXPECT_EQ(ToolLines(), (std::vector<std::string>{NotFound, NotFound}));
  EXPECT_EQ(Compiler.CompileResult, 3);
  // Without a current compiler nothing is set, and nothing breaks.
  host::SetCurrentCompiler(nullptr);
  EXPECT_THROW(tool->Execute("http://127.0.0.1/x.wsdl", Host->Root.Path(), {}), EProcessException);
}

TEST_F(ToolRunTest, ArgumentsReachTheToolWholeInItsFolder) {
  UseFakeTools();
  host::EnvironmentOptions().ShowCommandLine = true;
  std::string work = Host->Root / "Web References/My Ref";
  std::filesystem::create_directories(work);
  std::string before = rtl::GetCurrentDir();
  com::IPtr<TFrameworkProxyTool> tool(new TFrameworkProxyTool("wsdl.exe", ".wsdl", "WsdlExeLocation"));
  const std::string url = "http://127.0.0.1/a b/Calc.asmx?wsdl";
  // Each switch brings its own leading blank and CommandLine adds another, which explains the
  // double blanks in the expected text.
  std::vector<std::string> switches = {" /n:\"My Shop\"", " /o:Reference.cs", " /l:CS"};
  EXPECT_EQ(tool->CommandLine(url, switches),
            "\"" + FakeBin + "/wsdl.exe\" \"" + url + "\"  /n:\"My Shop\"  /o:Reference.cs  /l:CS");
  EXPECT_TRUE(tool->Execute(url, work, switches));
  // The tool ran in the work folder, but the caller's current folder must not have moved.
  EXPECT_EQ(rtl::GetCurrentDir(), before);
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  // The quotes only group: /n:"My Shop" reaches the tool as the single argument /n:My Shop. The
  // double blanks do not produce empty arguments.
  EXPECT_EQ(runs[0], (std::vector<std::string>{"wsdl.exe", work, url, "/n:My Shop", "/o:Reference.cs", "/l:CS"}));
  // The echo: a parent line, then each blank-separated piece under it.
  const auto& lines = Services->Lines;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].Text, "wsdl.exe Command Line");
  std::vector<std::string> pieces;
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].Parent, lines[0].Id);
    pieces.push_back(lines[i].Text);
  }
  // A blank inside quotes does not split a piece, and here the quotes stay, unlike in the argument
  // that the tool receives.
  EXPECT_EQ(pieces, (std::vector<std::string>{"\"" + FakeBin + "/wsdl.exe\"", "\"" + url + "\"", "/n:\"My Shop\"",
                                              "/o:Reference.cs", "/l:CS"}));
  // With the option off, nothing about the command line is shown.
  host::EnvironmentOptions().ShowCommandLine = false;
  Services->ClearMessages();
  EXPECT_TRUE(tool->Execute(url, work, switches));
  EXPECT_TRUE(Services->Lines.empty());
}

TEST_F(ToolRunTest, OnlyAbsoluteWebOrFileURLsReachATool) {
  UseFakeTools();
  // Refused are an empty text, anything that starts like an option, a relative name, another
  // scheme, a scheme without a host, and a URL with a quote or line break, which could end the
  // argument early and add a switch of its own.
  struct {
    std::string Arg;
    bool Runs;
    std::string Passed;
  } cases[] = {
      {"http://127.0.0.1/x.wsdl", true, "http://127.0.0.1/x.wsdl"},
      {"HTTPS://example.org/x?wsdl", true, "HTTPS://example.org/x?wsdl"},
      {"file:///srv/x.wsdl", true, "file:///srv/x.wsdl"},
      // a local file goes as a URL, or disco takes it for an option
      {"/srv/my docs/x.wsdl", true, "file:///srv/my%20docs/x.wsdl"},
      {"", false, ""},
      {"-o:../../evil", false, ""},
      {"x.wsdl", false, ""},
      {"ftp://host/x.wsdl", false, ""},
      {"http://host/x\" /o:evil.cs", false, ""},
      {"http://host/x\n/o:evil", false, ""},
      {"http://", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arg);
    // The log of the previous case would otherwise be counted as a run of this one.
    std::filesystem::remove(LogFile);
    com::IPtr<TFrameworkProxyTool> tool(new TFrameworkProxyTool("disco.exe", ".map", "DiscoExeLocation"));
    if (c.Runs) {
      EXPECT_TRUE(tool->Execute(c.Arg, Host->Root.Path(), {}));
      auto runs = Runs();
      ASSERT_EQ(runs.size(), 1u);
      // A logged run starts with the tool's name and its folder, so the first real argument is at
      // index 2.
      EXPECT_EQ(runs[0].at(2), c.Passed);
    } else {
      EXPECT_THROW(tool->Execute(c.Arg, Host->Root.Path(), {}), EProcessException);
      // The exception alone would not show whether the tool had been started before it was raised;
      // the empty log does.
      EXPECT_TRUE(Runs().empty());
    }
  }
}

}  // namespace
}  // namespace svcbrowse::test
