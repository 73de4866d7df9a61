// The editor's syntax highlighting: a highlighter splits one line into
// tokens and gives every character a token class; the highlight services
// keep the highlighters packages register, by index. The editor holds a
// state per line and hands the state of the line before to the next call.
//
// TGenericHighlighter is the base packages derive from: it keeps the table
// of reserved words its AddReservedWords enters, built on first lookup.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/ServiceUnit.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

// One byte per character of a line.
using TTokenClass = uint8_t;

struct IOTAHighlighter : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{3F6D2B0E-5A41-4C7B-8E19-2D6A0C4B7E51}");
  virtual std::string GetIDString() = 0;
  virtual std::string GetName() = 0;
  // Fills classes[0 .. length-1] for the line (length bytes of 8-bit text),
  // which starts in `startClass`; writes nothing beyond length.
  virtual void Tokenize(int startClass, const char* line, TTokenClass* classes, int length) = 0;
  // The state the next line starts in.
  virtual int TokenizeLineClass(int startClass, const char* line, int length) = 0;
};

struct IOTAHighlightServices : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{78C26089-6CAD-40D1-BAC2-37A84DF8F3E6}");
  // Answers the highlighter's index for RemoveHighlighter.
  virtual int AddHighlighter(IOTAHighlighter* highlighter) = 0;
  virtual void RemoveHighlighter(int index) = 0;
  virtual int GetHighlighterCount() = 0;
  virtual com::IPtr<IOTAHighlighter> GetHighlighter(int index) = 0;
};

class TGenericHighlighter : public com::TInterfaced<IOTAHighlighter> {
public:
  struct TReservedWord {
    std::string Word;
    bool CaseSensitive;
    TTokenClass TokenClass;
    void* Data;
  };

  // Enters the words into the table (called once, before the first lookup).
  virtual void AddReservedWords() {}
  // The number of buckets the table starts with.
  virtual int GetHashTableSize() { return 256; }

  // A word entered case-insensitively matches in any letter case; one
  // entered case-sensitively only as written. Entering a word again
  // replaces its entry.
  void EnterReservedWord(std::string_view word, bool caseSensitive, TTokenClass tokenClass, void* data);
  // The entry that matches the word (looked up as entered when
  // caseSensitive is true, in any case otherwise), or nullptr.
  const TReservedWord* FindReservedWord(std::string_view word, bool caseSensitive);
  int ReservedWordCount();

private:
  void EnsureTable();
  bool FTableBuilt = false;
  // Keyed by the word in lower case; each key holds its entries.
  std::unordered_map<std::string, std::vector<TReservedWord>> FTable;
};

// The highlight services unit of the services object (Services.h). Indexes
// are never reused; what a package registers goes when it unloads.
class THighlightServices : public THostServiceUnit<IOTAHighlightServices> {
public:
  int AddHighlighter(IOTAHighlighter* highlighter) override;
  void RemoveHighlighter(int index) override;
  int GetHighlighterCount() override { return static_cast<int>(FHighlighters.Count()); }
  com::IPtr<IOTAHighlighter> GetHighlighter(int index) override;
  // The registered highlighter with that id string (SameText), or none.
  com::IPtr<IOTAHighlighter> FindHighlighter(const std::string& id);

protected:
  THighlightServices() = default;
  ~THighlightServices() = default;

private:
  rtl::TScopedRegistry<com::IPtr<IOTAHighlighter>> FHighlighters;
};

// The editor's names for the token classes its colours are set by
// ("Whitespace", "Comment", ...); "Class N" beyond them.
std::string TokenClassName(int tokenClass);

// One run of characters of the same class on a line.
struct THighlightSpan {
  int Start;   // 0-based
  int Length;
  TTokenClass TokenClass;
};
struct THighlightedLine {
  int StartState;
  std::string Text;
  std::vector<THighlightSpan> Spans;
};
// Highlights a text line by line (LF or CR LF breaks) as the editor does,
// carrying each line's state to the next.
std::vector<THighlightedLine> HighlightText(IOTAHighlighter& highlighter, std::string_view text);

}  // namespace host
