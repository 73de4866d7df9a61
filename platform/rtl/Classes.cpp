/*
 * Implements string lists, pointer and object lists, and streams over memory and file handles,
 * plus helpers that load and save whole files. TStrings builds its text, name=value and delimited
 * formats on a few virtual primitives such as Get, Insert and Delete, which TStringList supplies
 * from a vector of string and object pairs, with optional sorting, duplicate rules and ownership.
 * Changes to a TStringList are reported through OnChange, held back while an update bracket is
 * open. Text travels from a stream through DecodeText into SetText, and back through Text and
 * EncodeText. Streams raise exceptions from ReadBuffer and WriteBuffer, while plain Read and Write
 * return a short count.
 */
#include "platform/rtl/Classes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

// Hands the work to the source, which knows its own type. If the source has no AssignTo for this
// destination, the default below raises EConvertError, so a class can support a copy by overriding
// either side.
void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& dest) const {
  throw EConvertError(Format(SAssignError, {ClassName(), dest.ClassName()}));
}

// ---------------------------------------------------------------------------
// TStrings

void TStrings::Error(const char* msg, int data) const { throw EListError(Format(msg, {data})); }

// Generic replacement by delete and insert. The object is fetched first because Delete drops the
// whole entry; TStringList overrides this to change the string in place.
void TStrings::Put(int index, const std::string& s) {
  TObject* obj = GetObject(index);
  Delete(index);
  InsertObject(index, s, obj);
}

// A plain TStrings stores no objects: reads give null and writes are dropped. Descendants that
// keep objects override both.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const std::string& s, TObject* obj) {
  Insert(index, s);
  PutObject(index, obj);
}

int TStrings::Add(const std::string& s) {
  int r = Count();
  Insert(r, s);
  return r;
}

int TStrings::AddObject(const std::string& s, TObject* obj) {
  int r = Add(s);
  PutObject(r, obj);
  return r;
}

int TStrings::AddPair(const std::string& name, const std::string& value) {
  return Add(name + FNameValueSeparator + value);
}

void TStrings::AddStrings(const TStrings& other) {
  // Adding a list to itself needs a snapshot: Count would grow with each added item and the plain
  // loop below would never end.
  if (&other == this) {
    std::vector<std::string> copy = other.ToVector();
    std::vector<TObject*> objs;
    for (int i = 0; i < other.Count(); ++i) objs.push_back(other.GetObject(i));
    for (size_t i = 0; i < copy.size(); ++i) AddObject(copy[i], objs[i]);
    return;
  }
  BeginUpdate();
  for (int i = 0; i < other.Count(); ++i) AddObject(other.Get(i), other.GetObject(i));
  EndUpdate();
}

void TStrings::AddStrings(const std::vector<std::string>& items) {
  for (const std::string& s : items) Add(s);
}

// The separators and the line break are copied along with the items, so the copy formats and
// parses its text as the source does. Assigning a list to itself returns early, as Clear would
// otherwise empty the source.
void TStrings::Assign(const TStrings& source) {
  if (&source == this) return;
  BeginUpdate();
  Clear();
  FDelimiter = source.FDelimiter;
  FQuoteChar = source.FQuoteChar;
  FNameValueSeparator = source.FNameValueSeparator;
  FStrictDelimiter = source.FStrictDelimiter;
  FLineBreak = source.FLineBreak;
  AddStrings(source);
  EndUpdate();
}

bool TStrings::Equals(const TStrings& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

void TStrings::Exchange(int a, int b) {
  std::string sa = Get(a), sb = Get(b);
  TObject* oa = GetObject(a);
  TObject* ob = GetObject(b);
  Put(a, sb);
  PutObject(a, ob);
  Put(b, sa);
  PutObject(b, oa);
}

void TStrings::Move(int from, int to) {
  if (from == to) return;
  std::string s = Get(from);
  TObject* obj = GetObject(from);
  PutObject(from, nullptr);  // so an owning list does not free it on Delete
  Delete(from);
  InsertObject(to, s, obj);
}

int TStrings::CompareStrings(const std::string& a, const std::string& b) const { return AnsiCompareText(a, b); }

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

// Compares only the part before the first separator, by the list's own CompareStrings. A line
// without a separator is skipped, even when the name sought is empty.
int TStrings::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    std::string s = Get(i);
    size_t p = s.find(FNameValueSeparator);
    if (p != std::string::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == obj) return i;
  return -1;
}

