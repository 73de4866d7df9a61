/*
 * Carries the importer's flags between the settings file, the dialog's controls and the Flags
 * field. SetWSDLGenFlags starts the way in: it stores the flags, lets the settings file replace
 * them if asked, and fills the check list and the single check boxes. OKBtnClick is the way out:
 * it rebuilds Flags from the controls and may save them as defaults. Four parallel tables, indexed
 * by flag number, tie a flag to its key, list row, text and check box, so a change to the flag
 * order must be made in all of them.
 */
#include "svcdesign/ide/ImportOptDlg.h"
#include "platform/vcl/FormResource.h"
#include "svcdesign/ide/WSDLBindForm.h"
#include "svcdesign/ide/soapdesconst.h"

namespace svcdesign {

// An empty key keeps a flag out of the file both ways: it is neither read nor written. Renaming a
// key makes values saved under the old name read as "False".
const char* const OptStrings[32] = {
    "",                         // wfDebug
    "VerboseMode",              // wfVerbose
    "SkipHttpBindings",         // wfSkipHttpBindings
    "OneParamIsResult",         // wfOneOutIsReturn
    "GenServerImpl",            // wfServer
    "",                         // wfUseXMLBindingManager
    "AmbiguousTypesAsArray",    // wfAmbiguousComplexTypesAsArray
    "UnwindLitParams",          // wfUnwindLiteralParameters
    "GenLitTypes",              // wfOutputLiteralTypes
    "MapStringToWS",            // wfMapStringsToWideStrings
    "IgnoreSchemaErrors",       // wfIgnoreSchemaErrors
    "",                         // wfAutoInitMembers
    "GenDestructors",           // wfAutoDestroyMembers
    "",                         // wfQuietMode
    "",                         // wfSelectiveCodeGen
    "GenWarnings",              // wfGenerateWarnings
    "",                         // wfMapArraysToClasses
    "DeclaredNamespace",        // wfTypesInNamespace
    "SkipUnusedTypes",          // wfSkipUnusedTypes
    "UseClassForAttr",          // wfUseSerializerClassForAttrs
    "ValidateEnumMembers",      // wfValidateEnumMembers
    "ProcessFaults",            // wfProcessFaults
    "ProcessHeaders",           // wfProcessHeaders
    "GenerateTrueGUIDs",        // wfGenTrueGUIDs
    "ProcessRefSchemas",        // wfProcessRefSchemas
    "StrongClassAliases",       // wfStrongClassAliases
    "AllowMultipleOutParams",   // wfAllowOutParameters
    "UseSettersAndGetters",     // wfUseSettersAndGetters
    "ProcessNillableOptional",  // wfProcessOptionalNillable
    "UseXSForSimpleNillable",   // wfUseXSTypeForSimpleNillable
    "UseScopedEnumerations",    // wfUseScopedEnumeration
    "",                         // wfLastOption
};

// The code tests just the sign; the real row is the one Items.Add returns. Flag 16 says 2 because
// flags 1 and 2 are added before it, so the numbers should keep rising with the flag number.
const int OptIndices[32] = {
    -1, 0,  1,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // wfDebug .. wfGenerateWarnings
    2,  -1, 3,  -1, 4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, -1,  // wfMapArraysToClasses .. wfLastOption
};

// These texts are also lookup keys: GetWSDLGenFlags finds a row again by its text. Texts of listed
// flags must therefore be distinct and not empty.
const char* const OptDescriptions[32] = {
    "",
    "Generate verbose information about types and interfaces",
    "Ignore Porttypes with HTTP Bindings",
    "", "", "", "", "", "", "", "", "", "", "", "", "",
    "Map pure collections to wrapper class types",
    "",
    "Do not emit unused types",
    "",
    "Validate Enumeration members",
    "Import Fault Types",
    "Import Header Types",
    "Generate interface GUIDs using COM API",
    "Process included and imported schemas",
    "Generate class aliases as class types",
    "Allow out parameters",
    "Use Setters and Getters for properties",
    "Process nillable and optional elements",
    "Use TXSString for simple nillable types",
    "Generate scoped enumerations",
    "",
};

// Each name must match a check box in the form resource, because FlagCheckBox looks the control up
// by it.
const char* const OptCheckBoxNames[32] = {
    "", "", "",
    "OneOutIsReturnCb",           // wfOneOutIsReturn
    "ServerImplCb",               // wfServer
    "",
    "AmbiguousTypesAsArrayCb",    // wfAmbiguousComplexTypesAsArray
    "UnwindLiteralParamsCb",      // wfUnwindLiteralParameters
    "LiteralTypesCb",             // wfOutputLiteralTypes
    "MapStringToWideStringCb",    // wfMapStringsToWideStrings
    "IgnoreSchemaErrorsCb",       // wfIgnoreSchemaErrors
    "",
    "GenDestructorsCb",           // wfAutoDestroyMembers
    "", "",
    "WarningsCb",                 // wfGenerateWarnings
    "",
    "DeclareNamespaceCb",         // wfTypesInNamespace
    "", "", "", "", "", "", "", "", "", "", "", "", "", "",
};

namespace {
WSDLGenFlags FlagOf(int i) { return static_cast<WSDLGenFlags>(i); }
}  // namespace

TWSDLGenFlags GetOptionsFromIniFile(rtl::TCustomIniFile& IniFile) {
  if (!IniFile.SectionExists(sImportOptionsSection)) return Default_WSDLGenFlags;
  TWSDLGenFlags result;
  // Once the section exists the built-in defaults play no part, and a missing key counts as
  // "False". A section holding only VerboseMode=True gives wfVerbose alone.
  for (int i = 0; i < 32; ++i) {
    if (!*OptStrings[i]) continue;
    if (rtl::SameText(IniFile.ReadString(sImportOptionsSection, OptStrings[i], "False"), "True"))
      result.Include(FlagOf(i));
  }
  return result;
}

// Cleared flags are written as well, so that a "True" from an earlier save does not survive.
void SaveOptionsToIniFile(rtl::TCustomIniFile& IniFile, TWSDLGenFlags Flags) {
  for (int i = 0; i < 32; ++i)
    if (*OptStrings[i])
      IniFile.WriteString(sImportOptionsSection, OptStrings[i], Flags.Contains(FlagOf(i)) ? "True" : "False");
}

TImportOptDlg::TImportOptDlg(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  vcl::LoadFormResource(*this, "ImportOptDlg.frm",
                        {{"FormCreate", [](rtl::TObject*) {}},
                         {"OKBtnClick", [this](rtl::TObject*) { OKBtnClick(); }},
                         {"HelpClick", [this](rtl::TObject*) { HelpClick(); }}});
  DoCreate();
}

vcl::TCheckBox* TImportOptDlg::FlagCheckBox(WSDLGenFlags Flag) const {
  // The flag is used as an index without a range check, so it must lie in 0 to 31. Flags without a
  // box have an empty string here, not a null pointer, which makes the dereference below valid.
  const char* name = OptCheckBoxNames[Flag];
  return *name ? &Control<vcl::TCheckBox>(name) : nullptr;
}

// Set IniFile and ReadFromIniFile before this call. With both set, ReadOptions replaces Value with
// the saved flags at once.
void TImportOptDlg::SetWSDLGenFlags(TWSDLGenFlags Value) {
  Flags = Value;
  ReadOptions();
}

void TImportOptDlg::ReadOptions() {
  if (IniFile && ReadFromIniFile) Flags = GetOptionsFromIniFile(*IniFile);
  vcl::TCheckListBox& list = CheckListBox1();
  // Emptying the list first lets this run repeatedly without doubling the rows.
  list.Items.Clear();
  for (int i = 0; i < 32; ++i) {
    if (OptIndices[i] < 0) continue;
    int at = list.Items.Add(OptDescriptions[i]);
    list.SetChecked(at, Flags.Contains(FlagOf(i)));
  }
  for (int i = 0; i < 32; ++i)
    if (vcl::TCheckBox* box = FlagCheckBox(FlagOf(i))) box->SetChecked(Flags.Contains(FlagOf(i)));
}

TWSDLGenFlags TImportOptDlg::GetWSDLGenFlags() {
  // Starts from an empty set, not from Flags, so a flag with neither a list row nor a check box is
  // absent from the result.
  TWSDLGenFlags result;
  for (int i = 0; i < 32; ++i)
    if (vcl::TCheckBox* box = FlagCheckBox(FlagOf(i)); box && box->Checked()) result.Include(FlagOf(i));
  vcl::TCheckListBox& list = CheckListBox1();
  for (int i = 0; i < 32; ++i) {
    if (OptIndices[i] < 0) continue;
    // A text that is not found gives a negative index, and the flag then counts as off.
    int at = list.Items.IndexOf(OptDescriptions[i]);
    if (at >= 0 && list.Checked(at))
      result.Include(FlagOf(i));
    else
      result.Exclude(FlagOf(i));
  }
  return result;
}

void TImportOptDlg::OKBtnClick() {
  // Flags is updated before the early return and before the save, so the caller gets the choice
  // whether or not anything is written.
  Flags = GetWSDLGenFlags();
  if (!MakeOptionsDefaultCb().Checked() || !IniFile) return;
  try {
    SaveOptionsToIniFile(*IniFile, Flags);
  } catch (const rtl::Exception& e) {
    // The options still hold for this import.
    WarnSettingsNotSaved(e.Message);
  }
}

void TImportOptDlg::HelpClick() { vcl::Application->HelpContext(HelpContext); }

}  // namespace svcdesign
