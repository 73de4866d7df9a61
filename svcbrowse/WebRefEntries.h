// The project-file entries of web references, and the project operations
// the engine and the tree nodes need, over the host's project model.
//
//   <folder>                  TWebReferenceFolderEntry (wrFolder)
//   <folder>/Reference.map    TWebReferenceFolderEntry (wrDiscoMap), with WebReferenceUrl
//   <folder>/Calc.wsdl        TWebRefWsdlDocEntry
//   <folder>/Calc.disco       TWebRefDiscoDocEntry
//   <folder>/Reference.cs     the host's own entry (the proxy)
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/host/CustomProject.h"
#include "platform/host/ToolsAPI.h"

namespace svcbrowse {

enum TWebRefItemType : int { wrFolder = 0, wrDiscoMap = 1, wrProxyCode = 2, wrWsdlDoc = 3, wrDiscoDoc = 4 };

inline constexpr const char* WebRefCreatorId = "WebRefCreator";

// The kind of a file of a reference folder: an existing directory or a name
// without extension is the folder; ".map", ".wsdl" and ".disco" (any letter
// case) are the map, service description and discovery document; anything
// else is proxy code.
TWebRefItemType WebRefItemType(const std::string& fileName);

class TWebReferenceFileEntry : public host::TCustomFileEntry {
public:
  TWebReferenceFileEntry(std::string fileName, TWebRefItemType kind)
      : host::TCustomFileEntry(std::move(fileName), WebRefCreatorId), ItemKind(kind) {
    CreatorId = WebRefCreatorId;
  }
  const TWebRefItemType ItemKind;
};

class TWebReferenceFolderEntry : public TWebReferenceFileEntry {
public:
  using TWebReferenceFileEntry::TWebReferenceFileEntry;
  std::string WebReferenceUrl;
  // A map file's children (its proxy source).
  std::vector<std::string> Children;
  std::unique_ptr<host::TCustomFileEntry> Clone() const override {
    return std::make_unique<TWebReferenceFolderEntry>(*this);
  }
  std::string KindName() const override { return "WebReferenceFolder"; }
  void Read(xml::TXMLNode& node) override;
  void Write(xml::TXMLNode& node) const override;
};

class TWebRefWsdlDocEntry : public TWebReferenceFileEntry {
public:
  explicit TWebRefWsdlDocEntry(std::string fileName) : TWebReferenceFileEntry(std::move(fileName), wrWsdlDoc) {}
  std::unique_ptr<host::TCustomFileEntry> Clone() const override { return std::make_unique<TWebRefWsdlDocEntry>(*this); }
  std::string KindName() const override { return "WebReferenceWsdl"; }
};

class TWebRefDiscoDocEntry : public TWebReferenceFileEntry {
public:
  explicit TWebRefDiscoDocEntry(std::string fileName) : TWebReferenceFileEntry(std::move(fileName), wrDiscoDoc) {}
  std::unique_ptr<host::TCustomFileEntry> Clone() const override { return std::make_unique<TWebRefDiscoDocEntry>(*this); }
  std::string KindName() const override { return "WebReferenceDisco"; }
};

// The entry this subsystem makes for a file; nil for proxy code.
std::unique_ptr<host::TCustomFileEntry> CreateWebRefFileEntry(const std::string& fileName);

// ---- the project operations

// The project's entry of the file (file-name comparison), or nil.
host::TCustomFileEntry* FindFileEntry(host::IOTAProject* project, const std::string& fileName);
// Adds a plain file (not a unit); with a parent, as that file's child.
void AddProjectFile(host::IOTAProject* project, const std::string& fileName, const std::string& parentFile = {});
// Removes the file's entry; false when the project does not list it.
bool RemoveProjectFile(host::IOTAProject* project, const std::string& fileName);
// The child files the project lists for a file.
std::vector<std::string> ChildFiles(host::IOTAProject* project, const std::string& parentFile);
// Saves the project and its modules; false when that failed.
bool SaveProject(host::IOTAProject* project);
// Whether the project references the assembly (by name), and adding it.
bool HasAssemblyReference(host::IOTAProject* project, const std::string& name);
void AddAssemblyReference(host::IOTAProject* project, const std::string& name);

}  // namespace svcbrowse
