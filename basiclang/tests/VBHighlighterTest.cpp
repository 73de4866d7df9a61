/*
 * Checks the highlighter at three levels: the class of each character, the state carried from line
 * to line, and the spans printed by the host. Two helpers run single lines and return the classes
 * as text or the next state as a number. Later tests cover the reserved words and the
 * registration, which must be in place before the host can highlight a file.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <sstream>
#include "basiclang/VBHighlighter.h"
#include "idehost/EditorGestures.h"
#include "testsupport/TestHost.h"

namespace {

using basiclang::TVisualBasicHighlighter;

// The classes of a line as one digit per character (10-12 as a, b, c), from
// a buffer exactly as long as the line, with a guard byte after the classes.
std::string Classes(const std::string& text, int state = 0) {
  com::IPtr<TVisualBasicHighlighter> h(new TVisualBasicHighlighter);
  std::vector<char> line(text.begin(), text.end());
  // The extra element must still hold 0xEE after the call, or the highlighter wrote past the line.
  std::vector<host::TTokenClass> classes(text.size() + 1, 0xEE);
  h->Tokenize(state, line.data(), classes.data(), static_cast<int>(text.size()));
  EXPECT_EQ(classes.back(), 0xEE) << "wrote beyond the line: " << text;
  std::string r;
  // Classes from 13 up are shown as "?". A character left untouched holds 0xEE, which is 238, and
  // so shows up as a mismatch.
  for (size_t i = 0; i < text.size(); ++i) r += "0123456789abc?"[std::min<int>(classes[i], 13)];
  return r;
}

int NextState(const std::string& text, int state) {
  TVisualBasicHighlighter h;
  // The object lives on the stack, so this reference keeps the count above zero should the call
  // take and drop one of its own.
  h.AddRef();
  std::vector<char> line(text.begin(), text.end());
  // For an empty line the length is 0 and the pointer may be null, so it must not be read.
  int r = h.TokenizeLineClass(state, line.data(), static_cast<int>(text.size()));
  return r;
}

struct TLineCase {
  const char* Line;
  const char* Classes;
};

// Several pairs mark a border: REM starts a comment but Remark is a name, "&" before a space is a
// symbol but "&H" a number, and "[Dim]" is a name despite the reserved word. Unclosed strings and
// dates run to the end of the line.
TEST(VBHighlighter, ClassesOfLines) {
  // As the pairs show, 0 is white space, 1 comment, 2 reserved word, 3 name, 4 symbol, 5 string or
  // date, 6 whole number, 7 real number, 8 octal, 9 hexadecimal, a character, b directive and c a
  // character that fits nowhere else.
  const TLineCase cases[] = {
      {"Dim x As Integer", "2220302202222222"},
      {"dim X as INTEGER", "2220302202222222"},
      {"\tDim", "0222"},
      {"REM this is it", "11111111111111"},
      {"  rem x", "0011111"},
      {"x = 1 ' note", "304060111111"},
      {"Remark = 1", "3333330406"},
      {"x = &HFF", "30409999"},
      {"&hff&O17", "99998888"},
      {"a & b", "30403"},
      {"x &", "304"},
      {"&", "4"},
      {"&H", "99"},
      {"12", "66"},
      {"12.5", "7777"},
      {"1E3", "777"},
      {"2.5E-3", "777777"},
      {"12L", "666"},
      {"12s", "666"},
      {"1.5F", "7777"},
      {"3D", "77"},
      {"\"x\"c", "aaaa"},
      {"\"x\"C = \"ab\"", "aaaa0405555"},
      {"s = \"abc", "30405555"},
      {"\"", "5"},
      {"\"\"c", "aaa"},
      {"d = #1/1/2000#", "30405555555555"},
      {"d = #1/1", "30405555"},
      {"#If DEBUG Then", "bbbbbbbbbbbbbb"},
      {"  #Else", "00bbbbb"},
      {"[Dim] = 1", "333330406"},
      {"[open", "33333"},
      {"name$ = x%", "3333304033"},
      {"y!", "33"},
      {"_abc", "3333"},
      {"x = _", "30404"},
      {"f(a, b)", "3434034"},
      {"a;b@", "3c33"},
      {"a\\b^c", "34343"},
  };
  for (const TLineCase& c : cases) EXPECT_EQ(Classes(c.Line), c.Classes) << c.Line;
}

TEST(VBHighlighter, ContinuedDirectiveLines) {
  // A directive ending in "_" carries over; the next line is a directive throughout.
  EXPECT_EQ(NextState("#If A _", 0), 1);
  // White space before the "#" does not stop the line from being a directive.
  EXPECT_EQ(NextState("  #Const B = 1 _", 0), 1);
  EXPECT_EQ(NextState("#If A", 0), 0);
  // An ordinary statement continued with "_" carries no state over.
  EXPECT_EQ(NextState("x = 1 _", 0), 0);
  EXPECT_EQ(NextState("  Or B _", 1), 1);
  EXPECT_EQ(NextState("  Or B", 1), 0);
  // An empty line ends a continued directive.
  EXPECT_EQ(NextState("", 1), 0);
  EXPECT_EQ(NextState("", 0), 0);
  // In state 1 even the apostrophe starts no comment: all eight characters are directive.
  EXPECT_EQ(Classes("Or B ' x", 1), "bbbbbbbb");

  TVisualBasicHighlighter* h = new TVisualBasicHighlighter;
  // The smart pointer owns the object; h is only a typed way to reach it.
  com::IPtr<host::IOTAHighlighter> keep(h);
  auto lines = host::HighlightText(*h, "#If A _\r\nOr B Then\r\nDim y\n");
  // Both line endings are accepted, and the last newline adds no fourth line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].StartState, 1);
  ASSERT_EQ(lines[1].Spans.size(), 1u);
  EXPECT_EQ(lines[1].Spans[0].TokenClass, 11);
  EXPECT_EQ(lines[2].StartState, 0);
  // The three spans are Dim, the space and y, so normal classes are back after the directive.
  ASSERT_EQ(lines[2].Spans.size(), 3u);
  EXPECT_EQ(lines[2].Spans[0].TokenClass, 2);
  EXPECT_EQ(lines[2].Text, "Dim y");
}

TEST(VBHighlighter, NamesAndReservedWords) {
  com::IPtr<TVisualBasicHighlighter> h(new TVisualBasicHighlighter);
  EXPECT_EQ(h->GetIDString(), "Varnel.Highlighter.VisualBasic");
  EXPECT_EQ(h->GetName(), "Visual Basic .NET");
  // The exact count must be changed together with the word table.
  EXPECT_EQ(h->ReservedWordCount(), 136);
  // The mixed spellings show that the lookup ignores case.
  for (const char* w : {"AddHandler", "xor", "WITHEVENTS", "Variant", "REM"}) {
    auto* r = h->FindReservedWord(w, false);
    ASSERT_NE(r, nullptr) << w;
    EXPECT_EQ(r->TokenClass, 2);
  }
  // A longer word that starts with Dim must not match.
  EXPECT_EQ(h->FindReservedWord("Dimension", false), nullptr);
}

class VBHighlighterRegistration : public testsupport::THostTest {};

TEST_F(VBHighlighterRegistration, RegistersWithTheHighlightServicesAndLeavesAgain) {
  basiclang::AddHighlighter();
  // An index of -1 means that the highlighter is not registered.
  ASSERT_NE(basiclang::HighlighterIndex(), -1);
  EXPECT_EQ(Services->GetHighlighterCount(), 1);
  EXPECT_TRUE(Services->FindHighlighter("Varnel.Highlighter.VisualBasic"));
  basiclang::RemoveHighlighter();
  EXPECT_EQ(basiclang::HighlighterIndex(), -1);
  EXPECT_EQ(Services->GetHighlighterCount(), 0);

  // Without the services nothing is registered and nothing is removed.
  com::IPtr<com::IInterface> saved = host::VarnelIDEServices;
  host::VarnelIDEServices = nullptr;
  basiclang::AddHighlighter();
  EXPECT_EQ(basiclang::HighlighterIndex(), -1);
  host::VarnelIDEServices = saved;
}

}  // namespace

namespace {

class VBHighlightGesture : public testsupport::THostTest {};

TEST_F(VBHighlightGesture, PrintsTheSpansOfEachLine) {
  basiclang::AddHighlighter();
  const std::string file = ProjectDir + "/Module1.vb";
  // The second line continues a directive, and the third mixes a character literal with a comment.
  testsupport::WriteFile(file, "#If A _\r\n  Or B\r\nx = \"y\"c ' z\r\n");
  std::ostringstream out, err;
  idehost::TIdeHost ide(out, err);
  idehost::TIdeHostOptions options;
  options.HighlightFile = file;
  idehost::HighlightFile(ide, options);
  EXPECT_EQ(out.str(),
            "Highlighter: Visual Basic .NET (Varnel.Highlighter.VisualBasic)\n"
            "1: #If A _\n"
            "  1-7      Preprocessor  #If A _\n"
            "2 [state 1]:   Or B\n"
            "  1-6      Preprocessor    Or B\n"
            "3: x = \"y\"c ' z\n"
            "  1        Identifier    x\n"
            "  2        Whitespace     \n"
            "  3        Symbol        =\n"
            "  4        Whitespace     \n"
            "  5-8      Character     \"y\"c\n"
            "  9        Whitespace     \n"
            "  10-12    Comment       ' z\n");

  options.HighlightFile = ProjectDir + "/Unit1.txt";
  testsupport::WriteFile(options.HighlightFile, "x");
  // No highlighter takes a .txt file, so the gesture fails.
  EXPECT_THROW(idehost::HighlightFile(ide, options), idehost::EHostError);
  basiclang::RemoveHighlighter();
  options.HighlightFile = file;
  // The same file that worked above now fails, because its highlighter has been removed.
  EXPECT_THROW(idehost::HighlightFile(ide, options), idehost::EHostError);
}

}  // namespace
