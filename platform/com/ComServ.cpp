/*
 * Finds class factories by CLSID, in process registrations first and then in loaded assemblies,
 * and makes objects through them. All functions share one registry behind a mutex that is not
 * recursive, so lookups copy what they need under the lock and call factories and
 * DllGetClassObject after releasing it. The Co functions that create objects answer HRESULTs,
 * while CreateComObject and the assembly functions raise exceptions.
 */
#include "platform/com/ComServ.h"
#include <dlfcn.h>
#include <sys/stat.h>
#include <mutex>
#include "platform/rtl/SysUtils.h"

namespace com {

namespace {

struct TRegistration {
  int Cookie;
  TGUID Clsid;
  IPtr<IClassFactory> Factory;
};

// One loaded shared object, identified by its path. GetClassObject is never null, as LoadAssembly
// refuses a library without it; CanUnloadNow may be null.
struct TAssembly {
  std::string Path;
  void* Handle;
  TDllGetClassObject GetClassObject;
  TDllCanUnloadNow CanUnloadNow;
};

// Lock guards every other field here.
struct TRegistry {
  std::mutex Lock;
  std::vector<TRegistration> Classes;
  std::vector<TAssembly> Assemblies;
  int NextCookie = 1;
};

TRegistry& Registry() {
  static TRegistry r;
  return r;
}

bool IsBareName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // An embedded NUL is refused too, because c_str() would end the path there and a different name
  // would be opened than the one checked.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file is accepted.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int CoRegisterClassObject(const TGUID& clsid, IClassFactory* factory) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  int cookie = r.NextCookie++;
  r.Classes.push_back({cookie, clsid, IPtr<IClassFactory>(factory)});
  return cookie;
}

void CoRevokeClassObject(int cookie) {
  // Declared before the guard, it is destroyed after the guard, so a factory whose destructor
  // calls the registry does not deadlock.
  IPtr<IClassFactory> released;  // let go outside the lock
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  // An unknown or already revoked cookie matches nothing and is ignored.
  for (auto it = r.Classes.begin(); it != r.Classes.end(); ++it)
    if (it->Cookie == cookie) {
      released = std::move(it->Factory);
      r.Classes.erase(it);
      break;
    }
}

HRESULT CoGetClassObject(const TGUID& clsid, const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  IPtr<IClassFactory> factory;
  std::vector<TDllGetClassObject> servers;
  {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // Searched from the newest, so a second registration of a CLSID hides the first until it is
    // revoked.
    for (auto it = r.Classes.rbegin(); it != r.Classes.rend(); ++it)
      if (it->Clsid == clsid) {
        factory = it->Factory;
        break;
      }
    if (!factory)
      for (const TAssembly& a : r.Assemblies) servers.push_back(a.GetClassObject);
  }
  // The answer of a registered factory is final; even if it fails, the assemblies are not asked.
  if (factory) return factory->QueryInterface(iid, obj);
  for (TDllGetClassObject get : servers) {
    HRESULT hr = get(clsid, iid, obj);
    // Only "not my class" moves on to the next assembly. Another failure, such as E_NOINTERFACE,
    // ends the search and is returned.
    if (hr != CLASS_E_CLASSNOTAVAILABLE) return hr;
  }
  return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(const TGUID& clsid, IInterface* outer, const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  IPtr<IClassFactory> factory;
  HRESULT hr = CoGetClassObject(clsid, IClassFactory::IID, factory.put());
  if (Failed(hr)) return hr;
  // Covers a server that reports success but hands back no factory.
  if (!factory) return REGDB_E_CLASSNOTREG;
  return factory->CreateInstance(outer, iid, obj);
}

IPtr<IInterface> CreateComObject(const TGUID& clsid) {
  IPtr<IInterface> r;
  OleCheck(CoCreateInstance(clsid, nullptr, IInterface::IID, r.put()));
  return r;
}

std::string LoadAssembly(const std::string& assemblyName, const std::vector<std::string>& folders) {
  if (!IsBareName(assemblyName))
    throw EOleSysError(rtl::Format("The assembly name \"%s\" must not name a folder", {assemblyName}), CO_E_BADPATH);
  std::string path;
  for (const std::string& folder : folders) {
    if (folder.empty() || folder[0] != '/') continue;  // never relative to the current folder
    std::string candidate = rtl::IncludeTrailingPathDelimiter(folder) + assemblyName;
    // The first folder holding the file wins: with "lib", "/a" and "/b", the relative "lib" is
    // skipped and "/b" is tried only if "/a" lacks it.
    if (IsRegularFile(candidate)) {
      path = candidate;
      break;
    }
  }
  if (path.empty())
    throw EOleSysError(rtl::Format("The assembly \"%s\" was not found", {assemblyName}), CO_E_DLLNOTFOUND);
  TRegistry& r = Registry();
  {
    std::lock_guard<std::mutex> guard(r.Lock);
    for (const TAssembly& a : r.Assemblies)
      if (a.Path == path) return path;
  }
  // Loading runs the library's static initialisers, which may register classes, so the lock is not
  // held here. RTLD_NOW makes unresolved functions fail at this point instead of at a later call,
  // and RTLD_LOCAL keeps its symbols from resolving those of libraries loaded afterwards.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    throw EOleSysError(rtl::Format("The assembly \"%s\" could not be loaded: %s", {path, why ? why : ""}),
                       CO_E_ERRORINDLL);
  }
  auto get = reinterpret_cast<TDllGetClassObject>(::dlsym(handle, "DllGetClassObject"));
  // Optional: without this export the assembly is kept loaded by CoFreeUnusedLibraries.
  auto canUnload = reinterpret_cast<TDllCanUnloadNow>(::dlsym(handle, "DllCanUnloadNow"));
  if (!get) {
    ::dlclose(handle);
    throw EOleSysError(rtl::Format("The assembly \"%s\" serves no classes", {path}), CO_E_ERRORINDLL);
  }
  std::lock_guard<std::mutex> guard(r.Lock);
  r.Assemblies.push_back({path, handle, get, canUnload});
  return path;
}

IPtr<IInterface> CreateComObjectFromAssemblyIn(const TGUID& clsid, const std::string& assemblyName,
                                               const std::vector<std::string>& folders) {
  std::string path = LoadAssembly(assemblyName, folders);
  TDllGetClassObject get = nullptr;
  {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    for (const TAssembly& a : r.Assemblies)
      if (a.Path == path) get = a.GetClassObject;
  }
  IPtr<IClassFactory> factory;
  // Asks this assembly directly, so a factory registered for the same CLSID does not take its
  // place.
  OleCheck(get(clsid, IClassFactory::IID, factory.put()));
  if (!factory) OleCheck(REGDB_E_CLASSNOTREG);
  IPtr<IInterface> r;
  OleCheck(factory->CreateInstance(nullptr, IInterface::IID, r.put()));
  return r;
}

std::vector<std::string> LoadedAssemblies() {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.Lock);
  std::vector<std::string> paths;
  for (const TAssembly& a : r.Assemblies) paths.push_back(a.Path);
  return paths;
}

void CoFreeUnusedLibraries() {
  std::vector<void*> close;
  {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    for (auto it = r.Assemblies.begin(); it != r.Assemblies.end();) {
      // Asked while the lock is held, so DllCanUnloadNow must not call back into the registry.
      if (it->CanUnloadNow && it->CanUnloadNow() == S_OK) {
        close.push_back(it->Handle);
        it = r.Assemblies.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Closed after the lock is released, because unloading can run the library's destructors, and
  // those may revoke classes.
  for (void* h : close) ::dlclose(h);
}

}  // namespace com
