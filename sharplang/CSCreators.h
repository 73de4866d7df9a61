// The C# source creators: each fills a template of the host's template
// folder with a few named values, after adding the references the new file
// needs to its project.
#pragma once
#include <string>
#include "platform/host/Creators.h"

namespace sharplang {

class TCsSourceCreator : public host::TBaseSourceCreator {
public:
  using host::TBaseSourceCreator::TBaseSourceCreator;
  // The host base's two language questions.
  std::string GetLanguageName() { return "CSharp"; }
  std::string GetLanguage() override { return "C#"; }
  // The template's values; each creator names its own.
  void GetValues(host::TTemplateValues& values) override = 0;

protected:
  static const char* Flag(bool b) { return b ? "TRUE" : "FALSE"; }
  // The class a form's files declare: the name given, else the file's; the
  // design file keeps the form's class while the creator names that file.
  std::string FormClassName() { return ClassName.empty() ? GetBaseName() : ClassName; }
};

class TCsWinFormSourceCreator : public TCsSourceCreator {
public:
  using TCsSourceCreator::TCsSourceCreator;
  void AddReferences() override { AddWinFormsReferences(); }
  void GetValues(host::TTemplateValues& values) override;
};

class TCsUserControlSourceCreator : public TCsSourceCreator {
public:
  // Without an ancestor the control derives from the class library's.
  TCsUserControlSourceCreator(std::string fileName, com::IPtr<host::IOTAProject> project, bool mainEntry,
                              std::string ancestorName, std::string templateFile, bool partialClass,
                              std::string className);
  void AddReferences() override { AddWinFormsReferences(); }
  void GetValues(host::TTemplateValues& values) override;
};

class TCsConsoleSourceCreator : public TCsSourceCreator {
public:
  TCsConsoleSourceCreator(std::string fileName, com::IPtr<host::IOTAProject> project, bool mainEntry);
  void AddReferences() override { AddClassReferences(); }
  void GetValues(host::TTemplateValues& values) override;
};

class TCsClassSourceCreator : public TCsSourceCreator {
public:
  TCsClassSourceCreator(std::string fileName, com::IPtr<host::IOTAProject> project, bool mainEntry);
  void AddReferences() override { AddClassReferences(); }
  void GetValues(host::TTemplateValues& values) override;
};

class TCsAssemblyInfoSourceCreator : public TCsSourceCreator {
public:
  TCsAssemblyInfoSourceCreator(std::string fileName, com::IPtr<host::IOTAProject> project, bool mainEntry);
  void GetValues(host::TTemplateValues&) override {}
};

// The AssemblyInfo file a new project gets: made, but not shown.
class TCsHiddenAssemblyInfoSourceCreator : public TCsAssemblyInfoSourceCreator {
public:
  using TCsAssemblyInfoSourceCreator::TCsAssemblyInfoSourceCreator;
  bool GetShowSource() override { return false; }
};

}  // namespace sharplang
