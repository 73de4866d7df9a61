/*
 * Keeps ini content as an ordered list of sections, each holding its lines as text, with typed
 * access on top. The integer, boolean and float helpers go through the virtual ReadString and
 * WriteString, so a derived class supplies only text access. TMemIniFile parses in SetStrings,
 * edits in memory and writes everything back in UpdateFile by way of GetStrings. TIniFile
 * delegates to a cached TMemIniFile: Current renews it when the file's bytes differ from those
 * last parsed, and Save writes it out after a change. Comment lines inside a section are stored
 * like its other lines, so they keep their place on saving.
 */
#include "platform/rtl/IniFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {
// Looks at the first character only, so it relies on SetStrings having trimmed the line; in "k=1
// ;note" the tail belongs to the value.
bool IsComment(const std::string& line) { return !line.empty() && (line[0] == ';' || line[0] == '#'); }

}  // namespace

// ---------------------------------------------------------------------------
// TCustomIniFile

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) {
  std::string s = ReadString(section, ident, "");
  // StrToIntDef is given the "$" form of hexadecimal: "0x1F" becomes "$1F" and reads as 31. A bare
  // "0x" has no digits and is left as it is.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.replace(0, 2, "$");
  return StrToIntDef(s, def);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& ident, double def) {
  return StrToFloatDef(ReadString(section, ident, ""), def);
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  WriteString(section, ident, FloatToStr(value));
}

// Built on ReadSection, which lists only key names, so a section holding nothing but comments
// counts as absent here. TMemIniFile and TIniFile override this and find such a section.
bool TCustomIniFile::SectionExists(const std::string& section) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(ident) >= 0;
}

// ---------------------------------------------------------------------------
// TMemIniFile

TMemIniFile::TMemIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) { LoadValues(); }

TMemIniFile::~TMemIniFile() = default;

// Clearing comes first, so a missing file or an empty name leaves no sections rather than the
// previous ones.
void TMemIniFile::LoadValues() {
  Clear();
  if (FFileName.empty() || !FileExists(FFileName)) return;
  TStringList lines;
  lines.LoadFromFile(FFileName);
  SetStrings(lines);
}

// The pointer goes into FSections and is valid only until a section is added or erased.
TMemIniFile::TSection* TMemIniFile::FindSection(const std::string& name) {
  for (TSection& s : FSections)
    if (FCaseSensitive ? s.Name == name : AnsiSameText(s.Name, name)) return &s;
  return nullptr;
}

// Adding may move the TSection elements, but each Lines list is held by pointer and stays at its
// address. SetStrings depends on this when it keeps a list across later additions.
TMemIniFile::TSection& TMemIniFile::EnsureSection(const std::string& name) {
  if (TSection* s = FindSection(name)) return *s;
  TSection s{name, std::make_unique<TStringList>()};
  // Keys must compare by the same case rule as section names.
  s.Lines->SetCaseSensitive(FCaseSensitive);
  FSections.push_back(std::move(s));
  return FSections.back();
}

void TMemIniFile::AddSection(const std::string& section) { EnsureSection(section); }

void TMemIniFile::Clear() { FSections.clear(); }

void TMemIniFile::SetCaseSensitive(bool b) {
  FCaseSensitive = b;
  for (TSection& s : FSections) s.Lines->SetCaseSensitive(b);
}

// Parses trimmed lines: "[ Main ]" opens section "Main", and blank lines are dropped.
void TMemIniFile::SetStrings(const TStrings& list) {
  Clear();
  TStringList* current = nullptr;
  for (int i = 0; i < list.Count(); ++i) {
    std::string s = Trim(list[i]);
    if (s.empty()) continue;
    if (s.front() == '[' && s.back() == ']' && s.size() >= 2) {
      // A section that appears twice is one section, so no line is lost.
      current = EnsureSection(Trim(s.substr(1, s.size() - 2))).Lines.get();
      continue;
    }
    if (!current) continue;  // lines before the first section belong to none
    // Only the first '=' separates, so "a = b = c" is stored as "a=b = c". Comments skip this
    // step, which keeps the spacing around an '=' inside them.
    size_t eq = s.find('=');
    if (eq != std::string::npos && !IsComment(s))
      current->Add(Trim(s.substr(0, eq)) + "=" + Trim(s.substr(eq + 1)));
    else
      current->Add(s);
  }
}

void TMemIniFile::GetStrings(TStrings& list) const {
  list.BeginUpdate();
  list.Clear();
  for (const TSection& s : FSections) {
    list.Add("[" + s.Name + "]");
    for (int i = 0; i < s.Lines->Count(); ++i) list.Add(s.Lines->Ref(i));
    // SetStrings drops blank lines, so this separator does not pile up over repeated loads and
    // saves.
    list.Add("");
  }
  list.EndUpdate();
}

// Without reload the present content stays and the next UpdateFile writes it to the new name.
void TMemIniFile::Rename(const std::string& fileName, bool reload) {
  FFileName = fileName;
  if (reload) LoadValues();
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
  TSection* s = FindSection(section);
  if (!s) return def;
  int i = s->Lines->IndexOfName(ident);
  return i < 0 ? def : s->Lines->ValueFromIndex(i);
}

// An existing key is replaced where it stands, which keeps the order of lines; a new one goes to
// the end of its section.
void TMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  TStringList& lines = *EnsureSection(section).Lines;
  std::string line = ident + "=" + value;
  int i = lines.IndexOfName(ident);
  if (i >= 0)
    lines.SetStrings(i, line);
  else
    lines.Add(line);
}

