// Project module handlers: objects a personality installs on a project that
// answer interfaces on the project's behalf.
//
// The project's module interface answers its own interfaces and then asks
// its handlers in the order they were installed; a handler answers its own
// interfaces and then asks the project's module interface. Queries are
// serialised by the project's critical section (the host may query from its
// background threads), and a handler refuses a query that arrives while one
// of its own is in progress, so that the two ways round end instead of
// recursing.
#pragma once
#include <mutex>
#include "platform/host/ToolsAPI.h"

namespace host {

// The project side a handler talks to.
class TModuleHandlerProject {
public:
  virtual ~TModuleHandlerProject() = default;
  // The project's module interface (answers handlers' interfaces too).
  virtual com::IInterface* GetModuleIntf() = 0;
  // Installs a handler: the module interface holds it and asks it for what
  // it does not answer itself.
  virtual void AddModuleHandler(IOTANotifier* handler) = 0;
  virtual void RemoveModuleHandler(IOTANotifier* handler) = 0;
  // Held around every handler query; recursive, since a query may come back
  // on the same thread through the module interface.
  std::recursive_mutex CriticalSection;
};

// Tells the project's module interface about its primary handler (first
// operation of the host's handler-host interface).
struct IProjectModuleHandlerHost : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{63AC8047-1B36-4B18-86D1-014656D49E0B}");
  virtual void SetPrimaryModuleHandler(com::IInterface* handler) = 0;
  virtual com::IPtr<com::IInterface> GetPrimaryModuleHandler() = 0;
};

// The base of handlers: the notifier members do nothing; queries route as
// described above. The project is not owned; Detach (from Destroyed) ends
// the routing to it.
template <class... Intfs>
class TProjectModuleHandler : public TNotifierObject<Intfs...> {
public:
  explicit TProjectModuleHandler(TModuleHandlerProject* project) : FProject(project) {}

  com::HRESULT QueryInterface(const rtl::TGUID& iid, void** obj) override {
    if (!obj) return com::E_POINTER;
    TModuleHandlerProject* project = FProject;
    if (!project) return OwnQuery(iid, obj);
    std::lock_guard<std::recursive_mutex> lock(project->CriticalSection);
    if (FInQuery) return com::E_NOINTERFACE;  // obj untouched
    FInQuery = true;
    struct TReset {
      bool& Flag;
      ~TReset() { Flag = false; }
    } reset{FInQuery};
    com::HRESULT r = OwnQuery(iid, obj);
    if (r == com::S_OK) return r;
    com::IInterface* intf = project->GetModuleIntf();
    return intf ? intf->QueryInterface(iid, obj) : com::E_NOINTERFACE;
  }

  TModuleHandlerProject* Project() const { return FProject; }

protected:
  void Detach() { FProject = nullptr; }

private:
  com::HRESULT OwnQuery(const rtl::TGUID& iid, void** obj) {
    void* p = this->FindOwnInterface(iid);
    if (!p) {
      *obj = nullptr;
      return com::E_NOINTERFACE;
    }
    *obj = p;
    this->AddRef();
    return com::S_OK;
  }

  TModuleHandlerProject* FProject;
  bool FInQuery = false;
};

}  // namespace host
