// The base of a service unit: one face (or a few) of the host's services
// object, in a file of its own. THostServices (Services.h) derives from every
// unit and answers their faces; a unit implements its faces' members and
// keeps the record of what it was asked, and leaves reference counting to
// the services object.
#pragma once
#include "platform/com/Interfaces.h"

namespace host {

class THostServices;

template <class... Intfs>
class THostServiceUnit : public Intfs... {
protected:
  THostServiceUnit() = default;
  ~THostServiceUnit() = default;
  THostServiceUnit(const THostServiceUnit&) = delete;
  THostServiceUnit& operator=(const THostServiceUnit&) = delete;

public:
  // The unit's face for the interface id (no reference added), or nullptr.
  void* FindUnitFace(const rtl::TGUID& iid) {
    void* p = nullptr;
    ((p = p ? p : com::detail::FindInChain<Intfs>(static_cast<Intfs*>(this), iid)), ...);
    return p;
  }
};

}  // namespace host