std::string TStrings::Names(int index) const {
  std::string s = Get(index);
  size_t p = s.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

// A missing name and a name with an empty value both give an empty string; use IndexOfName to tell
// them apart.
std::string TStrings::Values(const std::string& name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

// An empty value means removal: with "a=1" in the list, setting a to "" deletes the line and does
// not leave "a=". Setting an unknown name to "" does nothing.
void TStrings::SetValues(const std::string& name, const std::string& value) {
  int i = IndexOfName(name);
  if (!value.empty()) {
    std::string line = name + FNameValueSeparator + value;
    if (i < 0)
      Add(line);
    else
      Put(i, line);
  } else if (i >= 0) {
    Delete(i);
  }
}

std::string TStrings::ValueFromIndex(int index) const {
  std::string s = Get(index);
  size_t p = s.find(FNameValueSeparator);
  // A line without the separator has no value (rather than losing its first character).
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int index, const std::string& value) {
  // As in SetValues, an empty value deletes the line, so the indexes after it move down by one.
  if (value.empty()) {
    Delete(index);
    return;
  }
  std::string name = Names(index);
  Put(index, name + FNameValueSeparator + value);
}

// Each item is followed by the line break, the last one too, so an empty list gives "" and a list
// with one empty string gives a single break.
std::string TStrings::Text() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    r += Get(i);
    r += FLineBreak;
  }
  return r;
}

size_t TLineBreakScanner::Find(char C, size_t From) const {
  if (From >= FText.size()) return std::string_view::npos;
  const void* p = std::memchr(FText.data() + From, C, FText.size() - From);
  return p ? static_cast<size_t>(static_cast<const char*>(p) - FText.data()) : std::string_view::npos;
}

// Finds the nearest CR or LF at or after From. Both positions are cached and searched again only
// once From has passed them, and npos is kept as a final answer. Text that uses only LF is thus
// scanned once for CR, not once per line. From must not go backwards between calls, or a cached
// position could hide an earlier break.
size_t TLineBreakScanner::Next(size_t From) {
  if (!FCRKnown || (FCR != std::string_view::npos && FCR < From)) {
    FCR = Find('\r', From);
    FCRKnown = true;
  }
  if (!FLFKnown || (FLF != std::string_view::npos && FLF < From)) {
    FLF = Find('\n', From);
    FLFKnown = true;
  }
  return std::min(FCR, FLF);
}

void TStrings::SetText(std::string_view text) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  const size_t n = text.size();
  TLineBreakScanner breaks(text);
  // A break ends a line and does not start a new one: when the text ends with a break, i reaches n
  // and no empty item is added. Two breaks in a row do give an empty item.
  while (i < n) {
    size_t e = breaks.Next(i);
    if (e == std::string_view::npos) {
      Add(std::string(text.substr(i)));
      break;
    }
    Add(std::string(text.substr(i, e - i)));
    i = e + breaks.BreakLength(e);
  }
  EndUpdate();
}

std::string TStrings::DelimitedTextWith(char delimiter, char quote, bool strict) const {
  // A single empty string is written as a quoted empty item, since a bare "" would read back as a
  // list with no items.
  if (Count() == 1 && Get(0).empty()) return std::string(2, quote);
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    std::string s = Get(i);
    bool needQuote = false;
    for (char c : s) {
      // An item is quoted when the parser would otherwise split it or cut it short. In non-strict
      // mode that includes blanks and control characters: "a b" is quoted, while in strict mode it
      // stays bare unless the delimiter is a space.
      if (c == quote || c == delimiter || c == '\0' || (!strict && static_cast<unsigned char>(c) <= ' ')) {
        needQuote = true;
        break;
      }
    }
    if (i > 0) r += delimiter;
    r += needQuote ? AnsiQuotedStr(s, quote) : s;
  }
  return r;
}

