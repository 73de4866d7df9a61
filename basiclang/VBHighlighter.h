// The editor's syntax highlighting of Visual Basic source.
//
// Token classes: 0 white space, 1 comment, 2 reserved word, 3 identifier,
// 4 symbol, 5 string or date literal, 6 integer, 7 floating point, 8 octal
// (&O), 9 hexadecimal (&H), 10 character literal ("x"c), 11 preprocessor
// directive, 12 any other character. Line states: 0 normal, 1 inside a
// directive continued from the line before with "_".
#pragma once
#include "platform/host/Highlighters.h"

namespace basiclang {

class TVisualBasicHighlighter : public host::TGenericHighlighter {
public:
  void AddReservedWords() override;
  std::string GetIDString() override;
  std::string GetName() override;
  void Tokenize(int startClass, const char* line, host::TTokenClass* classes, int length) override;
  int TokenizeLineClass(int startClass, const char* line, int length) override;
};

// Registers the one highlighter of the package with the highlight services,
// when the host offers them.
void AddHighlighter();
// Removes it again (unload), when the services are still there.
void RemoveHighlighter();
// The index the services answered, -1 while it is not registered.
int HighlighterIndex();

}  // namespace basiclang
