/*
 * Keeps an MSBuild project as an XML document plus a parsed list of its items. Properties are read
 * from and written straight into the document, while items live in FItems and flow back into the
 * document when CommitItems calls WriteItems. New items gather in FStaged from ClearItems or
 * BeginItem until the commit, so AbortItems can drop them without touching the document or the
 * list. FromXML fills both from text; Save commits, writes the document out and clears the
 * modified flag.
 */
#include "platform/host/MSProjectFile.h"
#include "platform/host/Projects.h"

namespace host {

namespace {
// Shared by FromXML and IsMSBuildText, so recognising a text and loading it follow the same
// parsing rules.
xml::TXMLParseOptions ProjectParseOptions() {
  xml::TXMLParseOptions o;
  o.KeepBlankText = false;  // written back indented
  o.AllowUndeclaredPrefixes = true;
  o.MaxDocumentSize = 64u * 1024u * 1024u;
  return o;
}

// A group with a Condition attribute, even an empty one, does not count: its items stay out of
// FItems and WriteItems leaves it in the document.
bool IsItemGroup(xml::TXMLNode* n) {
  return n->IsElement() && n->LocalNameView() == "ItemGroup" && !n->HasAttribute("Condition");
}
}  // namespace

// The first match wins regardless of case: with Private=True followed by private=False the answer
// is True. An element that is present but empty also gives "", and `found` tells the two apart.
std::string TMetadata::GetValue(const std::string& name, bool* found) const {
  for (const auto& [n, v] : FItems)
    if (rtl::SameText(n, name)) {
      if (found) *found = true;
      return v;
    }
  if (found) *found = false;
  return {};
}

bool TMetadata::Exists(const std::string& name) const {
  bool found = false;
  GetValue(name, &found);
  return found;
}

// Starts with a bare Project root, because the property and item methods use DocumentElement
// without checking it.
TMSProjectFile::TMSProjectFile(std::string fileName) : FFileName(std::move(fileName)), FDoc(xml::NewXMLDocument()) {
  FDoc->CreateDocument("Project");
}

com::IPtr<TMSProjectFile> TMSProjectFile::FromXML(const std::string& text, const std::string& fileName) {
  com::IPtr<TMSProjectFile> r(new TMSProjectFile(fileName));
  try {
    // Replaces the bare document the constructor made.
    r->FDoc = xml::LoadXMLData(text, fileName, ProjectParseOptions());
  } catch (const std::exception& e) {
    throw EProjectError(fileName + " is not a project file: " + e.what());
  }
  xml::TXMLNode* root = r->FDoc->DocumentElement();
  // Has to come before LoadItems, which dereferences the root.
  if (!root || root->LocalNameView() != "Project") throw EProjectError(fileName + " is not an MSBuild project file");
  r->LoadItems();
  return r;
}

com::IPtr<TMSProjectFile> TMSProjectFile::Open(const std::string& fileName) {
  return FromXML(ReadTextFile(fileName), fileName);
}

bool TMSProjectFile::IsMSBuildText(const std::string& text) {
  try {
    xml::PXMLDocument d = xml::LoadXMLData(text, {}, ProjectParseOptions());
    xml::TXMLNode* root = d->DocumentElement();
    return root && root->LocalNameView() == "Project";
  } catch (const std::exception&) {
    return false;
  }
}

void TMSProjectFile::LoadItems() {
  FItems.clear();
  for (xml::TXMLNode* g : FDoc->DocumentElement()->ChildElements()) {
    if (!IsItemGroup(g)) continue;
    for (xml::TXMLNode* e : g->ChildElements()) {
      TMSBuildItem item;
      item.ItemType = e->LocalName();
      item.Include = e->GetAttribute("Include");
      for (xml::TXMLNode* m : e->ChildElements()) item.Metadata.AddMetadata(m->LocalName(), m->Text());
      FItems.push_back(std::move(item));
    }
  }
}

// The first match in document order is returned. For a condition C, an element conditioned C
// matches in any property group, and an unconditioned element matches in a group conditioned C; an
// element with some other condition does not match even there.
std::string TMSProjectFile::GetProperty(const std::string& name, const std::string& condition) {
  for (xml::TXMLNode* g : FDoc->DocumentElement()->ChildElements()) {
    if (g->LocalNameView() != "PropertyGroup") continue;
    const std::string gc = g->GetAttribute("Condition");
    for (xml::TXMLNode* p : g->ChildElements()) {
      if (p->LocalNameView() != name) continue;
      const std::string pc = p->GetAttribute("Condition");
      // The condition may be on the element or on its group.
      if ((condition.empty() && gc.empty() && pc.empty()) || (!condition.empty() && (pc == condition || (pc.empty() && gc == condition))))
        return p->Text();
    }
  }
  return {};
}

// The two conditions are compared as exact text, one with the group and one with the element.
// Passing C as `condition` or as `groupCondition` therefore addresses different elements, though
// GetProperty finds either when asked for C.
void TMSProjectFile::SetProperty(const std::string& name, const std::string& value, const std::string& condition,
                                 const std::string& groupCondition) {
  if (name.empty()) throw EToolsAPIError("A project property needs a name");
  xml::TXMLNode* root = FDoc->DocumentElement();
  // New elements take the root's namespace, so they match their siblings in a file whose root
  // declares one.
  const std::string ns = root->NamespaceURI();
  xml::TXMLNode* group = nullptr;
  for (xml::TXMLNode* g : root->ChildElements())
    if (g->LocalNameView() == "PropertyGroup" && g->GetAttribute("Condition") == groupCondition) {
      group = g;
      break;
    }
  if (!group) {
    // Property groups go before the items, as peers write them.
    xml::TXMLNode* before = nullptr;
    // With the children PropertyGroup, Import, ItemGroup the new group lands in front of Import;
    // with property groups alone it is appended.
    for (xml::TXMLNode* g : root->ChildElements())
      if (g->LocalNameView() != "PropertyGroup") {
        before = g;
        break;
      }
    group = before ? root->InsertChild("PropertyGroup", ns, before) : root->AddChild("PropertyGroup", ns);
    if (!groupCondition.empty()) group->SetAttribute("Condition", groupCondition);
  }
  for (xml::TXMLNode* p : group->ChildElements())
    if (p->LocalNameView() == name && p->GetAttribute("Condition") == condition) {
      // Setting the value already held does not mark the file modified.
      if (p->Text() != value) {
        p->SetText(value);
        FModified = true;
      }
      return;
    }
  xml::TXMLNode* p = group->AddChild(name, ns);
  if (!condition.empty()) p->SetAttribute("Condition", condition);
  p->SetText(value);
  FModified = true;
}

// Compares the element's own condition and not the group's, so the first match may sit in a
// conditioned group. One element goes per call, and a group left empty stays.
bool TMSProjectFile::RemoveProperty(const std::string& name, const std::string& condition) {
  for (xml::TXMLNode* g : FDoc->DocumentElement()->ChildElements()) {
    if (g->LocalNameView() != "PropertyGroup") continue;
    for (xml::TXMLNode* p : g->ChildElements())
      if (p->LocalNameView() == name && p->GetAttribute("Condition") == condition) {
        g->RemoveChild(p);
        FModified = true;
        return true;
      }
  }
  return false;
}

// Committing straight after this leaves the file without unconditioned items.
void TMSProjectFile::ClearItems() {
  FStaging = true;
  FStaged.clear();
  FItemOpen = false;
}

// Without a ClearItems before it the new item is appended: two committed items and one BeginItem
// commit as three.
void TMSProjectFile::BeginItem(const std::string& itemType, const std::string& include) {
  if (itemType.empty()) throw EToolsAPIError("An item of " + FFileName + " has no item type");
  if (!FStaging) {
    // Adding to the list as it stands.
    FStaging = true;
    FStaged = FItems;
  }
  FStaged.push_back({itemType, include, {}});
  FItemOpen = true;
}

void TMSProjectFile::AddItemMetadata(const std::string& name, const std::string& value) {
  if (!FItemOpen) throw EToolsAPIError("No item is open for the metadata \"" + name + "\"");
  if (name.empty()) throw EToolsAPIError("Item metadata needs a name");
  // FItemOpen is set only after a push to FStaged and reset wherever that list is emptied, so
  // back() has an element.
  FStaged.back().Metadata.AddMetadata(name, value);
}

void TMSProjectFile::EndItem() { FItemOpen = false; }

void TMSProjectFile::CommitItems() {
  // Lets Save call this every time: with nothing staged, the item groups are not rewritten.
  if (!FStaging) return;
  // The move precedes WriteItems, which builds the document from FItems.
  FItems = std::move(FStaged);
  FStaged.clear();
  FStaging = false;
  FItemOpen = false;
  WriteItems();
  FModified = true;
}

void TMSProjectFile::AbortItems() {
  FStaged.clear();
  FStaging = false;
  FItemOpen = false;
}

void TMSProjectFile::WriteItems() {
  xml::TXMLNode* root = FDoc->DocumentElement();
  const std::string ns = root->NamespaceURI();
  // The new list takes the place of the first unconditioned item group.
  xml::TXMLNode* before = nullptr;
  // For ItemGroup, Import, ItemGroup, Target, `before` becomes Import: both groups are removed and
  // the single new one goes in front of Import. `before` is never an item group itself, so it
  // survives the removal.
  bool seen = false;
  for (xml::TXMLNode* g : root->ChildElements()) {
    if (IsItemGroup(g)) {
      seen = true;
      continue;
    }
    if (seen && !before) before = g;
  }
  for (xml::TXMLNode* g : root->ChildElements())
    if (IsItemGroup(g)) root->RemoveChild(g);
  // An empty list leaves no ItemGroup element behind.
  if (FItems.empty()) return;
  xml::TXMLNode* group = before ? root->InsertChild("ItemGroup", ns, before) : root->AddChild("ItemGroup", ns);
  for (const TMSBuildItem& item : FItems) {
    xml::TXMLNode* e = group->AddChild(item.ItemType, ns);
    e->SetAttribute("Include", item.Include);
    for (const auto& [n, v] : item.Metadata.Items()) e->AddChild(n, ns)->SetText(v);
  }
}

void TMSProjectFile::ReadItems(IMSBuildItemReader* reader) {
  if (!reader) return;
  // A copy: the reader may write the file while it walks it.
  const std::vector<TMSBuildItem> items = FItems;
  for (const TMSBuildItem& item : items) {
    reader->BeginItem(item.ItemType, item.Include);
    for (const auto& [n, v] : item.Metadata.Items()) reader->AddItemMetadata(n, v);
    reader->EndItem();
  }
}

TMSBuildItem TMSProjectFile::GetItem(int index) {
  if (index < 0 || index >= GetItemCount()) throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[index];
}

std::string TMSProjectFile::ToXML() { return FDoc->SaveToXML(true); }

void TMSProjectFile::Save(const std::string& fileName) {
  CommitItems();
  if (!fileName.empty()) FFileName = fileName;
  if (FFileName.empty()) throw EToolsAPIError("The project file has no name");
  WriteTextFileSafely(FFileName, ToXML());
  // Reached only after the write returned, so a write that throws leaves the file marked modified.
  FModified = false;
}

}  // namespace host
