// Document text that lands in generated C++ string literals and comments.
#include <gtest/gtest.h>

#include "testsupport/CppCompile.h"
#include "CppWriterModel.h"
#include "svcdesign/engine/WSDLCppWriter.h"

using namespace cppwtest;

namespace {

// Sets the process-wide writer settings to known values for one test and puts the old ones back at
// scope end, also when an ASSERT or GTEST_SKIP returns early. The old values are copied in the
// initializer list, before the constructor body overwrites them. Declare it first in a test, so
// that it is destroyed after the writer and the model.
struct TGlobals {
  TGlobals() : Flags(Global_WSDLGenFlags), NoDate(NoDateStamp) {
    Global_WSDLGenFlags = Default_WSDLGenFlags;
    NoDateStamp = true;
  }
  ~TGlobals() {
    Global_WSDLGenFlags = Flags;
    NoDateStamp = NoDate;
  }
  TWSDLGenFlags Flags;
  bool NoDate;
};

}  // namespace

TEST(CppWriterEscape, LiteralTable) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"urn:plain", "urn:plain"},
      {"C:\\new\\test.wsdl", "C:\\\\new\\\\test.wsdl"},
      {"a\"); system(\"rm", "a\\\"); system(\\\"rm"},
      {"line\r\nbreak\t", "line\\r\\nbreak\\t"},
      // octal with three digits, so the following digit stays a digit
      {"x\x01" "2", "x\\0012"},
      {"del\x7f", "del\\177"},
      {"what?\?=", "what?\\?="},
      {"???", "?\\?\\?"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CppEscapeLiteral(c.in), c.out) << c.in;
}

// A blank splits both comment marks, and CR and LF turn into one blank each, so "a\r\nb" has two.
// The "." goes directly after a final backslash, even when blanks follow it, because g++ also
// joins lines when blanks stand between the backslash and the line end. The trigraph for a
// backslash is treated alike.
TEST(CppWriterEscape, CommentTable) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"urn:plain", "urn:plain"},
      {"end */ int x;", "end * / int x;"},
      {"a\r\nb", "a  b"},
      {"C:\\dir\\", "C:\\dir\\."},
      {"tail\\   ", "tail\\.   "},
      {"tri?\?/", "tri?\?/."},
      {"/*nested", "/ *nested"},
  };
  for (const auto& c : cases) EXPECT_EQ(CppCommentText(c.in), c.out) << c.in;
}

// A document whose texts try to break out of every literal and comment they
// reach still gives a header and source that compile and hold the texts
// escaped.
TEST(CppWriterEscape, HostileDocumentStaysInsideLiteralsAndComments) {
  TGlobals globals;
  IPtr<TModelImporter> m(new TModelImporter());
  // The final backslash would escape the closing quote of the generated literal if it were copied
  // as it is.
  m->FileName = "C:\\in\\\"bad\".wsdl\\";
  m->OutFile = "Hostile";
  m->Encoding = "utf-8\"); int injected = (\"";
  m->Imports = {"http://x/imp\\"};
  auto str = m->XS("string");
  auto cls = m->Type("Data", wtClass, "urn:caf\xc3\xa9/evil*/ int broken; /*\\");
  TModelImporter::Member(cls, "Text", str);
  // The line break would put the second line outside a line comment, where it would be read as a
  // declaration.
  cls->AddDocumentation("doc line\r\nint alsoBroken;");
  auto alias = m->Type("Note", wtAlias, "urn:evil*/ int broken; /*\\");
  alias->SetBaseType(str);
  auto pt = m->PortType("Evil", "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  pt->SetNamespace("urn:\"ns\"\\");
  pt->SetService("Svc\"");
  pt->SetPort("Port\n");
  pt->SetURL("http://host/a?b=\"c\"&d=\\");
  pt->SetSOAPAction("urn:act\"); evil(); (\"", false);
  auto op = TModelImporter::Operation(pt, "Send");
  TModelImporter::Param(op, "d", pIn, cls);

  TWSDLCppWriter w(IPtr<IWSDLImporter>(m.get()));
  w.WriteIntf();
  const std::string header = w.DataToString();
  w.Clear();
  w.WriteSource();
  const std::string source = w.DataToString();

  EXPECT_NE(source.find("static const char* defWSDL= \"C:\\\\in\\\\\\\"bad\\\".wsdl\\\\\";"), std::string::npos);
  EXPECT_NE(source.find("L\"urn:act\\\"); evil(); (\\\"\""), std::string::npos);
  EXPECT_NE(source.find("L\"urn:\\\"ns\\\"\\\\\""), std::string::npos);
  // The namespace ends in a backslash, but here no "." is added: the closing quote follows it, so
  // it is not the last character of the line.
  EXPECT_NE(header.find("/* \"urn:evil* / int broken; / *\\\""), std::string::npos);
  // No line of either file ends in a splice.
  for (const std::string* text : {&header, &source}) {
    std::stringstream ss(*text);
    std::string line;
    while (std::getline(ss, line)) {
      // getline splits at "\n" and leaves the "\r" of a "\r\n" line end in place; left there, it
      // would hide a backslash before it.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Trailing blanks are passed over, since a backslash before them can still join the lines. A
      // blank line gives npos and has nothing to check.
      size_t last = line.find_last_not_of(' ');
      if (last != std::string::npos) {
        EXPECT_NE(line[last], '\\') << line;
      }
    }
  }
  // Placed after the text checks, so that those still run on a machine without g++.
  if (!testsupport::HaveCxx()) {
    GTEST_SKIP() << "g++ is not available";
  }
  testsupport::TRunResult r = testsupport::CompileProxy("Hostile", header, source);
  EXPECT_EQ(r.Status, 0) << r.Out;
  // A message that mentions this name would mean that the text of Encoding had been read as code.
  EXPECT_EQ(r.Out.find("injected"), std::string::npos) << r.Out;

  // Run the registration routine and the factory: the runtime receives the
  // document's texts exactly.
  r = testsupport::RunProxy("Hostile", header, source,
                         "  NS_Hostile::RegTypes();\n  NS_Hostile::GetEvil(true);\n  NS_Hostile::GetEvil(false);");
  // Stops here on failure, because the output of a program that did not build or run says nothing
  // about the texts.
  ASSERT_EQ(r.Status, 0) << r.Out;
  // Built from the model's unescaped values, so escaping and compiling must cancel out exactly. Of
  // the two RIO lines, one carries file, service and port with an empty last field, the other just
  // the URL. The port holds a line break, so its record covers two lines; the search therefore
  // runs over the whole output.
  const std::string expected[] = {
      "RegisterInterface|" + pt->GetNamespace() + "|" + m->Encoding + "\n",
      "RegisterDefaultSOAPAction|" + pt->GetSOAPAction() + "\n",
      "RegisterXSClass|" + cls->GetNamespace() + "|Data\n",
      "RIO|" + m->FileName + "|" + pt->GetService() + "|" + pt->GetPort() + "|\n",
      "RIO||||" + pt->GetURL() + "\n",
  };
  for (const auto& e : expected) EXPECT_NE(r.Out.find(e), std::string::npos) << e << "\nin:\n" << r.Out;
}

