// Exceptions, formatting, strings, conversions, file names, GUIDs and dates
// of the class library.
#pragma once
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include "platform/rtl/System.h"

namespace rtl {

class Exception : public std::exception {
public:
  explicit Exception(std::string msg) : Message(std::move(msg)) {}
  ~Exception() override = default;
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

// Base may be qualified (rtl::Exception): the alias lets the constructors be inherited.
#define RTL_DECLARE_EXCEPTION(Name, Base)          \
  class Name : public Base {                       \
  public:                                          \
    using Inherited = Base;                        \
    using Inherited::Inherited;                    \
  }

RTL_DECLARE_EXCEPTION(EConvertError, Exception);
RTL_DECLARE_EXCEPTION(EInvalidCast, Exception);
RTL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
RTL_DECLARE_EXCEPTION(EAbort, Exception);
RTL_DECLARE_EXCEPTION(EListError, Exception);
RTL_DECLARE_EXCEPTION(EStreamError, Exception);
RTL_DECLARE_EXCEPTION(EFOpenError, EStreamError);
RTL_DECLARE_EXCEPTION(EFCreateError, EStreamError);
RTL_DECLARE_EXCEPTION(EReadError, EStreamError);
RTL_DECLARE_EXCEPTION(EWriteError, EStreamError);
RTL_DECLARE_EXCEPTION(ENotImplemented, Exception);
RTL_DECLARE_EXCEPTION(ENotSupportedException, Exception);
RTL_DECLARE_EXCEPTION(EArgumentException, Exception);
RTL_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
RTL_DECLARE_EXCEPTION(ERangeError, Exception);
RTL_DECLARE_EXCEPTION(EPropertyConvertError, Exception);

class EInOutError : public Exception {
public:
  explicit EInOutError(std::string msg, int code = 0) : Exception(std::move(msg)), ErrorCode(code) {}
  int ErrorCode;
};

class EOSError : public Exception {
public:
  explicit EOSError(std::string msg, int code = 0) : Exception(std::move(msg)), ErrorCode(code) {}
  int ErrorCode;
};

// Raises the silent exception.
[[noreturn]] void Abort();

// Message texts of the class library, for Format (arguments are never read as formats).
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SArgumentMissing = "No argument for format '%s'";
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SInvalidBoolean = "'%s' is not a valid boolean value";
inline constexpr const char* SInvalidGUID = "'%s' is not a valid GUID value";
inline constexpr const char* SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr const char* SFCreateErrorEx = "Cannot create file \"%s\". %s";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted list";
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* SOperationAborted = "Operation aborted";

// The class name of an exception as the class library shows it ("EConvertError"):
// the C++ type without its namespace.
std::string ExceptionClassName(const std::exception& e);

// The platform's text for an errno value.
std::string SysErrorMessage(int code);
// Raises EOSError for errno (or the code given).
[[noreturn]] void RaiseLastOSError(int code = -1);

// Line breaks of generated text and of Text/SaveToFile are CR LF; input
// accepts CR LF, LF and CR alike.
inline constexpr const char* sLineBreak = "\r\n";

// ---------------------------------------------------------------------------
// Format

// One argument of Format: the "array of const" element.
class TVarRec {
public:
  enum TVarType { vtInteger, vtInt64, vtUInt64, vtExtended, vtString, vtChar, vtBoolean, vtPointer };

