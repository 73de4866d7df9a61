// The test face of the stand-in design assembly: what it was asked, failures
// to script, and edits made by the assembly itself. Tests reach it with
// dlsym(handle, "VclDesignControl") on the loaded assembly; the bridge never
// does. IDESUITE_VCLDESIGN_FAIL="Method[#n],..." scripts failures for runs
// of idehost (the n-th call of that contract method fails with E_FAIL).
#pragma once
#include <string>
#include <vector>
#include "platform/com/HResult.h"
#include "platform/rtl/System.h"

namespace vcldesign {

struct TVclDesignControl {
  // Every contract call, in order: "IInteropRoot.GetRootName", with its
  // arguments after a space where it has any.
  virtual std::vector<std::string> Calls() = 0;
  virtual void ClearCalls() = 0;
  // The n-th contract call from now (1 = the next) fails with hr.
  virtual void FailAt(int n, com::HRESULT hr) = 0;
  // The occurrence-th call from now of the method ("IInteropRoot.GetRootName"
  // or just "GetRootName") fails with hr.
  virtual void FailOn(const std::string& method, com::HRESULT hr, int occurrence = 1) = 0;
  // The factory refuses the class (CLASS_E_CLASSNOTAVAILABLE) from now on.
  virtual void RefuseClass(const rtl::TGUID& clsid) = 0;
  virtual void ClearFailures() = 0;
  // Back to a fresh start: no calls, failures, refusals or forced names
  // (a closed assembly may stay mapped, with its state).
  virtual void Reset() = 0;
  // The next root made is named this, whatever its form says (for roots
  // that clash by name).
  virtual void ForceNextRootName(const std::string& name) = 0;
  // An edit made on the assembly's own design surface: sets the property
  // and tells the host as the assembly tells it of any change. False when
  // the root or component does not exist.
  virtual bool EditProperty(const std::string& root, const std::string& component, const std::string& property,
                            const std::string& value) = 0;
  // A property's value as the assembly holds it ("" when there is none).
  virtual std::string PropertyValue(const std::string& root, const std::string& component,
                                    const std::string& property) = 0;
  // The names of the open roots.
  virtual std::vector<std::string> Roots() = 0;
  // Managed objects alive (DllCanUnloadNow answers S_OK at 0).
  virtual int LiveObjects() = 0;

protected:
  ~TVclDesignControl() = default;
};

using TVclDesignControlProc = TVclDesignControl* (*)();

}  // namespace vcldesign
