// Layout rules of the Pascal unit and the safety of document text in it.
#include <gtest/gtest.h>

#include "PasWriterCompile.h"
#include "PasWriterSamples.h"
#include "platform/host/HostServices.h"
#include "svcdesign/engine/WSDLPasWriter.h"

using namespace paswtest;

namespace {

// Writes the model with a new writer and returns the whole unit as text. Options are not passed
// in, so a test has to set them before this call. The model may come out changed, for example with
// renamed types.
std::string Unit(const IPtr<TModelImporter>& m) {
  TWSDLPasWriter w(m);
  w.WriteIntf();
  return w.DataToString();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search goes on one character after the last hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Without a compiler this returns quietly, and the caller's text checks still decide the test.
// With one, a failure prints the compiler's log followed by the unit.
void ExpectCompiles(const std::string& unitName, const std::string& text, const std::string& name) {
  std::string fpc = FindFpc();
  if (fpc.empty()) return;  // the golden test reports the skip
  std::string log;
  EXPECT_TRUE(CompilePascalUnit(fpc, unitName, text, name, log)) << log << "\n---\n" << text;
}


// A document whose texts try to end the literals and comments they land in.
const std::string Evil = "x'); Halt(1); {";
// Adds what Evil lacks: a closing brace to end a brace comment, and a line break to end a line
// comment, so that Halt would begin a line of its own. Evil must stay defined above, since this
// constant is built from it at start-up.
const std::string EvilNamespace = "urn:" + Evil + "}\r\nHalt;";

// Puts quotes, braces or line breaks into the document texts that a unit can carry: file name,
// encoding, version, imports, warnings, documentation, UDDI data, namespaces, port data and header
// names. A new text that reaches the output belongs here as well.
IPtr<TModelImporter> HostileModel() {
  IPtr<TModelImporter> m(new TModelImporter());
  m->FileName = "http://evil.example/a'b}\r\nHalt;\r\n.wsdl";
  m->OutFile = "Hostile";
  m->Encoding = "utf-8'x";
  m->Version = "1.0\r\nend.";
  m->Imports = {"imp\r\nHalt;"};
  m->Warnings.Add("warning\r\nHalt;");
  IPtr<IImportBindingInfo> uddi = GetImportBindingInfo();
  uddi->SetOperator("http://op'); Halt(1); //");
  uddi->SetBindingKey("key'\r\n");
  m->BindingInfo = uddi;
  IPtr<IWSDLType> str = m->XS("string");
  IPtr<IWSDLType> c = m->Class("Thing", EvilNamespace);
  c->AddDocumentation("doc line\r\nHalt; }");
  m->Member(c, "value", str);
  IPtr<IWSDLType> hdr = m->Class("Hdr", EvilNamespace);
  hdr->SetTypeFlag(wfHeader);
  IPtr<IWSDLPortType> pt = m->PortType("Svc", "{5A1B2C3D-0009-4E5F-8A9B-0C1D2E3F4A5B}", EvilNamespace);
  pt->SetService("svc'" + Evil);
  pt->SetPort("port'\r\n");
  pt->SetURL("http://host/'); Halt(1); //");
  pt->SetBinding("b\r\nHalt;");
  // Marks the port type as bound through UDDI, to go with the binding info given to the model
  // above. The registration test expects a RegisterUDDIInfo line.
  pt->SetFlags(pt->GetFlags() | pfUDDIBinding);
  pt->SetSOAPAction("urn:act'" + Evil, false);
  auto op = m->Operation(pt, "Do");
  m->Param(op, "arg", pIn, c);
  // The header's name differs from its class name and has a quote in it, so the name the
  // registration carries is seen to come from here and not from Hdr.
  m->Header(op, "h'x", pIn, hdr);
  return m;
}

}  // namespace

TEST(PasWriterEscape, LiteralTable) {
  TOptionGuard guard;
  IPtr<TModelImporter> m(new TModelImporter());
  // An empty model is enough, because Escape is called directly and no unit is written.
  TWSDLPasWriter w(m);
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},
      {"it's", "it''s"},
      {"''", "''''"},
      {"a\r\nb", "a'#13''#10'b"},
      {"tab\there", "tab'#9'here"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},           // below 256 stays as it is
      {"\xCE\xA9", "'#937'"},                    // above 255 becomes a character code
      {"\xF0\x9F\x98\x80", "'#55357''#56832'"},  // outside the BMP: both UTF-16 units
  };
  // Escape gives the inside of a literal, without the outer quotes. A character code therefore
  // closes the literal and opens it again: with quotes around it, the fourth case reads
  // 'a'#13''#10'b', which Pascal joins to a, CR, LF, b.
  for (const auto& c : cases) EXPECT_EQ(c.out, w.Escape(c.in)) << c.in;
}

