/*
 * Colours Visual Basic source one line at a time and registers the highlighter with the editor.
 * Tokenize gives each character of a line a token class, choosing the token by its first character
 * and extending it as far as it goes. TokenizeLineClass computes the state that passes from one
 * line to the next, which is needed only for continued directives. Reserved words come from the
 * table below through the base class's lookup. The index kept in GIndex links AddHighlighter to
 * RemoveHighlighter.
 */
#include "basiclang/VBHighlighter.h"
#include <iterator>
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/SysUtils.h"

namespace basiclang {

namespace {

enum : host::TTokenClass {
  tcWhiteSpace = 0,
  tcComment = 1,
  tcReserved = 2,
  tcIdentifier = 3,
  tcSymbol = 4,
  tcString = 5,
  tcInteger = 6,
  tcFloat = 7,
  tcOctal = 8,
  tcHex = 9,
  tcChar = 10,
  tcPreprocessor = 11,
  tcIllegal = 12,
};

const char* const SVisualBasicName = "Visual Basic .NET";

const char* const ReservedWords[] = {
    "AddHandler", "AddressOf", "AndAlso", "Alias", "And", "Ansi", "As", "Assembly", "Auto", "Boolean",
    "ByRef", "Byte", "ByVal", "Call", "Case", "Catch", "CBool", "CByte", "CChar", "CDate",
    "CDec", "CDbl", "Char", "CInt", "Class", "CLng", "CObj", "Const", "CShort", "CSng",
    "CStr", "CType", "Date", "Decimal", "Declare", "Default", "Delegate", "Dim", "DirectCast", "Do",
    "Double", "Each", "Else", "ElseIf", "End", "Enum", "Erase", "Error", "Event", "Exit",
    "False", "Finally", "For", "Friend", "Function", "Get", "GetType", "GoTo", "Handles", "If",
    "Implements", "Imports", "In", "Inherits", "Integer", "Interface", "Is", "Let", "Lib", "Like",
    "Long", "Loop", "Me", "Mod", "Module", "MustInherit", "MustOverride", "MyBase", "MyClass", "Namespace",
    "New", "Next", "Not", "Nothing", "NotInheritable", "NotOverridable", "Object", "On", "Option", "Optional",
    "Or", "OrElse", "Overloads", "Overridable", "Overrides", "ParamArray", "Preserve", "Private", "Property",
    "Protected", "Public", "RaiseEvent", "ReadOnly", "ReDim", "REM", "RemoveHandler", "Resume", "Return",
    "Select", "Set", "Shadows", "Shared", "Short", "Single", "Static", "Step", "Stop", "String",
    "Structure", "Sub", "SyncLock", "Then", "Throw", "To", "True", "Try", "TypeOf", "Unicode",
    "Until", "Variant", "When", "While", "With", "WithEvents", "WriteOnly", "Xor",
};
// Guards the table against a lost or extra entry: the count must be changed together with the
// words.
static_assert(std::size(ReservedWords) == 136);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsWordChar(char c) { return IsDigit(c) || IsLetter(c) || c == '_'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsSymbol(char c) {
  switch (c) {
    case '!': case '(': case ')': case '*': case '+': case ',': case '-': case '.': case '/':
    case ':': case '<': case '=': case '>': case '\\': case '^': case '{': case '}':
      return true;
    default:
      return false;
  }
}
// Type characters that may close an identifier, as in "name$" or "count%".
bool IsIdentTypeChar(char c) { return c == '!' || c == '$' || c == '%' || c == '&' || c == '@'; }
bool IsIntSuffix(char c) { return c == 'I' || c == 'i' || c == 'L' || c == 'l' || c == 'S' || c == 's'; }
bool IsFloatSuffix(char c) { return c == 'D' || c == 'd' || c == 'F' || c == 'f' || c == 'R' || c == 'r'; }

// The first character that is not a tab or space, or length.
int FirstNonBlank(const char* line, int length) {
  int i = 0;
  while (i < length && IsBlank(line[i])) ++i;
  return i;
}

// The value -1 means not registered; RemoveHighlighter relies on it.
int GIndex = -1;

}  // namespace

void TVisualBasicHighlighter::AddReservedWords() {
  for (const char* w : ReservedWords) EnterReservedWord(w, false, tcReserved, nullptr);
}

std::string TVisualBasicHighlighter::GetIDString() { return "Varnel.Highlighter.VisualBasic"; }

std::string TVisualBasicHighlighter::GetName() { return SVisualBasicName; }

// Each round of the loop sets end beyond pos and fills classes from pos up to end, so the scan
// moves forward and leaves no position without a class. A new branch must set both end and cls
// within the line's length.
void TVisualBasicHighlighter::Tokenize(int startClass, const char* line, host::TTokenClass* classes, int length) {
  if (length <= 0) return;
  // In state 1 the line continues a directive, so all of it, leading blanks included, takes the
  // directive's class.
  if (startClass == 1) {
    for (int i = 0; i < length; ++i) classes[i] = tcPreprocessor;
    return;
  }
  // The first non-blank position is kept because a "#" there starts a directive, while a later one
  // starts a date.
  const int first = FirstNonBlank(line, length);
  for (int i = 0; i < first; ++i) classes[i] = tcWhiteSpace;
  // Every look-ahead below is bounded by the line's length.
  int pos = first;
  while (pos < length) {
    const char c = line[pos];
    int end = pos + 1;
    host::TTokenClass cls;
    if (IsBlank(c)) {
      while (end < length && IsBlank(line[end])) ++end;
      cls = tcWhiteSpace;
    } else if (c == '\'') {
      end = length;
      cls = tcComment;
    } else if (IsSymbol(c)) {
      cls = tcSymbol;
    } else if (c == '"') {
      while (end < length && line[end] != '"') ++end;
      // An unclosed string runs to the end of the line. A doubled quote needs no special case:
      // "a""b" is read as two adjacent string tokens, so the colour does not break.
      if (end < length) ++end;  // the closing quote
      cls = tcString;
      // end < length only after a closing quote
      if (end < length && (line[end] == 'C' || line[end] == 'c')) {
        // The suffix belongs to the literal, so "x"c is one character token of four characters.
        ++end;
        cls = tcChar;
      }
    } else if (c == '#') {
      // "#If DEBUG Then" at the start of a line is a directive to its end. In "d = #1/2/2003#" the
      // text from one "#" to the next is coloured as a string.
      if (pos == first) {
        end = length;
        cls = tcPreprocessor;
      } else {
        while (end < length && line[end] != '#') ++end;
        if (end < length) ++end;
        cls = tcString;
      }
    } else if (c == '&') {
      // The zero stands in when "&" is the last character, so the tests below fail and it becomes
      // a symbol.
      const char n = pos + 1 < length ? line[pos + 1] : '\0';
      if (n == 'H' || n == 'h') {
        // Both prefix characters are taken before the digits: "&HFF" is one token of four
        // characters.
        end = pos + 2;
        while (end < length && IsHexDigit(line[end])) ++end;
        cls = tcHex;
      } else if (n == 'O' || n == 'o') {
        end = pos + 2;
        while (end < length && IsOctalDigit(line[end])) ++end;
        cls = tcOctal;
      } else {
        cls = tcSymbol;
      }
    } else if (IsDigit(c)) {
      // A number starts as an integer and turns into a float at a point, an exponent or a float
      // suffix. For "1.5E+3" the digits stop at the point, which sets the float class, and the
      // exponent then takes "E", "+" and "3".
      cls = tcInteger;
      while (end < length && IsDigit(line[end])) ++end;
      if (end < length && line[end] == '.') {
        cls = tcFloat;
        ++end;
        while (end < length && IsDigit(line[end])) ++end;
      }
      if (end < length && (line[end] == 'E' || line[end] == 'e')) {
        cls = tcFloat;
        ++end;
        if (end < length && (line[end] == '+' || line[end] == '-')) ++end;
        while (end < length && IsDigit(line[end])) ++end;
      }
      if (end < length) {
        // An integer suffix is taken only while the number is still an integer: "12L" stays an
        // integer and "12F" becomes a float. In "1.5L" the "L" is left for the next token.
        if (cls == tcInteger && IsIntSuffix(line[end])) {
          ++end;
        } else if (IsFloatSuffix(line[end])) {
          ++end;
          cls = tcFloat;
        }
      }
    } else if (c == '[') {
      while (end < length && line[end] != ']') ++end;
      // Brackets let a reserved word serve as a name, so "[End]" is coloured as an identifier,
      // brackets included. Without a closing bracket the token runs to the end of the line.
      if (end < length) ++end;
      cls = tcIdentifier;
    } else if (IsLetter(c) || (c == '_' && pos + 1 < length && IsWordChar(line[pos + 1]))) {
      while (end < length && IsWordChar(line[end])) ++end;
      std::string_view word(line + pos, static_cast<size_t>(end - pos));
      if (const TReservedWord* r = FindReservedWord(word, false)) {
        // REM is in the reserved table but starts a comment, so it takes the rest of the line
        // instead of the word's own class.
        if (rtl::SameText(word, "REM")) {
          end = length;
          cls = tcComment;
        } else {
          cls = r->TokenClass;
        }
      } else {
        cls = tcIdentifier;
        // A type character joins only a word that is not reserved: "count%" is a single token.
        if (end < length && IsIdentTypeChar(line[end])) ++end;
      }
    } else if (c == '_') {
      // A word character after the underscore would have led to the identifier branch, so this one
      // stands alone, as a line continuation does.
      cls = tcSymbol;
    } else {
      // Characters that no branch accepts, such as ";", are marked one at a time.
      cls = tcIllegal;
    }
    for (int i = pos; i < end; ++i) classes[i] = cls;
    pos = end;
  }
}

int TVisualBasicHighlighter::TokenizeLineClass(int startClass, const char* line, int length) {
  // A negative length is treated as an empty line, which returns state 0.
  if (length < 0) length = 0;
  const int first = FirstNonBlank(line, length);
  // Only a directive or its continuation can pass state 1 on, and only when the very last
  // character is "_"; a blank after it ends the directive. For "#If A _" the result is 1, and a
  // following line "Then" returns 0.
  if (startClass == 1 || (first < length && line[first] == '#'))
    return length > 0 && line[length - 1] == '_' ? 1 : 0;
  return 0;
}

void AddHighlighter() {
  com::IPtr<host::IOTAHighlightServices> services;
  // Without the services nothing is registered and the index stays as it was.
  if (!com::Supports(host::VarnelIDEServices, services)) return;
  com::IPtr<host::IOTAHighlighter> highlighter(new TVisualBasicHighlighter);
  GIndex = services->AddHighlighter(highlighter.get());
}

void RemoveHighlighter() {
  com::IPtr<host::IOTAHighlightServices> services;
  if (GIndex != -1 && com::Supports(host::VarnelIDEServices, services)) services->RemoveHighlighter(GIndex);
  // The index is cleared even when the services are already gone, so a second call does nothing.
  GIndex = -1;
}

int HighlighterIndex() { return GIndex; }

}  // namespace basiclang
