/*
 * Binds the elements of a discovery results document to interfaces that read and write the XML
 * tree directly. The three functions at the end open, load or create a document and return a file
 * object, which gives the Results list, which in turn gives the single results. No object keeps a
 * copy of the data, so an edit made through one is an edit of the document the caller saves.
 */
#include "svcbrowse/DiscoResultsIntf.h"

namespace svcbrowse {

namespace {

constexpr const char* RootTag = "DiscoveryClientResultsFile";
constexpr const char* ResultsTag = "Results";
constexpr const char* ResultTag = "DiscoveryClientResult";

// Each node class keeps the document alive while it is held.
class TXMLDiscoResult : public com::TInterfaced<IXMLDiscoResult> {
public:
  TXMLDiscoResult(com::IPtr<xml::TXMLDocument> doc, xml::TXMLNode* node) : FDoc(std::move(doc)), FNode(node) {}
  std::string GetReferenceType() override { return FNode->GetAttribute("referenceType"); }
  std::string GetUrl() override { return FNode->GetAttribute("url"); }
  std::string GetFilename() override { return FNode->GetAttribute("filename"); }
  void SetReferenceType(const std::string& v) override { FNode->SetAttribute("referenceType", v); }
  void SetUrl(const std::string& v) override { FNode->SetAttribute("url", v); }
  void SetFilename(const std::string& v) override { FNode->SetAttribute("filename", v); }

private:
  com::IPtr<xml::TXMLDocument> FDoc;
  // Points into the tree that FDoc holds, so it is good only while FDoc is held and the element
  // stays in the document.
  xml::TXMLNode* FNode;
};

class TXMLDiscoResults : public com::TInterfaced<IXMLDiscoResults> {
public:
  TXMLDiscoResults(com::IPtr<xml::TXMLDocument> doc, xml::TXMLNode* node) : FDoc(std::move(doc)), FNode(node) {}
  com::IPtr<IXMLDiscoResult> GetDiscoveryClientResult(int index) override {
    // Only DiscoveryClientResult children count towards the index. The list is built anew on each
    // call, so it takes in earlier Add and Insert calls.
    xml::TXMLNodeList items = FNode->ChildElementsNamed(ResultTag);
    if (index < 0 || index >= static_cast<int>(items.size())) return {};
    return Wrap(items[static_cast<size_t>(index)]);
  }
  com::IPtr<IXMLDiscoResult> Add() override { return Wrap(FNode->AddChild(ResultTag)); }
  com::IPtr<IXMLDiscoResult> Insert(int index) override {
    xml::TXMLNodeList items = FNode->ChildElementsNamed(ResultTag);
    // An index outside the list appends instead of failing: with two results, Insert(1) goes
    // before the second, while Insert(2) and Insert(-1) add at the end.
    xml::TXMLNode* before =
        index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
    return Wrap(before ? FNode->InsertChild(ResultTag, {}, before) : FNode->AddChild(ResultTag));
  }
  int GetCount() override { return static_cast<int>(FNode->ChildElementsNamed(ResultTag).size()); }

private:
  com::IPtr<IXMLDiscoResult> Wrap(xml::TXMLNode* n) { return com::IPtr<IXMLDiscoResult>(new TXMLDiscoResult(FDoc, n)); }
  com::IPtr<xml::TXMLDocument> FDoc;
  xml::TXMLNode* FNode;
};

class TXMLDiscoResultsFile : public com::TInterfaced<IXMLDiscoResultsFile> {
public:
  TXMLDiscoResultsFile(com::IPtr<xml::TXMLDocument> doc, xml::TXMLNode* node) : FDoc(std::move(doc)), FNode(node) {}
  com::IPtr<IXMLDiscoResults> GetResults() override {
    xml::TXMLNode* results = FNode->FindChildElement(ResultsTag);
    // Asking for the results can thus change the document; the new element gives Add a parent to
    // work on.
    if (!results) results = FNode->AddChild(ResultsTag);
    return com::IPtr<IXMLDiscoResults>(new TXMLDiscoResults(FDoc, results));
  }
  xml::TXMLDocument& Document() override { return *FDoc; }

private:
  com::IPtr<xml::TXMLDocument> FDoc;
  xml::TXMLNode* FNode;
};

}  // namespace

com::IPtr<IXMLDiscoResultsFile> GetDiscoResultsFile(const com::IPtr<xml::TXMLDocument>& doc) {
  xml::TXMLNode* root = doc ? doc->DocumentElement() : nullptr;
  // A null document or one without a root is refused here too. The namespace is tested separately
  // because the local name does not show it.
  if (!root || root->LocalName() != RootTag || !root->NamespaceURI().empty())
    throw rtl::Exception(std::string("The document is no discovery results file: its element is not ") + RootTag);
  return com::IPtr<IXMLDiscoResultsFile>(new TXMLDiscoResultsFile(doc, root));
}

com::IPtr<IXMLDiscoResultsFile> LoadDiscoResultsFile(const std::string& fileName) {
  com::IPtr<xml::TXMLDocument> doc(new xml::TXMLDocument);
  doc->LoadFromFile(fileName);
  return GetDiscoResultsFile(doc);
}

com::IPtr<IXMLDiscoResultsFile> NewDiscoResultsFile() {
  com::IPtr<xml::TXMLDocument> doc(new xml::TXMLDocument);
  // The root has to be there first, since GetDiscoResultsFile refuses a document without one.
  // Results itself is added at the first GetResults.
  doc->CreateDocument(RootTag);
  return GetDiscoResultsFile(doc);
}

}  // namespace svcbrowse
