// A .NET project for the engine's tests: the host's project base with the
// references face, and a personality trait that answers the code provider.
#pragma once
#include <string>
#include "platform/host/CustomProject.h"
#include "platform/host/ManagedHost.h"
#include "platform/host/PersonalityTraits.h"

namespace svcbrowse::test {

// Stands in for a .NET project by answering the references interface on top of the host's project
// base. Code under test asks for the interface, fetches the references object and adds assemblies
// through it; these end up as entries of this project, where a test can look at them along with
// the counter.
class TTestDotNetProject : public host::TBaseProject, public host::IDotNetProjectAutomation {
public:
  using host::TBaseProject::TBaseProject;
  com::HRESULT QueryInterface(const rtl::TGUID& iid, void** obj) override {
    // This interface is a second base, so its pointer has to come from its own cast; all other ids
    // go to the project base.
    if (iid == host::IDotNetProjectAutomation::IID) {
      AddRef();
      *obj = static_cast<host::IDotNetProjectAutomation*>(this);
      return com::S_OK;
    }
    return host::TBaseProject::QueryInterface(iid, obj);
  }
  // Both bases declare the counting methods, so they are joined here on the project base's single
  // count.
  uint32_t AddRef() override { return host::TBaseProject::AddRef(); }
  uint32_t Release() override { return host::TBaseProject::Release(); }
  com::HRESULT Get_References(host::IOTAReferences** references) override {
    *references = new TReferences(this);
    (*references)->AddRef();
    return com::S_OK;
  }
  com::HRESULT Get_LicenseProvider(com::IInterface** provider) override {
    *provider = nullptr;
    return com::S_OK;
  }
  com::HRESULT Get_ConfigurationProvider(com::IInterface** provider) override {
    *provider = nullptr;
    return com::S_OK;
  }
  int ReferencesAdded = 0;

private:
  class TReferences : public com::TInterfaced<host::IOTAReferences> {
  public:
    // The pointer back to the project holds no reference, so the project must outlive its
    // references object.
    explicit TReferences(TTestDotNetProject* p) : FProject(p) {}
    com::HRESULT Add(const std::string& name, host::IOTAReference** reference) override {
      // No check for duplicates: adding the same name twice makes two entries and counts two.
      FProject->AddEntry(std::make_unique<host::TAssemblyFileEntry>(name));
      ++FProject->ReferencesAdded;
      *reference = nullptr;
      return com::S_OK;
    }
    com::HRESULT AddCom(const std::string&, const std::string&, const std::string&, host::IOTAReference**) override {
      return com::E_NOTIMPL;
    }
    com::HRESULT AddAx(const std::string&, const std::string&, const std::string&, host::IOTAReference**) override {
      return com::E_NOTIMPL;
    }
    com::HRESULT AddProject(host::IManagedOTAModule*, host::IOTAReference**) override { return com::E_NOTIMPL; }
    com::HRESULT Contains(const std::string& name, bool& found) override {
      found = false;
      // Only the entry's path is cut to its name part, so an entry "/lib/A.dll" matches "a.dll",
      // while a name passed with a folder does not match.
      for (const auto& e : FProject->Entries)
        if (rtl::SameText(rtl::ExtractFileName(e->FileName), name)) found = true;
      return com::S_OK;
    }
    com::HRESULT Remove(host::IOTAReference*) override { return com::E_NOTIMPL; }
    com::HRESULT Count(int& count) override {
      // Stays zero even after Add; the entries and ReferencesAdded show what was added.
      count = 0;
      return com::S_OK;
    }
    com::HRESULT Item(int, host::IOTAReference** reference) override {
      *reference = nullptr;
      return com::S_OK;
    }
    com::HRESULT Get_Project(host::IManagedOTAModule** project) override {
      *project = nullptr;
      return com::S_OK;
    }

  private:
    TTestDotNetProject* FProject;
  };
};

class TTestCodeProvider : public com::TInterfaced<host::ICodeDomProviderSwitches> {
public:
  TTestCodeProvider(std::string provider, std::string ext, bool generateProxies)
      : FProvider(std::move(provider)), FExt(std::move(ext)), FGenerate(generateProxies) {}
  std::string GetCodeProvider(host::IOTAProject*) override { return FProvider; }
  std::string GetSourceExtension() override { return FExt; }
  bool GetGenerateProxies() override { return FGenerate; }
  std::string GetCompilerCommandTemplate() override { return {}; }

private:
  std::string FProvider, FExt;
  bool FGenerate;
};

}  // namespace svcbrowse::test
