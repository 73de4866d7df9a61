#include "idehost/IdeHostOptions.h"
#include <functional>
#include <map>

namespace idehost {

namespace {
struct TOption {
  bool TakesValue;
  std::function<void(TIdeHostOptions&, const std::string&)> Apply;
};

const std::map<std::string, TOption>& Options() {
  static const std::map<std::string, TOption> options = {
      {"--help", {false, [](TIdeHostOptions& o, const std::string&) { o.Help = true; }}},
      {"-h", {false, [](TIdeHostOptions& o, const std::string&) { o.Help = true; }}},
      {"--packages", {true, [](TIdeHostOptions& o, const std::string& v) { o.PackagesFolder = v; }}},
      {"--package", {true, [](TIdeHostOptions& o, const std::string& v) { o.Packages.push_back(v); }}},
      {"--list-gallery", {false, [](TIdeHostOptions& o, const std::string&) { o.ListGallery = true; }}},
      {"--run-gallery", {true, [](TIdeHostOptions& o, const std::string& v) { o.RunGalleryItem = v; }}},
      {"--personality", {true, [](TIdeHostOptions& o, const std::string& v) { o.Personality = v; }}},
      {"--project", {true, [](TIdeHostOptions& o, const std::string& v) { o.ProjectFolder = v; }}},
      {"--answers", {true, [](TIdeHostOptions& o, const std::string& v) { o.AnswersFile = v; }}},
  };
  return options;
}
}  // namespace

TIdeHostOptions ParseCommandLine(const std::vector<std::string>& args) {
  TIdeHostOptions o;
  // Asking for help is never an error, whatever else the line holds.
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      o.Help = true;
      return o;
    }
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    // Both "--opt value" and "--opt=value".
    if (size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inlineValue = true;
    }
    auto it = Options().find(name);
    if (it == Options().end()) {
      if (!name.starts_with("-")) throw EUsageError("unexpected argument " + args[i] + " (see idehost --help)");
      throw EUsageError("unknown option " + name + " (see idehost --help)");
    }
    if (it->second.TakesValue && !inlineValue) {
      if (i + 1 >= args.size()) throw EUsageError("option " + name + " needs a value");
      value = args[++i];
    } else if (!it->second.TakesValue && inlineValue) {
      throw EUsageError("option " + name + " takes no value");
    }
    if (it->second.TakesValue && value.empty()) throw EUsageError("option " + name + " needs a value");
    it->second.Apply(o, value);
  }
  if (o.ListGallery && !o.RunGalleryItem.empty())
    throw EUsageError("--list-gallery and --run-gallery cannot be used together");
  if (!o.RunGalleryItem.empty() && o.ProjectFolder.empty())
    throw EUsageError("--run-gallery needs --project FOLDER");
  return o;
}

std::string HelpText() {
  return R"(Usage: idehost [options]

The IDE host: loads the design-time packages, lets them register their
wizards, menu items, personalities and editors, performs the gestures given on
the command line, and unloads the packages again. It runs headless: dialogs
are answered from an answers file. Messages of the message view go to
standard output; errors go to standard error as one line, with a non-zero
exit status.

Packages:
  --packages DIR       load every package (*.so) in DIR, in name order; the
                       default folder is ../packages beside the executable
  --package FILE       load only this package (may be repeated; loaded in the
                       order given); a name without a folder is looked up in
                       the packages folder, with or without ".so"

Gestures:
  --list-gallery       list the gallery items the packages registered
  --personality ID     the personality whose gallery items are listed or run
                       (for example "CSharp.Personality")
  --run-gallery ITEM   run the gallery item ITEM (its id or its name) and
                       create what it creates in the project folder
  --project DIR        the project folder in which new projects and modules
                       are created (needed by --run-gallery)
  --answers FILE       the answers to the dialogs the gesture opens, one per
                       line: "FormClass.Control=value" sets a control,
                       "FormClass=Button" presses a button

Other:
  -h, --help           show this text

Exit status: 0 on success, 1 when a package or gesture fails, 2 for a bad
command line.
)";
}

}  // namespace idehost
