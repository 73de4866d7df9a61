/*
 * Converts source positions to and from one 32-bit number and creates a compiler object from a
 * shared library opened at run time.
 */
#include "sharplang/CSComp.h"
#include <dlfcn.h>

namespace sharplang {

TPosData TPosDataOf(uint32_t packed) {
  return {static_cast<int32_t>(packed >> 11), static_cast<int32_t>(packed & 0x7FF)};
}

uint32_t PosDataOf(const TPosData& pos) {
  return (static_cast<uint32_t>(pos.Line) << 11) | (static_cast<uint32_t>(pos.Character) & 0x7FF);
}

com::IPtr<ICSCompiler> GetCompilerFrom(const std::string& libraryPath, ICSCompilerHost* host) {
  if (libraryPath.empty() || libraryPath.front() != '/') return nullptr;
  // Never closed: the compiler's code must outlive every object it handed out.
  void* library = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  auto create = reinterpret_cast<TCreateCompilerFactory>(::dlsym(library, CreateCompilerFactoryName));
  if (!create) return nullptr;
  com::IPtr<ICSCompilerFactory> factory;
  // A negative HRESULT means failure; the pointer is tested as well, because it is used right
  // after.
  if (create(reinterpret_cast<ICSCompilerFactory**>(factory.put())) < 0 || !factory) return nullptr;
  com::IPtr<ICSCompiler> compiler;
  if (factory->CreateCompiler(0, host, nullptr, reinterpret_cast<ICSCompiler**>(compiler.put())) < 0)
    return nullptr;
  return compiler;
}

}  // namespace sharplang
