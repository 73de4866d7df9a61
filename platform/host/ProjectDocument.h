// The older XML form of project files and what the personalities do with
// it: personality nodes with ini-style sections, the personality-info
// values (the personality's version), and the upgrade log.
//
//   <IdeProject Version="1" Personality="OrvaneDotNet.Personality" Kind="VCLApplication">
//     <Option Name="OutputDir" Value="bin"/>
//     <Personality Name="OrvaneDotNet.Personality">
//       <Section Name="PersonalityInfo"><Value Name="Version">1.0</Value></Section>
//       <Section Name="Source"><Value Name="MainSource">Project1.opr</Value></Section>
//       <FileList>
//         <File FileName="Unit1.pas" .../>
//       </FileList>
//     </Personality>
//   </IdeProject>
//
// In the MSBuild form the personality and its version are the properties
// "Personality" and "PersonalityVersion".
#pragma once
#include <string>
#include <vector>
#include "platform/host/MSProjectFile.h"
#include "platform/rtl/IniFiles.h"
#include "platform/xml/XMLDoc.h"

namespace host {

// The caption of the personality-info value that holds the version.
inline constexpr const char* _sVersion = "Version";
inline constexpr const char* PersonalityInfoSection = "PersonalityInfo";

// The personality node of the document for a personality (SameText); made
// (as the root's last child) when missing and `create` is set, else nil.
xml::TXMLNode* GetPersonalityNode(xml::TXMLDocument* document, const std::string& personality, bool create);

// An ini view of an XML node: sections are "Section" children named by
// their "Name", keys their "Value" children with the value as text.
// Writing changes the node at once; UpdateFile does nothing.
class TXmlIniFile : public rtl::TCustomIniFile {
public:
  explicit TXmlIniFile(xml::TXMLNode* node) : rtl::TCustomIniFile({}), FNode(node) {}
  std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) override;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, rtl::TStrings& strings) override;
  void ReadSections(rtl::TStrings& strings) override;
  void ReadSectionValues(const std::string& section, rtl::TStrings& strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  void UpdateFile() override {}

private:
  xml::TXMLNode* Section(const std::string& name, bool create);
  xml::TXMLNode* FNode;
};

// The value of the personality-info section of the document's own
// personality (the root's "Personality" attribute); "" when none.
std::string GetPersonalityInfoOptionValue(xml::TXMLDocument* document, const std::string& name);
// Writes the version into the document's personality node (made when
// missing) and, when given, into the MSBuild file's "PersonalityVersion".
void SetPersonalityVersion(xml::TXMLDocument* document, const std::string& version, IMSProjectFile* projectFile);

// The upgrade log the host shows after opening older projects.
struct TUpgradeLog {
  std::vector<std::string> Lines;
  void Clear() { Lines.clear(); }
};
TUpgradeLog& UpgradeLog();
void AddUpgradeMessageProjectTitle(const std::string& projectFileName);
void AddUpgradedMessagePersonalityVersionNumber(const std::string& oldVersion, const std::string& newVersion);
void AddUpgradeMessageRemoveSearchPath(const std::string& path);
void AddUpgradedMessageReplaceAssemblyReference(const std::string& oldFile, const std::string& newFile);

// Path helpers of project files.
// The file name relative to the base file's folder, with "\" between the
// parts as project files store them; an absolute name on another root
// stays absolute.
std::string MakeRelativeDir(const std::string& baseFileName, const std::string& fileName);
// (QualifyPath, the other way round, is in DotNetOptions.h.)
// (RootMacro and ExpandRootMacro are in PascalKernel.h.)
// Removes a folder from a ';'-separated path (file-name comparison); false
// when it was not there.
bool RemoveDirectoryFromPathsString(std::string& paths, const std::string& dir);
// The name with the case of the file on disk when one matches without case.
std::string CorrectFileNameCase(const std::string& fileName);

}  // namespace host
