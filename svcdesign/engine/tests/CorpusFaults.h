// The corpus documents whose proxies cannot compile through faults of their
// own, each with its reason. Every other document that the importer reads
// must give a unit that compiles: a type the engine loses shows up as a
// failure, not as a skipped document.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace corpusfaults {

// One listed document. The struct is an aggregate, so a table row may stop after the reason and
// then takes Both from the default below; a row needs the third value just when its fault shows in
// Pascal alone.
struct TCorpusFault {
  // To a C++ check a PascalOnly document counts as unlisted, so its C++ proxy must compile. The
  // two readMetadata rows, whose header elements are declared in no schema, are of this kind.
  enum TLanguages { Both, PascalOnly };
  // The lookup key, compared character by character: forward slashes, no leading "./", upper and
  // lower case as on disk. A document that is moved or renamed in the corpus no longer matches its
  // row and is then expected to compile.
  const char* Document;  // relative to the corpus folder
  // Must not be null, because FaultOf returns this pointer and a null result means that the
  // document is not listed.
  const char* Reason;
  TLanguages Languages = Both;
};

// Rows may stand in any order, but one row for a document is enough: the lookup returns at the
// first that fits. A row also has to stay true, since the C++ corpus test fails on a listed
// document whose C++ compiles. That test looks a document up after importing it, so one that the
// importer refuses is counted as unreadable whether or not it has a row.
inline constexpr TCorpusFault CorpusFaults[] = {
    {"node-soap/test/request-response-samples/Dummy__ref_element_should_have_correct_namespace/soap.wsdl",
     "common.xsd spells xs:simpleType as xs:simpletype, so RestrictedStringType is never declared"},
    {"node-soap/test/request-response-samples/Dummy__ref_element_should_have_correct_namespace_with_overrideElementKey/soap.wsdl",
     "common.xsd spells xs:simpleType as xs:simpletype, so RestrictedStringType is never declared"},
    {"node-soap/test/request-response-samples/Dummy__should_preserve_leading_and_trailing_whitespace_when_preserveWhitespace_is_true/soap.wsdl",
     "name.xsd uses the element c:DummyResult as a type; no such type is declared"},
    {"node-soap/test/request-response-samples/Dummy__should_remove_leading_and_trailing_whitespace_by_default/soap.wsdl",
     "name.xsd uses the element c:DummyResult as a type; no such type is declared"},
    {"node-soap/test/request-response-samples/GetSubscription__should_handle_ref_minOccurs_and_maxOccurs/soap.wsdl",
     "the part element EVT:SubscribeResponse is declared in no schema"},
    {"node-soap/test/request-response-samples/RetrieveFareQuoteDateRange__should_handle_child_namespaces/soap.wsdl",
     "no schema declares the Enums.* types of its Pricing.Request namespace"},
    {"node-soap/test/request-response-samples/SetResource__should_correctly_set_element_if_complex-type_has_same_name/soap.wsdl",
     "the part element n:SetResourceResponse is declared in no schema"},
    {"node-soap/test/request-response-samples/addList__complex_extension_namespace_for_arrays/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared"},
    {"node-soap/test/request-response-samples/createData__should_generate_complex_type_request/soap.wsdl",
     "the type tns:DataField is declared in no schema"},
    {"node-soap/test/request-response-samples/get__complex_extension_with_explicit_namespace/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared"},
    {"node-soap/test/request-response-samples/get__complex_extension_without_explicit_namespace/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared"},
    {"node-soap/test/request-response-samples/login__attributes_in_request_should_be_handled/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared"},
    {"node-soap/test/request-response-samples/login__attributes_namespace_should_be_configurable/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared"},
    {"node-soap/test/request-response-samples/login__complex_schema_xmlns_should_be_handled/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared"},
    {"node-soap/test/request-response-samples/login__complex_schema_xmlns_with_array_and_any_type_and_other_types/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared; any_with_type is declared with the unbound prefix xs:"},
    {"node-soap/test/request-response-samples/login__error_returned_should_contain_root_Json_on_fault/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared"},
    {"node-soap/test/request-response-samples/readMetadata__should_respect_xsi_type_attribute/soap.wsdl",
     "the header elements tns:SessionHeader and tns:CallOptions are declared in no schema", TCorpusFault::PascalOnly},
    {"node-soap/test/request-response-samples/readMetadata__should_support_XMLSchema_Instance_override/soap.wsdl",
     "the header elements tns:SessionHeader and tns:CallOptions are declared in no schema", TCorpusFault::PascalOnly},
    {"node-soap/test/request-response-samples/update__complex_extension_fields_in_parent_without_explicit_namespace/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared"},
    {"node-soap/test/request-response-samples/update__complex_extension_with_array_attributes/soap.wsdl",
     "imports ../../platform/platform.faultTypes.xsd, which is not in the corpus: StatusDetailType is never declared"},
    {"node-soap/test/wsdl/binding-exception.wsdl",
     "its parts name elements with the prefix tns:, which is bound nowhere"},
    {"node-soap/test/wsdl/builtin_types.wsdl",
     "a part names tns:normalizedStringElement; the schema declares normalizedstringElement"},
    {"node-soap/test/wsdl/extended_element.wsdl",
     "a part uses the prefix e:, which is bound only on the schema element"},
    {"node-soap/test/wsdl/json_response.wsdl",
     "the part element Response is declared in no schema"},
    {"node-soap/test/wsdl/marketo.wsdl",
     "tns:StreamPosition, tns:LeadSelector and others are declared in no schema"},
    {"node-soap/test/wsdl/recursive/file.wsdl",
     "A.xsd and B.xsd are cut short (not well-formed)"},
    {"node-soap/test/wsdl/schemas_without_targetnamespace.wsdl",
     "its parts use the prefix n:, which is bound nowhere"},
    {"node-soap/test/wsdl/strict/CyberSourceTransaction_1.26_3.wsdl",
     "its xsd:include has a location attribute instead of schemaLocation, so the schema is never read"},
    {"node-soap/test/wsdl/strict/ImportSample.wsdl",
     "ImportSample.xsd uses the unbound prefixes xsd: and tns:; beers is declared nowhere"},
    {"node-soap/test/wsdl/strict/Netsuite.wsdl",
     "imports ../../platform/platform.core.xsd, which is not in the corpus"},
    {"node-soap/test/wsdl/typeof_null_extend_check.wsdl",
     "qas:QAConfigType, qas:QALocator and others are declared in no schema"},
    {"node-soap/test/wsdl/xsdinclude/xsd_include.wsdl",
     "dummy:DummyList is declared in no schema"},
    {"node-soap/test/wsdl/xsdinclude/xsd_include_http.wsdl",
     "includes a schema from http://localhost:50000, a server that is not there"},
    {"node-soap/test/wsdl/xsdinclude/xsd_include_inline_xmlns.wsdl",
     "dummy:DummyList is declared in no schema"},
};

