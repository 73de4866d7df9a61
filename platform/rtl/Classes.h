// String lists, object lists and streams of the class library.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

namespace rtl {

class TStream;

// How text is kept in a file. teDefault reads by the byte order mark, else as
// UTF-8 when valid and ANSI otherwise, and writes UTF-8 without a mark.
enum TTextEncoding { teDefault, teUTF8, teUTF8BOM, teANSI, teUTF16LE };
// Text to bytes and back in an encoding.
std::string EncodeText(std::string_view text, TTextEncoding encoding);
std::string DecodeText(std::string_view bytes, TTextEncoding encoding);

RTL_DECLARE_EXCEPTION(EComponentError, Exception);

// An object that can copy another one's state: Assign asks the source to
// AssignTo when the target does not know the source's class.
class TPersistent : public TObject {
public:
  virtual void Assign(const TPersistent& source);
  virtual std::string ClassName() const { return "TPersistent"; }
  virtual std::string GetNamePath() const { return ClassName(); }

protected:
  virtual void AssignTo(TPersistent& dest) const;
};

// Finds the line breaks of a text from front to back: each Next answers the
// start of the next CR or LF at or after From, or npos. The next CR and the
// next LF are each looked up once with memchr and kept, so a whole text is
// split in one pass however short its lines are.
class TLineBreakScanner {
public:
  explicit TLineBreakScanner(std::string_view Text) : FText(Text) {}
  size_t Next(size_t From);
  // The length of the break at Pos: 2 for CR LF, else 1.
  size_t BreakLength(size_t Pos) const {
    return FText[Pos] == '\r' && Pos + 1 < FText.size() && FText[Pos + 1] == '\n' ? 2 : 1;
  }

private:
  size_t Find(char C, size_t From) const;
  std::string_view FText;
  size_t FCR = 0, FLF = 0;
  bool FCRKnown = false, FLFKnown = false;
};

// ---------------------------------------------------------------------------
// TStrings: the abstract list of strings with objects. Derived classes supply
// the storage (Get, Put, GetObject, PutObject, GetCount, Insert, Delete, Clear).

class TStrings : public TObject {
public:
  TStrings() = default;
  ~TStrings() override = default;

  // Storage
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Put(int index, const std::string& s);
  virtual TObject* GetObject(int index) const;
  virtual void PutObject(int index, TObject* obj);
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void InsertObject(int index, const std::string& s, TObject* obj);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  virtual int Add(const std::string& s);
  virtual int AddObject(const std::string& s, TObject* obj);
  int AddPair(const std::string& name, const std::string& value);
  void Append(const std::string& s) { Add(s); }
  void AddStrings(const TStrings& other);
  void AddStrings(const std::vector<std::string>& items);
  // Replaces the content (and the delimiter settings) with those of `source`.
  virtual void Assign(const TStrings& source);
  virtual void BeginUpdate() { ++FUpdateCount; }
  virtual void EndUpdate() { --FUpdateCount; }
  bool Equals(const TStrings& other) const;
  virtual void Exchange(int a, int b);
  virtual void Move(int from, int to);
  virtual int IndexOf(const std::string& s) const;
  int IndexOfName(const std::string& name) const;
  int IndexOfObject(const TObject* obj) const;

  std::string operator[](int index) const { return Get(index); }
  std::string Strings(int index) const { return Get(index); }
  void SetStrings(int index, const std::string& s) { Put(index, s); }
  TObject* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject* obj) { PutObject(index, obj); }