// Schema names that are keywords of the language are renamed; the output
// compiles.
TEST(CppWriterEscape, KeywordNamesAreRenamed) {
  TGlobals globals;
  IPtr<TModelImporter> m(new TModelImporter());
  m->OutFile = "Keywords";
  auto str = m->XS("string");
  // The names cover a type, members, enum values, an interface, a method and parameters. "far" is
  // no keyword of standard C++ but is expected to be renamed as well, and "plain" is an ordinary
  // name among the enum values.
  auto cls = m->Type("union", wtClass);
  TModelImporter::Member(cls, "namespace", str);
  TModelImporter::Member(cls, "delete", str);
  TModelImporter::Member(cls, "far", str);
  auto e = m->Enum("typename", {"true", "and", "plain"});
  TModelImporter::Member(cls, "kind", e);
  auto pt = m->PortType("using", "{01234567-89AB-CDEF-0123-456789ABCDE0}");
  pt->SetService("S");
  pt->SetPort("P");
  auto op = TModelImporter::Operation(pt, "explicit");
  TModelImporter::Param(op, "export", pIn, cls);
  TModelImporter::Param(op, "return", pReturn, e);

  TWSDLCppWriter w(IPtr<IWSDLImporter>(m.get()));
  // The new names are in the model once the writer has been constructed, before anything is
  // written.
  EXPECT_EQ(cls->GetLangName(), "union_");
  EXPECT_EQ(e->GetLangName(), "typename_");
  EXPECT_EQ(pt->GetLangName(), "using_");
  EXPECT_EQ(op->GetLangName(), "explicit_");
  IWSDLPartArray members = cls->GetMembers();
  EXPECT_EQ(members[0]->GetLangName(), "namespace_");
  EXPECT_EQ(members[2]->GetLangName(), "far_");
  w.WriteIntf();
  const std::string header = w.DataToString();
  w.Clear();
  w.WriteSource();
  const std::string source = w.DataToString();
  // The registration holds both names: union_ for the class in the code, and the schema's own
  // union as the last argument, so the link to the name in the XML is kept.
  EXPECT_NE(source.find("RegisterXSClass(__classid(union_), L\"urn:Stock\", L\"union_\", L\"union\");"),
            std::string::npos);
  if (!testsupport::HaveCxx()) {
    GTEST_SKIP() << "g++ is not available";
  }
  testsupport::TRunResult r = testsupport::CompileProxy("Keywords", header, source);
  EXPECT_EQ(r.Status, 0) << r.Out;
}

// Warnings reach the header as line comments; one that ends in a backslash
// or its trigraph would splice the next line into the comment, so the line
// gets a "." after it, and every other line stays as it was.
TEST(CppWriterEscape, SplicingCommentLinesAreBroken) {
  TGlobals globals;
  // Added after TGlobals has set the defaults; its destructor also takes this flag back.
  Global_WSDLGenFlags += wfGenerateWarnings;
  IPtr<TModelImporter> m(new TModelImporter());
  m->OutFile = "Splices";
  m->Warnings.Add("ends in C:\\dir\\");
  m->Warnings.Add("ends in a trigraph ?\?/");
  m->Warnings.Add("plain warning");
  auto str = m->XS("string");
  auto cls = m->Type("Data", wtClass);
  TModelImporter::Member(cls, "Text", str);

  TWSDLCppWriter w(IPtr<IWSDLImporter>(m.get()));
  w.WriteIntf();
  const std::string header = w.DataToString();
  // The "." stands directly after the backslash and before the blank that ends the line. The line
  // ends are part of the searched texts, so an addition to the plain warning would be noticed.
  EXPECT_NE(header.find("// ends in C:\\dir\\. \r\n"), std::string::npos) << header;
  EXPECT_NE(header.find("// ends in a trigraph ?\?/.\r\n"), std::string::npos) << header;
  EXPECT_NE(header.find("// plain warning\r\n"), std::string::npos) << header;
  // The class declaration must still be in the header along with the warnings.
  EXPECT_NE(header.find("class SOAP_REMOTABLE_CLASS Data"), std::string::npos) << header;
}