void TStrings::SetDelimitedTextWith(std::string_view value, char delimiter, char quote, bool strict) {
  // An embedded NUL ends the text: callers hand in PChar-style buffers.
  value = value.substr(0, std::min(value.size(), value.find('\0')));
  BeginUpdate();
  Clear();
  const size_t n = value.size();
  // Blank means the bytes 1 to 32. Signed or not, bytes of multibyte UTF-8 characters fail one of
  // the two tests and so count as text.
  auto blank = [&](size_t p) { return p < n && value[p] >= 1 && static_cast<unsigned char>(value[p]) <= ' '; };
  size_t p = 0;
  if (!strict)
    while (blank(p)) ++p;
  // Takes one item per pass. In non-strict mode blanks separate items as well as the delimiter, so
  // "a b,c" gives three items; in strict mode the same text gives "a b" and "c".
  while (p < n) {
    std::string s;
    if (value[p] == quote) {
      s = AnsiExtractQuotedStr(value, p, quote);
    } else {
      size_t start = p;
      while (p < n && (strict || static_cast<unsigned char>(value[p]) > ' ') && value[p] != delimiter) ++p;
      s = std::string(value.substr(start, p - start));
    }
    Add(s);
    if (!strict)
      while (blank(p)) ++p;
    if (p < n && value[p] == delimiter) {
      // A delimiter at the very end announces one more, empty item, which the loop would not
      // reach: "a," gives "a" and "". An empty item in the middle, as in "a,,b", comes from the
      // bare branch above with start equal to p.
      if (p + 1 >= n) Add("");
      do {
        ++p;
      } while (!strict && blank(p));
    }
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const { return DelimitedTextWith(FDelimiter, FQuoteChar, FStrictDelimiter); }
void TStrings::SetDelimitedText(std::string_view text) {
  SetDelimitedTextWith(text, FDelimiter, FQuoteChar, FStrictDelimiter);
}
std::string TStrings::CommaText() const { return DelimitedTextWith(',', '"', false); }
void TStrings::SetCommaText(std::string_view text) { SetDelimitedTextWith(text, ',', '"', false); }

void TStrings::LoadFromFile(const std::string& fileName, TTextEncoding encoding) {
  TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs, encoding);
}

void TStrings::SaveToFile(const std::string& fileName, TTextEncoding encoding) const {
  TFileStream fs(fileName, fmCreate);
  SaveToStream(fs, encoding);
}

// Reads from the stream's current position to its end, not from its start.
void TStrings::LoadFromStream(TStream& stream, TTextEncoding encoding) {
  SetText(DecodeText(stream.ReadAllText(), encoding));
}

void TStrings::SaveToStream(TStream& stream, TTextEncoding encoding) const {
  stream.WriteString(EncodeText(Text(), encoding));
}

std::string EncodeText(std::string_view text, TTextEncoding encoding) {
  switch (encoding) {
    case teUTF8BOM:
      return "\xEF\xBB\xBF" + std::string(text);
    case teANSI:
      return Utf8ToAnsi(text);
    case teUTF16LE: {
      // Writes the byte order mark FF FE, then each 16-bit unit with its low byte first: U+20AC
      // becomes AC 20.
      std::string r = "\xFF\xFE";
      for (char16_t c : Utf8ToUtf16(text)) {
        r += char(c & 0xFF);
        r += char(c >> 8);
      }
      return r;
    }
    default:
      // The remaining encodings write the UTF-8 text as it is, without a mark.
      return std::string(text);
  }
}

std::string DecodeText(std::string_view data, TTextEncoding encoding) {
  bool bom8 = data.size() >= 3 && data.substr(0, 3) == "\xEF\xBB\xBF";
  bool bom16 = data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xFF &&
               static_cast<unsigned char>(data[1]) == 0xFE;
  // A byte order mark decides only when the caller left the encoding at teDefault; an explicit
  // encoding wins over the mark. With neither, the data goes to DecodeExternalText.
  if (encoding == teDefault) encoding = bom8 ? teUTF8BOM : bom16 ? teUTF16LE : teDefault;
  switch (encoding) {
    case teUTF8:
    case teUTF8BOM:
      if (bom8) data.remove_prefix(3);
      return std::string(data);
    case teANSI:
      return AnsiToUtf8(data);
    case teUTF16LE: {
      if (bom16) data.remove_prefix(2);
      std::u16string w;
      // Joins byte pairs low byte first, so 41 00 becomes U+0041. The i + 1 test drops an odd last
      // byte instead of reading past the end.
      for (size_t i = 0; i + 1 < data.size(); i += 2)
        w += char16_t(static_cast<unsigned char>(data[i]) | static_cast<unsigned char>(data[i + 1]) << 8);
      return Utf16ToUtf8(w);
    }
    default:
      return DecodeExternalText(data);
  }
}

std::vector<std::string> TStrings::ToVector() const {
  std::vector<std::string> r;
  r.reserve(size_t(Count()));
  for (int i = 0; i < Count(); ++i) r.push_back(Get(i));
  return r;
}

// ---------------------------------------------------------------------------
// TStringList

TStringList::TStringList(std::initializer_list<std::string> items) {
  for (const std::string& s : items) Add(s);
}

TStringList::TStringList(TStringList&& other) noexcept { *this = std::move(other); }

// Frees the objects this list owns before taking over the other's items and settings. The other
// list is left empty, so its destructor has no objects to free twice. OnChange moves along but is
// not called.
TStringList& TStringList::operator=(TStringList&& other) noexcept {
  if (this == &other) return *this;
  if (FOwnsObjects)
    for (TItem& it : FItems) delete it.Obj;
  FItems = std::move(other.FItems);
  other.FItems.clear();
  FSorted = other.FSorted;
  FCaseSensitive = other.FCaseSensitive;
  FOwnsObjects = other.FOwnsObjects;
  FDuplicates = other.FDuplicates;
  OnChange = std::move(other.OnChange);
  SetDelimiter(other.Delimiter());
  SetQuoteChar(other.QuoteChar());
  SetNameValueSeparator(other.NameValueSeparator());
  SetStrictDelimiter(other.StrictDelimiter());
  SetLineBreak(other.LineBreak());
  return *this;
}

TStringList::~TStringList() {
  if (FOwnsObjects)
    for (TItem& it : FItems) delete it.Obj;
}

// Changed has to come after the base call, which lowers the update count. In a nested bracket the
// count is still above zero and nothing is reported.
void TStringList::EndUpdate() {
  TStrings::EndUpdate();
  Changed();
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error(SListIndexError, index);
}

void TStringList::Changed() {
  if (OnChange && UpdateCount() == 0) OnChange(*this);
}

const std::string& TStringList::Ref(int index) const {
  CheckIndex(index);
  return FItems[size_t(index)].Str;
}

std::string TStringList::Get(int index) const { return Ref(index); }

void TStringList::Put(int index, const std::string& s) {
  // Text in a sorted list cannot be replaced in place, because the new string might belong
  // elsewhere and Find relies on the order.
  if (FSorted) Error(SSortedListError, 0);
  CheckIndex(index);
  FItems[size_t(index)].Str = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FItems[size_t(index)].Obj;
}

void TStringList::PutObject(int index, TObject* obj) {
  CheckIndex(index);
  TObject*& slot = FItems[size_t(index)].Obj;
  // Storing the same object again must not free it, hence the comparison before the delete.
  if (FOwnsObjects && slot != obj) delete slot;
  slot = obj;
  Changed();
}

// Inserts without any check. InsertObject validates the index and refuses sorted lists, whereas
// AddObject comes here directly with a position it has computed.
void TStringList::InsertItem(int index, const std::string& s, TObject* obj) {
  FItems.insert(FItems.begin() + index, TItem{s, obj});
  Changed();
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, TObject* obj) {
  if (FSorted) Error(SSortedListError, 0);
  if (index < 0 || index > Count()) Error(SListIndexError, index);
  InsertItem(index, s, obj);
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  TObject* obj = FItems[size_t(index)].Obj;
  // The entry leaves the list before its object is destroyed, so a destructor that looks at the
  // list does not find a dying object.
  FItems.erase(FItems.begin() + index);
  if (FOwnsObjects) delete obj;
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  // The items are swapped out first, so the list is already empty while the owned objects are
  // destroyed. Clearing an empty list returns above without a notification.
  std::vector<TItem> old;
  old.swap(FItems);
  if (FOwnsObjects)
    for (TItem& it : old) delete it.Obj;
  Changed();
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, TObject* obj) {
  int index;
  if (!FSorted) {
    index = Count();
  } else if (Find(s, index)) {
    // For dupIgnore the index of the existing item is returned and obj is not stored, so it stays
    // the caller's. For dupAccept the new item goes in at the position found, before its equals.
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EListError(SDuplicateString);
  }
  InsertItem(index, s, obj);
  return index;
}

void TStringList::Exchange(int a, int b) {
  CheckIndex(a);
  CheckIndex(b);
  std::swap(FItems[size_t(a)], FItems[size_t(b)]);
  Changed();
}

void TStringList::Move(int from, int to) {
  if (FSorted) Error(SSortedListError, 0);
  CheckIndex(from);
  CheckIndex(to);
  if (from == to) return;
  // The target index counts after the removal: in a, b, c, Move(0, 2) leaves b, c and then inserts
  // a at 2, giving b, c, a. The object moves with its string and is not freed.
  TItem item = FItems[size_t(from)];
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + to, item);
  Changed();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
  return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

// Binary search that needs a list ordered by CompareStrings. On a hit index is the match; on a
// miss it is where s would be inserted, so AddObject can use it either way. For "b" in a, c the
// result is false with index 1.
bool TStringList::Find(const std::string& s, int& index) const {
  bool result = false;
  int l = 0, h = Count() - 1;
  while (l <= h) {
    int i = (l + h) / 2;
    int c = CompareStrings(FItems[size_t(i)].Str, s);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        result = true;
        // Without accepted duplicates one match is enough, and l = i with h = i - 1 ends the loop.
        // With dupAccept the search goes on to the left for the first equal item: in a, b, b, c it
        // finds "b" at 1.
        if (FDuplicates != dupAccept) l = i;
      }
    }
  }
  index = l;
  return result;
}

