/*
 * Holds a plain pointer to the current compiler without owning it.
 */
#include "platform/host/CompIntf.h"

namespace host {

namespace {
TCurrentCompiler* GCurrent = nullptr;
}

TCurrentCompiler* CurrentCompiler() { return GCurrent; }
void SetCurrentCompiler(TCurrentCompiler* compiler) { GCurrent = compiler; }

}  // namespace host
