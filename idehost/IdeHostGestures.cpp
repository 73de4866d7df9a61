/*
 * Carries out the gallery and main-menu gestures: it lists what the packages registered, or runs
 * one item or command. A running gesture gets its driver from MakeGestureDriver, sets the active
 * project in the host services, and then passes its work as a function to PerformDialogGesture.
 * That function commits the files written and prints a summary, or rolls them back and raises
 * EHostError. It remembers the active project on entry, so callers must set ActiveProject before
 * calling it.
 */
#include "idehost/IdeHostGestures.h"
#include "platform/host/ProjectFileUtils.h"
#include <unistd.h>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include "platform/host/Gallery.h"
#include "platform/host/HostServices.h"
#include "platform/host/IdeMenus.h"
#include "platform/rtl/Registry.h"
#include "platform/vcl/UIDriver.h"

namespace idehost {

namespace {

const char* KindName(host::TGalleryItemKind k) {
  switch (k) {
    case host::gkModule: return "module";
    case host::gkProject: return "project";
    default: return "other";
  }
}

// Prints a page heading whenever the page differs from the previous item's, so a page gets a
// single heading only when its items come one after another.
void ListItems(std::ostream& out, const std::string& personality, bool onlyAllPersonalities) {
  std::string page;
  bool any = false;
  for (const host::TGalleryItem& i : host::Gallery().Items(personality)) {
    // Skipped before any is set, so a list whose items are all filtered out still prints "(no
    // items)".
    if (onlyAllPersonalities && !i.Personality.empty()) continue;
    // The test of any gives the first item a heading even when its page is empty, which would
    // otherwise equal the initial page.
    if (!any || !rtl::SameText(page, i.Page)) {
      page = i.Page;
      out << "  " << (page.empty() ? "(no page)" : page) << "\n";
    }
    any = true;
    out << "    " << i.Name << " [" << i.IDString << "] " << KindName(i.Kind) << " wizard";
    if (!i.Comment.empty()) out << ": " << i.Comment;
    out << "\n";
  }
  if (!any) out << "  (no items)\n";
}

// Sets the gesture's UI driver; the default one is back however the gesture ends.
class TDriverScope {
public:
  explicit TDriverScope(std::shared_ptr<vcl::TUIDriver> driver) { vcl::SetUIDriver(std::move(driver)); }
  ~TDriverScope() { vcl::SetUIDriver(nullptr); }
  // A copy's destructor would put the default driver back while the gesture is still running, so
  // copying is ruled out.
  TDriverScope(const TDriverScope&) = delete;
  TDriverScope& operator=(const TDriverScope&) = delete;
};

// What the gesture did: the project it created or changed, and every file it
// wrote besides (the message view printed its lines as they came).
void PrintSummary(std::ostream& out, host::THostServices& services,
                  const std::vector<host::THostServices::TWrittenFile>& written) {
  // A file written twice counts as created when it did not exist before the first write.
  std::vector<const host::THostServices::TWrittenFile*> files;
  // The first record of a name wins. A new file written twice has the records Existed = false,
  // then true; only the first is kept, and the file is reported as created. The kept pointers
  // point into written, which outlives them.
  for (const auto& w : written) {
    bool seen = false;
    for (const auto* f : files) seen = seen || rtl::SameFileName(f->FileName, w.FileName);
    if (!seen) files.push_back(&w);
  }
  if (services.ActiveProject) {
    std::string name = services.ActiveProject->GetFileName();
    std::string state;
    for (const auto* f : files)
      if (rtl::SameFileName(f->FileName, name)) state = f->Existed ? "changed" : "created";
    // An empty state means the gesture has no write recorded for the project. It is then unchanged
    // when its file exists, and gets no line at all when it does not.
    if (state.empty() && rtl::FileExists(name)) state = "unchanged";
    // a new project the gesture added nothing to was never written
    if (!state.empty()) out << "Project: " << name << " (" << state << ")\n";
  }
  bool any = false;
  for (const auto* f : files) {
    // The project has its own line above. A gesture that wrote only the project therefore prints
    // that line and then "No files were created."
    if (services.ActiveProject && rtl::SameFileName(f->FileName, services.ActiveProject->GetFileName())) continue;
    if (!any) out << "Files:\n";
    any = true;
    out << "  " << (f->Existed ? "replaced " : "created ") << f->FileName << "\n";
  }
  if (!any) out << "No files were created.\n";
}

}  // namespace

// Runs the gesture with the driver answering its dialogs: a failure takes
// back every file it wrote; success prints the summary, and a warning for
// answers left over.
void PerformDialogGesture(TIdeHost& host, host::THostServices& services, const std::shared_ptr<vcl::TUIDriver>& driver,
                          const std::shared_ptr<vcl::TScriptedUIDriver>& script, const std::function<void()>& gesture) {
  // Kept for the failure path, which makes this project active again whatever the gesture switched
  // to.
  com::IPtr<host::IOTAProject> project = services.ActiveProject;
  // Emptied first, so that the messages RunMenuCommand prints afterwards come from this gesture
  // alone.
  vcl::UIRecord().Clear();
  try {
    // The scope lies inside the try block, so dialogs raised while saving are answered by the
    // driver too, and the default driver is back before the catch block rolls anything back.
    TDriverScope scope(driver);
    gesture();
    // What the gesture made is on disk when it ends.
    host::SaveAllModules();
  } catch (const std::exception& e) {
    services.Rollback();
    services.ActiveProject = project;
    if (auto* r = dynamic_cast<const rtl::Exception*>(&e)) throw EHostError(r->Message);
    throw EHostError(e.what());
  }
  // Copied before Commit, so the summary does not depend on what Commit does to the services' own
  // list.
  std::vector<host::THostServices::TWrittenFile> written = services.WrittenFiles();
  services.Commit();
  PrintSummary(host.Out(), services, written);
  // Set only when there is an answers file; a terminal or the empty driver gives no warning.
  if (script && !script->Finished()) host.Warn("answers not used: " + script->Unused());
}

void ListGallery(TIdeHost& host, const TIdeHostOptions& options) {
  std::ostream& out = host.Out();
  if (!options.Personality.empty()) {
    out << "Gallery items for " << options.Personality << ":\n";
    ListItems(out, options.Personality, false);
    return;
  }
  // Without --personality each registered personality gets its own list. When none is registered,
  // the items for an empty personality are listed under a plain heading instead.
  std::vector<std::string> personalities = host::Gallery().Personalities();
  for (const std::string& p : personalities) {
    out << "Gallery items for " << p << ":\n";
    ListItems(out, p, false);
  }
  if (personalities.empty()) {
    out << "Gallery items:\n";
    ListItems(out, {}, false);
  }
}

// Leaves script untouched unless an answers file is given, which is how PerformDialogGesture knows
// whether to look for unused answers.
std::shared_ptr<vcl::TUIDriver> MakeGestureDriver(TIdeHost& host, const TIdeHostOptions& options,
                                                  std::shared_ptr<vcl::TScriptedUIDriver>& script) {
  if (!options.AnswersFile.empty()) {
    script = std::make_shared<vcl::TScriptedUIDriver>();
    try {
      script->LoadScript(host::ReadTextFile(options.AnswersFile), options.AnswersFile);
    } catch (const rtl::Exception& e) {
      throw EHostError(e.Message);
    }
    script->StopOnShownError = true;
    return script;
  }
  // Only standard input is tested, so questions are still asked when the output goes to a file.
  if (isatty(STDIN_FILENO)) return std::make_shared<vcl::TConsoleUIDriver>(std::cin, host.Out());
  // A script with nothing loaded has no answer for any dialog, so one that comes up ends the
  // gesture instead of waiting for input.
  auto none = std::make_shared<vcl::TScriptedUIDriver>();
  none->StopOnShownError = true;
  return none;
}

// Settles the personality in the order --personality, the project's, the item's own. The project
// is opened before the item is looked up because its personality takes part in the search.
void RunGalleryItem(TIdeHost& host, const TIdeHostOptions& options) {
  host::THostServices* services = host::IDEServices();
  if (!services) throw EHostError("the host services are not installed");

  std::string settings = options.SettingsFolder.empty() ? rtl::SettingsFolder() : options.SettingsFolder;
  if (!rtl::ForceDirectories(settings)) throw EHostError("cannot create the settings folder " + settings);
  services->SettingsDirectory = settings;
  if (!options.Designer.empty()) services->ActiveDesignerType = options.Designer;

  std::shared_ptr<vcl::TScriptedUIDriver> script;
  std::shared_ptr<vcl::TUIDriver> driver = MakeGestureDriver(host, options, script);

  const std::string& projectFile = options.ProjectFile;
  com::IPtr<host::TProject> project;
  try {
    // A file that does not exist is no error yet: whether it is needed or becomes a new project
    // depends on the item's kind, known only after the lookup.
    if (!projectFile.empty() && rtl::FileExists(projectFile)) project = host::TProject::Open(projectFile);
  } catch (const rtl::Exception& e) {
    throw EHostError(e.Message);
  }
  std::string personality = options.Personality;
  if (personality.empty() && project) personality = project->Personality;

  host::TGalleryItem item;
  try {
    item = host::Gallery().Find(options.RunGalleryItem, personality);
  } catch (const host::EToolsAPIError& e) {
    throw EHostError(e.Message);
  }
  if (personality.empty()) personality = item.Personality;
  // For example, --personality NimbrelPlusPlus.Personality with an Orvane.Personality project
  // stops here, before the wizard runs.
  if (project && !rtl::SameText(project->Personality, personality))
    throw EHostError("the project " + projectFile + " is a " + project->Personality + " project, not " + personality);
  // A project wizard makes its own project; the others add to one.
  if (!project && item.Kind != host::gkProject) {
    if (projectFile.empty()) throw EHostError("the module wizard " + item.Name + " needs --project FILE");
    if (personality.empty())
      throw EHostError("--personality is needed to create the project " + projectFile);
    std::string full = rtl::ExpandFileName(projectFile);
    if (!rtl::DirectoryExists(rtl::ExtractFileDir(full)))
      throw EHostError("the folder of the project " + projectFile + " does not exist");
    // written with its first module, so a gesture that adds none leaves no file
    project = new host::TProject(full, personality);
  }

  // A project item asks for its file name: --project answers.
  if (item.Kind == host::gkProject && !projectFile.empty()) host::SetNewProjectFileName(projectFile);
  // Null when a project item runs without an existing project file; the wizard then has to set the
  // project it makes.
  services->ActiveProject = project.get();
  services->Personality = personality;
  PerformDialogGesture(host, *services, driver, script, [&] { host::Gallery().Execute(item); });
  host::SetNewProjectFileName({});
}

void ListMenu(TIdeHost& host, const TIdeHostOptions&) {
  if (!host::VarnelIDE) throw EHostError("the host has no main window");
  host.Out() << "Main menu:\n" << host::VarnelIDE->DescribeMainMenu();
}

// Unlike RunGalleryItem, this opens the --project file without testing that it exists, so no new
// project is made from a missing file.
void RunMenuCommand(TIdeHost& host, const TIdeHostOptions& options) {
  host::THostServices* services = host::IDEServices();
  if (!services || !host::VarnelIDE) throw EHostError("the host has no main window");
  std::shared_ptr<vcl::TScriptedUIDriver> script;
  std::shared_ptr<vcl::TUIDriver> driver = MakeGestureDriver(host, options, script);
  com::IPtr<host::TProject> project;
  if (!options.ProjectFile.empty()) {
    try {
      project = host::TProject::Open(options.ProjectFile);
    } catch (const rtl::Exception& e) {
      throw EHostError(e.Message);
    }
    services->Personality = project->Personality;
  }
  // Without --project this clears the active project, so the command does not see one left by an
  // earlier gesture.
  services->ActiveProject = project.get();
  PerformDialogGesture(host, *services, driver, script, [&] { host::VarnelIDE->RunMenuCommand(options.RunMenu); });
  // A command that reports through message boxes (a tool run's result) is
  // read there; an answers file gives no other sight of them.
  static const char* const kinds[] = {"warning", "error", "information", "confirmation", "message"};
  // The message type indexes kinds directly, so the table must keep the order of the types and
  // have an entry for each. This is reached only on success, as a failed gesture has thrown by
  // now.
  for (const auto& m : vcl::UIRecord().Messages)
    host.Out() << "Message shown (" << kinds[m.Type] << "): " << vcl::ShownText(m.Text) << "\n";
  for (const std::string& e : vcl::UIRecord().Exceptions) host.Out() << "Error shown: " << vcl::ShownText(e) << "\n";
}

}  // namespace idehost