int TStringList::IndexOf(const std::string& s) const {
  // The fast search is valid only on a sorted list; an unsorted one is scanned from the start.
  if (!FSorted) return TStrings::IndexOf(s);
  int i;
  return Find(s, i) ? i : -1;
}

// The sort is stable, so strings that compare equal, such as "A" and "a" without case sensitivity,
// keep their order.
void TStringList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const TItem& a, const TItem& b) { return CompareStrings(a.Str, b.Str) < 0; });
  Changed();
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
  // A sorted list is left alone without an error, since another order would break Find.
  if (FSorted || Count() < 2) return;
  // Sort an index permutation, since the comparer looks items up by position.
  std::vector<int> order(FItems.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // The list itself stays unchanged until all comparisons are done, so the indexes given to the
  // comparer remain valid.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<TItem> sorted;
  sorted.reserve(FItems.size());
  for (int i : order) sorted.push_back(FItems[size_t(i)]);
  FItems.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool b) {
  if (b == FSorted) return;
  // Sorts before the flag is set, so that the list is in order by the time Find may be used.
  // Duplicates already present stay, and switching sorting off keeps the current order.
  if (b) Sort();
  FSorted = b;
}

void TStringList::SetCaseSensitive(bool b) {
  if (b == FCaseSensitive) return;
  FCaseSensitive = b;
  // The case rule is part of the ordering, so a sorted list must be sorted again before the next
  // Find.
  if (FSorted) Sort();
}

