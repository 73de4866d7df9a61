// The stand-in C# compiler library: what a test scripts and reads back.
// The library exports CsCompFakeControl, answering the one control record.
//
// Compile reads every source file through the host's source modules and
// reports one error per "#error TEXT" line and one warning per "#warning
// TEXT" line, located at the file and line; it answers S_OK when no error
// was reported and E_FAIL otherwise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cscompfake {

struct TControl {
  // ---- the script
  bool NoFactory = false;         // CreateCompilerFactory fails
  bool NoCompiler = false;        // the factory refuses to create a compiler
  bool NoInputSet = false;        // CreateInputSet fails
  std::string SecondLocation;     // when set, every error gets this second location
  std::string FatalText;          // when set, Compile reports this fatal error too
  int32_t ConfigOption = -1;      // when >= 0, Compile tells the host of this option change
  std::string ConfigValue;
  uint32_t CrashCode = 0;         // when set, Compile tells the host of an internal error
  // ---- the record
  std::vector<std::string> Calls;  // "CreateCompiler flags=0 host nametable=none", ...
  std::vector<std::string> Texts;  // the source texts the host handed over, in order
  int LiveObjects = 0;             // objects of the library alive now

  // Back to an empty script and record; the count of live objects stays.
  void Reset() {
    int live = LiveObjects;
    *this = TControl();
    LiveObjects = live;
  }
};

using TControlEntry = TControl* (*)();
inline constexpr const char* ControlEntryName = "CsCompFakeControl";

}  // namespace cscompfake