void TMemIniFile::ReadSection(const std::string& section, TStrings& strings) {
  strings.BeginUpdate();
  strings.Clear();
  if (TSection* s = FindSection(section)) {
    for (int i = 0; i < s->Lines->Count(); ++i) {
      const std::string& line = s->Lines->Ref(i);
      size_t eq = line.find('=');
      if (eq != std::string::npos && !IsComment(line)) strings.Add(line.substr(0, eq));
    }
  }
  strings.EndUpdate();
}

void TMemIniFile::ReadSections(TStrings& strings) {
  strings.BeginUpdate();
  strings.Clear();
  for (const TSection& s : FSections) strings.Add(s.Name);
  strings.EndUpdate();
}

void TMemIniFile::ReadSectionValues(const std::string& section, TStrings& strings) {
  strings.BeginUpdate();
  strings.Clear();
  if (TSection* s = FindSection(section))
    for (int i = 0; i < s->Lines->Count(); ++i) strings.Add(s->Lines->Ref(i));
  strings.EndUpdate();
}

void TMemIniFile::EraseSection(const std::string& section) {
  for (auto it = FSections.begin(); it != FSections.end(); ++it) {
    if (FCaseSensitive ? it->Name == section : AnsiSameText(it->Name, section)) {
      // The erase invalidates the iterator, so the loop has to end here.
      FSections.erase(it);
      return;
    }
  }
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  if (TSection* s = FindSection(section)) {
    int i = s->Lines->IndexOfName(ident);
    if (i >= 0) s->Lines->Delete(i);
  }
}

// teDefault writes UTF-8 without a mark, so content that was read as ANSI is saved as UTF-8.
void TMemIniFile::UpdateFile() {
  TStringList lines;
  GetStrings(lines);
  SaveStringToFileSafely(FFileName, EncodeText(lines.Text(), teDefault));
}

bool TMemIniFile::SectionExists(const std::string& section) { return FindSection(section) != nullptr; }

bool TMemIniFile::ValueExists(const std::string& section, const std::string& ident) {
  TSection* s = FindSection(section);
  return s && s->Lines->IndexOfName(ident) >= 0;
}

// ---------------------------------------------------------------------------
// TIniFile

TIniFile::TIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) {}
TIniFile::~TIniFile() = default;

std::string TIniFile::ReadBytes(bool& exists) const {
  exists = !FFileName.empty() && FileExists(FFileName);
  if (!exists) return {};
  TFileStream fs(FFileName, fmOpenRead | fmShareDenyWrite);
  return fs.ReadAllText();
}

// The reference is to the cached object: a later call that parses again, or a failed Save,
// destroys it. Existence is compared as well as bytes, since a missing file and an empty one both
// give "".
TMemIniFile& TIniFile::Current() {
  bool exists = false;
  std::string bytes = ReadBytes(exists);
  if (FCache && exists == FCacheExists && bytes == FCacheBytes) return *FCache;
  // Parsed as TMemIniFile parses the file it is made for.
  auto ini = std::make_unique<TMemIniFile>(std::string());
  if (exists) {
    TStringList lines;
    lines.SetText(DecodeText(bytes, teDefault));
    ini->SetStrings(lines);
  }
  // The object was made with an empty name so that its constructor read no file; it gets the real
  // name now, for UpdateFile, without a reload.
  ini->Rename(FFileName, false);
  // The cache fields change only after parsing has succeeded, so an exception above leaves the old
  // content paired with the old bytes.
  FCache = std::move(ini);
  FCacheBytes = std::move(bytes);
  FCacheExists = exists;
  return *FCache;
}

// Expects the object Current returned, already changed. If writing fails, the cache holds a change
// the file lacks, so it is dropped, and `ini` with it.
void TIniFile::Save(TMemIniFile& ini) {
  try {
    ini.UpdateFile();
  } catch (const EStreamError&) {
    FCache.reset();
    throw EIniFileException("Unable to write to " + FFileName);
  } catch (...) {
    FCache.reset();
    throw;
  }
  // Taking the bytes from the file again lets the next Current match them and skip parsing.
  FCacheBytes = ReadBytes(FCacheExists);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
  TMemIniFile& ini = Current();
  // Checked first so that a default is returned exactly as given, even one in quotes.
  if (!ini.ValueExists(section, ident)) return def;
  std::string v = ini.ReadString(section, ident, def);
  // One matching pair is removed: "'a'" reads as a, while a lone quote fails the length test and
  // stays.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  TMemIniFile& ini = Current();
  ini.WriteString(section, ident, value);
  Save(ini);
}

void TIniFile::ReadSection(const std::string& section, TStrings& strings) { Current().ReadSection(section, strings); }
void TIniFile::ReadSections(TStrings& strings) { Current().ReadSections(strings); }
void TIniFile::ReadSectionValues(const std::string& section, TStrings& strings) {
  Current().ReadSectionValues(section, strings);
}

void TIniFile::EraseSection(const std::string& section) {
  TMemIniFile& ini = Current();
  // With nothing to erase the file is neither rewritten nor created; DeleteKey does the same.
  if (!ini.SectionExists(section)) return;
  ini.EraseSection(section);
  Save(ini);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  TMemIniFile& ini = Current();
  if (!ini.ValueExists(section, ident)) return;
  ini.DeleteKey(section, ident);
  Save(ini);
}

bool TIniFile::SectionExists(const std::string& section) { return Current().SectionExists(section); }

}  // namespace rtl
