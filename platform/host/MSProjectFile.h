// MSBuild project files: the project properties and the items (type,
// Include, metadata) of a project in the MSBuild form, as personalities read
// and write them.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Project>
//     <PropertyGroup>
//       <MainSource>Project1.opr</MainSource>
//     </PropertyGroup>
//     <ItemGroup>
//       <OrvaneCompile Include="Project1.opr"><MainSource>MainSource</MainSource></OrvaneCompile>
//       <Reference Include="lib\Acme.dll"><LinkUnits>False</LinkUnits></Reference>
//     </ItemGroup>
//   </Project>
//
// Elements are matched by local name, so a file written with a namespace on
// its root reads the same; what the file holds besides property groups and
// unconditioned item groups (imports, targets, extensions) is kept as it
// stands when the file is saved again.
//
// Writing items is staged: ClearItems starts a new item list, BeginItem /
// AddItemMetadata / EndItem fill it, and only CommitItems (or Save) puts it in
// place of the old list; a writer that fails half-way calls AbortItems and the
// file keeps its previous items.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "platform/host/ToolsAPI.h"
#include "platform/xml/XMLDoc.h"

namespace host {

// The metadata of one item, in file order.
class TMetadata {
public:
  void AddMetadata(const std::string& name, const std::string& value) { FItems.emplace_back(name, value); }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Name(int i) const { return FItems.at(i).first; }
  const std::string& Value(int i) const { return FItems.at(i).second; }
  // The value of the first element of that name (SameText); `found` tells
  // whether there was one.
  std::string GetValue(const std::string& name, bool* found = nullptr) const;
  bool Exists(const std::string& name) const;
  const std::vector<std::pair<std::string, std::string>>& Items() const { return FItems; }

private:
  std::vector<std::pair<std::string, std::string>> FItems;
};

// One item of the file.
struct TMSBuildItem {
  std::string ItemType;
  std::string Include;
  TMetadata Metadata;
};

// Walks a file's items: BeginItem, AddItemMetadata once per metadata
// element, EndItem, for every item in file order.
struct IMSBuildItemReader : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8A3C2E51-7B14-4F0D-9C62-3E5A1D7B9F01}");
  virtual void BeginItem(const std::string& itemType, const std::string& include) = 0;
  virtual void AddItemMetadata(const std::string& name, const std::string& value) = 0;
  virtual void EndItem() = 0;
};

struct IMSProjectFile : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8A3C2E51-7B14-4F0D-9C62-3E5A1D7B9F02}");
  virtual std::string GetFileName() = 0;
  // The value of a property whose element and group carry that condition
  // (empty: unconditioned); "" when there is none.
  virtual std::string GetProperty(const std::string& name, const std::string& condition = {}) = 0;
  // Sets the property in the first property group of that group condition
  // (made when missing), replacing an element of that name and condition.
  virtual void SetProperty(const std::string& name, const std::string& value, const std::string& condition = {},
                           const std::string& groupCondition = {}) = 0;
  virtual bool RemoveProperty(const std::string& name, const std::string& condition = {}) = 0;
  // Starts a new item list (see the staging note above).
  virtual void ClearItems() = 0;
  // Opens an item of the new list; EToolsAPIError for an empty item type,
  // which would be no element name.
  virtual void BeginItem(const std::string& itemType, const std::string& include) = 0;
  // A metadata element of the open item.
  virtual void AddItemMetadata(const std::string& name, const std::string& value) = 0;
  virtual void EndItem() = 0;
  virtual void CommitItems() = 0;
  virtual void AbortItems() = 0;
  // Walks the committed items in file order.
  virtual void ReadItems(IMSBuildItemReader* reader) = 0;
  virtual int GetItemCount() = 0;
  virtual TMSBuildItem GetItem(int index) = 0;
  // Commits staged items, then writes the file through a temporary file
  // renamed over it. A file name given becomes the file's name.
  virtual void Save(const std::string& fileName = {}) = 0;
  virtual bool GetModified() = 0;
};

class TMSProjectFile : public com::TInterfaced<IMSProjectFile> {
public:
  // An empty project file of that name (nothing is written yet).
  explicit TMSProjectFile(std::string fileName = {});
  // Reads a file; EProjectError (Projects.h) naming it when it is
  // missing, not XML, or its root is no "Project".
  static com::IPtr<TMSProjectFile> Open(const std::string& fileName);
  // Reads the text (the file name is only recorded).
  static com::IPtr<TMSProjectFile> FromXML(const std::string& text, const std::string& fileName = {});
  // Whether the text's root element is an MSBuild "Project".
  static bool IsMSBuildText(const std::string& text);

  std::string ToXML();

  std::string GetFileName() override { return FFileName; }
  std::string GetProperty(const std::string& name, const std::string& condition = {}) override;
  void SetProperty(const std::string& name, const std::string& value, const std::string& condition = {},
                   const std::string& groupCondition = {}) override;
  bool RemoveProperty(const std::string& name, const std::string& condition = {}) override;
  void ClearItems() override;
  void BeginItem(const std::string& itemType, const std::string& include) override;
  void AddItemMetadata(const std::string& name, const std::string& value) override;
  void EndItem() override;
  void CommitItems() override;
  void AbortItems() override;
  void ReadItems(IMSBuildItemReader* reader) override;
  int GetItemCount() override { return static_cast<int>(FItems.size()); }
  TMSBuildItem GetItem(int index) override;
  void Save(const std::string& fileName = {}) override;
  bool GetModified() override { return FModified; }

private:
  void LoadItems();
  void WriteItems();

  std::string FFileName;
  xml::PXMLDocument FDoc;
  std::vector<TMSBuildItem> FItems;
  bool FStaging = false;
  std::vector<TMSBuildItem> FStaged;
  bool FItemOpen = false;
  bool FModified = false;
};

}  // namespace host
