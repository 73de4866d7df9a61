// Gestures on an opened project's tree: node commands, printing, saving.
#include "idehost/IdeHostGestures.h"
#include "platform/host/CustomProject.h"
#include "platform/host/ProjectTree.h"

namespace idehost {

// Commands run first, then printing, then saving, so the output and the file show their effect. A
// failing command raises before the save and leaves the project file untouched.
void RunProjectGestures(TIdeHost& host, const TIdeHostOptions& options, host::TBaseProject& project) {
  if (options.NodeCommands.empty() && !options.PrintTree && !options.SaveProject) return;
  host::TProjectTreeModel& tree = host::ProjectManager();
  // Refreshed before any path is looked up.
  tree.Refresh();
  try {
    for (const std::string& step : options.NodeCommands) {
      size_t eq = step.find('=');
      // Both sides must be non-empty: "=Run" and "P/Node=" are refused. The first equals sign
      // splits, so a caption may contain others.
      if (eq == std::string::npos || eq == 0 || eq + 1 == step.size())
        throw EHostError("--node-command wants PATH=CAPTION, not \"" + step + "\"");
      std::string path = step.substr(0, eq);
      host::TProjectContainer* node = tree.FindNode(path);
      if (!node) throw EHostError("the project tree has no node " + path);
      tree.RunCommand(node, step.substr(eq + 1));
      host.Out() << "Ran " << step.substr(eq + 1) << " on " << path << "\n";
    }
    if (options.PrintTree) host.Out() << tree.Print();
    if (options.SaveProject) {
      project.SaveFile();
      host.Out() << "Saved " << project.FileName << "\n";
    }
  } catch (const host::EToolsAPIError& e) {
    // Tools API errors leave as EHostError with the same message.
    throw EHostError(e.Message);
  }
}

}  // namespace idehost
