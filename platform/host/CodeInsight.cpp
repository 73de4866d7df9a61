/*
 * Keeps two process-wide registries, one of to-do file handler classes and one of to-do manager
 * creators, and makes handlers from the first.
 */
#include "platform/host/CodeInsight.h"
#include "platform/rtl/RegistrationScope.h"

namespace host {

namespace {
// Built on first use, so a registration made during static initialization finds it ready.
rtl::TScopedRegistry<TCFileHandlerClass>& HandlerClasses() {
  static rtl::TScopedRegistry<TCFileHandlerClass> r;
  return r;
}
rtl::TScopedRegistry<std::shared_ptr<TBaseSourceManagerCreator>>& ManagerCreators() {
  static rtl::TScopedRegistry<std::shared_ptr<TBaseSourceManagerCreator>> r;
  return r;
}
}  // namespace

int RegisterCFileHandler(TCFileHandlerClass handlerClass) { return HandlerClasses().Add(std::move(handlerClass)); }
void UnregisterCFileHandler(int id) { HandlerClasses().Remove(id); }

void RegisterToDoManagerCreator(std::unique_ptr<TBaseSourceManagerCreator> creator) {
  if (creator) ManagerCreators().Add(std::shared_ptr<TBaseSourceManagerCreator>(std::move(creator)));
}

std::unique_ptr<TCFileHandler> CreateCFileHandler(const std::string& fileName) {
  // A class without a CanHandleFile function is passed over; one that accepts the file must have
  // Create set.
  for (const TCFileHandlerClass& c : HandlerClasses().Snapshot())
    if (c.CanHandleFile && c.CanHandleFile(fileName)) return c.Create(fileName);
  return nullptr;
}

size_t CFileHandlerCount() { return HandlerClasses().Count(); }
size_t ToDoManagerCreatorCount() { return ManagerCreators().Count(); }

}  // namespace host
