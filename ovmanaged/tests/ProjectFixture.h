// A managed Pascal project in memory, with the entries a test gives it.
#pragma once
#include <memory>
#include "ovmanaged/OrvaneDotNetAssemblyCompiler.h"
#include "ovmanaged/PasDotNetComIntf.h"
#include "platform/host/CustomProject.h"

// Builds an application project rooted at a given folder, with output going to bin, and adds
// assembly references whose two flags the test chooses.
inline com::IPtr<host::TBaseProject> NewProject(const std::string& folder, int kind = host::pkApplication) {
  com::IPtr<host::TBaseProject> p(new host::TBaseProject(folder + "/Project1.oproj", ovmanaged::OrvaneDotNetPersonality));
  p->MainSource = folder + "/Project1.opr";
  p->Kind = kind;
  p->Options.SetValue("OutputDir", "bin");
  return p;
}

// Ownership moves to the project, so the returned reference holds only while the project keeps the
// entry.
inline ovmanaged::TOrvaneAssemblyFileEntry& AddOrvaneRef(host::TBaseProject& p, const std::string& file,
                                                         bool linkUnits = false, bool own = true) {
  auto e = std::make_unique<ovmanaged::TOrvaneAssemblyFileEntry>(file);
  e->LinkUnits = linkUnits;
  e->IsOrvaneAssembly = own;
  // The downcast relies on the entry made above being of exactly this type.
  return static_cast<ovmanaged::TOrvaneAssemblyFileEntry&>(p.AddEntry(std::move(e)));
}
