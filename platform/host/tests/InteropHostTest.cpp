/*
 * Takes one interop project peer from creation to disposal against a temporary framework folder. A
 * type library file in the project folder and one library registered by id give the peer something
 * to find. It then answers assembly, type library and control queries until it is disposed, after
 * which its calls fail. The host has to be started before a project can be created, and it is
 * stopped at the end.
 */
#include <gtest/gtest.h>
#include "platform/dotnet/Framework.h"
#include "platform/host/InteropHost.h"
#include "testsupport/TestHost.h"

using namespace host;

namespace {
class InteropHostTest : public testsupport::THostTest {};
}  // namespace

TEST_F(InteropHostTest, PeerResolvesInTheFrameworkFolderAndImportsKnownTypeLibraries) {
  testsupport::TTempFolder framework("fw");
  // The framework directory is shared by the whole process, so the old value is put back by a
  // destructor, which also runs when an ASSERT leaves the test early.
  struct TRestore {
    std::string Old = dotnet::FrameworkDirectory();
    ~TRestore() { dotnet::SetFrameworkDirectory(Old); }
  } restore;
  dotnet::SetFrameworkDirectory(framework.Path());
  testsupport::WriteFile(framework / "System.Data.dll", "not really an assembly");
  testsupport::WriteFile(ProjectDir + "/Shapes.tlb", "type library");
  RegisterTypeLibrary({"{00020813-0000-0000-C000-000000000046}", "Excel", true});

  TInteropManagedHost* host = StartInteropHost();
  com::IPtr<IInteropNetProject> peer;
  struct TModule : com::TInterfaced<IManagedOTAModule> {
    com::HRESULT GetFileName(std::string& f) override {
      f = File;
      return com::S_OK;
    }
    std::string File;
  };
  com::IPtr<TModule> module(new TModule);
  module->File = ProjectDir + "/P.oproj";
  ASSERT_EQ(InteropHostManager().HostObject->CreateProject(module.get(), reinterpret_cast<IInteropNetProject**>(peer.put())),
            com::S_OK);

  std::string path, t1, t2;
  bool ok = false;
  EXPECT_EQ(peer->ResolveAssembly("System.Data.dll", false, "System.Data", path, t1, t2, ok), com::S_OK);
  EXPECT_TRUE(ok);
  EXPECT_EQ(path, framework / "System.Data.dll");
  EXPECT_EQ(peer->ResolveAssembly("Missing.dll", false, "Missing", path, t1, t2, ok), com::S_OK);
  EXPECT_FALSE(ok);
  EXPECT_NE(peer->CheckAssembly(framework / "System.Data.dll"), com::S_OK);  // no metadata in it

  struct {
    const char* Id;
    bool Known;
    const char* Wrapper;
    bool NotCopied;
  } cases[] = {
      {"{00020813-0000-0000-C000-000000000046}", true, "Interop.Excel", true},
      {"shapes.TLB", false, nullptr, false},  // a relative name is no file here
      {"{11111111-0000-0000-C000-000000000046}", false, nullptr, false},
  };
  for (const auto& c : cases) {
    std::string name, file;
    bool notCopied = false;
    EXPECT_EQ(peer->ImportTypeLibrary(c.Id, "1.0", "0", -1, name, file, notCopied, ok), com::S_OK);
    EXPECT_EQ(ok, c.Known) << c.Id;
    // A null Wrapper means that no name is checked; comparing a std::string with a null pointer
    // would be undefined.
    if (c.Wrapper) {
      EXPECT_EQ(name, c.Wrapper);
    }
    EXPECT_EQ(notCopied, c.NotCopied) << c.Id;
  }
  std::string name, file;
  EXPECT_EQ(peer->ImportActiveXControl(ProjectDir + "/Shapes.tlb", "1.0", "0", -1, name, file, ok), com::S_OK);
  EXPECT_TRUE(ok);
  // The wrapper name comes from the file name: Shapes.tlb gives AxInterop.Shapes, placed as a .dll
  // in the project folder.
  EXPECT_EQ(name, "AxInterop.Shapes");
  EXPECT_EQ(file, ProjectDir + "/AxInterop.Shapes.dll");

  // A disposed peer answers failures only.
  com::IPtr<IInteropDisposable> d;
  ASSERT_TRUE(com::Supports(peer, d));
  EXPECT_EQ(d->Dispose(), com::S_OK);
  EXPECT_NE(peer->ReferencesChanged(), com::S_OK);
  EXPECT_NE(d->Dispose(), com::S_OK);
  // Disposing the peer does not take its project off the host's list.
  EXPECT_EQ(host->Projects.size(), 1u);
  StopInteropHost();
}
