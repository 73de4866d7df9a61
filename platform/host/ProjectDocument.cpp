/*
 * Finds and edits personality data in an XML project tree, collects upgrade messages and converts
 * path names. The version functions take the personality's name from the root element, find its
 * node and work on it through a temporary TXmlIniFile. That view only borrows the node, so the
 * document must outlive it. The message functions append to one shared log.
 */
#include "platform/host/ProjectDocument.h"
#include <filesystem>
#include "platform/host/ToolsAPI.h"

namespace host {

namespace {
// Looks at direct children only and returns the first match. The element name must match exactly,
// while the Name attribute is compared without case.
xml::TXMLNode* ChildNamed(xml::TXMLNode* parent, const char* element, const std::string& name) {
  for (xml::TXMLNode* n = parent->FirstChildElement(); n; n = n->NextSiblingElement())
    if (n->LocalName() == element && rtl::SameText(n->GetAttribute("Name"), name)) return n;
  return nullptr;
}
}  // namespace

xml::TXMLNode* GetPersonalityNode(xml::TXMLDocument* document, const std::string& personality, bool create) {
  if (!document) return nullptr;
  xml::TXMLNode* root = document->DocumentElement();
  // A document without a root element gets no node, even when create is set.
  if (!root) return nullptr;
  if (xml::TXMLNode* n = ChildNamed(root, "Personality", personality)) return n;
  if (!create) return nullptr;
  xml::TXMLNode* n = root->AddChild("Personality");
  n->SetAttribute("Name", personality);
  return n;
}

xml::TXMLNode* TXmlIniFile::Section(const std::string& name, bool create) {
  // A view over a null node acts as an empty file: reads give the default and writes are dropped.
  if (!FNode) return nullptr;
  if (xml::TXMLNode* s = ChildNamed(FNode, "Section", name)) return s;
  if (!create) return nullptr;
  xml::TXMLNode* s = FNode->AddChild("Section");
  s->SetAttribute("Name", name);
  return s;
}

std::string TXmlIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
  xml::TXMLNode* s = Section(section, false);
  xml::TXMLNode* v = s ? ChildNamed(s, "Value", ident) : nullptr;
  // The default stands in only for a missing value; one that exists with empty text is returned as
  // empty.
  return v ? v->Text() : def;
}

void TXmlIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  xml::TXMLNode* s = Section(section, true);
  if (!s) return;
  xml::TXMLNode* v = ChildNamed(s, "Value", ident);
  // An existing value is reused, so writing a key twice leaves one element with the latest text.
  if (!v) {
    v = s->AddChild("Value");
    v->SetAttribute("Name", ident);
  }
  v->SetText(value);
}

void TXmlIniFile::ReadSection(const std::string& section, rtl::TStrings& strings) {
  // Clearing comes first, so a missing section leaves an empty list and not the caller's old
  // lines.
  strings.Clear();
  if (xml::TXMLNode* s = Section(section, false))
    for (xml::TXMLNode* n = s->FirstChildElement(); n; n = n->NextSiblingElement())
      if (n->LocalName() == "Value") strings.Add(n->GetAttribute("Name"));
}

void TXmlIniFile::ReadSections(rtl::TStrings& strings) {
  strings.Clear();
  if (FNode)
    for (xml::TXMLNode* n = FNode->FirstChildElement(); n; n = n->NextSiblingElement())
      if (n->LocalName() == "Section") strings.Add(n->GetAttribute("Name"));
}

void TXmlIniFile::ReadSectionValues(const std::string& section, rtl::TStrings& strings) {
  strings.Clear();
  if (xml::TXMLNode* s = Section(section, false))
    for (xml::TXMLNode* n = s->FirstChildElement(); n; n = n->NextSiblingElement())
      if (n->LocalName() == "Value") strings.Add(n->GetAttribute("Name") + "=" + n->Text());
}

void TXmlIniFile::EraseSection(const std::string& section) {
  // A section that was found implies that FNode is set, so it needs no test of its own.
  if (xml::TXMLNode* s = Section(section, false)) FNode->RemoveChild(s);
}

void TXmlIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  if (xml::TXMLNode* s = Section(section, false))
    if (xml::TXMLNode* v = ChildNamed(s, "Value", ident)) s->RemoveChild(v);
}

