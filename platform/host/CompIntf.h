// The host's current compiler as outside-tool runs report to it: the result
// state of the last run (0 none; the runners set 2 when a tool printed an
// error line, 3 when it failed). There is none unless the host made one.
#pragma once

namespace host {

class TCurrentCompiler {
public:
  int CompileResult = 0;
};

// The current compiler, or nullptr.
TCurrentCompiler* CurrentCompiler();
// The host (or a test) sets it; nullptr removes it.
void SetCurrentCompiler(TCurrentCompiler* compiler);

}  // namespace host
