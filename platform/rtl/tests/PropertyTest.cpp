// Randomised checks with a fixed seed: round trips that must hold for any
// input, and parsers that must fail only with their own exceptions.
#include <gtest/gtest.h>

#include <random>

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

using namespace rtl;

namespace {

// Picks 0 to maxLen bytes, both ends included. The alphabet must not be empty, since size() - 1
// would wrap around. Bytes are drawn one by one, so the two halves of a UTF-8 letter can be
// separated and the text need not be valid UTF-8.
std::string RandomText(std::mt19937& gen, std::string_view alphabet, int maxLen) {
  std::uniform_int_distribution<int> len(0, maxLen);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string s;
  for (int i = len(gen); i > 0; --i) s += alphabet[pick(gen)];
  return s;
}

TEST(Properties, DelimitedTextRoundTripsAnyList) {
  std::mt19937 gen(1234);
  const std::string alphabet = std::string("ab ,;\"'\t\r\n.x") + "\xC3\xA9";
  for (int round = 0; round < 400; ++round) {
    for (bool strict : {false, true}) {
      TStringList src;
      src.SetStrictDelimiter(strict);
      // Even rounds use a comma and odd rounds a semicolon; both are in the alphabet, so items
      // often contain the active delimiter and have to be quoted.
      src.SetDelimiter(round % 2 ? ';' : ',');
      for (int n = std::uniform_int_distribution<int>(0, 4)(gen); n > 0; --n) src.Add(RandomText(gen, alphabet, 6));
      TStringList back;
      back.SetStrictDelimiter(strict);
      // The reader needs the same strictness and delimiter before the text is assigned, because
      // assigning it parses at once.
      back.SetDelimiter(src.Delimiter());
      back.SetDelimitedText(src.DelimitedText());
      ASSERT_TRUE(back.Equals(src)) << "strict=" << strict << " text=[" << src.DelimitedText() << "]";
      if (!strict) {
        back.SetCommaText(src.CommaText());
        ASSERT_TRUE(back.Equals(src)) << src.CommaText();
      }
    }
  }
}

TEST(Properties, FormatFailsOnlyWithConvertError) {
  std::mt19937 gen(99);
  // Repeating the percent sign raises its share of the draws, so more of the strings contain
  // format specifiers.
  const std::string alphabet = "%%%:*-.0123sdxfgenmpu9";
  for (int round = 0; round < 3000; ++round) {
    std::string fmt = RandomText(gen, alphabet, 10);
    try {
      std::string out = Format(fmt, {3, "text", 2.5, int64_t(-7), 'c', static_cast<const void*>(nullptr)});
      (void)out;
    } catch (const EConvertError&) {
    }
  }
}

TEST(Properties, IniValuesRoundTripThroughTheFile) {
  std::mt19937 gen(7);
  std::string dir = CreateUniqueDir({}, "rtl-prop");
  std::string name = dir + "/p.ini";
  const std::string keyChars = "abcXYZ_ .-1";
  const std::string valueChars = "ab=;[] \"'x";
  for (int round = 0; round < 50; ++round) {
    TMemIniFile ini(name);
    // The constructor has loaded the file left by the previous round, so without this old keys
    // would mix with the new ones.
    ini.Clear();
    std::vector<std::tuple<std::string, std::string, std::string>> written;
    for (int k = 0; k < 6; ++k) {
      std::string section = std::string("S").append(std::to_string(k % 3));
      // The k at each end keeps random blanks inside the key, where trimming cannot remove them,
      // and stops a line from starting with a special character.
      std::string key = std::string("k").append(RandomText(gen, keyChars, 5)).append("k");
      // Blanks around a value are lost when the file is read, so the value is trimmed beforehand.
      // Odd entries also end in a non-ASCII letter.
      std::string value = Trim(RandomText(gen, valueChars, 8) + (k % 2 ? "\xC3\xA9" : ""));
      ini.WriteString(section, key, value);
      written.emplace_back(section, key, value);
    }
    ini.UpdateFile();
    TMemIniFile back(name);
    // The last write of a key wins; compare against what the writer reads itself.
    for (const auto& [section, key, value] : written)
      ASSERT_EQ(back.ReadString(section, key, "<none>"), ini.ReadString(section, key, "<none>")) << key;
  }
  DeleteFile(name);
  RemoveDir(dir);
}

}  // namespace
