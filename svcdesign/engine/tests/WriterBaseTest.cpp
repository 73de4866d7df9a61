// The language-neutral writer: header comment, factories, selective preview,
// the registration tracker, the debug log, the text and the host queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PasWriterSamples.h"
#include "platform/host/HostServices.h"
#include "svcdesign/engine/GenWizardQueries.h"
#include "svcdesign/engine/WSDLPasWriter.h"

using namespace paswtest;
namespace fs = std::filesystem;

namespace {

// Builds small models in code, runs the Pascal writer over them and compares the exact text, file
// bytes, feedback messages or chosen factory kind with literals. The model stands in for an
// imported document: a test fills it, may change options or the selection, then makes a writer and
// reads its text. Options, the date stamp switch, the date hook and the IDE services are global,
// so tests restore them through TOptionGuard or by hand. Emitted lines end in \r\n, and the
// literals spell that out.
std::string Header(const IPtr<TModelImporter>& m) {
  TWSDLPasWriter w(m);
  w.WriteWSDLInfo();
  return w.DataToString();
}

// Binary mode keeps \r\n and a byte order mark as they lie on disk, which the byte comparisons
// rely on. A file that can't be opened gives an empty string, so a comparison with real text
// fails.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Deletes what an earlier run left, so that the file names a writer picks depend only on what the
// test itself puts there. Tests share the root folder, so each needs its own name.
fs::path TempFolder(const std::string& name) {
  fs::path dir = fs::path(SUITE_BINARY_DIR) / "writerbase-tmp" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string FixedDate() { return "18/12/2026 10:00:00"; }

}  // namespace

TEST(WriterBaseHeader, CodegenLineListsDifferencesInOrdinalOrder) {
  struct {
    // Applied in the order given. The third case sets wfProcessHeaders, wfServer and wfDebug, yet
    // expects wfDebug first. The last case turns wfVerbose off and on again and expects no line,
    // because only the final state counts.
    std::vector<std::pair<WSDLGenFlags, bool>> flags;
    const char* line;  // "" for none
  } cases[] = {
      {{}, ""},
      {{{wfServer, true}}, "// Codegen  : [wfServer+]\r\n"},
      {{{wfProcessHeaders, false}, {wfServer, true}, {wfDebug, true}},
       "// Codegen  : [wfDebug+, wfServer+, wfProcessHeaders-]\r\n"},
      {{{wfVerbose, false}, {wfVerbose, true}}, ""},
  };
  for (const auto& c : cases) {
    // One guard per case, or the flags of one row would still be set in the next and show up in
    // its line.
    TOptionGuard guard;
    for (auto [f, on] : c.flags) TOptionGuard::Set(f, on);
    std::string text = Header(RpcEncodedSample());
    // The empty string marks "no line at all". It can't be searched for, since find("") succeeds
    // at position 0 in any text, so the word Codegen is looked for instead.
    if (*c.line)
      EXPECT_NE(std::string::npos, text.find(c.line)) << text;
    else
      EXPECT_EQ(std::string::npos, text.find("Codegen")) << text;
  }
}

TEST(WriterBaseHeader, WholeHeaderWithImportsVersionAndStamp) {
  // The guard also turns the date stamp off, which makes it possible to compare the whole header
  // as one literal.
  TOptionGuard guard;
  IPtr<TModelImporter> m = DocLiteralSample();
  m->Imports = {"types.xsd", "more.wsdl"};
  m->Version = "1.0";
  EXPECT_EQ("// ************************************************************************ //\r\n"
            "// The types declared in this file were generated from data read from the\r\n"
            "// WSDL File described below:\r\n"
            "// WSDL     : weather.wsdl\r\n"
            "//  >Import : types.xsd\r\n"
            "//  >Import : more.wsdl\r\n"
            "// Encoding : utf-8\r\n"
            "// Version  : 1.0\r\n"
            "// ( - Doc-style, Opt)\r\n"
            "// ************************************************************************ //\r\n\r\n",
            Header(m));
  // Turned on for the second header only; the guard puts back the value from before the test.
  NoDateStamp = false;
  // TOptionGuard doesn't cover this hook, so it is set back to nullptr by hand right after use.
  // Left in place, it would give later tests the fixed date.
  TWSDLWriter::DateTimeText = FixedDate;
  std::string stamped = Header(m);
  TWSDLWriter::DateTimeText = nullptr;
  EXPECT_NE(std::string::npos, stamped.find("// (18/12/2026 10:00:00 - - $Rev: 16699 $)\r\n")) << stamped;
}

TEST(WriterBaseHeader, DocumentTextCannotLeaveTheCommentLine) {
  // CR and LF are replaced one by one, hence two spaces between a and b. A line break kept here
  // would put the rest of the document's text outside the comment, as code.
  EXPECT_EQ("a  b", LineCommentText("a\r\nb"));
  EXPECT_EQ("tab x", LineCommentText("tab\tx"));
  // In C++ a backslash at the end of a line joins the next line to a // comment. The added space
  // keeps it from being the last character.
  EXPECT_EQ("ends\\ ", LineCommentText("ends\\"));
  EXPECT_EQ("plain */ text", LineCommentText("plain */ text"));
}

TEST(WriterBaseFactory, KindTable) {
  // The first row is the full case. Taking away the port leaves ftURL, and taking away the URL
  // leaves ftNoURL even if a port is named. The last two rows repeat the data of the first, to
  // show that wfServer or pfAppServerSOAP alone is enough to suppress the factory.
  struct {
    const char* service;
    const char* port;
    const char* url;
    uint16_t flags;
    bool server;
    FactProcType kind;
  } cases[] = {
      {"Svc", "Port", "http://h/", 0, false, ftWSDLURL},
      {"Svc", "", "http://h/", 0, false, ftURL},
      {"", "Port", "", 0, false, ftNoURL},
      {"", "", "", 0, false, ftNoURL},
      {"Svc", "Port", "http://h/", 0, true, ftNone},
      {"Svc", "Port", "http://h/", pfAppServerSOAP, false, ftNone},
  };
  for (const auto& c : cases) {
    TOptionGuard guard;
    TOptionGuard::Set(wfServer, c.server);
    IPtr<IWSDLPortType> pt(new TWSDLPortType("P", "urn:x"));
    pt->SetService(c.service);
    pt->SetPort(c.port);
    pt->SetURL(c.url);
    pt->SetFlags(c.flags);
    EXPECT_EQ(c.kind, WriteFactory(pt)) << c.service << "/" << c.port << "/" << c.url;
  }
}

TEST(WriterBaseSelective, PreviewWritesOnlyTheSelectedItem) {
  TOptionGuard guard;
  TOptionGuard::Set(wfVerbose, false);
  IPtr<TModelImporter> m = RpcEncodedSample();
  // Create is false, so the lookup asks for the sample's own type. The ASSERT matters because
  // SelectItem accepts null and would merely clear the selection.
  IPtr<IWSDLType> quote = m->FindType("Quote", "urn:StockQuote", {}, {}, false);
  ASSERT_TRUE(quote);
  TOptionGuard::Set(wfSelectiveCodeGen, true);
  m->SelectItem(quote);
  {
    // Each preview gets a writer of its own in its own scope, so DataToString holds nothing from
    // the preview before.
    TWSDLPasWriter w(m);
    w.WriteIntf();
    EXPECT_EQ("\r\n  Quote = class(TRemotable)\r\n  private\r\n    Fsymbol: string;\r\n    Fprice: Double;\r\n"
              "    Ftime: TXSDateTime;\r\n  public\r\n    destructor Destroy; override;\r\n  published\r\n"
              "    property symbol: string       read Fsymbol write Fsymbol;\r\n"
              "    property price:  Double       read Fprice write Fprice;\r\n"
              "    property time:   TXSDateTime  read Ftime write Ftime;\r\n  end;\r\n\r\n",
              w.DataToString());
  }
  // The second operation of the first port type. Only its declaration line is expected, without
  // the interface around it.
  IPtr<IWSDLOperation> op = m->GetPortTypes()[0]->GetOperations()[1];
  m->SelectItem(op);
  {
    TWSDLPasWriter w(m);
    w.WriteIntf();
    EXPECT_EQ("    function  GetQuotes(const symbols: ArrayOfString): ArrayOfQuote; stdcall;\r\n", w.DataToString());
  }
  m->SelectItem(m->GetPortTypes()[0]);
  {
    TWSDLPasWriter w(m);
    w.WriteIntf();
    std::string text = w.DataToString();
    EXPECT_EQ(0u, text.find("  StockQuotePortType = interface(IInvokable)\r\n")) << text;
    // Counts the method lines by their " stdcall;" ending: selecting a port type brings in all
    // three operations. The two checks after it make sure that no unit frame is written around the
    // interface.
    EXPECT_EQ(3u, [&] {
      size_t n = 0;
      for (size_t p = text.find(" stdcall;"); p != std::string::npos; p = text.find(" stdcall;", p + 1)) ++n;
      return n;
    }());
    EXPECT_EQ(std::string::npos, text.find("unit ")) << text;
    EXPECT_EQ(std::string::npos, text.find("initialization")) << text;
  }
}

TEST(WriterBaseText, TwoTextsFromOneWriterAndFiles) {
  TOptionGuard guard;
  IPtr<TModelImporter> m = RpcEncodedSample();
  std::vector<std::pair<std::string, std::string>> feedback;
  m->OnWrite = [&](const std::string& fmt, const TFormatArgs& args) { feedback.push_back({fmt, rtl::Format(fmt, args)}); };
  TWSDLPasWriter w(m);
  w.WriteStr("first");
  w.WriteLn(" %s %d", {"line", 2});
  EXPECT_EQ("first line 2\r\n", w.DataToString());
  w.Clear();
  w.WriteStr("");
  EXPECT_EQ("", w.DataToString());

  fs::path dir = TempFolder("tofile");
  w.WriteStr("plain");
  w.WriteToFile((dir / "a.pas").string());
  EXPECT_EQ("plain", ReadFile(dir / "a.pas"));
  // WriteToFile doesn't empty the writer. This text is added to "plain", and b.pas must hold both
  // pieces.
  w.WriteStr(" caf\xC3\xA9");
  w.WriteToFile((dir / "b.pas").string());
  // The first three bytes are the UTF-8 byte order mark. It is expected here because of the
  // non-ASCII letter, while a.pas, pure ASCII, has to come out without it.
  EXPECT_EQ("\xEF\xBB\xBFplain caf\xC3\xA9", ReadFile(dir / "b.pas"));
  ASSERT_EQ(2u, feedback.size());
  EXPECT_EQ("Writing: " + (dir / "a.pas").string() + "\r\n", feedback[0].second);
  // Quiet mode silences the message, so the count stays at 2 after a third file.
  TOptionGuard::Set(wfQuietMode, true);
  w.WriteToFile((dir / "c.pas").string());
  EXPECT_EQ(2u, feedback.size());
}

// Every preview makes a new writer over the same model: the normalisation
// must give the same text each time.
TEST(WriterBaseText, WritersOverOneModelAgree) {
  // The guard spans the whole loop, so flags set for one sample stay on for those after it. Both
  // writers of a pair still run under the same flags, which is what the comparison needs.
  TOptionGuard guard;
  for (const TSample& s : Samples()) {
    for (auto [f, on] : s.Flags) TOptionGuard::Set(f, on);
    IPtr<TModelImporter> m = s.Make();
    TWSDLPasWriter first(m);
    first.WriteIntf();
    TWSDLPasWriter second(m);
    second.WriteIntf();
    EXPECT_EQ(first.DataToString(), second.DataToString()) << s.Name;
  }
}

TEST(WriterBaseTracker, UniformAndMixedHeaders) {
  TOptionGuard guard;
  IPtr<TModelImporter> m(new TModelImporter());
  TWSDLPasWriter w(m);
  IWSDLOperationArray ops{IPtr<IWSDLOperation>(new TWSDLOperation("A")), IPtr<IWSDLOperation>(new TWSDLOperation("B"))};
  // The first format makes one line per header, the second one line per method. Neither has a
  // place for the namespace.
  TRegTracker t(rtHeader, "C(%s, %s, %s, %s)\r\n", "M(%s, %s, '%s', %s, %s)\r\n");
  // Header names are grouped without regard to case, so six items make three headers. Uniform has
  // equal values for both methods and needs just its C line. Mixed differs in direction, so its C
  // line says hmtAll and M lines give the details. Twice names method A two times in different
  // case, which yields one M line with hmtAll and True.
  t.AddItem("Uniform", "A", "urn:x", "hmtRequest", true);
  t.AddItem("Uniform", "b", "urn:x", "hmtRequest", true);
  t.AddItem("Mixed", "A", "urn:x", "hmtRequest", false);
  t.AddItem("MIXED", "B", "urn:x", "hmtResponse", false);
  t.AddItem("Twice", "A", "urn:x", "hmtRequest", false);
  t.AddItem("Twice", "a", "urn:x", "hmtRequest", true);
  EXPECT_EQ(3, t.Count());
  t.WriteRegistration("I", ops, w);
  EXPECT_EQ("C(I, Uniform, hmtRequest, True)\r\n"
            "C(I, Mixed, hmtAll, False)\r\n"
            "M(I, Mixed, 'A', hmtRequest, False)\r\n"
            "M(I, Mixed, 'B', hmtResponse, False)\r\n"
            "C(I, Twice, hmtAll, False)\r\n"
            "M(I, Twice, 'A', hmtAll, True)\r\n",
            w.DataToString());
}

TEST(WriterBaseDebugLog, EscapedAndNeverOverwritesForeignFiles) {
  TOptionGuard guard;
  TOptionGuard::Set(wfDebug, true);
  fs::path dir = TempFolder("debuglog");
  IPtr<TModelImporter> m = HeadersFaultsSample();
  // Holds a quote, both angle brackets and an ampersand, to check the escaping in the file
  // attribute.
  m->FileName = "a\"b<c>&d.wsdl";
  std::vector<std::string> feedback;
  m->OnWrite = [&](const std::string& fmt, const TFormatArgs& args) { feedback.push_back(rtl::Format(fmt, args)); };
  {
    // The unnamed stream is closed at the end of the statement, so the file is complete on disk
    // before the writer looks for a free name.
    std::ofstream(dir / "Orders.xml") << "somebody else's file";
  }
  // Makes a new writer on each call, so the second call can't know the earlier log from memory. It
  // returns the name that was really used.
  auto write = [&] {
    TWSDLPasWriter w(m);
    w.SetDirectory(dir.string() + "/");
    w.WriteIntf();
    return w.DebugLogFileName();
  };
  std::string first = write();
  EXPECT_EQ("somebody else's file", ReadFile(dir / "Orders.xml"));
  EXPECT_EQ((dir / "Orders.1.xml").string(), first);
  ASSERT_FALSE(feedback.empty());
  EXPECT_EQ("(Debug): " + first + "\r\n", feedback[0]);
  std::string log = ReadFile(first);
  EXPECT_EQ(0u, log.find("<WSDLImpLog file=\"a&quot;b&lt;c&gt;&amp;d.wsdl\">\r\n<types count=\"6\">\r\n")) << log;
  EXPECT_NE(std::string::npos,
            log.find("<type name=\"NS0:AuthHeader\" kind=\"class\" used=\"Yes\" xml=\"global, complex\">\r\n</type>\r\n"))
      << log;
  EXPECT_NE(std::string::npos, log.find("<namespace NS1=\"http://www.w3.org/2001/XMLSchema\">\r\n</namespace>\r\n"));
  EXPECT_NE(std::string::npos, log.find("</types>\r\n"));
  // The closing tag must be the very last text: its last position equals the log's length less the
  // tag's length.
  EXPECT_EQ(log.size() - std::string("</WSDLImpLog>\r\n").size(), log.rfind("</WSDLImpLog>\r\n"));
  // Its own log from before is rewritten in place.
  EXPECT_EQ(first, write());
  // Equal content shows that the second run replaced the log and did not append to it.
  EXPECT_EQ(log, ReadFile(first));
}

TEST(WriterBaseHostQueries, DesignerAndProjectModules) {
  host::SetIDEServices(nullptr);
  EXPECT_FALSE(IsTavixProject());
  EXPECT_FALSE(FileExistInActiveProject("Stock.pas"));
  IPtr<host::THostServices> s(new host::THostServices());
  // The host is given a raw pointer while s keeps the object alive. That is why the services are
  // set to nullptr at the end, before s goes out of scope.
  host::SetIDEServices(s.get());
  for (auto [kind, tavix] : std::vector<std::pair<const char*, bool>>{{"tfm", true}, {"TFM", true}, {"dfm", false}, {"", false}}) {
    s->ActiveDesignerType = kind;
    EXPECT_EQ(tavix, IsTavixProject()) << kind;
  }
  // Services without an active project must give false, just like no services at all.
  EXPECT_FALSE(FileExistInActiveProject("Stock.pas"));
  IPtr<host::TProject> p(new host::TProject("/w/App.dpr"));
  // One path uses slashes, the other backslashes and an upper-case extension. The lookups compare
  // only the last part of the path, ignoring case, and need the extension: "Stock" and the folder
  // "src" don't match.
  p->ModuleFileNames = {"/w/src/Stock.pas", "C:\\w\\Other.PAS"};
  s->ActiveProject = p;
  EXPECT_TRUE(FileExistInActiveProject("stock.PAS"));
  EXPECT_TRUE(FileExistInActiveProject("Other.pas"));
  EXPECT_FALSE(FileExistInActiveProject("src"));
  EXPECT_FALSE(FileExistInActiveProject("Stock"));
  host::SetIDEServices(nullptr);
}
