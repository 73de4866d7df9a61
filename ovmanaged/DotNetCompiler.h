// The managed compiler library's use count and the host's hooks into it.
// The library is initialised by its first user and shut down when the last
// one is done; the hook variables are the host's (nothing in this package
// assigns them), and every call through them is skipped while they are nil.
#pragma once
#include "platform/dotnet/ManagedCompiler.h"

namespace ovmanaged {

using TSetTotalLinesProc = void (*)(int total);
using THookProc = void (*)();

extern TSetTotalLinesProc aSetTotalLines;
extern THookProc DoCancelPendingCompiles;
extern THookProc DoTerminatePrepareThread;
// Called before the symbol lookups (DotNetComDebug).
extern THookProc CheckCompilerActive;
extern bool AccessEnabled;
// The default option record (SetDefaultOptions copies it).
extern dotnet::TCompOptions DefOptions;

// CompilerInit on the first use; counts the users.
void InitCompiler(const dotnet::TCompOptions& options);
// Counts a user down (not below 0); CompilerDone whenever the count is then 0.
void DoneCompiler();
int CompilerUseCount();
void CompilerSetTotalLines(int total);
void CancelPendingCompiles();
void TerminatePrepareThread();

// The unit's initialization and finalization (the package's unit list).
void DotNetCompilerInit();
void DotNetCompilerDone();

}  // namespace ovmanaged
