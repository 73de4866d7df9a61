// The base of the C# and Visual Basic project classes: a host project with
// the language's options object (one option set per configuration), which
// builds into the current set's output folder, and which tells which object
// stands behind its faces so that a personality can ask whether a project
// is one of its own.
#pragma once
#include <string>
#include "platform/host/CustomProject.h"
#include "platform/host/DotNetOptions.h"
#include "platform/host/PersonalityTraits.h"

namespace dotnetlang {

class TLangProject : public host::TBaseProject, public host::IImplementingObject, public host::IDotNetOptionsProject {
public:
  TLangProject(const std::string& fileName, const std::string& personality) : TBaseProject(fileName, personality) {}

  // The options object (made by the language's class).
  com::IPtr<host::TDotNetOptionsInterface> OptionsIntf;
  // The output file's name without folder and extension.
  std::string AssemblyName;

  // Reads the project from its MSBuild file: the options of every
  // configuration, the assembly and namespace names, and the items as
  // entries (sources under the language's container id, references,
  // resources).
  void ReadMSBuild(host::IMSProjectFile& file, const std::string& sourceContainerId);

  // The current option set's output folder, the assembly name, and ".dll"
  // for a library (".exe" otherwise).
  std::string GetOutputFile() override;

  // IInterface, shared with the project's other faces
  com::HRESULT QueryInterface(const rtl::TGUID& iid, void** obj) override {
    return TBaseProject::QueryInterface(iid, obj);
  }
  uint32_t AddRef() override { return TBaseProject::AddRef(); }
  uint32_t Release() override { return TBaseProject::Release(); }
  // IImplementingObject
  rtl::TObject* GetImplementingObject() override { return this; }
  // IDotNetOptionsProject
  com::IPtr<com::IInterface> GetOptionsObject() override;

protected:
  com::HRESULT QueryUnknownInterface(const rtl::TGUID& iid, void** obj) override;
};

}  // namespace dotnetlang