  TVarRec(int v) : VType(vtInteger), FInt(v) {}
  TVarRec(long v) : VType(vtInt64), FInt(v) {}
  TVarRec(long long v) : VType(vtInt64), FInt(v) {}
  TVarRec(unsigned v) : VType(vtInt64), FInt(v) {}
  TVarRec(unsigned long v) : VType(vtUInt64), FInt(static_cast<int64_t>(v)) {}
  TVarRec(unsigned long long v) : VType(vtUInt64), FInt(static_cast<int64_t>(v)) {}
  TVarRec(short v) : TVarRec(int(v)) {}
  TVarRec(unsigned short v) : TVarRec(int(v)) {}
  TVarRec(double v) : VType(vtExtended), FFloat(v) {}
  TVarRec(float v) : VType(vtExtended), FFloat(v) {}
  TVarRec(long double v) : VType(vtExtended), FFloat(static_cast<double>(v)) {}
  TVarRec(bool v) : VType(vtBoolean), FInt(v) {}
  TVarRec(char v) : VType(vtChar), FStr(1, v) {}
  TVarRec(char16_t v);
  TVarRec(const char* v) : VType(vtString), FStr(v ? v : "") {}
  TVarRec(std::string v) : VType(vtString), FStr(std::move(v)) {}
  TVarRec(std::string_view v) : VType(vtString), FStr(v) {}
  TVarRec(const std::u16string& v);
  TVarRec(const char16_t* v) : TVarRec(std::u16string(v ? v : u"")) {}
  TVarRec(const void* v) : VType(vtPointer), FPtr(v) {}
  TVarRec(std::nullptr_t) : VType(vtPointer), FPtr(nullptr) {}

