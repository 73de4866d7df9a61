// The debugger's default language exceptions of the host.
#include "platform/host/PersonalityTraits.h"

namespace host {

// The table is built on the first call and lasts until the program ends, so callers may keep the
// reference. EAbort is the one entry whose last field is 1.
const std::vector<TLanguageException>& PasCppDefLangExceptions() {
  static const std::vector<TLanguageException> t = {
      {"EAbort", "Silent exceptions", 0, 1},
      {"EAccessViolation", "Access violations", 0, 0},
      {"EControlC", "Control-C interruptions", 0, 0},
      {"EExternalException", "Operating system exceptions", 0, 0},
      {"EHeapException", "Heap exceptions", 0, 0},
  };
  return t;
}

// Built once like the table above; here the thread abort is the entry that ends in 1.
const std::vector<TLanguageException>& DotNetDefLangExceptions() {
  static const std::vector<TLanguageException> t = {
      {"System.Threading.ThreadAbortException", "Thread aborts", 0, 1},
      {"System.NullReferenceException", "Null references", 0, 0},
      {"System.StackOverflowException", "Stack overflows", 0, 0},
  };
  return t;
}

}  // namespace host
