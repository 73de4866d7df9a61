/*
 * Keeps at most one compiler library loaded in a process-wide slot holding its handle, entry table
 * and file name. Loading fills the slot, the accessors read it, and unloading empties it.
 * References and symbols handed out die with the library, so fetch them again after a load or
 * unload.
 */
#include "platform/dotnet/ManagedCompiler.h"
#include <dlfcn.h>
#include <mutex>

namespace dotnet {
namespace {

struct TLoadedLibrary {
  void* Handle = nullptr;
  IOccLibrary* Library = nullptr;
  std::string FileName;
};

std::mutex& LibraryMutex() {
  static std::mutex m;
  return m;
}
TLoadedLibrary& Loaded() {
  static TLoadedLibrary l;
  return l;
}

void Release(TLoadedLibrary& l) {
  // The entry table belongs to the library: delete it before closing it.
  delete l.Library;
  l.Library = nullptr;
  if (l.Handle) dlclose(l.Handle);
  l.Handle = nullptr;
  l.FileName.clear();
}

}  // namespace

IOccLibrary& LoadCompilerLibrary(const std::string& fileName) {
  std::lock_guard<std::mutex> g(LibraryMutex());
  // RTLD_NOW makes unresolved functions fail here instead of during a later call.
  void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    throw EOccLibraryError("Cannot load the managed compiler library " + fileName + ": " + (why ? why : "unknown error"));
  }
  auto create = reinterpret_cast<TOccCreateLibrary>(dlsym(handle, OccCreateLibraryName));
  IOccLibrary* lib = create ? create() : nullptr;
  if (!lib) {
    dlclose(handle);
    throw EOccLibraryError(fileName + " is not a managed compiler library");
  }
  // The old library goes only once the new one has answered its table, so a failed load leaves the
  // current one usable. Reloading the same file works because dlopen counts references.
  Release(Loaded());
  Loaded() = TLoadedLibrary{handle, lib, fileName};
  return *lib;
}

void UnloadCompilerLibrary() {
  std::lock_guard<std::mutex> g(LibraryMutex());
  Release(Loaded());
}

IOccLibrary& OccLibrary() {
  IOccLibrary* lib = Loaded().Library;
  if (!lib) throw EOccLibraryError("The managed compiler library is not loaded");
  return *lib;
}

bool CompilerLibraryLoaded() { return Loaded().Library != nullptr; }

std::string CompilerLibraryFileName() {
  std::lock_guard<std::mutex> g(LibraryMutex());
  return Loaded().FileName;
}

void* CompilerLibrarySymbol(const char* name) {
  std::lock_guard<std::mutex> g(LibraryMutex());
  // With glibc a null handle means RTLD_DEFAULT, and dlsym would search the whole program.
  return Loaded().Handle ? dlsym(Loaded().Handle, name) : nullptr;
}

}  // namespace dotnet