  // name=value access. Lines without the separator have no name and never match.
  std::string Names(int index) const;
  std::string Values(const std::string& name) const;
  // An empty value removes the line.
  void SetValues(const std::string& name, const std::string& value);
  std::string ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, const std::string& value);

  // Every line followed by LineBreak. Setting splits at CR LF, LF or CR; a
  // final line break does not add an empty line.
  std::string Text() const;
  void SetText(std::string_view text);
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);

  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char c) { FDelimiter = c; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char c) { FQuoteChar = c; }
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char c) { FNameValueSeparator = c; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool b) { FStrictDelimiter = b; }
  const std::string& LineBreak() const { return FLineBreak; }
  void SetLineBreak(std::string lb) { FLineBreak = std::move(lb); }

  // Files are UTF-8; a UTF-8 byte order mark is skipped, and text that is not
  // valid UTF-8 is read as ANSI.
  virtual void LoadFromFile(const std::string& fileName, TTextEncoding encoding = teDefault);
  virtual void SaveToFile(const std::string& fileName, TTextEncoding encoding = teDefault) const;
  virtual void LoadFromStream(TStream& stream, TTextEncoding encoding = teDefault);
  virtual void SaveToStream(TStream& stream, TTextEncoding encoding = teDefault) const;

  std::vector<std::string> ToVector() const;

  // for (const std::string& s : list): the items by value, in order.
  class const_iterator {
  public:
    const_iterator(const TStrings* list, int index) : FList(list), FIndex(index) {}
    std::string operator*() const { return FList->Get(FIndex); }
    const_iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return FIndex != o.FIndex; }
    bool operator==(const const_iterator& o) const { return FIndex == o.FIndex; }

  private:
    const TStrings* FList;
    int FIndex;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, Count()}; }

protected:
  // Compares two items as IndexOf and IndexOfName do.
  virtual int CompareStrings(const std::string& a, const std::string& b) const;
  void Error(const char* msg, int data) const;
  int UpdateCount() const { return FUpdateCount; }

private:
  std::string DelimitedTextWith(char delimiter, char quote, bool strict) const;
  void SetDelimitedTextWith(std::string_view text, char delimiter, char quote, bool strict);

  char FDelimiter = ',';
  char FQuoteChar = '"';
  char FNameValueSeparator = '=';
  bool FStrictDelimiter = false;
  std::string FLineBreak = sLineBreak;
  int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
public:
  TStringList() = default;
  explicit TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
  TStringList(std::initializer_list<std::string> items);
  // Moving hands over the items, their objects and the settings.
  TStringList(TStringList&& other) noexcept;
  TStringList& operator=(TStringList&& other) noexcept;
  ~TStringList() override;

  int Count() const override { return int(FItems.size()); }
  void EndUpdate() override;
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* obj) override;
  void Insert(int index, const std::string& s) override;
  void InsertObject(int index, const std::string& s, TObject* obj) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& s) override;
  int AddObject(const std::string& s, TObject* obj) override;
  void Exchange(int a, int b) override;
  void Move(int from, int to) override;
  int IndexOf(const std::string& s) const override;
  void Assign(const TStrings& source) override;

  // Binary search of a sorted list: true when found; `index` is the match or
  // the place where `s` would go.
  virtual bool Find(const std::string& s, int& index) const;
  virtual void Sort();
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool b);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates d) { FDuplicates = d; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool b);
  // When set, Delete, Clear, replacing an object and destruction free the objects.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool b) { FOwnsObjects = b; }

  std::function<void(TStringList&)> OnChange;

  const std::string& Ref(int index) const;

protected:
  int CompareStrings(const std::string& a, const std::string& b) const override;
  void Changed();

private:
  struct TItem {
    std::string Str;
    TObject* Obj = nullptr;
  };
  void InsertItem(int index, const std::string& s, TObject* obj);
  void CheckIndex(int index) const;

  std::vector<TItem> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = dupIgnore;
};

// ---------------------------------------------------------------------------
// Lists of pointers and of objects.

class TList : public TObject {
public:
  int Add(void* p) {
    FItems.push_back(p);
    return int(FItems.size()) - 1;
  }
  void Insert(int index, void* p);
  void Delete(int index);
  int Remove(void* p);
  int IndexOf(const void* p) const;
  void* Extract(void* p);
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }
  void* Items(int index) const;
  void SetItems(int index, void* p);
  void* operator[](int index) const { return Items(index); }
  void* First() const { return Items(0); }
  void* Last() const { return Items(Count() - 1); }
  void Exchange(int a, int b);
  void Sort(const std::function<int(void*, void*)>& compare);