void TStringList::Assign(const TStrings& source) {
  if (&source == this) return;
  if (auto* sl = dynamic_cast<const TStringList*>(&source)) {
    BeginUpdate();
    Clear();
    // The comparison, duplicate and sort settings are set while the list is empty, so the sorted
    // flag needs no Sort and the items added next are placed by the source's rules. Object
    // pointers are copied, but FOwnsObjects keeps its own value.
    FCaseSensitive = sl->FCaseSensitive;
    FDuplicates = sl->FDuplicates;
    FSorted = sl->FSorted;
    TStrings::Assign(source);
    EndUpdate();
    Changed();
    return;
  }
  TStrings::Assign(source);
  Changed();
}

// ---------------------------------------------------------------------------
// TList and TObjectList

namespace {
[[noreturn]] void ListIndexError(int index) { throw EListError(Format(SListIndexError, {index})); }
}  // namespace

// index may equal Count, which appends. TList holds bare pointers and does not free what they
// point to.
void TList::Insert(int index, void* p) {
  if (index < 0 || index > Count()) ListIndexError(index);
  FItems.insert(FItems.begin() + index, p);
}

void TList::Delete(int index) {
  if (index < 0 || index >= Count()) ListIndexError(index);
  FItems.erase(FItems.begin() + index);
}

