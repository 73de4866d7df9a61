// The bridge's tests: a test host with the stand-in design assembly in the
// host's folder, the package linked in, and the fixture forms in the
// project folder.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include "formbridge/DotNetDesigner.h"
#include "platform/com/ComServ.h"
#include "platform/host/DotNetPropInsp.h"
#include "platform/host/Package.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UIDriver.h"
#include "stand-ins/vcldesign/VclDesignControl.h"
#include "testsupport/TestHost.h"

extern "C" const host::TPackageInfo* IdePackageInfo();

namespace formbridge::test {

namespace cd = host::ComponentDesigner;
namespace fs = std::filesystem;

class TBridgeTest : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    cd::ResetDesignerFramework();
    vcl::Application->ExceptionLog.clear();
    fs::create_directories(Services->ExeFolder);
    if (InstallAssembly)
      fs::create_symlink(VCLDESIGN_STANDIN, Services->ExeFolder + "/" + DesignAssemblyName);
    for (const char* f : {"Form1.nfm", "Form2.nfm"}) fs::copy_file(std::string(SUITE_FIXTURES) + "/" + f, ProjectDir + "/" + f);
  }
  void TearDown() override {
    UnloadAll();
    // Nothing of the assembly is held once the package is gone, so it was closed.
    EXPECT_TRUE(com::LoadedAssemblies().empty()) << "managed objects outlived the package";
    cd::ResetDesignerFramework();
    THostTest::TearDown();
  }

  // The assembly's test face (it must be loaded).
  vcldesign::TVclDesignControl* Control() {
    for (const std::string& path : com::LoadedAssemblies()) {
      void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
      if (!h) continue;
      auto proc = reinterpret_cast<vcldesign::TVclDesignControlProc>(::dlsym(h, "VclDesignControl"));
      ::dlclose(h);
      if (proc) return proc();
    }
    ADD_FAILURE() << "the design assembly is not loaded";
    return nullptr;
  }
  // Loads the assembly before the bridge starts, so that a test can script it.
  vcldesign::TVclDesignControl* Preload() {
    com::LoadAssembly(DesignAssemblyName, {Services->ExeFolder});
    vcldesign::TVclDesignControl* c = Control();
    c->Reset();
    return c;
  }
  // Loads the package and lets the designer framework start it (the
  // assembly, mapped still from an earlier test, starts without its script).
  void Start() {
    if (com::LoadedAssemblies().empty() && fs::exists(Services->ExeFolder + "/" + DesignAssemblyName)) Preload();
    LoadLinked(IdePackageInfo());
    cd::InitializeDesigners();
  }
  cd::TOpenForm& Open(const std::string& name) { return cd::FormEditor().Open(ProjectDir + "/" + name); }

  // The properties of the form's current selection, by name.
  std::map<std::string, com::IPtr<host::IProperty>> SelectionProperties(cd::TOpenForm& form) {
    std::map<std::string, com::IPtr<host::IProperty>> r;
    Designer()->GetSelectionProperties(form.Selection.get(), form.Root.get(), [&](host::IProperty* p) {
      r[p->GetName()] = p;
    });
    return r;
  }
  // The contract calls recorded since the last clear whose text starts so.
  std::vector<std::string> CallsOf(const std::string& prefix) {
    std::vector<std::string> r;
    for (const std::string& c : Control()->Calls())
      if (c.rfind(prefix, 0) == 0) r.push_back(c);
    return r;
  }
  bool Logged(const std::string& line) {
    for (const std::string& l : cd::Log())
      if (l == line) return true;
    return false;
  }

  bool InstallAssembly = true;
};

}  // namespace formbridge::test
