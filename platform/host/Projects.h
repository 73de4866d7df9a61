// Native projects: a project file on disk listing the project's modules and
// its personality.
//
// The project file is XML of our own:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <IdeProject Version="1" Personality="Orvane.Personality">
//     <Module File="Unit1.pas"/>
//     <Module File="proxies\Weather.cpp"/>
//   </IdeProject>
//
// Module files are stored relative to the project file's folder with "\"
// between the parts, as peer project files do; on reading either separator is
// accepted, and an absolute name is kept as it stands. In memory, module file
// names are full native names.
#pragma once
#include <string>
#include <vector>
#include "platform/host/Personalities.h"
#include "platform/host/ToolsAPI.h"

namespace host {

// A project file that cannot be read or written.
class EProjectError : public EToolsAPIError {
public:
  using EToolsAPIError::EToolsAPIError;
};

class TProject : public com::TInterfaced<IOTAProject> {
public:
  explicit TProject(std::string fileName = {}, std::string personality = {});

  // Reads a project file (EProjectError naming the file when it is missing
  // or not a project file).
  static com::IPtr<TProject> Open(const std::string& fileName);
  // A new project of that personality, written at once; refuses a file that
  // exists already.
  static com::IPtr<TProject> Create(const std::string& fileName, const std::string& personality);

  // Writes the project file (through a temporary file, so that a failed
  // write leaves the old one).
  void Save();
  // The project file's text as Save writes it.
  std::string ToXML() const;

  // IOTAProject
  std::string GetFileName() override { return FileName; }
  int GetModuleCount() override { return static_cast<int>(ModuleFileNames.size()); }
  com::IPtr<IOTAModuleInfo> GetModule(int index) override;
  std::string GetPersonality() override { return Personality; }

  // The folder of the project file, with a trailing delimiter; the current
  // folder for a project without a file name.
  std::string Folder() const;
  // The index of the module with that file name (SameFileName), or -1.
  int IndexOfModule(const std::string& fileName) const;
  // Adds a module (a relative name counts from Folder()); a name already
  // listed is not added twice. Answers its index.
  int AddModule(const std::string& fileName);
  bool RemoveModule(const std::string& fileName);

  std::string FileName;
  std::string Personality;
  std::vector<std::string> ModuleFileNames;
};

// Writes the text to the file through a temporary file in the same folder
// that is renamed over it, so that a failed write leaves no half-written
// file. Raises EToolsAPIError naming the file.
void WriteTextFileSafely(const std::string& fileName, const std::string& text);
// The file's bytes; EToolsAPIError when it cannot be read.
std::string ReadTextFile(const std::string& fileName);

}  // namespace host