  TVarType VType;
  int64_t AsInt64() const { return FInt; }
  double AsExtended() const { return FFloat; }
  const std::string& AsString() const { return FStr; }
  const void* AsPointer() const { return FPtr; }

private:
  int64_t FInt = 0;
  double FFloat = 0;
  std::string FStr;
  const void* FPtr = nullptr;
};

// The class library's Format: %[index:][-][width][.prec]type with the types
// d u x e f g n m p s (any case) and %%; index, width and precision may be *.
// Raises EConvertError on a bad format, a missing or a mismatched argument.
std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args);
std::string Format(std::string_view fmt, const std::vector<TVarRec>& args);
std::string Format(std::string_view fmt, const TVarRec* args, size_t count);

// ---------------------------------------------------------------------------
// Strings (1-based positions as in the class library; 0 means not found)

int CompareStr(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);  // ASCII case folded
bool SameStr(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// Case folded over the whole of Latin, Greek and Cyrillic rather than ASCII only.
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
bool AnsiSameStr(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);  // ASCII letters only
std::string LowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
std::string Trim(std::string_view s);  // strips characters <= ' '
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
int Pos(std::string_view sub, std::string_view s);
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
int AnsiPos(std::string_view sub, std::string_view s);
int LastDelimiter(std::string_view delimiters, std::string_view s);
bool StartsText(std::string_view sub, std::string_view text);
bool EndsText(std::string_view sub, std::string_view text);
bool ContainsText(std::string_view text, std::string_view sub);
bool StartsStr(std::string_view sub, std::string_view text);
bool EndsStr(std::string_view sub, std::string_view text);
bool ContainsStr(std::string_view text, std::string_view sub);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags);

// Copy(s, index, count) with 1-based index; out-of-range parts are clipped.
std::string Copy(std::string_view s, int index, int count = 0x7fffffff);
std::string StringOfChar(char c, int count);
std::string QuotedStr(std::string_view s);
std::string AnsiQuotedStr(std::string_view s, char quote);
// Takes a quoted string from the front of `s` and advances `pos` (0-based)
// past it; answers "" when s[pos] is not the quote.
std::string AnsiExtractQuotedStr(std::string_view s, size_t& pos, char quote);
std::string AnsiDequotedStr(std::string_view s, char quote);
bool IsValidIdent(std::string_view ident, bool allowDots = false);
// Splits `content` at any of `separators` after skipping leading `whiteSpace`;
// quotes keep separators inside an item; empty items are dropped. Answers the
// number of items added.
class TStrings;
int ExtractStrings(std::string_view separators, std::string_view whiteSpace, std::string_view content,
                   TStrings* strings);
std::string WrapText(std::string_view line, std::string_view breakStr, std::string_view breakChars,
                     int maxCol);
std::string WrapText(std::string_view line, int maxCol = 45);

// UTF-8 and UTF-16. Bad UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
bool IsValidUTF8(std::string_view s);
// Windows-1252 text (the ANSI code page generated text is read in) to UTF-8 and back;
// characters without an ANSI form become '?'.
std::string AnsiToUtf8(std::string_view s);
std::string Utf8ToAnsi(std::string_view s);
// Text read from outside: UTF-8 when it is valid UTF-8, ANSI otherwise.
std::string DecodeExternalText(std::string_view s);
// Whether the byte is a letter or digit of the ANSI code page (Windows-1252),
// as the Windows alphanumeric test answers it.
bool IsCharAlphaNumericA(unsigned char c);
// Characters (code points) in UTF-8 text.
size_t Utf8Length(std::string_view s);

// More of the string routines (StrUtils).
std::string LeftStr(std::string_view s, int count);
std::string RightStr(std::string_view s, int count);
std::string MidStr(std::string_view s, int start, int count);  // 1-based like Copy
std::string DupeString(std::string_view s, int count);
std::string ReverseString(std::string_view s);
inline std::string IfThen(bool value, std::string_view trueText, std::string_view falseText = {}) {
  return std::string(value ? trueText : falseText);
}
// Index of the first entry equal to `text` (without / with regard to case), or -1.
int AnsiIndexText(std::string_view text, std::initializer_list<std::string_view> values);
int AnsiIndexStr(std::string_view text, std::initializer_list<std::string_view> values);
inline bool AnsiMatchText(std::string_view text, std::initializer_list<std::string_view> values) {
  return AnsiIndexText(text, values) >= 0;
}
inline bool AnsiStartsText(std::string_view sub, std::string_view text) { return StartsText(sub, text); }
inline bool AnsiEndsText(std::string_view sub, std::string_view text) { return EndsText(sub, text); }
inline bool AnsiContainsText(std::string_view text, std::string_view sub) { return ContainsText(text, sub); }
inline bool AnsiStartsStr(std::string_view sub, std::string_view text) { return StartsStr(sub, text); }
inline bool AnsiEndsStr(std::string_view sub, std::string_view text) { return EndsStr(sub, text); }
inline std::string AnsiReplaceText(std::string_view text, std::string_view from, std::string_view to) {
  return StringReplace(text, from, to, {rfReplaceAll, rfIgnoreCase});
}
inline std::string AnsiReplaceStr(std::string_view text, std::string_view from, std::string_view to) {
  return StringReplace(text, from, to, {rfReplaceAll});
}
// Pieces between any of the delimiter characters, empty ones kept.
std::vector<std::string> SplitString(std::string_view s, std::string_view delimiters);
// Wildcards '*' and '?', without regard to case; "*.*" matches every name.
bool MatchesMask(std::string_view name, std::string_view mask);

// ---------------------------------------------------------------------------
// Conversions

namespace detail {
std::string IntToHexBits(uint64_t bits, int digits);
}

template <std::integral T>
std::string IntToStr(T v) {
  return std::to_string(v);
}
// Two's complement of the argument's own width: IntToHex(-1, 2) is "FFFFFFFF".
template <std::integral T>
std::string IntToHex(T v, int digits) {
  return detail::IntToHexBits(static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(v)), digits);
}
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt(std::string_view s, int& value);
int64_t StrToInt64(std::string_view s);
int64_t StrToInt64Def(std::string_view s, int64_t def);
bool TryStrToInt64(std::string_view s, int64_t& value);
bool StrToBool(std::string_view s);
bool StrToBoolDef(std::string_view s, bool def);
bool TryStrToBool(std::string_view s, bool& value);
// "-1"/"0", or "True"/"False" with useBoolStrs.
std::string BoolToStr(bool b, bool useBoolStrs = false);
std::string FloatToStr(double v);
double StrToFloat(std::string_view s);
double StrToFloatDef(std::string_view s, double def);
bool TryStrToFloat(std::string_view s, double& value);