// Text from the document lands in literals and comments; none of it may end
// them and become code.
TEST(PasWriterEscape, HostileDocumentStaysInsideLiteralsAndComments) {
  TOptionGuard guard;
  IPtr<TModelImporter> m = HostileModel();
  std::string text = Unit(m);
  // The planted line breaks are followed by Halt, so one that came through raw would show up here,
  // whether in a comment or in a literal.
  EXPECT_EQ(std::string::npos, text.find("\nHalt")) << text;
  // The action is urn:act'x'); Halt(1); { and both of its quotes come out doubled. The parenthesis
  // and the brace need no change, since they mean nothing inside a literal.
  EXPECT_NE(std::string::npos, text.find("'urn:act''x''); Halt(1); {'")) << text;
  EXPECT_NE(std::string::npos, text.find("sUDDIBindingKey = 'key'''#13''#10'';")) << text;
  ExpectCompiles("Hostile", text, "hostile");
  // The same document with the server option writes other registrations.
  TOptionGuard::Set(wfServer, true);
  // The same model is written a second time, so writing must leave it fit to be written again.
  ExpectCompiles("Hostile", Unit(m), "hostile-server");
}

// The escaped literals give back exactly the document's texts when the unit's
// initialization runs.
TEST(PasWriterEscape, RegistrationsCarryTheDocumentTextsUnchanged) {
  // This test has nothing to check unless the unit runs, so it reports a skip instead of passing.
  std::string fpc = FindFpc();
  if (fpc.empty()) GTEST_SKIP() << "Free Pascal (fpc) is not installed; generated units not run";
  TOptionGuard guard;
  IPtr<TModelImporter> m = HostileModel();
  std::string output;
  // Pascal runs the initialization of a used unit before the program's own body, so the
  // registrations have happened by the time the two constants are printed.
  ASSERT_TRUE(RunPascalProgram(fpc, "Hostile", Unit(m),
                               "program recorder;\r\nuses InvokeRegistry, Hostile;\r\nbegin\r\n"
                               "  WriteLn('sUDDIOperator|', Show(sUDDIOperator));\r\n"
                               "  WriteLn('sUDDIBindingKey|', Show(sUDDIBindingKey));\r\nend.\r\n",
                               "recorder-hostile", output))
      << output;
  // PascalShow has to render a text just as Show does in the Pascal program, because the expected
  // lines are compared with its output character by character.
  const std::string ns = PascalShow(EvilNamespace);
  const std::string op = PascalShow("http://op'); Halt(1); //"), key = PascalShow("key'\r\n");
  // Each line is searched for with its line end, so a registration that carries more text after
  // the expected part does not pass.
  for (const std::string& line :
       {"RegisterInterface|" + ns + "|" + PascalShow("utf-8'x"), "RegisterDefaultSOAPAction|" + PascalShow("urn:act'" + Evil),
        "RegisterUDDIInfo|" + op + "|" + key, "RegisterHeaderClass|Hdr|h'x|" + ns, "RegisterXSClass|Thing|" + ns + "|Thing",
        "sUDDIOperator|" + op, "sUDDIBindingKey|" + key})
    EXPECT_NE(std::string::npos, output.find(line + "\n")) << line << "\n---\n" << output;
}

