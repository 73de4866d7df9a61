/*
 * Holds the process-wide generator settings that the importer, writers and front end share: the
 * option names, the current option set and the default return-part names.
 */
#include "svcdesign/engine/WSDLImporterIntf.h"

namespace svcdesign {

// Indexed by WSDLGenFlags ordinal, so the order must match the enumeration: entry 4 is wfServer.
// An option missing at the end would leave a null pointer.
const char* const WSDLGenFlagsStr[32] = {
    "wfDebug",                 "wfVerbose",
    "wfSkipHttpBindings",      "wfOneOutIsReturn",
    "wfServer",                "wfUseXMLBindingManager",
    "wfAmbiguousComplexTypesAsArray", "wfUnwindLiteralParameters",
    "wfOutputLiteralTypes",    "wfMapStringsToWideStrings",
    "wfIgnoreSchemaErrors",    "wfAutoInitMembers",
    "wfAutoDestroyMembers",    "wfQuietMode",
    "wfSelectiveCodeGen",      "wfGenerateWarnings",
    "wfMapArraysToClasses",    "wfTypesInNamespace",
    "wfSkipUnusedTypes",       "wfUseSerializerClassForAttrs",
    "wfValidateEnumMembers",   "wfProcessFaults",
    "wfProcessHeaders",        "wfGenTrueGUIDs",
    "wfProcessRefSchemas",     "wfStrongClassAliases",
    "wfAllowOutParameters",    "wfUseSettersAndGetters",
    "wfProcessOptionalNillable", "wfUseXSTypeForSimpleNillable",
    "wfUseScopedEnumeration",  "wfLastOption"};

// Constant-initialized, so start-up code in other units can already read it; low byte 0x8E sets
// ordinals 1, 2, 3 and 7.
constinit TWSDLGenFlags Global_WSDLGenFlags = Default_WSDLGenFlags;

// The default names of return parts; the start-up code may replace them.
std::string DefaultReturnParamNames = "Result;Return";

}  // namespace svcdesign
