// What the web-reference tests share: a host with a message view, a fake SDK
// bin folder holding the fake tool under the tools' names, and helpers to
// read what the tools were given.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/dotnet/Framework.h"
#include "platform/host/CompIntf.h"
#include "platform/host/EnvironmentOptions.h"
#include "testsupport/TestHost.h"

namespace svcbrowse::test {

class TWebRefTest : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    FakeBin = Host->Root / "sdk bin";
    std::filesystem::create_directories(FakeBin);
    for (const char* tool : {"disco.exe", "wsdl.exe"})
      std::filesystem::copy_file(WEBREF_FAKE_TOOL, FakeBin + "/" + tool);
    LogFile = Host->Root / "tool.log";
    ::setenv("WEBREF_FAKE_LOG", LogFile.c_str(), 1);
    host::SetCurrentCompiler(&Compiler);
  }
  void TearDown() override {
    for (const char* v : {"WEBREF_FAKE_LOG", "WEBREF_FAKE_COPY", "WEBREF_FAKE_STDOUT", "WEBREF_FAKE_STDERR",
                          "WEBREF_FAKE_EXIT", "DISCO_WEBREF_FAKE_COPY", "DISCO_WEBREF_FAKE_EXIT",
                          "DISCO_WEBREF_FAKE_STDOUT", "WSDL_WEBREF_FAKE_COPY", "WSDL_WEBREF_FAKE_EXIT",
                          "WSDL_WEBREF_FAKE_STDOUT"})
      ::unsetenv(v);
    host::SetCurrentCompiler(nullptr);
    dotnet::SetFrameworkSDKbin("");
    host::EnvironmentOptions().ShowCommandLine = false;
    THostTest::TearDown();
  }
  // The fake tools answer for the SDK.
  void UseFakeTools() { dotnet::SetFrameworkSDKbin(FakeBin); }
  // Each run the fake logged: tool name, folder, then the arguments.
  std::vector<std::vector<std::string>> Runs() {
    std::vector<std::vector<std::string>> runs(1);
    for (const std::string& l : testsupport::Lines(testsupport::ReadFile(LogFile))) {
      if (l == "--")
        runs.emplace_back();
      else
        runs.back().push_back(l);
    }
    runs.pop_back();
    return runs;
  }
  // "prefix|file|text" of each tool line of the message view.
  std::vector<std::string> ToolLines() {
    std::vector<std::string> r;
    for (const auto& l : Services->Lines)
      if (l.Type == host::TMessageServices::ltTool) r.push_back(l.Prefix + "|" + l.FileName + "|" + l.Text);
    return r;
  }

  std::string FakeBin, LogFile;
  host::TCurrentCompiler Compiler;
};

}  // namespace svcbrowse::test
