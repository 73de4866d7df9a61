/*
 * Shares one library initialisation among several users through a count, and forwards requests to
 * the host's hooks where these are set. Each InitCompiler needs its own DoneCompiler: after two of
 * the first, only the second DoneCompiler shuts the library down.
 */
#include "ovmanaged/DotNetCompiler.h"

namespace ovmanaged {

TSetTotalLinesProc aSetTotalLines = nullptr;
THookProc DoCancelPendingCompiles = nullptr;
THookProc DoTerminatePrepareThread = nullptr;
THookProc CheckCompilerActive = nullptr;
bool AccessEnabled = true;
dotnet::TCompOptions DefOptions;

namespace {
int gUseCount = 0;
int gUnitCount = 0;
}  // namespace

void InitCompiler(const dotnet::TCompOptions& options) {
  // Later users' options are ignored while the library is up. Counting comes afterwards, so an
  // initialisation that throws leaves no user counted.
  if (gUseCount == 0) dotnet::OccLibrary().CompilerInit(&options);
  ++gUseCount;
}

void DoneCompiler() {
  if (gUseCount > 0) --gUseCount;
  // Also at a count that already was 0: the library tolerates a second shut-down.
  if (gUseCount == 0) dotnet::OccLibrary().CompilerDone();
}

int CompilerUseCount() { return gUseCount; }

void CompilerSetTotalLines(int total) {
  if (aSetTotalLines) aSetTotalLines(total);
}
void CancelPendingCompiles() {
  if (DoCancelPendingCompiles) DoCancelPendingCompiles();
}
void TerminatePrepareThread() {
  if (DoTerminatePrepareThread) DoTerminatePrepareThread();
}

void DotNetCompilerInit() { ++gUnitCount; }
void DotNetCompilerDone() {
  if (gUnitCount > 0) --gUnitCount;
}

}  // namespace ovmanaged