// The listed reason why a document's proxy in the language does not
// compile, or null.
inline const char* FaultOf(std::string_view Document, bool Pascal) {
  // Document is a string_view, so the texts are compared, not the pointers. For a readMetadata row
  // the path matches, but with Pascal false and Languages PascalOnly the second half of the
  // condition is false, and the loop runs on to the end; with Pascal true the reason comes back.
  // For "node-soap/test/wsdl/marketo.wsdl" Languages is Both, so either value of Pascal gives the
  // reason.
  for (const TCorpusFault& f : CorpusFaults)
    if (Document == f.Document && (Pascal || f.Languages == TCorpusFault::Both)) return f.Reason;
  // Reached also for a listed document whose fault does not concern the language asked about; the
  // caller gets the same answer as for an unlisted one.
  return nullptr;
}

// The corpus folder beside the project; empty when it is absent.
inline std::filesystem::path CorpusFolder() {
  // SUITE_SOURCE_DIR has to be defined by the build. The ".." stays in the path as written, so
  // paths found by iterating over the folder contain it too; fs::relative against this same folder
  // turns them into the form the table uses.
  std::filesystem::path corpus = std::filesystem::path(SUITE_SOURCE_DIR) / ".." / "shared" / "corpus";
  // is_directory gives false for a missing path and also for a plain file of that name, and both
  // end as the empty path. Callers must test empty() before they iterate, because a directory
  // iterator throws on an empty path.
  return std::filesystem::is_directory(corpus) ? corpus : std::filesystem::path();
}

}  // namespace corpusfaults