// ---------------------------------------------------------------------------
// File names. Both '/' and '\' separate on input; results use PathDelim.

inline constexpr char PathDelim = '/';
inline constexpr char PathSep = ':';
inline constexpr char DriveDelim = '\0';

bool IsPathDelimiter(std::string_view s, int index);  // 1-based
std::string ExtractFilePath(std::string_view fileName);
std::string ExtractFileDir(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName);
std::string ChangeFileExt(std::string_view fileName, std::string_view ext);
// Absolute, with '.', '..' and doubled separators resolved and '\' turned into '/'.
std::string ExpandFileName(std::string_view fileName);
std::string IncludeTrailingPathDelimiter(std::string_view s);
std::string ExcludeTrailingPathDelimiter(std::string_view s);
inline std::string IncludeTrailingBackslash(std::string_view s) { return IncludeTrailingPathDelimiter(s); }
inline std::string ExcludeTrailingBackslash(std::string_view s) { return ExcludeTrailingPathDelimiter(s); }
// DestName relative to the folder of BaseName (which ends in a delimiter when it is a folder).
std::string ExtractRelativePath(std::string_view baseName, std::string_view destName);
// Without regard to case or to which separator is used.
bool SameFileName(std::string_view a, std::string_view b);
int CompareFileName(std::string_view a, std::string_view b);
// The name as it exists on disk: when `fileName` does not exist in that case,
// each part of it is looked up without regard to case in its folder. Answers
// the native form of the input (separators turned to '/') when nothing matches.
std::string FindFileNoCase(std::string_view fileName);
bool FileExists(std::string_view fileName);
bool DirectoryExists(std::string_view dir);
bool ForceDirectories(std::string_view dir);
bool CreateDir(std::string_view dir);
bool RemoveDir(std::string_view dir);
bool DeleteFile(std::string_view fileName);
bool RenameFile(std::string_view oldName, std::string_view newName);
std::string GetCurrentDir();
bool SetCurrentDir(std::string_view dir);
// SetCurrentDir that raises EInOutError (with the system's error code) on failure.
void ChDir(std::string_view dir);
std::string GetEnvironmentVariable(std::string_view name);
// The folder for temporary files, with a trailing delimiter.
std::string GetTempDir();
// Creates a new empty file with a unique name in `dir` (the temp folder when
// empty) and answers its name: prefix + random part + ext. `mode` is the
// creation mode, less the umask; private to the user by default.
std::string CreateUniqueFile(std::string_view dir = {}, std::string_view prefix = "tmp",
                             std::string_view ext = ".tmp", unsigned mode = 0600);
// Same, for a new folder.
std::string CreateUniqueDir(std::string_view dir = {}, std::string_view prefix = "tmp");

using TDateTime = double;  // days since 1899-12-30, the fraction is the time of day
// Last modification time of the file (local time), or -1 when there is none.
TDateTime FileAge(std::string_view fileName);
bool FileAge(std::string_view fileName, TDateTime& age);
int64_t FileSize(std::string_view fileName);  // -1 when there is none
bool FileSetDate(std::string_view fileName, TDateTime age);
// Copies a file's bytes; with failIfExists an existing target is left alone.
bool CopyFile(std::string_view source, std::string_view dest, bool failIfExists);
// The first folder of `dirList` (PathSep-separated) holding `name`, as a full
// name; the name itself when it exists as given; else "".
std::string FileSearch(std::string_view name, std::string_view dirList);

// Folder listing in the class library's style.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

