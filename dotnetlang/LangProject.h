// The base of the C# and Visual Basic project classes: a host project that
// also tells which object stands behind its faces, so that a personality can
// ask whether a project is one of its own.
#pragma once
#include <string>
#include "platform/host/CustomProject.h"
#include "platform/host/PersonalityTraits.h"

namespace dotnetlang {

class TLangProject : public host::TBaseProject, public host::IImplementingObject {
public:
  TLangProject(const std::string& fileName, const std::string& personality) : TBaseProject(fileName, personality) {}

  // IInterface, shared with the project's other faces
  com::HRESULT QueryInterface(const rtl::TGUID& iid, void** obj) override {
    return TBaseProject::QueryInterface(iid, obj);
  }
  uint32_t AddRef() override { return TBaseProject::AddRef(); }
  uint32_t Release() override { return TBaseProject::Release(); }
  // IImplementingObject
  rtl::TObject* GetImplementingObject() override { return this; }

protected:
  com::HRESULT QueryUnknownInterface(const rtl::TGUID& iid, void** obj) override {
    if (iid == host::IImplementingObject::IID) {
      *obj = static_cast<host::IImplementingObject*>(this);
      AddRef();
      return com::S_OK;
    }
    return TBaseProject::QueryUnknownInterface(iid, obj);
  }
};

}  // namespace dotnetlang
