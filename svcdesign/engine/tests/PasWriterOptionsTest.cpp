// The options that change the Pascal unit, one row each, and every changed
// unit still compiles.
#include <gtest/gtest.h>

#include "PasWriterCompile.h"
#include "PasWriterModel.h"
#include "svcdesign/engine/WSDLPasWriter.h"

using namespace paswtest;

namespace {

// A model that shows every option: an enumeration with a reserved value,
// classes with class and optional nillable members, a pure collection, an
// operation that could not be unwrapped, a warning.
IPtr<TModelImporter> OptionsModel() {
  IPtr<TModelImporter> m(new TModelImporter());
  m->OutFile = "Opts";
  m->Options = TWSDLImporterOpts{woHasOptionalElem, woHasNillableElem};
  m->Warnings.Add("Something was odd");
  IPtr<IWSDLType> str = m->XS("string"), i = m->XS("int");
  // "begin" is a reserved word in Pascal, so by default the writer has to rename it, to begin_.
  IPtr<IWSDLType> color = m->Enum("Color", {"red", "begin"});
  IPtr<IWSDLType> tag = m->Class("Tag");
  m->Member(tag, "caption", str);
  IPtr<IWSDLType> item = m->Class("Item");
  m->Member(item, "title", str);
  // Optional and nillable on a simple type: this member brings out Fcount_Specified, and the
  // TXSInteger wrapper when that option is on.
  m->Member(item, "count", i, TPartFlag{pfOptional, pfNillable});
  m->Member(item, "tag", tag);
  IPtr<IWSDLType> strings = m->Array("ArrayOfString", str);
  IPtr<IWSDLType> names = m->Class("Names");
  // The only member of Names is an unbounded default array, which lets wfMapArraysToClasses give
  // the class an indexed default property.
  m->Member(names, "entry", strings, TPartFlag{pfUnbounded}, pDefaultArray);
  auto pt = m->PortType("Svc", "{5A1B2C3D-0020-4E5F-8A9B-0C1D2E3F4A5B}");
  pt->SetURL("http://example.com/svc");
  auto op = m->Operation(pt, "Get");
  m->Param(op, "color", pIn, color);
  m->Param(op, "return", pReturn, item);
  // Gives the writer a reason to print in the "Cannot unwrap" comment, which the
  // wfUnwindLiteralParameters row expects to vanish.
  op->SetCannotUnwrap(TCannotUnwrap{cuInputMessageHasMoreThanOnePart});
  op = m->Operation(pt, "List");
  m->Param(op, "return", pReturn, names);
  return m;
}

// The writer works from the global options, so they must be set before this is called.
std::string Write(const IPtr<TModelImporter>& m) {
  TWSDLPasWriter w(m);
  w.WriteIntf();
  return w.DataToString();
}

// One option set to a value other than its default, with texts the unit must then contain and
// texts it must not. Compiles is false where the changed unit is not expected to be valid Pascal.
struct TRow {
  WSDLGenFlags Flag;
  bool Value;
  std::vector<std::string> Present;
  std::vector<std::string> Absent;
  bool Compiles = true;
};

std::vector<TRow> Rows() {
  return {
      {wfVerbose, false, {}, {"// XML       :", "{ \"urn:Sample\"", "// Headers", "// !:string"}},
      {wfServer, true, {"  SvcImpl = class(TInvokableClass, Svc)\r\n", "  InvRegistry.RegisterInvokableClass(SvcImpl);"},
       {"function GetSvc(", "uses SysUtils;", "destructor Destroy; override;"}},
      {wfUnwindLiteralParameters, false, {}, {"Cannot unwrap"}},
      {wfMapStringsToWideStrings, true, {"    Ftitle: WideString;\r\n", "    Fcaption: WideString;\r\n"}, {"Ftitle: string;"}},
      {wfAutoInitMembers, true, {"    constructor Create; override;\r\n", "constructor Tag.Create;\r\nbegin\r\n  inherited Create;\r\nend;\r\n"}, {}},
      {wfAutoDestroyMembers, false, {}, {"destructor"}},
      {wfGenerateWarnings, false, {}, {"[WARNINGS]", "Something was odd"}},
      {wfMapArraysToClasses, true,
       {"    property   stringArray[Index: Integer]: string read GetstringArray write SetstringArray; default;\r\n",
        "function Names.GetstringArray(Index: Integer): string;\r\nbegin\r\n  Result := Fentry[Index];\r\nend;\r\n"},
       {}},
      {wfValidateEnumMembers, false, {"  Color = (red, begin);"}, {"begin_"}, false},
      {wfUseSettersAndGetters, true,
       {"    function  Gettitle: string;\r\n", "    procedure Settitle(const Astring: string);\r\n",
        "    property title: string   read Gettitle write Settitle;\r\n",
        "function Item.Getcount(Index: Integer): Integer;\r\n"},
       {"read Ftitle"}},
      {wfProcessOptionalNillable, false, {"    property count: Integer  Index (IS_OPTN) read Fcount write Fcount;"}, {"_Specified"}},
      {wfUseXSTypeForSimpleNillable, true, {"    Fcount: TXSInteger;\r\n"}, {"    Fcount: Integer;"}},
      {wfUseScopedEnumeration, false, {}, {"SCOPEDENUMS"}},
  };
}

}  // namespace

