/*
 * Expands text templates with variables, conditions and includes. Tokenize cuts the text into
 * literal runs and tags, Parse nests them into a tree by their #if blocks, and Emit walks the
 * tree, evaluating conditions and appending output. An include runs the same three stages on
 * another file, with the same variables and a depth one higher. Variables stay set between
 * expansions until Reset. Errors surface as EExpertFilterError carrying the origin and line, and
 * no partial text is answered.
 */
#include "platform/host/ExpertFilter.h"
#include <cctype>
#include <map>
#include <memory>
#include <vector>
#include "platform/host/Projects.h"

namespace host {

namespace {

// The outermost text has depth 0, so the deepest include runs at depth 15. A file that includes
// itself therefore ends in an error instead of endless recursion.
constexpr int MaxIncludeDepth = 16;

enum TTokKind { tkText, tkVar, tkLiteral, tkIf, tkElif, tkElse, tkEndIf, tkInclude };

struct TTok {
  TTokKind Kind;
  std::string Text;  // text, variable name, literal, condition or file
  bool Optional = false;
  int Line = 1;
};

struct TNode;
using TNodes = std::vector<TNode>;
// For an #if node, Text and Line are those of the opening tag, and the conditions sit in Branches;
// HasElse tells an empty #else from none.
struct TNode {
  TTokKind Kind;
  std::string Text;
  bool Optional = false;
  int Line = 1;
  std::vector<std::pair<std::string, TNodes>> Branches;  // #if / #elif, in order
  TNodes Else;
  bool HasElse = false;
};

// Ties the variables to the name used in error messages. It only refers to the map, so it must not
// outlive the filter that owns it.
class TContext {
public:
  TContext(const std::map<std::string, std::string>& vars, std::string origin)
      : FVars(vars), FOrigin(std::move(origin)) {}
  [[noreturn]] void Fail(int line, const std::string& why) const {
    throw EExpertFilterError(FOrigin + "(" + std::to_string(line) + "): " + why);
  }
  const std::string* Find(const std::string& name) const {
    // Keys are stored in upper case by SetVariable, so looking up the upper-cased name makes
    // variable names case-insensitive.
    auto it = FVars.find(rtl::UpperCase(name));
    return it == FVars.end() ? nullptr : &it->second;
  }
  const std::string& Origin() const { return FOrigin; }

private:
  const std::map<std::string, std::string>& FVars;
  std::string FOrigin;
};

// The cast matters: passing a negative char to the character functions is undefined.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsControl(TTokKind k) { return k != tkText && k != tkVar && k != tkLiteral; }

bool IsIdent(const std::string& s) {
  if (s.empty() || !IsIdentStart(s[0])) return false;
  for (char c : s)
    if (!IsIdentChar(c)) return false;
  return true;
}

// Reads a quoted text starting at s[pos] == '\''; pos ends after the closing quote.
bool ReadQuoted(const std::string& s, size_t& pos, std::string& out) {
  out.clear();
  // A doubled quote stands for one quote, so 'it''s' reads as it's. Reaching the end of the text
  // without a closing quote answers false.
  for (++pos; pos < s.size(); ++pos) {
    if (s[pos] == '\'') {
      if (pos + 1 < s.size() && s[pos + 1] == '\'') {
        out += '\'';
        ++pos;
      } else {
        ++pos;
        return true;
      }
    } else {
      out += s[pos];
    }
  }
  return false;
}

std::vector<TTok> Tokenize(const std::string& text, const TContext& ctx) {
  std::vector<TTok> toks;
  int line = 1;
  size_t pos = 0;
  auto addText = [&](size_t from, size_t to) {
    if (to <= from) return;
    std::string t = text.substr(from, to - from);
    // Runs of text separated only by a dropped comment are joined: "a{{! x}}b" gives one token
    // "ab".
    if (!toks.empty() && toks.back().Kind == tkText)
      toks.back().Text += t;
    else
      toks.push_back({tkText, t, false, line});
  };
  while (pos < text.size()) {
    size_t open = text.find("{{", pos);
    if (open == std::string::npos) {
      addText(pos, text.size());
      break;
    }
    addText(pos, open);
    for (size_t i = pos; i < open; ++i)
      if (text[i] == '\n') ++line;
    int tagLine = line;
    size_t p = open + 2;
    while (p < text.size() && IsBlank(text[p])) ++p;
    TTok tok{tkVar, {}, false, tagLine};
    size_t close;
    // A quoted literal is read before "}}" is searched for, so it may contain tag marks itself:
    // {{'{{'}} outputs "{{".
    if (p < text.size() && text[p] == '\'') {
      if (!ReadQuoted(text, p, tok.Text)) ctx.Fail(tagLine, "unclosed quote in \"{{'\"");
      while (p < text.size() && IsBlank(text[p])) ++p;
      if (text.compare(p, 2, "}}") != 0) ctx.Fail(tagLine, "\"}}\" expected after the quoted text");
      tok.Kind = tkLiteral;
      close = p;
    } else {
      // For the other tags the first "}}" ends the tag, even one inside the quotes of a condition.
      close = text.find("}}", p);
      if (close == std::string::npos) ctx.Fail(tagLine, "\"{{\" without \"}}\"");
      std::string body = rtl::Trim(text.substr(p, close - p));
      // Only a comment may span lines. The newline found first proves that body is not empty, so
      // body[0] can be read.
      if (body.find('\n') != std::string::npos && body[0] != '!') ctx.Fail(tagLine, "a tag must not span lines");
      // The keyword must end where an identifier would: "#if(A)" is an #if, but "#iffy" falls
      // through to the unknown tag error.
      auto word = [&](const char* w) {
        size_t n = std::char_traits<char>::length(w);
        return body.compare(0, n, w) == 0 && (body.size() == n || !IsIdentChar(body[n]));
      };
      auto rest = [&](const char* w) { return rtl::Trim(body.substr(std::char_traits<char>::length(w))); };
      if (!body.empty() && body[0] == '!') {
        // Within a tag this kind marks nothing but a comment, which the test below relies on.
        tok.Kind = tkText;  // a comment: dropped below
      } else if (word("#if")) {
        tok.Kind = tkIf;
        tok.Text = rest("#if");
      } else if (word("#elif")) {
        tok.Kind = tkElif;
        tok.Text = rest("#elif");
      } else if (word("#else")) {
        tok.Kind = tkElse;
        if (!rest("#else").empty()) ctx.Fail(tagLine, "\"{{#else}}\" takes nothing");
      } else if (word("/if")) {
        tok.Kind = tkEndIf;
        if (!rest("/if").empty()) ctx.Fail(tagLine, "\"{{/if}}\" takes nothing");
      } else if (word("#include")) {
        tok.Kind = tkInclude;
        tok.Text = rest("#include");
        if (tok.Text.empty()) ctx.Fail(tagLine, "\"{{#include}}\" needs a file name");
      } else {
        std::string name = body;
        // A trailing "?" makes the variable optional: when it is unset, {{Name?}} outputs nothing,
        // whereas {{Name}} is an error.
        if (!name.empty() && name.back() == '?') {
          tok.Optional = true;
          name = rtl::TrimRight(name.substr(0, name.size() - 1));
        }
        if (!IsIdent(name)) ctx.Fail(tagLine, "unknown tag \"{{" + body + "}}\"");
        tok.Text = name;
      }
      if ((tok.Kind == tkIf || tok.Kind == tkElif) && tok.Text.empty())
        ctx.Fail(tagLine, "\"{{#if}}\" needs a condition");
    }
    size_t after = close + 2;
    for (size_t i = open; i < after; ++i)
      if (text[i] == '\n') ++line;
    bool comment = tok.Kind == tkText;
    // Variables and literals produce output, so their lines stay; only comments and control tags
    // can take a line with them.
    if (comment || IsControl(tok.Kind)) {
      // Alone on its line: the line goes with it.
      size_t lineStart = open;
      while (lineStart > 0 && IsBlank(text[lineStart - 1])) --lineStart;
      bool startsLine = lineStart == 0 || text[lineStart - 1] == '\n';
      size_t e = after;
      while (e < text.size() && IsBlank(text[e])) ++e;
      bool endsLine = e == text.size() || text[e] == '\n' || (text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n');
      if (startsLine && endsLine) {
        if (!toks.empty() && toks.back().Kind == tkText) {
          std::string& prev = toks.back().Text;
          // The indentation was already added as text and is cut off again. For "a\n  {{#if
          // X}}\nb" the text before the tag shrinks to "a\n", and the text after it starts at "b".
          prev.resize(prev.size() - (open - lineStart));
          if (prev.empty()) toks.pop_back();
        }
        if (e < text.size()) {
          // The line break is skipped here and never reaches the counting above, so it is counted
          // now to keep later error lines right.
          e += text[e] == '\r' ? 2 : 1;
          ++line;
        }
        after = e;
      }
    }
    if (!comment) toks.push_back(tok);
    pos = after;
  }
  return toks;
}

// The position i is shared by all levels of the recursion. A nested call stops at the #elif, #else
// or /if without consuming it, leaving the caller to decide how the block goes on.
TNodes Parse(const std::vector<TTok>& toks, size_t& i, const TContext& ctx, bool inIf) {
  TNodes nodes;
  while (i < toks.size()) {
    const TTok& t = toks[i];
    if (t.Kind == tkElif || t.Kind == tkElse || t.Kind == tkEndIf) {
      if (!inIf) ctx.Fail(t.Line, "\"" + std::string(t.Kind == tkEndIf ? "{{/if}}" : t.Kind == tkElse ? "{{#else}}" : "{{#elif}}") +
                                      "\" without \"{{#if}}\"");
      return nodes;
    }
    ++i;
    TNode n{t.Kind, t.Text, t.Optional, t.Line, {}, {}, false};
    if (t.Kind == tkIf) {
      std::string cond = t.Text;
      // Each round parses one branch body and then takes the tag that ended it. "#if A, x, #elif
      // B, y, #else, z, /if" gives the branches A with x and B with y, and z as Else.
      for (;;) {
        TNodes body = Parse(toks, i, ctx, true);
        n.Branches.emplace_back(cond, std::move(body));
        if (i >= toks.size()) ctx.Fail(t.Line, "\"{{#if " + t.Text + "}}\" has no \"{{/if}}\"");
        const TTok& k = toks[i++];
        if (k.Kind == tkEndIf) break;
        if (k.Kind == tkElse) {
          n.HasElse = true;
          n.Else = Parse(toks, i, ctx, true);
          if (i >= toks.size()) ctx.Fail(t.Line, "\"{{#if " + t.Text + "}}\" has no \"{{/if}}\"");
          // The #else body also stops at an #elif or a second #else, which is refused here so that
          // #else stays last.
          if (toks[i].Kind != tkEndIf) ctx.Fail(toks[i].Line, "nothing but \"{{/if}}\" may follow \"{{#else}}\"");
          ++i;
          break;
        }
        cond = k.Text;  // #elif
      }
    }
    nodes.push_back(std::move(n));
  }
  return nodes;
}

// Conditions: or := and {"or" and}; and := unary {"and" unary};
// unary := "not" unary | "(" or ")" | "defined" "(" name ")" | name [("=" | "<>") 'text'].
class TCondition {
public:
  // The condition text is held by reference and must outlive this object.
  TCondition(const std::string& s, const TContext& ctx, int line) : FS(s), FCtx(ctx), FLine(line) {}
  bool Evaluate() {
    bool r = Or();
    Skip();
    // The whole text must be used up: "A B" evaluates A, then fails on the leftover "B".
    if (FPos != FS.size()) Fail("unexpected \"" + FS.substr(FPos) + "\"");
    return r;
  }

private:
  void Skip() {
    while (FPos < FS.size() && IsBlank(FS[FPos])) ++FPos;
  }
  [[noreturn]] void Fail(const std::string& why) { FCtx.Fail(FLine, "in the condition \"" + FS + "\": " + why); }
  std::string PeekWord() {
    Skip();
    size_t p = FPos;
    while (p < FS.size() && IsIdentChar(FS[p])) ++p;
    return FS.substr(FPos, p - FPos);
  }
  bool TakeWord(const char* w) {
    std::string word = PeekWord();
    // Nothing but blanks is consumed on a mismatch, so the caller can try another reading of the
    // same word.
    if (!rtl::SameText(word, w)) return false;
    FPos += word.size();
    return true;
  }
  bool TakeChar(char c) {
    Skip();
    if (FPos < FS.size() && FS[FPos] == c) {
      ++FPos;
      return true;
    }
    return false;
  }
  std::string Name() {
    std::string w = PeekWord();
    if (!IsIdent(w)) Fail("a variable name expected");
    FPos += w.size();
    return w;
  }
  bool Or() {
    // The right operand is called first because evaluating is also parsing: with "r || And()" a
    // true left side would leave the rest of the text unread. The loop in And follows the same
    // rule.
    bool r = And();
    while (TakeWord("or")) r = And() || r;
    return r;
  }
  bool And() {
    bool r = Unary();
    while (TakeWord("and")) r = Unary() && r;
    return r;
  }
  bool Unary() {
    // The operand of not includes a comparison but no and: "not A = 'x' and B" means (not (A =
    // 'x')) and B.
    if (TakeWord("not")) return !Unary();
    if (TakeChar('(')) {
      bool r = Or();
      if (!TakeChar(')')) Fail("\")\" expected");
      return r;
    }
    std::string name = Name();
    if (rtl::SameText(name, "defined")) {
      if (!TakeChar('(')) Fail("\"(\" expected after defined");
      std::string v = Name();
      if (!TakeChar(')')) Fail("\")\" expected");
      return FCtx.Find(v) != nullptr;
    }
    const std::string* value = FCtx.Find(name);
    Skip();
    bool eq = FS.compare(FPos, 1, "=") == 0, ne = FS.compare(FPos, 2, "<>") == 0;
    // A bare name is true when it is set and is neither empty, "0" nor "False" in any letter case.
    if (!eq && !ne)
      return value && !value->empty() && !rtl::SameText(*value, "False") && *value != "0";
    FPos += eq ? 1 : 2;
    Skip();
    std::string text;
    if (FPos >= FS.size() || FS[FPos] != '\'' || !ReadQuoted(FS, FPos, text)) Fail("a quoted text expected");
    // An unset variable compares as empty text and the comparison ignores case; only defined(Name)
    // tells unset from empty.
    bool same = rtl::SameText(value ? *value : std::string(), text);
    return eq ? same : !same;
  }

  const std::string& FS;
  const TContext& FCtx;
  int FLine;
  size_t FPos = 0;
};

class TExpertFilter : public com::TInterfaced<IExpertFilter> {
public:
  void SetVariable(const std::string& name, const std::string& value) override {
    FVars[rtl::UpperCase(name)] = value;
  }
  std::string ExpandTemplateFile(const std::string& file, const std::string& dir) override {
    return ExpandFile(file, dir, 0);
  }
  std::string ExpandTemplate(const std::string& text, const std::string& dir, const std::string& origin) override {
    return Expand(text, dir, origin, 0);
  }
  void Reset() override { FVars.clear(); }

private:
  std::string ExpandFile(const std::string& file, const std::string& dir, int depth) {
    std::string name = file;
    // A relative name is taken from dir; one starting with "/" is used as it stands.
    if (!name.empty() && name[0] != '/' && !dir.empty()) name = rtl::IncludeTrailingPathDelimiter(dir) + name;
    std::string found = rtl::FindFileNoCase(name);
    if (!rtl::FileExists(found)) throw EExpertFilterError("Template file " + name + " not found");
    // The found file's own folder becomes the base for its includes: "sub/a.txt" including "b.txt"
    // looks in "sub".
    return Expand(ReadTextFile(found), rtl::ExtractFilePath(found), found, depth);
  }

  std::string Expand(const std::string& text, const std::string& dir, const std::string& origin, int depth) {
    TContext ctx(FVars, origin);
    std::vector<TTok> toks = Tokenize(text, ctx);
    size_t i = 0;
    // Each text is parsed on its own, so an #if block must be closed in the file that opens it.
    TNodes nodes = Parse(toks, i, ctx, false);
    std::string out;
    Emit(nodes, ctx, dir, depth, out);
    return out;
  }

  void Emit(const TNodes& nodes, const TContext& ctx, const std::string& dir, int depth, std::string& out) {
    for (const TNode& n : nodes) {
      switch (n.Kind) {
        case tkText:
        case tkLiteral:
          out += n.Text;
          break;
        case tkVar:
          // The value goes out unscanned, so a "{{" inside it is not treated as a tag.
          if (const std::string* v = ctx.Find(n.Text))
            out += *v;
          else if (!n.Optional)
            ctx.Fail(n.Line, "the variable " + n.Text + " is not set");
          break;
        case tkIf: {
          // The #else body is the default and the first true condition replaces it. Later
          // conditions are then not evaluated, and unset variables or missing includes in an
          // unchosen body raise no error.
          const TNodes* body = n.HasElse ? &n.Else : nullptr;
          for (const auto& [cond, branch] : n.Branches)
            if (TCondition(cond, ctx, n.Line).Evaluate()) {
              body = &branch;
              break;
            }
          if (body) Emit(*body, ctx, dir, depth, out);
          break;
        }
        case tkInclude:
          if (depth + 1 >= MaxIncludeDepth) ctx.Fail(n.Line, "includes nest deeper than 16 (" + n.Text + ")");
          try {
            out += ExpandFile(n.Text, dir, depth + 1);
          } catch (const EExpertFilterError& e) {
            // Each level puts its own position in front, so the message shows the include chain,
            // as in "main(3): part(7): the variable X is not set".
            ctx.Fail(n.Line, e.Message);
          }
          break;
        default:
          break;
      }
    }
  }

  std::map<std::string, std::string> FVars;
};

}  // namespace

// Each call makes a separate filter, starting with no variables.
com::IPtr<IExpertFilter> CoExpertFilter() { return com::IPtr<IExpertFilter>(new TExpertFilter); }

}  // namespace host
