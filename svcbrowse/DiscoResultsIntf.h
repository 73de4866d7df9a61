// The discovery results file that disco.exe writes ("results.discomap"), as
// a typed binding over the XML document:
//
//   <DiscoveryClientResultsFile>
//     <Results>
//       <DiscoveryClientResult referenceType="..." url="..." filename="..."/>
//     </Results>
//   </DiscoveryClientResultsFile>
//
// Elements carry no namespace; other attributes and elements are not read.
#pragma once
#include <string>
#include "platform/com/Interfaces.h"
#include "platform/xml/XMLDoc.h"

namespace svcbrowse {

inline constexpr const char* ContractReferenceType = "System.Web.Services.Discovery.ContractReference";
inline constexpr const char* DiscoveryDocumentReferenceType = "System.Web.Services.Discovery.DiscoveryDocumentReference";
inline constexpr const char* SchemaReferenceType = "System.Web.Services.Discovery.SchemaReference";

struct IXMLDiscoResult : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{62784B51-9CCA-4F6B-A1B7-084CCBBA1331}");
  virtual std::string GetReferenceType() = 0;
  virtual std::string GetUrl() = 0;
  virtual std::string GetFilename() = 0;
  virtual void SetReferenceType(const std::string& value) = 0;
  virtual void SetUrl(const std::string& value) = 0;
  virtual void SetFilename(const std::string& value) = 0;
};

struct IXMLDiscoResults : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{A56E1ED5-5473-4DA7-B594-93AE66BE0220}");
  // From 0; none out of range.
  virtual com::IPtr<IXMLDiscoResult> GetDiscoveryClientResult(int index) = 0;
  virtual com::IPtr<IXMLDiscoResult> Add() = 0;
  virtual com::IPtr<IXMLDiscoResult> Insert(int index) = 0;
  virtual int GetCount() = 0;
};

struct IXMLDiscoResultsFile : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{F5F51973-1E85-4B93-B2CC-C80EF79A1677}");
  // The Results element (made when the file has none).
  virtual com::IPtr<IXMLDiscoResults> GetResults() = 0;
  // The document, for saving.
  virtual xml::TXMLDocument& Document() = 0;
};

// The binding of an open document whose element is DiscoveryClientResultsFile
// (EDOMParseError-like rtl::Exception when it is not).
com::IPtr<IXMLDiscoResultsFile> GetDiscoResultsFile(const com::IPtr<xml::TXMLDocument>& doc);
// Loads the file; a file that cannot be read or is not well-formed raises.
com::IPtr<IXMLDiscoResultsFile> LoadDiscoResultsFile(const std::string& fileName);
// A new document, version "1.0", with an empty results file element.
com::IPtr<IXMLDiscoResultsFile> NewDiscoResultsFile();

}  // namespace svcbrowse
