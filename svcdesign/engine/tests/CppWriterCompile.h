// Test-only compile check of generated C++ proxies: a textual lowering of the
// dialect's property declarations, and a g++ run over the lowered files
// against the stub runtime in testsupport/stubs/cpp.
#pragma once
#include <string>
#include <vector>

#include "testsupport/RunProgram.h"

namespace cppcheck {

// Rewrites every "__property T N = { ... };" line into a member function that
// reads, writes and tests the property through the names it lists, so g++
// still checks that those members exist with matching signatures.
std::string LowerDialect(const std::string& text);

// Compiler and program runs: exit status and the merged output in Out.
using TRunResult = testsupport::TRunResult;

// True when g++ can be started.
bool HaveCompiler();

// Writes "<unit>.h" and "<unit>.cpp" (lowered) into a fresh folder and runs
// g++ -fsyntax-only over the source; returns the result.
TRunResult CompileProxy(const std::string& unitName, const std::string& header, const std::string& source);

// Builds the lowered proxy into a program whose main runs MainBody (with the
// proxy's source included, so its static registration routine is reachable)
// against the recording runtime, runs it, and returns what it printed.
TRunResult RunProxy(const std::string& unitName, const std::string& header, const std::string& source,
                    const std::string& mainBody);

}  // namespace cppcheck
