// Where the .NET framework's tools are: one framework folder holding a
// launcher per tool under the name the tools have on their home platform
// (al.exe, and later csc.exe, disco.exe, wsdl.exe). The build creates it
// (bin/../framework, see FrameworkTool in CMakeLists.txt); the host or a test
// may point elsewhere.
#pragma once
#include <string>

namespace dotnet {

// The framework folder, without a trailing delimiter: the one set by
// SetFrameworkDirectory, else $IDESUITE_FRAMEWORK, else the folder
// "framework" beside the running program's folder.
std::string FrameworkDirectory();
// "" goes back to the default.
void SetFrameworkDirectory(const std::string& dir);

// Where a tool named without a folder is looked for: the framework folder,
// then each folder of PATH (':'-separated).
std::string ToolSearchPath();

// The full name of a tool: a name with a folder is taken as it stands
// (found when the file exists), a bare name is looked up along
// ToolSearchPath(). "" when it cannot be found.
std::string FindFrameworkTool(const std::string& name);

// The .NET SDK's bin folder, with a trailing delimiter (disco.exe,
// wsdl.exe): the one set by SetFrameworkSDKbin, else the framework folder,
// which holds the SDK tools' launchers too.
std::string DotNetFrameworkSDKbin();
// "" goes back to the default.
void SetFrameworkSDKbin(const std::string& dir);

}  // namespace dotnet
