// The build tools of the host's project tree: a tool that compiles the
// files of its container kind (the C# and Visual Basic compilers run as
// outside processes), told when a build starts so that it compiles once per
// build, and the events the host sends around a tool's compile.
#pragma once
#include <functional>
#include <string>
#include "platform/com/Interfaces.h"
#include "platform/host/CustomProject.h"

namespace host {

// Marker faces the host tests a tool for.
struct ICompileToolTag1 : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8E2B4C61-1A37-4F90-B5D2-6C0E9A7F3B01}");
};
struct ICompileToolTag2 : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8E2B4C61-1A37-4F90-B5D2-6C0E9A7F3B02}");
};

// Sent when a build starts: the tool compiles again.
struct ICompileToolReset : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8E2B4C61-1A37-4F90-B5D2-6C0E9A7F3B03}");
  virtual void ResetCompile() = 0;
};

// What the tool's compile involves, in slot order.
struct ICompileToolFlags : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8E2B4C61-1A37-4F90-B5D2-6C0E9A7F3B04}");
  virtual bool GetCompilesProject() = 0;
  virtual bool GetCompilesFiles() = 0;
  virtual bool GetNeedsDesigner() = 0;
  virtual bool GetRunsInBackground() = 0;
};

struct ICompileTool : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8E2B4C61-1A37-4F90-B5D2-6C0E9A7F3B05}");
  // Compiles the project; true when it succeeded. `value` is the host's.
  virtual bool Compile(const std::string& fileName, int value, ICustomProject* project) = 0;
  virtual bool CanCompile() = 0;
};

// Tells which resources of a project go into its build.
struct IResourceCheck : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{FE1E2F8D-E736-429F-98A7-EFAB56A89DFB}");
  // Whether the .resx file is built with the project.
  virtual bool IncludeResx(const std::string& fileName) = 0;
  // Whether images are built with the project.
  virtual bool IncludeImages() = 0;
};

// The host's resource compiler: makes the .resources file beside a .resx
// file (resgen.exe of the framework folder) when it is missing or older than
// the .resx. False, with the tool's reason in `error`, when that fails.
bool CompileResX(const std::string& resxFile, std::string& error);

// Sent before a tool compiles (setting `cancel` stops it) and after (with
// the answer). Either may be empty.
extern std::function<void(com::IInterface* tool, ICustomProject* project, bool& cancel)> EvBeforeCompile;
extern std::function<void(com::IInterface* tool, ICustomProject* project, bool succeeded)> EvAfterCompile;

}  // namespace host