TEST(PasWriterOptions, DefaultsShowEveryFeature) {
  TOptionGuard guard;
  std::string text = Write(OptionsModel());
  for (const char* s : {"  {$SCOPEDENUMS ON}\r\n", "  Color = (red, begin_);", "    // Cannot unwrap: \r\n"
                        "    //     - Input message has more than one part\r\n",
                        "  // [WARNINGS]************************************************************** //\r\n"
                        "  // Something was odd\r\n",
                        "    Fcount_Specified: boolean;\r\n", "destructor Item.Destroy;", "function GetSvc(const Addr"})
    EXPECT_NE(std::string::npos, text.find(s)) << s << "\n---\n" << text;
  // The header names only options that differ from their defaults, so with the defaults there is
  // no such line.
  EXPECT_EQ(std::string::npos, text.find("// Codegen"));
}

TEST(PasWriterOptions, FlagTable) {
  for (const TRow& row : Rows()) {
    // Restores the options after each row, so every row differs from the defaults in one flag
    // only.
    TOptionGuard guard;
    TOptionGuard::Set(row.Flag, row.Value);
    std::string text = Write(OptionsModel());
    std::string name = WSDLGenFlagsStr[row.Flag];
    // For wfServer set to true this looks for "[wfServer+]" right up to the line end. As the
    // brackets hold that single entry, it also shows that no other option counts as changed.
    EXPECT_NE(std::string::npos, text.find("// Codegen  : [" + name + (row.Value ? "+" : "-") + "]\r\n")) << name;
    for (const auto& s : row.Present) EXPECT_NE(std::string::npos, text.find(s)) << name << ": " << s << "\n---\n" << text;
    for (const auto& s : row.Absent) EXPECT_EQ(std::string::npos, text.find(s)) << name << ": " << s << "\n---\n" << text;
  }
}

// A flag the Pascal writer does not act on changes only the "Codegen" line.
TEST(PasWriterOptions, CppOnlyFlagChangesOnlyTheHeader) {
  TOptionGuard guard;
  std::string before = Write(OptionsModel());
  TOptionGuard::Set(wfTypesInNamespace, false);
  std::string after = Write(OptionsModel());
  const std::string line = "// Codegen  : [wfTypesInNamespace-]\r\n";
  size_t p = after.find(line);
  // Must stop here when the line is missing, since substr would throw on npos.
  ASSERT_NE(std::string::npos, p);
  // Cutting the one line out must give back the first text exactly, so any other difference in the
  // unit fails.
  EXPECT_EQ(before, after.substr(0, p) + after.substr(p + line.size()));
}

TEST(PasWriterOptions, ChangedFlagsStillCompile) {
  std::string fpc = FindFpc();
  if (fpc.empty()) GTEST_SKIP() << "Free Pascal (fpc) is not installed; generated units not compiled";
  std::vector<std::string> failed;
  // Builds a new model each time and writes it under whatever options are set at the moment, so
  // callers set them first, inside a guard of their own.
  auto check = [&](const std::string& name) {
    IPtr<TModelImporter> m = OptionsModel();
    TWSDLPasWriter w(m);
    w.WriteIntf();
    std::string log;
    if (!CompilePascalUnit(fpc, w.UnitName(), w.DataToString(), "options-" + name, log))
      failed.push_back(name + ":\n" + log);
  };
  {
    // The block ends the guard's life before the rows begin.
    TOptionGuard guard;
    check("default");
  }
  for (const TRow& row : Rows()) {
    // Leaves out the wfValidateEnumMembers row: its enumeration keeps the member name begin, which
    // Pascal reserves.
    if (!row.Compiles) continue;
    TOptionGuard guard;
    TOptionGuard::Set(row.Flag, row.Value);
    check(WSDLGenFlagsStr[row.Flag]);
  }
  {
    // everything that adds code at once
    TOptionGuard guard;
    // Options that compile one by one can still clash in the code they add, so these are also
    // tried together.
    for (WSDLGenFlags f : {wfServer, wfAutoInitMembers, wfMapArraysToClasses, wfUseSettersAndGetters,
                           wfUseXSTypeForSimpleNillable, wfMapStringsToWideStrings})
      TOptionGuard::Set(f, true);
    check("all-on");
  }
  EXPECT_TRUE(failed.empty()) << [&] {
    std::string r = "units that do not compile:\n";
    for (const auto& f : failed) r += f + "\n";
    return r;
  }();
}