TEST(PasWriterLayout, EnumerationsOfTenStayOnOneLine) {
  TOptionGuard guard;
  // With scoped enumerations off, no directive lines come between the declarations. The values of
  // the two types also need different names then, as they share the scope of the unit.
  TOptionGuard::Set(wfUseScopedEnumeration, false);
  TOptionGuard::Set(wfVerbose, false);
  IPtr<TModelImporter> m(new TModelImporter());
  m->Enum("Ten", {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
  m->Enum("Eleven", {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9", "b10"});
  std::string text = Unit(m);
  EXPECT_NE(std::string::npos, text.find("  Ten = (a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);\r\n\r\n"));
  // The eleventh value switches the layout to one value per line. The blank after each comma is
  // part of the expected text, and the last value has no comma.
  EXPECT_NE(std::string::npos, text.find("  Eleven = (\r\n      b0, \r\n      b1, \r\n"));
  EXPECT_NE(std::string::npos, text.find("      b9, \r\n      b10\r\n  );\r\n\r\n"));
}

TEST(PasWriterLayout, ScopedEnumerationRunIsBracketed) {
  TOptionGuard guard;
  TOptionGuard::Set(wfVerbose, false);
  IPtr<TModelImporter> m(new TModelImporter());
  m->Enum("E1", {"x", "y"});
  // Both types have a value x, which Pascal accepts only with scoped enumerations. The test does
  // not set that option itself and relies on it being on.
  m->Enum("E2", {"x", "z"});
  // The alias ends the run of enumerations, so the closing directive has to come before it.
  m->Alias("Name1", m->XS("string"));
  std::string text = Unit(m);
  // One run: one opening before the first and one closing after the last.
  EXPECT_EQ(1u, Count(text, "{$SCOPEDENUMS ON}"));
  EXPECT_NE(std::string::npos,
            text.find("  {$SCOPEDENUMS ON}\r\n  E1 = (x, y);\r\n\r\n  E2 = (x, z);\r\n\r\n  {$SCOPEDENUMS OFF}\r\n\r\n"));
  ExpectCompiles(m->OutFile, text, "scoped-enums");
}

TEST(PasWriterLayout, LongParameterListsBreakAfterEveryFifthPart) {
  TOptionGuard guard;
  TOptionGuard::Set(wfVerbose, false);
  IPtr<TModelImporter> m(new TModelImporter());
  IPtr<IWSDLType> i = m->XS("int");
  auto pt = m->PortType("Calc", "{5A1B2C3D-0010-4E5F-8A9B-0C1D2E3F4A5B}");
  auto op = m->Operation(pt, "Sum");
  // Seven parameters, one more than the first line takes: p0 to p5 stay there and p6 moves to the
  // next. The return value added below is no argument and comes after the closing parenthesis.
  for (int k = 0; k < 7; ++k) m->Param(op, "p" + std::to_string(k), pIn, i);
  m->Param(op, "return", pReturn, i);
  std::string text = Unit(m);
  std::string head = "    function  Sum";
  // The head has 17 characters, so the second line starts with 18 blanks and p6 stands under p0,
  // just right of the opening parenthesis.
  std::string expected = head + "(const p0: Integer; const p1: Integer; const p2: Integer; const p3: Integer; "
                                "const p4: Integer; const p5: Integer; \r\n" +
                         std::string(head.size() + 1, ' ') + "const p6: Integer): Integer; stdcall;\r\n";
  EXPECT_NE(std::string::npos, text.find(expected)) << text;
  ExpectCompiles(m->OutFile, text, "long-params");
}

TEST(PasWriterLayout, AliasEqualToItsBaseInAnotherCaseIsNotDeclared) {
  TOptionGuard guard;
  TOptionGuard::Set(wfVerbose, false);
  IPtr<TModelImporter> m(new TModelImporter());
  // Pascal ignores case, so String = string would declare a type by itself. Text has the same base
  // and shows that other aliases are still declared.
  m->Alias("String", m->XS("string"));
  m->Alias("Text", m->XS("string"));
  std::string text = Unit(m);
  // The blank after the name matters: declared names are padded up to the equals sign, so this
  // finds a declaration and not some longer name.
  EXPECT_EQ(std::string::npos, text.find("  String ")) << text;
  EXPECT_NE(std::string::npos, text.find("  Text            = string;")) << text;
  ExpectCompiles(m->OutFile, text, "alias-case");
}

TEST(PasWriterLayout, CollectionWithoutItemMemberGetsNoAccessors) {
  TOptionGuard guard;
  TOptionGuard::Set(wfVerbose, false);
  IPtr<TModelImporter> m(new TModelImporter());
  IPtr<IWSDLType> strings = m->Array("ArrayOfString", m->XS("string"));
  // Bag asks for inline arrays but has just a number as its member, while Tags has a real item
  // member. One unit thus shows both outcomes.
  IPtr<IWSDLType> c = m->Class("Bag");
  c->SetSerializationOptions(TSerializationOptions{soap::xoInlineArrays});
  m->Member(c, "count", m->XS("int"));
  IPtr<IWSDLType> tags = m->Class("Tags");
  tags->SetSerializationOptions(TSerializationOptions{soap::xoInlineArrays});
  m->Member(tags, "tag", strings, TPartFlag{pfUnbounded}, pDefaultArray);
  std::string text = Unit(m);
  // In the accessor of Tags the item name stands between Get and Array, as in GetstringArray. This
  // search therefore finds just an accessor made without an item name.
  EXPECT_EQ(std::string::npos, text.find("GetArray(")) << text;
  EXPECT_NE(std::string::npos, text.find("    property   stringArray[Index: Integer]: string read GetstringArray"));
  EXPECT_NE(std::string::npos, text.find("  FSerializationOptions := [xoInlineArrays];\r\n"));
  ExpectCompiles(m->OutFile, text, "collections");
}

TEST(PasWriterRegistration, MoreThan400TypesGoToProcedures) {
  TOptionGuard guard;
  TOptionGuard::Set(wfVerbose, false);
  // The two sides of the limit: 400 classes are registered directly in the initialization, 401 are
  // spread over procedures.
  for (int total : {400, 401}) {
    IPtr<TModelImporter> m(new TModelImporter());
    for (int k = 0; k < total; ++k) m->Class("C" + std::to_string(k));
    std::string text = Unit(m);
    if (total == 400) {
      EXPECT_EQ(std::string::npos, text.find("RegisterTypeProc"));
      EXPECT_EQ(400u, Count(text, "RemClassRegistry.RegisterXSClass("));
      continue;
    }
    // Six procedures are expected, numbered 0 to 5. The last class stands alone in number 4, and
    // number 5 has an empty body.
    for (int p = 0; p <= 5; ++p)
      EXPECT_NE(std::string::npos, text.find("procedure RegisterTypeProc" + std::to_string(p) + ";\r\nbegin\r\n"));
    EXPECT_EQ(std::string::npos, text.find("procedure RegisterTypeProc6"));
    EXPECT_NE(std::string::npos, text.find("procedure RegisterTypeProc5;\r\nbegin\r\nend;\r\n\r\n"));
    size_t init = text.find("initialization\r\n");
    // It has to stop here, because substr throws when given npos.
    ASSERT_NE(std::string::npos, init);
    std::string tail = text.substr(init);
    // The calls are looked for in the initialization alone. They end with number 4 directly before
    // the end of the unit, so the empty number 5 is declared but not called.
    EXPECT_NE(std::string::npos, tail.find("  RegisterTypeProc0;\r\n  RegisterTypeProc1;\r\n  RegisterTypeProc2;\r\n"
                                           "  RegisterTypeProc3;\r\n  RegisterTypeProc4;\r\n\r\nend."));
    size_t p4 = text.find("procedure RegisterTypeProc4;");
    size_t p5 = text.find("procedure RegisterTypeProc5;");
    // The text between the two headings is the body of number 4, which holds the one class beyond
    // 400.
    EXPECT_EQ(1u, Count(text.substr(p4, p5 - p4), "RegisterXSClass("));
    ExpectCompiles(m->OutFile, text, "type-procs");
  }
}

TEST(PasWriterRegistration, SoapActionListSplitsAbove254Characters) {
  TOptionGuard guard;
  TOptionGuard::Set(wfVerbose, false);
  for (size_t length : {254u, 255u}) {
    IPtr<TModelImporter> m(new TModelImporter());
    auto pt = m->PortType("Svc", "{5A1B2C3D-0011-4E5F-8A9B-0C1D2E3F4A5B}");
    std::string list;
    std::vector<std::string> actions;
    for (int k = 0; k < 3; ++k) {
      auto op = m->Operation(pt, "Op" + std::to_string(k));
      (void)op;
      actions.push_back("urn:a" + std::to_string(k));
    }
    // pad the last action to the wanted list length
    for (const auto& a : actions) list += "|" + a;
    // The three actions with their bars make 21 characters, so the last one gets 233 or 234 more
    // to reach 254 or 255. The list is then built again from the padded actions.
    actions.back() += std::string(length - list.size(), 'x');
    list.clear();
    for (const auto& a : actions) list += "|" + a;
    ASSERT_EQ(length, list.size());
    pt->SetSOAPAction(list, true);
    std::string text = Unit(m);
    std::string call = "  InvRegistry.RegisterAllSOAPActions(TypeInfo(Svc), ";
    if (length == 254) {
      EXPECT_NE(std::string::npos, text.find(call + "'" + list + "');\r\n"));
    } else {
      // The call up to its first literal has 52 characters. With 51 blanks the plus sign stands
      // one column before that, and the quotes of all the pieces line up.
      std::string indent = "\r\n" + std::string(3 + 48, ' ');
      EXPECT_NE(std::string::npos, text.find(call + "'|" + actions[0] + "'" + indent + "+'|" + actions[1] + "'" +
                                             indent + "+'|" + actions[2] + "'" + indent + ");\r\n"))
          << text;
    }
    ExpectCompiles(m->OutFile, text, "actions-" + std::to_string(length));
    // the pieces join up to the document's list again
    if (std::string fpc = FindFpc(); !fpc.empty()) {
      std::string output;
      // The program names the unit as Sample while the unit is handed over as m->OutFile, so the
      // two must agree. The body is empty because the registration runs in the unit's
      // initialization.
      ASSERT_TRUE(RunPascalProgram(fpc, m->OutFile, text, "program recorder;\r\nuses Sample;\r\nbegin\r\nend.\r\n",
                                   "recorder-actions-" + std::to_string(length), output))
          << output;
      EXPECT_NE(std::string::npos, output.find("RegisterAllSOAPActions|" + list + "\n")) << output;
    }
  }
}

TEST(PasWriterRegistration, ReturnParamNamesByOperationPosition) {
  TOptionGuard guard;
  TOptionGuard::Set(wfVerbose, false);
  IPtr<TModelImporter> m(new TModelImporter());
  IPtr<IWSDLType> i = m->XS("int");
  auto pt = m->PortType("Svc", "{5A1B2C3D-0012-4E5F-8A9B-0C1D2E3F4A5B}");
  for (int k = 0; k < 4; ++k) {
    auto op = m->Operation(pt, "Op" + std::to_string(k));
    // Op1 gets no return value, yet it must keep its place in the list, or the names after it
    // would belong to the wrong operations.
    if (k == 1) continue;  // a procedure
    // The out parameter comes before the return value, so taking the first outgoing parameter as
    // the result would put extra into the list.
    m->Param(op, "extra", pOut, i);
    m->Param(op, "r" + std::to_string(k), pReturn, i);
  }
  std::string text = Unit(m);
  // Op0 to Op3 give r0, nothing, r2 and r3, hence the two semicolons in a row. The literal breaks
  // after the third operation, and the 54 blanks put the second piece under the first.
  EXPECT_NE(std::string::npos, text.find("  InvRegistry.RegisterReturnParamNames(TypeInfo(Svc), 'r0;;r2' +\r\n" +
                                         std::string(3 + 51, ' ') + "';r3');\r\n"))
      << text;
  ExpectCompiles(m->OutFile, text, "return-names");
}

TEST(PasWriterUnitName, MadeFreeAndValid) {
  TOptionGuard guard;
  IPtr<host::THostServices> services(new host::THostServices());
  IPtr<host::TProject> project(new host::TProject("/p/App.dpr"));
  // The paths mix slashes, backslashes and an upper-case extension, so the unit names have to be
  // taken from either form and compared without regard to case.
  project->ModuleFileNames = {"/p/_1Stock.pas", "C:\\p\\Stock.PAS", "/p/Types1.pas"};
  services->ActiveProject = project;
  // A plain pointer is handed over, so services must live until it is taken back at the end of the
  // test.
  host::SetIDEServices(services.get());
  struct {
    const char* requested;
    const char* expected;
  } cases[] = {
      {"1Stock", "_1Stock1"},       // digit guard, then the project has the guarded name
      {"Stock", "Stock1"},          // a module of the project, in another case
      {"Widget", "Widget1"},        // a type of the unit
      {"widgetservice", "widgetservice1"},  // a port type of the unit
      {"type", "type1"},            // a reserved word
      {"Types", "Types2"},          // a used unit; Types1 is in the project
      {"InvokeRegistry", "InvokeRegistry1"},
      {"Plain", "Plain"},
  };
  for (const auto& c : cases) {
    IPtr<TModelImporter> m(new TModelImporter());
    // Both names are in the model before the writer is made, so a requested unit name can clash
    // with them.
    m->Class("Widget");
    m->PortType("WidgetService", "{5A1B2C3D-0013-4E5F-8A9B-0C1D2E3F4A5B}");
    TWSDLPasWriter w(m, c.requested);
    EXPECT_EQ(c.expected, w.UnitName()) << c.requested;
  }
  // Later tests must not see this project or a pointer to services that are gone. The loop uses
  // EXPECT, not ASSERT, so a failed case still gets here.
  host::SetIDEServices(nullptr);
}

// Schemas from outside can make fault classes derive from each other in a
// ring; writing such a model ends.
TEST(PasWriterLayout, FaultBaseRingEnds) {
  TOptionGuard guard;
  for (bool server : {false, true}) {
    TOptionGuard::Set(wfServer, server);
    IPtr<TModelImporter> m(new TModelImporter());
    IPtr<IWSDLType> a = m->Class("FaultA");
    IPtr<IWSDLType> b = m->Class("FaultB");
    a->SetTypeFlag(wfFault);
    b->SetTypeFlag(wfFault);
    a->SetBaseType(b);
    b->SetBaseType(a);
    // Neither class is marked as used. The operation's fault leads to FaultA, and FaultB is
    // reached as its base, which leads back to FaultA.
    a->SetUsed(false);
    b->SetUsed(false);
    auto pt = m->PortType("Svc", "{5A1B2C3D-0014-4E5F-8A9B-0C1D2E3F4A5B}");
    auto op = m->Operation(pt, "Do");
    m->Fault(op, a);
    std::string text = Unit(m);
    // Both classes must still be declared, each with the other as its base. The text is not
    // compiled, since Pascal has no classes that derive from each other.
    EXPECT_NE(std::string::npos, text.find("  FaultA = class(FaultB)")) << text;
    EXPECT_NE(std::string::npos, text.find("  FaultB = class(FaultA)")) << text;
  }
}

// Document types named like what the unit itself refers to (the Boolean of
// the "specified" functions, the System unit of the factories) are renamed.
TEST(PasWriterLayout, DocumentNamesDoNotHideTheRuntime) {
  TOptionGuard guard;
  IPtr<TModelImporter> m(new TModelImporter());
  m->Options = TWSDLImporterOpts{woHasOptionalElem};
  IPtr<IWSDLType> b = m->Alias("boolean", m->XS("string"));
  IPtr<IWSDLType> sys = m->Class("SYSTEM");
  m->Member(sys, "flag", b, TPartFlag{pfOptional});
  // A member named like its own type: in Pascal the member can hide the type inside the class, so
  // the compile at the end matters here.
  m->Member(sys, "Double", m->XS("double"));
  auto pt = m->PortType("Svc", "{5A1B2C3D-0015-4E5F-8A9B-0C1D2E3F4A5B}");
  pt->SetService("S");
  pt->SetPort("P");
  auto op = m->Operation(pt, "Get");
  m->Param(op, "return", pReturn, sys);
  std::string text = Unit(m);
  // The names are read after Unit because writing is what renames the types. The document's
  // spelling is kept and an underscore added.
  EXPECT_EQ("boolean_", b->GetLangName());
  EXPECT_EQ("SYSTEM_", sys->GetLangName());
  // The registration ties the new Pascal name to the name in the document, so the XML keeps using
  // boolean.
  EXPECT_NE(std::string::npos, text.find("RemClassRegistry.RegisterXSInfo(TypeInfo(boolean_), 'urn:Sample', 'boolean_', 'boolean');"));
  ExpectCompiles(m->OutFile, text, "runtime-names");
}
