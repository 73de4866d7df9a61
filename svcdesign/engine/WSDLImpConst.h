// Texts of the WSDL import engine: one plain list of constants.
#pragma once

namespace svcdesign {

// Model (display of XML information in generated comments), by XMLItemInfo ordinal.
inline constexpr const char* XMLItemInfoComment[] = {"global",        "predefined",   "<element>",
                                                      "<complexType>", "<simpleType>", "<attribute>",
                                                      "unbounded",     "alias",        "nillable",
                                                      "mixed"};

// Reasons an operation could not be unwrapped, by CannotUnwrap ordinal.
inline constexpr const char* CannotUnwrapStr[] = {
    "Input message has more than one part",
    "Output message has more than one part",
    "Input part does not refer to an element",
    "Output part does not refer to an element",
    "Input element wrapper name does not match operation's name",
    "The input part is not a complex type",
    "The output part is not a complex type",
    "More than one strictly out element was found",
    "Wrapper type needs special serialization",
    "Output element is a pure collection"};

// Text of the ENotImplemented that WSDLImpModel.cpp throws from the type operations a
// TWSDLPartFixer does not support. It has no placeholder.
inline constexpr const char* SMethodNotImplemented = "Method not implemented";

// Import driver.
inline constexpr const char* SMissingDefinitionNode = "*Error*: '%s' - Missing <definition> node of namespace \"%s\"";
// This prefix and the one of SSkipLocation are both nine characters wide, so the locations line up
// in a log.
inline constexpr const char* SImportLocation = "Import : %s";
inline constexpr const char* SSkipLocation = "(Skip) : %s";

// Pascal unit name.
inline constexpr const char* SUnitRenamed = "Unit '%s' is named '%s': '%s' is already %s";
// The SUnitNameTakenBy texts are phrased to end SUnitRenamed after "is already", as in "'Orders'
// is already the name of the type Orders". Keep them in lower case and without a full stop.
inline constexpr const char* SUnitNameTakenByPortType = "the name of the port type %s";
inline constexpr const char* SUnitNameTakenByType = "the name of the type %s";
inline constexpr const char* SUnitNameTakenByFile = "taken by the file %s of the active project";
// Unlike its neighbours this reason has no placeholder, so it can be used without formatting.
inline constexpr const char* SUnitNameTakenByKeyword = "a reserved word";
inline constexpr const char* SUnitNameTakenByUnit = "the name of the unit %s that the proxy uses";

// Model post-processing.
inline constexpr const char* SUnableToSortType = "Unable to sort type '%s' due to circular reference!";
// The deriving type comes first, the rejected base second; swapping the arguments would reverse
// the meaning.
inline constexpr const char* SCircularDerivation = "Type '%s' cannot extend '%s', which derives from it; its base type is dropped";
inline constexpr const char* SBaseTypes = "Base Types: %s";

// Schema type import and import walk.
inline constexpr const char* SSchemaErrorLocation = "*Error*: %s";
// Seven blanks and "> " are as wide as "*Error*: ", so the message starts in the column of the
// location above it.
inline constexpr const char* SSchemaErrorMessage = "       > %s";
inline constexpr const char* SImportNotRead = "Unable to read '%s': %s";
// The arguments are the item, the place where it occurs and, last, the type name that is kept.
inline constexpr const char* SUnresolvedDataType = "Type of '%s' in '%s' is not resolved and is kept as named: %s";
// The first placeholder is unquoted and opens the sentence: it takes the kind of item, followed by
// its name, its namespace and the place of the repeated declaration.
inline constexpr const char* SDeclaredTwice = "%s '%s' of namespace '%s' is declared again in '%s'; the first declaration is kept";
inline constexpr const char* STodoSimpleContent = "TODO: Simple Content Failure: %s";
inline constexpr const char* STodoMissedDerivation = "TODO: XMLParser missed derivation: %s";

}  // namespace svcdesign
