// Helpers of the compilers' message parsers.
#pragma once
#include <string>
#include <vector>

namespace dotnetlang {

// Words by the string list's delimited-text rules: blanks and commas
// separate, double quotes group.
std::vector<std::string> DelimitedWords(const std::string& text);

// The kind the words "error ", "fatal " and "warning " give a text (the
// last that occurs, in that order, wins); `def` when none occurs.
int KindOfText(const std::string& text, int def);

// The text after position `pos` and the character after it.
std::string AfterSeparator(const std::string& text, size_t pos);

// A file name that would end the argument it stands in (a double quote, a
// line break) is refused before it reaches a command line or response file.
void CheckArgumentFileName(const std::string& fileName);

}  // namespace dotnetlang
