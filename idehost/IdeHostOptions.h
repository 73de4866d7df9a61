// The command line of idehost.
#pragma once
#include <string>
#include <vector>
#include "platform/rtl/SysUtils.h"

namespace idehost {

// A bad command line: the message is the one line shown to the user.
class EUsageError : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// What the user asked for, before anything is checked on disk.
struct TIdeHostOptions {
  bool Help = false;
  std::string PackagesFolder;         // --packages; empty: the default folder
  std::vector<std::string> Packages;  // --package, in the order given
  // Gestures.
  bool ListGallery = false;           // --list-gallery
  std::string RunGalleryItem;         // --run-gallery
  std::string NewProjectItem;         // --new-project
  std::string Personality;            // --personality
  std::string ProjectFile;            // --project
  std::string SettingsFolder;         // --settings; empty: rtl::SettingsFolder()
  std::string AnswersFile;            // --answers
  std::string OpenProject;            // --open
  bool Build = false;                 // --build
  // Project gestures on the opened project: tree node commands in order
  // ("PATH=CAPTION"), then the tree printed, then the project saved.
  std::vector<std::string> NodeCommands;  // --node-command
  bool PrintTree = false;                 // --tree
  bool SaveProject = false;               // --save
  std::string CompilerLibrary;        // --compiler-library; empty: the default one
  std::string Designer;               // --designer ofm|tfm; empty: ofm
  bool ListMenu = false;              // --list-menu
  std::string RunMenu;                // --run-menu
  bool TransactionServer = false;     // --transaction-server
  std::string HighlightFile;          // --highlight
  // Form designer gestures (--open-form, --verbs, --run-verb, ...): option
  // and value, in the order given.
  std::vector<std::pair<std::string, std::string>> DesignSteps;
  // VCL for .NET form designer gestures (--net-open, ...), in order.
  std::vector<std::pair<std::string, std::string>> DotNetDesignSteps;
};

// Raises EUsageError for an unknown option, a missing value or a
// contradiction. `args` excludes the program name.
TIdeHostOptions ParseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string HelpText();

}  // namespace idehost
