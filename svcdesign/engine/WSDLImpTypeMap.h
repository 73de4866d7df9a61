// Names for the target languages: the reserved-word lists, the reserved-name
// file "WSDLImp.sym" and the identifier test. The writer steps that use them
// (MapTypes, ValidateTypes, ValidatePortTypes, ValidatePart, ValidateName,
// GetDataType) are members of TWSDLWriter and live in WSDLImpTypeMap.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace svcdesign {

// Language numbers of the reserved-name file.
constexpr int SymLangPascal = 0;
constexpr int SymLangCpp = 1;

// The unchanged lines of section "NoRename" of the reserved-name file.
extern std::vector<std::string> ExcludedFromRenameList;

// The reserved-name file's location: "WSDLImp.sym" in the host executable's
// folder, else in the current folder, else "../bin/WSDLImp.sym" beside the
// executable's folder (taken without testing it).
std::string FindReservedNameFile();
// Loads the reserved-name file (a missing file gives empty sections) and
// refills ExcludedFromRenameList. Called at start-up; tests call it again.
void LoadReservedNameFile(const std::string& fileName);
// Loads FindReservedNameFile() unless a file was loaded already.
void EnsureReservedNameFile();
// Forgets the loaded file and clears ExcludedFromRenameList.
void UnloadReservedNameFile();

// True when section "<language>:Reserved" gives `name` a replacement that
// differs from it; `replacement` is that value, else the name itself.
bool IsReservedNameInSymFile(const std::string& name, int language, std::string& replacement);
// The same test without copying: the replacement, or nullptr when there is none.
const std::string* SymFileReplacement(std::string_view name, int language);

// True when a whole line of ExcludedFromRenameList equals `name`, without regard to case.
bool IsExcludedFromRename(const std::string& name);

// The names taken in one scope of name validation (a class's members and
// their fields, a port type's operations, an operation's parts, the types of
// a unit), found by hash: compared exactly, or without regard to ASCII case.
// The names lie one after another in one text, found through an
// open-addressing table, so that taking a name copies only its characters.
class TNameScope {
public:
  explicit TNameScope(bool CaseSensitive, size_t Expected = 0);
  bool Contains(std::string_view Name) const;
  void Add(std::string_view Name) { Insert(Name); }
  // False when the name was taken already.
  bool Insert(std::string_view Name);
  void Clear();
  // Name when it is free, else Name followed by the first free number from
  // First on. Adds nothing.
  std::string Unique(const std::string& Name, int First);
  // Where the search for a free number after Name goes on (First at first).
  int& NextSuffix(const std::string& Name, int First);

private:
  struct TEntry {
    size_t Hash;
    size_t Offset;
    size_t Length;
    size_t Slot;
  };
  size_t Hash(std::string_view Name) const;
  // The slot holding Name, or the empty slot where it would go.
  size_t Find(std::string_view Name, size_t Hash) const;
  void Grow();

  bool FCaseSensitive;
  std::string FText;
  std::vector<TEntry> FEntries;
  std::vector<uint32_t> FSlots;  // entry number + 1; 0 for a free slot
  // Names are only ever added: below the number last found for a name every
  // candidate is still taken, so the next search starts there.
  std::unordered_map<std::string, int> FNextSuffix;
};

// For the member-type clash test: the language name of each member type of a
// class, with the position of the last member of that type.
using TMemberTypeIndex = std::unordered_map<std::string, size_t>;

// A fixed set of ASCII words, looked up without regard to case: the name is
// upper-cased into a small buffer, never into a new string.
class TWordSet {
public:
  explicit TWordSet(const std::vector<std::string_view>& words);
  TWordSet(std::initializer_list<std::string_view> words) : TWordSet(std::vector<std::string_view>(words)) {}
  bool Contains(std::string_view name) const;

private:
  std::string FText;  // the upper-cased words, one after another
  std::unordered_set<std::string_view> FWords;
  size_t FLongest = 0;
};

// Case-insensitive membership in the Pascal word lists (reserved words,
// directives, other reserved words, the scalar dynamic-array type names).
bool IsPascalReservedWord(std::string_view name);
// The words of IsPascalReservedWord, as written.
std::vector<std::string_view> PascalWordList();
// Only the reserved words proper (no directives): what may not name a unit.
bool IsPascalKeyword(std::string_view name);
// Case-sensitive membership in the C++ keywords (with the alternative tokens
// and the dialect's extension keywords).
bool IsCppReservedWord(const std::string& name);

// An ASCII letter or "_" followed by ASCII letters, digits and "_".
bool IsValidIdent(const std::string& name);

}  // namespace svcdesign
