// One run of a .NET SDK tool (disco.exe, wsdl.exe) for a web reference: the
// tool is taken from the SDK's bin folder, its command line is echoed to the
// message view when the host asks for that, it runs in the reference folder
// through the host's console process, and its first error line, or its
// failure, is reported to the message view and the current compiler.
#pragma once
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/rtl/SysUtils.h"

namespace svcbrowse {

// A tool run that failed; the message is the failure's text.
class EProcessException : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

struct IFrameworkProxyTool : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{00000000-0000-0000-0000-000000000000}");
  virtual bool Execute(const std::string& arg, const std::string& workDir, const std::vector<std::string>& switches) = 0;
};

// Whether the text may go to a tool as its document URL: an absolute http,
// https or file URL, with no quote or control character, that no tool would
// read as a switch.
bool IsToolURL(const std::string& url);

class TFrameworkProxyTool : public com::TInterfaced<IFrameworkProxyTool> {
public:
  TFrameworkProxyTool(std::string toolName, std::string ext, std::string regValueName);

  // Runs the tool on the URL in workDir with the switches (each begins with
  // a blank of its own); true when it ended with state 0. Raises
  // EProcessException when it failed or could not start, and for an
  // argument that is no tool URL (IsToolURL; an absolute local file name is
  // passed as a file:// URL).
  bool Execute(const std::string& arg, const std::string& workDir, const std::vector<std::string>& switches) override;
  // The tool's full name: the SDK bin folder + the tool's name.
  std::string FindTool();
  // Reports the first error line; true when there was one.
  bool ProcessErrors(const std::vector<std::string>& lines, const std::string& arg);
  // The command line Execute runs.
  std::string CommandLine(const std::string& arg, const std::vector<std::string>& switches);

  const std::string ToolName;
  const std::string Ext;
  const std::string RegValueName;

private:
  std::string FToolPath;
};

}  // namespace svcbrowse