std::string GetPersonalityInfoOptionValue(xml::TXMLDocument* document, const std::string& name) {
  if (!document || !document->DocumentElement()) return {};
  xml::TXMLNode* node =
      GetPersonalityNode(document, document->DocumentElement()->GetAttribute("Personality"), false);
  if (!node) return {};
  TXmlIniFile ini(node);
  return ini.ReadString(PersonalityInfoSection, name, {});
}

// The two targets are independent: without a usable XML document the project file still gets the
// property.
void SetPersonalityVersion(xml::TXMLDocument* document, const std::string& version, IMSProjectFile* projectFile) {
  if (document && document->DocumentElement()) {
    xml::TXMLNode* node =
        GetPersonalityNode(document, document->DocumentElement()->GetAttribute("Personality"), true);
    TXmlIniFile ini(node);
    ini.WriteString(PersonalityInfoSection, _sVersion, version);
  }
  if (projectFile) projectFile->SetProperty("PersonalityVersion", version);
}

TUpgradeLog& UpgradeLog() {
  // Lines pile up here across projects until someone calls Clear.
  static TUpgradeLog log;
  return log;
}

void AddUpgradeMessageProjectTitle(const std::string& projectFileName) {
  UpgradeLog().Lines.push_back("Upgrading " + projectFileName);
}
void AddUpgradedMessagePersonalityVersionNumber(const std::string& oldVersion, const std::string& newVersion) {
  UpgradeLog().Lines.push_back("  Personality version " + oldVersion + " upgraded to " + newVersion);
}
void AddUpgradeMessageRemoveSearchPath(const std::string& path) {
  UpgradeLog().Lines.push_back("  Search path removed: " + path);
}
void AddUpgradedMessageReplaceAssemblyReference(const std::string& oldFile, const std::string& newFile) {
  UpgradeLog().Lines.push_back("  Assembly reference " + oldFile + " replaced by " + newFile);
}

namespace {
std::string Native(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

std::string MakeRelativeDir(const std::string& baseFileName, const std::string& fileName) {
  namespace fs = std::filesystem;
  // The base is made absolute because a relative path cannot be worked out between an absolute and
  // a relative name.
  std::string base = rtl::ExtractFilePath(rtl::ExpandFileName(baseFileName));
  std::string full = Native(fileName);
  // A name that does not start at the root counts as relative already and only has its separators
  // changed.
  if (full.empty() || full[0] != '/') return rtl::StringReplace(full, "/", "\\", {rtl::rfReplaceAll});
  std::error_code ec;
  // Works on the text alone, so the file need not exist. From base "/home/p/A.opr",
  // "/home/p/src/U.pas" gives "src\U.pas" and "/home/lib/U.pas" gives "..\lib\U.pas".
  fs::path rel = fs::path(full).lexically_relative(fs::path(base));
  std::string r = rel.empty() ? full : rel.generic_string();
  return rtl::StringReplace(r, "/", "\\", {rtl::rfReplaceAll});
}

// Removes every occurrence of the folder. Taking "bin" out of "lib;;bin;src" gives "lib;src", as
// empty parts are dropped too.
bool RemoveDirectoryFromPathsString(std::string& paths, const std::string& dir) {
  std::vector<std::string> parts = rtl::SplitString(paths, ";");
  std::string wanted = rtl::ExcludeTrailingPathDelimiter(Native(dir));
  std::string out;
  bool removed = false;
  for (const std::string& p : parts) {
    if (!p.empty() && rtl::SameFileName(rtl::ExcludeTrailingPathDelimiter(Native(p)), wanted)) {
      removed = true;
      continue;
    }
    if (p.empty()) continue;
    out += (out.empty() ? "" : ";") + p;
  }
  // Without a match the caller's string stays exactly as it was, empty parts included.
  if (removed) paths = out;
  return removed;
}

std::string CorrectFileNameCase(const std::string& fileName) {
  namespace fs = std::filesystem;
  std::string n = Native(fileName);
  std::error_code ec;
  if (n.empty() || fs::exists(n, ec)) return n;
  std::string dir = rtl::ExtractFilePath(n);
  std::string name = rtl::ExtractFileName(n);
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception, and the name is returned uncorrected.
  for (const auto& e : fs::directory_iterator(dir.empty() ? "." : dir, ec))
    if (rtl::SameText(e.path().filename().string(), name)) return dir + e.path().filename().string();
  return n;
}

}  // namespace host
