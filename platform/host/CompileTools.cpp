/*
 * Makes a .resources file from a .resx file by running resgen.exe, and holds the two hooks for the
 * events around a compile.
 */
#include "platform/host/CompileTools.h"
#include <filesystem>
#include "platform/host/ConsoleProcess.h"

namespace host {

std::function<void(com::IInterface*, ICustomProject*, bool&)> EvBeforeCompile;
std::function<void(com::IInterface*, ICustomProject*, bool)> EvAfterCompile;

bool CompileResX(const std::string& resxFile, std::string& error) {
  namespace fs = std::filesystem;
  std::string target = rtl::ChangeFileExt(resxFile, ".resources");
  std::error_code ec;
  // Equal times count as up to date, and then no process is started.
  if (fs::exists(target, ec) && fs::last_write_time(target, ec) >= fs::last_write_time(resxFile, ec)) return true;
  TConsoleProcess process;
  process.CommandLine = "resgen.exe " + QuoteFileName(resxFile) + " " + QuoteFileName(target);
  process.CurrentDirectory = rtl::ExtractFileDir(resxFile);
  process.Run();
  if (process.State() == psSucceeded) return true;
  // The reason is the start error if the tool never ran, else its last error line, else the exit
  // code, as in "resgen.exe ended with exit code 1".
  error = process.State() == psNotStarted ? process.StartError()
                                          : (process.ErrorLines().empty() ? "resgen.exe ended with exit code " +
                                                                                std::to_string(process.ExitCode())
                                                                          : process.ErrorLines().back());
  return false;
}

}  // namespace host
