// The project group: the projects the host has open and the active one.
// Making a project active also makes it the services object's active
// project, which is what GetActiveProject answers.
#pragma once
#include <string>
#include <vector>
#include "platform/host/CustomProject.h"

namespace host {

class TProjectGroup {
public:
  // Adds a project (once); the first one added becomes active.
  void AddProject(const com::IPtr<TBaseProject>& project);
  // Closes the project (Close) and drops it; the next one becomes active.
  bool RemoveProject(TBaseProject* project);
  // Closes and drops every project.
  void Clear();
  int Count() const { return static_cast<int>(FProjects.size()); }
  TBaseProject* Project(int index) const;
  // SameFileName; nil when not open.
  TBaseProject* FindProject(const std::string& fileName) const;
  TBaseProject* ActiveProject() const { return FActive; }
  void SetActiveProject(TBaseProject* project);
  // A project name not used by an open project or a file in `folder` with
  // one of the extensions: name + the smallest free number from 1.
  std::string GetUniqueProjectName(const std::string& name, const std::vector<std::string>& exts,
                                   const std::string& folder) const;
  // A name made from `pattern` (one "%d") with the smallest free number
  // from 1 that names no file in `folder` with one of the extensions.
  std::string GetUniqueName(const std::string& pattern, const std::vector<std::string>& exts,
                            const std::string& folder) const;

private:
  std::vector<com::IPtr<TBaseProject>> FProjects;
  TBaseProject* FActive = nullptr;
};

// The host's one group.
TProjectGroup& ProjectGroup();

}  // namespace host