private:
  std::vector<void*> FItems;
};

// Owns its objects by default: Delete, Remove, Clear and destruction free them;
// Extract hands one back without freeing it.
class TObjectList : public TObject {
public:
  explicit TObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TObjectList() override;

  int Add(TObject* obj);
  void Insert(int index, TObject* obj);
  void Delete(int index);
  int Remove(TObject* obj);
  TObject* Extract(TObject* obj);
  int IndexOf(const TObject* obj) const;
  void Clear();
  int Count() const { return int(FItems.size()); }
  TObject* Items(int index) const;
  // Replacing an owned object frees the old one.
  void SetItems(int index, TObject* obj);
  TObject* operator[](int index) const { return Items(index); }
  TObject* First() const { return Items(0); }
  TObject* Last() const { return Items(Count() - 1); }
  template <class T>
  T* ItemAs(int index) const {
    return dynamic_cast<T*>(Items(index));
  }
  void Exchange(int a, int b);
  void Sort(const std::function<int(TObject*, TObject*)>& compare);
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool b) { FOwnsObjects = b; }

  std::vector<TObject*>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TObject*>::const_iterator end() const { return FItems.end(); }

private:
  void CheckIndex(int index) const;
  std::vector<TObject*> FItems;
  bool FOwnsObjects;
};

// ---------------------------------------------------------------------------
// Streams

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };
inline constexpr int soFromBeginning = 0;
inline constexpr int soFromCurrent = 1;
inline constexpr int soFromEnd = 2;

class TStream : public TObject {
public:
  // Read and Write answer the number of bytes moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, int origin) = 0;
  int64_t Seek(int64_t offset, TSeekOrigin origin) { return Seek(offset, int(origin)); }

  int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, soFromBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t size);

  // Raise EReadError / EWriteError when fewer bytes than asked move.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies `count` bytes from the source's position; 0 copies the whole source from its start.
  int64_t CopyFrom(TStream& source, int64_t count);

  // Convenience for text: the remaining bytes, and a write of all of `s`.
  std::string ReadAllText();
  void WriteString(std::string_view s) { WriteBuffer(s.data(), int64_t(s.size())); }
};

class TCustomMemoryStream : public TStream {
public:
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  using TStream::Seek;
  int64_t Size() override { return int64_t(FData.size()); }
  void* Memory() { return FData.data(); }
  const void* Memory() const { return FData.data(); }
  void SaveToStream(TStream& stream);
  void SaveToFile(const std::string& fileName);

protected:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
public:
  int64_t Write(const void* buffer, int64_t count) override;
  void SetSize(int64_t size) override;
  void Clear();
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& fileName);
};

class TStringStream : public TMemoryStream {
public:
  explicit TStringStream(std::string_view s = {});
  std::string DataString() const { return std::string(FData.begin(), FData.end()); }
  // Reads up to `count` bytes from the position.
  std::string ReadString(int64_t count);
};

// File open modes; the share flags are accepted and ignored.
inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

class THandleStream : public TStream {
public:
  explicit THandleStream(int handle) : FHandle(handle) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  using TStream::Seek;
  void SetSize(int64_t size) override;
  int Handle() const { return FHandle; }

protected:
  int FHandle;
};

// The name is looked up without regard to case (FindFileNoCase). Raises
// EFOpenError / EFCreateError: Cannot open file "<full name>". <reason>
class TFileStream : public THandleStream {
public:
  TFileStream(const std::string& fileName, uint16_t mode);
  ~TFileStream() override;
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
};

// Whole-file helpers (names resolved as TFileStream does).
std::string LoadFileToString(const std::string& fileName);
void SaveStringToFile(const std::string& fileName, std::string_view data);
// Writes next to the target and renames over it, so a failed write never
// leaves half a file; a link is followed and the file it names replaced.
void SaveStringToFileSafely(const std::string& fileName, std::string_view data);

}  // namespace rtl
