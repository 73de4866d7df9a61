// The culture of a localised .NET resource file, from its name: the part
// between the base name and the extension (Form1.de.resx: "de",
// Form1.de-DE.resx: "de-DE"). A neutral file (Form1.resx) has none, and so
// has a name whose middle part is no culture name (Form1.Designer.resx).
#pragma once
#include <string>

namespace dotnet {

std::string GetCountry(const std::string& fileName);

}  // namespace dotnet