int TList::IndexOf(const void* p) const {
  auto it = std::find(FItems.begin(), FItems.end(), p);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Removes the first match only and returns the index it had, or -1 when p is not in the list.
int TList::Remove(void* p) {
  int i = IndexOf(p);
  if (i >= 0) Delete(i);
  return i;
}

void* TList::Extract(void* p) { return Remove(p) >= 0 ? p : nullptr; }

void* TList::Items(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return FItems[size_t(index)];
}

void TList::SetItems(int index, void* p) {
  if (index < 0 || index >= Count()) ListIndexError(index);
  FItems[size_t(index)] = p;
}

void TList::Exchange(int a, int b) {
  if (a < 0 || a >= Count()) ListIndexError(a);
  if (b < 0 || b >= Count()) ListIndexError(b);
  std::swap(FItems[size_t(a)], FItems[size_t(b)]);
}

void TList::Sort(const std::function<int(void*, void*)>& compare) {
  std::stable_sort(FItems.begin(), FItems.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

TObjectList::~TObjectList() { Clear(); }

void TObjectList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
}

int TObjectList::Add(TObject* obj) {
  FItems.push_back(obj);
  return Count() - 1;
}

void TObjectList::Insert(int index, TObject* obj) {
  if (index < 0 || index > Count()) ListIndexError(index);
  FItems.insert(FItems.begin() + index, obj);
}

// With ownership on, the object is destroyed here, so pointers to it become invalid. The same
// holds for Remove, which ends in this method.
void TObjectList::Delete(int index) {
  CheckIndex(index);
  TObject* obj = FItems[size_t(index)];
  FItems.erase(FItems.begin() + index);
  if (FOwnsObjects) delete obj;
}

int TObjectList::IndexOf(const TObject* obj) const {
  auto it = std::find(FItems.begin(), FItems.end(), obj);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

int TObjectList::Remove(TObject* obj) {
  int i = IndexOf(obj);
  if (i >= 0) Delete(i);
  return i;
}

// Takes the object out without freeing it, even in an owning list; the caller becomes responsible
// for it.
TObject* TObjectList::Extract(TObject* obj) {
  int i = IndexOf(obj);
  if (i < 0) return nullptr;
  FItems.erase(FItems.begin() + i);
  return obj;
}

void TObjectList::Clear() {
  std::vector<TObject*> old;
  old.swap(FItems);
  if (FOwnsObjects)
    for (TObject* o : old) delete o;
}

TObject* TObjectList::Items(int index) const {
  CheckIndex(index);
  return FItems[size_t(index)];
}

void TObjectList::SetItems(int index, TObject* obj) {
  CheckIndex(index);
  TObject*& slot = FItems[size_t(index)];
  // The replaced object is freed in an owning list, unless the same pointer is being stored again.
  if (FOwnsObjects && slot != obj) delete slot;
  slot = obj;
}

void TObjectList::Exchange(int a, int b) {
  CheckIndex(a);
  CheckIndex(b);
  std::swap(FItems[size_t(a)], FItems[size_t(b)]);
}

void TObjectList::Sort(const std::function<int(TObject*, TObject*)>& compare) {
  std::stable_sort(FItems.begin(), FItems.end(), [&](TObject* a, TObject* b) { return compare(a, b) < 0; });
}

// ---------------------------------------------------------------------------
// Streams

int64_t TStream::Size() {
  // Measures by seeking to the end and then puts the position back, so callers see no movement. It
  // needs a stream that can seek.
  int64_t pos = Seek(0, soFromCurrent);
  int64_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

void TStream::SetSize(int64_t) {}

// All or nothing for the caller: a short read raises EReadError, though the position may already
// have moved.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(SWriteError);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // A count of 0 means the whole source: it is rewound and its full size is copied. Any other
  // count copies from the current position.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  int64_t result = count;
  // Copies in blocks of at most 65536 bytes, so 150000 bytes go as 65536, 65536 and 18928.
  std::vector<uint8_t> buf(size_t(std::min<int64_t>(count, 0x10000)));
  while (count > 0) {
    int64_t n = std::min<int64_t>(count, int64_t(buf.size()));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    count -= n;
  }
  return result;
}

std::string TStream::ReadAllText() {
  std::string r;
  char buf[0x10000];
  while (true) {
    int64_t n = Read(buf, sizeof buf);
    if (n <= 0) break;
    r.append(buf, size_t(n));
  }
  return r;
}

int64_t TCustomMemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || FPosition >= Size()) return 0;
  int64_t n = std::min(count, Size() - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, size_t(n));
  FPosition += n;
  return n;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, int origin) {
  int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? FPosition : Size();
  // The position cannot go below 0 but may lie beyond the end; Read then returns 0, and a
  // TMemoryStream grows on the next Write.
  FPosition = std::max<int64_t>(0, base + offset);
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream& stream) { stream.WriteBuffer(FData.data(), Size()); }

void TCustomMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream fs(fileName, fmCreate);
  SaveToStream(fs);
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Growing also fills any gap with zeros: with 4 bytes of data and the position at 10, writing 2
  // bytes gives a size of 12 with bytes 4 to 9 zero.
  if (FPosition + count > Size()) FData.resize(size_t(FPosition + count));
  std::memcpy(FData.data() + FPosition, buffer, size_t(count));
  FPosition += count;
  return count;
}

