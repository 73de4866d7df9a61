// Object creation at the COM boundary: class factories, the registry of
// classes by CLSID, and assemblies (shared objects that serve classes).
//
// An assembly is a shared object exporting
//   extern "C" HRESULT DllGetClassObject(const TGUID& clsid, const TGUID& iid, void** obj);
//   extern "C" HRESULT DllCanUnloadNow();
// It is loaded by absolute path from the folders its caller names, never by a
// search of the library path or the current folder. Once loaded, its classes
// can be created by CLSID like registered ones.
#pragma once
#include <string>
#include <vector>
#include "platform/com/ActiveX.h"
#include "platform/com/ComObj.h"

namespace com {

constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
constexpr HRESULT CO_E_BADPATH = static_cast<HRESULT>(0x800401EAu);

using TDllGetClassObject = HRESULT (*)(const TGUID& clsid, const TGUID& iid, void** obj);
using TDllCanUnloadNow = HRESULT (*)();

// A factory of one class: makes a new T (no aggregation) and asks it for the
// interface.
template <class T>
class TComClassFactory : public TInterfaced<IClassFactory> {
public:
  HRESULT CreateInstance(IInterface* outer, const TGUID& iid, void** obj) override {
    if (!obj) return E_POINTER;
    *obj = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return SafeCall([&] {
      IPtr<IInterface> o((new T)->AsInterface());
      return o->QueryInterface(iid, obj);
    });
  }
  HRESULT LockServer(int32_t) override { return S_OK; }
};

// The process's class registry. A registration lasts until revoked; the
// cookie is never 0.
int CoRegisterClassObject(const TGUID& clsid, IClassFactory* factory);
void CoRevokeClassObject(int cookie);
// The factory of a class: a registered one, else one of the loaded
// assemblies' (oldest first). REGDB_E_CLASSNOTREG when none serves it.
HRESULT CoGetClassObject(const TGUID& clsid, const TGUID& iid, void** obj);
HRESULT CoCreateInstance(const TGUID& clsid, IInterface* outer, const TGUID& iid, void** obj);
// The class library's CreateComObject: the new object's IInterface; raises
// EOleSysError when it cannot be made.
IPtr<IInterface> CreateComObject(const TGUID& clsid);

// Loads the assembly of that file name (a bare name: no folder, no "..")
// from the first of the folders (absolute paths) that holds it as a regular
// file; a loaded assembly is reused. Raises EOleSysError: CO_E_BADPATH for
// a name with a folder in it, CO_E_DLLNOTFOUND when no folder has it,
// CO_E_ERRORINDLL when it does not load or lacks DllGetClassObject. Answers
// the absolute path it loaded.
std::string LoadAssembly(const std::string& assemblyName, const std::vector<std::string>& folders);
// Loads the assembly and makes an object of the class through its factory.
IPtr<IInterface> CreateComObjectFromAssemblyIn(const TGUID& clsid, const std::string& assemblyName,
                                               const std::vector<std::string>& folders);
// The absolute paths of the loaded assemblies, in load order.
std::vector<std::string> LoadedAssemblies();
// Closes every loaded assembly that answers S_OK to DllCanUnloadNow.
void CoFreeUnusedLibraries();

}  // namespace com
