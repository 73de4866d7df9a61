/*
 * Splits and classifies compiler message text, and rejects file names that cannot stand in a
 * quoted argument. The functions keep no state and can be called in any order.
 */
#include "dotnetlang/LangOutput.h"
#include "dotnetlang/LangOptions.h"

namespace dotnetlang {

std::vector<std::string> DelimitedWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  // `any` tells an empty quoted word from no word: a,"b c" "" gives three words, the last one
  // empty, while a run of separators adds none.
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == ',' || c == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

int KindOfText(const std::string& text, int def) {
  int kind = def;
  // The order of the tests decides: "fatal error X" is set to 2, then to 3.
  if (text.find("error ") != std::string::npos) kind = 2;
  if (text.find("fatal ") != std::string::npos) kind = 3;
  if (text.find("warning ") != std::string::npos) kind = 1;
  return kind;
}

std::string AfterSeparator(const std::string& text, size_t pos) {
  // With "a: b" and position 1 the result is "b". The test keeps substr from throwing when the
  // separator ends the text.
  return pos + 2 <= text.size() ? text.substr(pos + 2) : std::string();
}

void CheckArgumentFileName(const std::string& fileName) {
  if (fileName.find_first_of("\"\r\n") != std::string::npos)
    throw EOptionValueError("The file name \"" + fileName +
                            "\" holds a double quote or a line break and cannot be passed to the compiler.");
}

}  // namespace dotnetlang