struct TSearchRec {
  std::string Name;  // the name only, as spelt on disk
  int64_t Size = 0;
  int Attr = 0;
  TDateTime Time = 0;
  std::shared_ptr<void> FindHandle;
  size_t FIndex = 0;
};
// `path` is a folder and a mask ("dir/*.pas"); the folder is found without
// regard to case. Folders are listed only when `attr` has faDirectory, never
// "." and "..". Names come in case-insensitive order. Answers 0 when a name
// was found, else an errno value.
int FindFirst(std::string_view path, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// The program's own file name for 0, else the command-line arguments.
std::string ParamStr(int index);
int ParamCount();
// Milliseconds from an arbitrary start, for measuring intervals.
uint32_t GetTickCount();
void Sleep(uint32_t ms);

// ---------------------------------------------------------------------------
// GUIDs

// A random (version 4) GUID; answers S_OK-like 0.
int CreateGUID(TGUID& guid);
TGUID CreateGUID();
std::string GUIDToString(const TGUID& guid);
TGUID StringToGUID(std::string_view s);
bool TryStringToGUID(std::string_view s, TGUID& guid);
inline bool IsEqualGUID(const TGUID& a, const TGUID& b) { return a == b; }

// ---------------------------------------------------------------------------
// Sets as text: "a,b" (or "[a,b]") from a table of member names by ordinal.

template <class E, class Names>
std::string SetToStr(TSet<E> set, const Names& names, bool brackets = false) {
  std::string r;
  size_t ord = 0;
  for (const auto& n : names) {
    if (set.Contains(static_cast<E>(ord))) {
      if (!r.empty()) r += ',';
      r += std::string_view(n);
    }
    ++ord;
  }
  return brackets ? "[" + r + "]" : r;
}
template <class E>
std::string SetToStr(TSet<E> set, std::initializer_list<std::string_view> names, bool brackets = false) {
  return SetToStr<E, std::initializer_list<std::string_view>>(set, names, brackets);
}

namespace detail {
// Splits "[a, b]" into trimmed names.
std::vector<std::string> SplitSetText(std::string_view text);
[[noreturn]] void RaiseInvalidSetElement(std::string_view name);
}  // namespace detail

// Raises EPropertyConvertError for a name not in the table (names compare without case).
template <class E, class Names>
TSet<E> StrToSet(std::string_view text, const Names& names) {
  TSet<E> r;
  for (const std::string& item : detail::SplitSetText(text)) {
    size_t ord = 0;
    bool found = false;
    for (const auto& n : names) {
      if (SameText(item, std::string_view(n))) {
        r.Include(static_cast<E>(ord));
        found = true;
        break;
      }
      ++ord;
    }
    if (!found) detail::RaiseInvalidSetElement(item);
  }
  return r;
}
template <class E>
TSet<E> StrToSet(std::string_view text, std::initializer_list<std::string_view> names) {
  return StrToSet<E, std::initializer_list<std::string_view>>(text, names);
}

// ---------------------------------------------------------------------------
// Date and time

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
bool IsLeapYear(int year);
int DayOfWeek(TDateTime dt);  // 1 = Sunday
TDateTime Now();
TDateTime Date();
// Replaces the clock behind Now and Date (tests); an empty function restores it.
void SetNowFunction(std::function<TDateTime()> fn);
TDateTime UnixToDateTime(int64_t seconds);  // kept as it is: no time zone shift
int64_t DateTimeToUnix(TDateTime dt);

struct TFormatSettings {
  std::string ShortDateFormat = "m/d/yyyy";
  std::string LongDateFormat = "dddd, mmmm d, yyyy";
  std::string ShortTimeFormat = "h:nn AMPM";
  std::string LongTimeFormat = "h:nn:ss AMPM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};
// The settings of the (US English) locale the texts assume; may be changed by tests.
TFormatSettings& FormatSettings();

// Patterns: c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss
// z zzz t tt am/pm a/p ampm / : and quoted literals.
std::string FormatDateTime(std::string_view format, TDateTime dt);
std::string DateTimeToStr(TDateTime dt);
std::string DateToStr(TDateTime dt);
std::string TimeToStr(TDateTime dt);

}  // namespace rtl
