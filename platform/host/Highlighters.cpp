/*
 * Keeps reserved words for highlighters, keeps the registered highlighters themselves, and runs
 * one over a text. The word table fills itself on the first lookup or count through EnsureTable,
 * which calls the derived class's AddReservedWords. HighlightText works apart from the registry:
 * it cuts the text into lines, has the given highlighter class each character, and folds equal
 * neighbours into spans.
 */
#include "platform/host/Highlighters.h"
#include <algorithm>
#include <iterator>
#include "platform/rtl/SysUtils.h"

namespace host {

void TGenericHighlighter::EnterReservedWord(std::string_view word, bool caseSensitive, TTokenClass tokenClass,
                                            void* data) {
  // Spellings that differ only in letter case share this key, so the entries under it are told
  // apart by CaseSensitive and, for case-sensitive ones, by Word.
  std::vector<TReservedWord>& entries = FTable[rtl::LowerCase(word)];
  for (TReservedWord& e : entries)
    if (e.CaseSensitive == caseSensitive && (!caseSensitive || e.Word == word)) {
      // Entering "Begin" and then "BEGIN", both case-insensitively, leaves one entry whose Word is
      // "BEGIN".
      e = {std::string(word), caseSensitive, tokenClass, data};
      return;
    }
  entries.push_back({std::string(word), caseSensitive, tokenClass, data});
}

void TGenericHighlighter::EnsureTable() {
  // The flag is set before the words are entered, so a lookup made from within AddReservedWords
  // does not start the build again.
  if (std::exchange(FTableBuilt, true)) return;
  FTable.reserve(static_cast<size_t>(std::max(GetHashTableSize(), 1)));
  AddReservedWords();
}

const TGenericHighlighter::TReservedWord* TGenericHighlighter::FindReservedWord(std::string_view word,
                                                                                bool caseSensitive) {
  EnsureTable();
  auto it = FTable.find(rtl::LowerCase(word));
  if (it == FTable.end()) return nullptr;
  // An exact entry first, then one that matches in any case.
  for (const TReservedWord& e : it->second)
    if (e.Word == word) return &e;
  // A case-sensitive lookup ends here, so it finds even a case-insensitive entry only in its
  // stored spelling.
  if (caseSensitive) return nullptr;
  for (const TReservedWord& e : it->second)
    if (!e.CaseSensitive) return &e;
  return nullptr;
}

int TGenericHighlighter::ReservedWordCount() {
  EnsureTable();
  size_t n = 0;
  for (const auto& [key, entries] : FTable) n += entries.size();
  return static_cast<int>(n);
}

int THighlightServices::AddHighlighter(IOTAHighlighter* highlighter) {
  if (!highlighter) throw rtl::EArgumentException("AddHighlighter: no highlighter given");
  return FHighlighters.Add(com::IPtr<IOTAHighlighter>(highlighter));
}

void THighlightServices::RemoveHighlighter(int index) { FHighlighters.Remove(index); }

com::IPtr<IOTAHighlighter> THighlightServices::GetHighlighter(int index) {
  if (index < 0 || index >= GetHighlighterCount()) return nullptr;
  return FHighlighters.Entries()[static_cast<size_t>(index)].Item;
}

com::IPtr<IOTAHighlighter> THighlightServices::FindHighlighter(const std::string& id) {
  // GetIDString is the highlighter's own code, so the loop walks a snapshot rather than the
  // registry itself.
  for (const com::IPtr<IOTAHighlighter>& h : FHighlighters.Snapshot())
    if (rtl::SameText(h->GetIDString(), id)) return h;
  return nullptr;
}

std::string TokenClassName(int tokenClass) {
  static const char* const names[] = {"Whitespace", "Comment",  "Reserved word", "Identifier", "Symbol",
                                      "String",     "Number",   "Float",         "Octal",      "Hex",
                                      "Character",  "Preprocessor", "Illegal char"};
  if (tokenClass >= 0 && tokenClass < static_cast<int>(std::size(names))) return names[tokenClass];
  return "Class " + rtl::IntToStr(tokenClass);
}

std::vector<THighlightedLine> HighlightText(IOTAHighlighter& highlighter, std::string_view text) {
  std::vector<THighlightedLine> lines;
  int state = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    // Stepping past the break means a final line break adds no empty line: "a\r\nb\n" gives "a"
    // and "b", and an empty text gives no lines.
    pos = eol == std::string_view::npos ? text.size() : eol + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    THighlightedLine out{state, std::string(line), {}};
    int length = static_cast<int>(line.size());
    // Starts zeroed, so a character that Tokenize leaves alone counts as class 0, Whitespace.
    std::vector<TTokenClass> classes(line.size());
    highlighter.Tokenize(state, out.Text.data(), classes.data(), length);
    for (int i = 0; i < length;) {
      // Classes 1 1 2 give the spans (0, length 2, class 1) and (2, length 1, class 2).
      int j = i + 1;
      while (j < length && classes[j] == classes[i]) ++j;
      out.Spans.push_back({i, j - i, classes[i]});
      i = j;
    }
    state = highlighter.TokenizeLineClass(state, out.Text.data(), length);
    lines.push_back(std::move(out));
  }
  return lines;
}

}  // namespace host
