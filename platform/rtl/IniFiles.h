// Ini files of the class library: the in-memory one and the write-through one.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

namespace rtl {

RTL_DECLARE_EXCEPTION(EIniFileException, Exception);

class TCustomIniFile : public TObject {
public:
  explicit TCustomIniFile(std::string fileName) : FFileName(std::move(fileName)) {}
  const std::string& FileName() const { return FFileName; }

  virtual std::string ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) = 0;
  virtual void WriteString(const std::string& section, const std::string& ident, const std::string& value) = 0;
  // Decimal or hexadecimal ("0x1F", "$1F") text; anything else gives the default.
  int ReadInteger(const std::string& section, const std::string& ident, int def);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  // Stored as "1"/"0"; any integer other than 0 reads as true.
  bool ReadBool(const std::string& section, const std::string& ident, bool def);
  void WriteBool(const std::string& section, const std::string& ident, bool value);
  double ReadFloat(const std::string& section, const std::string& ident, double def);
  void WriteFloat(const std::string& section, const std::string& ident, double value);

  // The key names of a section, without comments and lines that have no '='.
  virtual void ReadSection(const std::string& section, TStrings& strings) = 0;
  virtual void ReadSections(TStrings& strings) = 0;
  // Every line of the section as it was read, name=value or not.
  virtual void ReadSectionValues(const std::string& section, TStrings& strings) = 0;
  virtual void EraseSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& ident) = 0;
  virtual void UpdateFile() = 0;
  virtual bool SectionExists(const std::string& section);
  virtual bool ValueExists(const std::string& section, const std::string& ident);

protected:
  std::string FFileName;
};

// Reads the whole file when created (a missing file gives an empty one) and
// writes it back only on UpdateFile. Sections and keys compare without case
// unless CaseSensitive is set. Input may have CR LF or LF line breaks.
class TMemIniFile : public TCustomIniFile {
public:
  explicit TMemIniFile(std::string fileName);
  ~TMemIniFile() override;

  std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) override;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, TStrings& strings) override;
  void ReadSections(TStrings& strings) override;
  void ReadSectionValues(const std::string& section, TStrings& strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  void UpdateFile() override;
  bool SectionExists(const std::string& section) override;
  bool ValueExists(const std::string& section, const std::string& ident) override;

  // Adds an empty section (kept on UpdateFile) when it is not there.
  void AddSection(const std::string& section);
  void Clear();
  // The whole content as lines, and replacing it from lines.
  void GetStrings(TStrings& list) const;
  void SetStrings(const TStrings& list);
  // Points the object at another file, optionally reading that file.
  void Rename(const std::string& fileName, bool reload);
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool b);

private:
  struct TSection {
    std::string Name;
    std::unique_ptr<TStringList> Lines;
  };
  TSection* FindSection(const std::string& name);
  TSection& EnsureSection(const std::string& name);
  void LoadValues();

  std::vector<TSection> FSections;
  bool FCaseSensitive = false;
};

// Every read looks at the file as it is now and every write goes straight to
// it. A value in matching quotes reads without them. The file is read for
// every query but parsed again only when its bytes changed.
class TIniFile : public TCustomIniFile {
public:
  explicit TIniFile(std::string fileName);
  ~TIniFile() override;

  std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) override;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, TStrings& strings) override;
  void ReadSections(TStrings& strings) override;
  void ReadSectionValues(const std::string& section, TStrings& strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  // Nothing is buffered.
  void UpdateFile() override {}
  bool SectionExists(const std::string& section) override;

private:
  // The file's bytes ("" when it does not exist) and whether it exists.
  std::string ReadBytes(bool& exists) const;
  // The file's content as it is now.
  TMemIniFile& Current();
  // Writes the changed content; on failure the next read parses the file again.
  void Save(TMemIniFile& ini);

  std::unique_ptr<TMemIniFile> FCache;
  std::string FCacheBytes;
  bool FCacheExists = false;
};

}  // namespace rtl