void TMemoryStream::SetSize(int64_t size) {
  FData.resize(size_t(std::max<int64_t>(0, size)));
  // After shrinking, the position is pulled back to the new end.
  if (FPosition > Size()) FPosition = Size();
}

void TMemoryStream::Clear() {
  FData.clear();
  FData.shrink_to_fit();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  // Loads the whole source whatever its position was, and replaces the present content. A source
  // that delivers less than its size raises EReadError.
  stream.SetPosition(0);
  int64_t n = stream.Size();
  SetSize(n);
  stream.ReadBuffer(FData.data(), n);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs);
}

TStringStream::TStringStream(std::string_view s) {
  FData.assign(s.begin(), s.end());
  FPosition = 0;
}

std::string TStringStream::ReadString(int64_t count) {
  // Asks for no more than what is left; the lower bound of 0 covers a negative count and a
  // position past the end.
  int64_t n = std::max<int64_t>(0, std::min(count, Size() - FPosition));
  std::string r(reinterpret_cast<const char*>(FData.data()) + FPosition, size_t(n));
  FPosition += n;
  return r;
}

int64_t THandleStream::Read(void* buffer, int64_t count) {
  int64_t done = 0;
  // One read call may return less than asked, so it repeats until count is reached. An interrupted
  // call is retried; end of file or an error stops the loop, and the bytes read so far are
  // returned.
  while (done < count) {
    ssize_t n = ::read(FHandle, static_cast<char*>(buffer) + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t THandleStream::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(FHandle, static_cast<const char*>(buffer) + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t THandleStream::Seek(int64_t offset, int origin) {
  int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(FHandle, offset, whence);
}

void THandleStream::SetSize(int64_t size) {
  int64_t pos = Position();
  if (::ftruncate(FHandle, size) != 0) throw EStreamError("Stream write error: " + SysErrorMessage(errno));
  // ftruncate does not move the file position, so it is brought back to the new end when the file
  // has shrunk below it.
  if (pos > size) Seek(size, soFromBeginning);
}

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : THandleStream(-1) {
  FFileName = FindFileNoCase(fileName);
  if ((mode & fmCreate) == fmCreate) {
    FHandle = ::open(FFileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0)
      throw EFCreateError(Format(SFCreateErrorEx, {ExpandFileName(fileName), SysErrorMessage(errno)}));
    return;
  }
  // The low two bits select the access mode; the share bits in mode have no effect on the open
  // call.
  int access = mode & 3;
  int flags = access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  FHandle = ::open(FFileName.c_str(), flags | O_CLOEXEC);
  // errno is saved at once because the calls below may overwrite it before the message is built.
  int err = errno;
  if (FHandle >= 0) {
    // Opening a directory for reading succeeds on POSIX systems, so it is detected here and
    // reported as EISDIR. The handle is closed by hand because the destructor does not run when
    // the constructor throws.
    struct stat st;
    if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(FHandle);
      FHandle = -1;
      err = EISDIR;
    }
  }
  if (FHandle < 0)
    throw EFOpenError(Format(SFOpenErrorEx, {ExpandFileName(fileName), SysErrorMessage(err)}));
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::string LoadFileToString(const std::string& fileName) {
  TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
  return fs.ReadAllText();
}

void SaveStringToFile(const std::string& fileName, std::string_view data) {
  TFileStream fs(fileName, fmCreate);
  fs.WriteString(data);
}

// Writes the data to a temporary file and renames it over the target, so a failed write leaves the
// old file intact. The temporary file is created in the target's directory because rename cannot
// cross file systems.
void SaveStringToFileSafely(const std::string& fileName, std::string_view data) {
  std::string target = FindFileNoCase(fileName);
  // Replace the file a link points at, not the link.
  if (char* real = ::realpath(target.c_str(), nullptr)) {
    // realpath returns memory from malloc, hence the free. For a file that does not exist yet it
    // returns null and target stays as it was.
    target = real;
    std::free(real);
  }
  std::string dir = ExtractFilePath(ExpandFileName(target));
  if (!DirectoryExists(dir))
    throw EFCreateError(Format(SFCreateErrorEx, {ExpandFileName(fileName), SysErrorMessage(ENOENT)}));
  std::string tmp;
  try {
    std::string prefix = ".";
    prefix += ExtractFileName(target);
    prefix += '.';
    tmp = CreateUniqueFile(dir, prefix, ".tmp");
  } catch (const EInOutError&) {
    throw EFCreateError(Format(SFCreateErrorEx, {ExpandFileName(fileName), SysErrorMessage(errno)}));
  }
  try {
    SaveStringToFile(tmp, data);
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  // The new file takes over the permission bits of the one it replaces, or 0644 when there was
  // none. This comes before the rename, so the target does not appear with the temporary file's
  // mode.
  struct stat st;
  ::chmod(tmp.c_str(), ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    // Saved first, since the unlink that follows may change errno.
    int err = errno;
    ::unlink(tmp.c_str());
    throw EFCreateError(Format(SFCreateErrorEx, {ExpandFileName(fileName), SysErrorMessage(err)}));
  }
}

}  // namespace rtl
