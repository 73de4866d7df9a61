// The Visual Basic source creators: each fills a template of the host
// template folder's "vb" subfolder with a few named values, after adding
// the references the new file needs to its project. One template filter
// serves the package; it is made on first use and released at unload.
#pragma once
#include <string>
#include "platform/host/Creators.h"

namespace basiclang {

class TVBSourceCreator : public com::TInterfaced<host::ICreatorFileOptions, host::ISourceCreator> {
public:
  // `project` may be none: then the namespace is empty and no reference is added.
  TVBSourceCreator(std::string fileName, com::IPtr<host::IOTAProject> project, bool mainEntry)
      : FFileName(std::move(fileName)), FProject(std::move(project)), FMainEntry(mainEntry) {}

  // ICreatorFileOptions
  std::string GetFileSystem() override { return {}; }
  bool GetUnNamed() override { return !FMainEntry; }
  // ISourceCreator
  int GetCreatorKind() override { return 0; }
  com::IPtr<host::IOTAFile> GetSourceFile() override { return host::StringToFile(GetSource(), FFileName); }
  std::string GetLanguage() override { return "vb"; }
  bool GetShowSource() override { return true; }
  bool GetIncludeInProject() override { return true; }

  const std::string& FileName() const { return FFileName; }

protected:
  // The subclass's text.
  virtual std::string GetSource() = 0;
  // The project file's name part, "" without a project.
  std::string GetNamespace() const;
  // The creator file's name part.
  std::string NamePart() const;
  const char* MainEntryValue() const { return FMainEntry ? "TRUE" : "FALSE"; }
  void AddReferences(const std::vector<std::string>& names);
  // Expands the template of the "vb" folder with the values.
  std::string Expand(const std::string& templateFile, const host::TTemplateValues& values);

private:
  std::string FFileName;
  com::IPtr<host::IOTAProject> FProject;
  com::IPtr<host::ICustomProjectGroupProject> FGroupProject;  // taken on first use
  bool FMainEntry;
};

class TVBWinFormSourceCreator : public TVBSourceCreator {
public:
  using TVBSourceCreator::TVBSourceCreator;

protected:
  std::string GetSource() override;
};
class TVBUserControlSourceCreator : public TVBSourceCreator {
public:
  using TVBSourceCreator::TVBSourceCreator;

protected:
  std::string GetSource() override;
};
class TVBConsoleSourceCreator : public TVBSourceCreator {
public:
  using TVBSourceCreator::TVBSourceCreator;

protected:
  std::string GetSource() override;
};
class TVBClassSourceCreator : public TVBSourceCreator {
public:
  using TVBSourceCreator::TVBSourceCreator;

protected:
  std::string GetSource() override;
};

// Releases the package's template filter (unit finalization).
void ReleaseTemplateFilter();

}  // namespace basiclang
