// What the editor asks a module for beyond its text: its errors and folding
// regions, the structure view's explorer, the to-do list's file handlers,
// and the designer handlers of .NET modules. Packages implement these faces
// (usually as module handlers) and register their classes here.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/host/Creators.h"
#include "platform/host/EditorServices.h"

namespace host {

// ---- errors and regions

struct TOTAError {
  std::string Text;
  TOTACharPos Start, Stop;
};
using TOTAErrors = std::vector<TOTAError>;

struct TOTARegion {
  int32_t RegionKind = 0;
  TOTACharPos Start, Stop;
  std::string Name;
  uint8_t Flag = 0;
};
using TOTARegions = std::vector<TOTARegion>;

struct IModuleErrorsProvider : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8626BF14-1526-4B88-826E-0935DB0DBB25}");
  virtual TOTAErrors GetErrors(const std::string& fileName) = 0;
};

struct IModuleRegionsProvider : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{A7E7D74C-D123-4FAF-BE36-C4FE126B07FC}");
  virtual TOTARegions GetOTARegions(const std::string& fileName) = 0;
};

// A module that keeps the errors of its files itself.
struct IOTAModuleErrors : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{27B1140A-7A75-487D-8A4B-74E6868B6AB6}");
  // True when it answered the errors of the file.
  virtual bool GetErrors(const std::string& fileName, TOTAErrors& errors) = 0;
};

// ---- the structure view's explorer

// Hands an explorer the code model's symbols of the file it shows.
struct IExplorerHack : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{8A39D511-B3CC-486B-ABA8-494F1456FD97}");
  virtual void SetFileSymbols(com::IInterface* symbols) = 0;
};

struct IModelExplorer : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{DBE98F7B-9298-11D1-AA7A-00C04FB17A72}");
  // Positions are character offsets in the file.
  virtual int32_t CompleteClassAt(const std::string& fileName, int32_t position) = 0;
  virtual int32_t Navigate(const std::string& fileName, int32_t position) = 0;
  virtual com::IPtr<com::IInterface> LocationFromPos(const std::string& fileName, int32_t position) = 0;
  virtual com::IPtr<com::IInterface> GetUpdater() = 0;
};

struct IModelFinder : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0E8A5C31-4B7D-4F29-9C16-3A5D8E2B7F41}");
  virtual com::IPtr<com::IInterface> Find(const std::string& name) = 0;
  virtual com::IPtr<com::IInterface> Get(int32_t index) = 0;
  virtual com::IPtr<com::IInterface> GetRoot() = 0;
  virtual com::IPtr<com::IInterface> RequestNew(const std::string& kind) = 0;
  virtual bool CanNew(const std::string& kind) = 0;
  virtual void NewModule(const std::string& fileName) = 0;
};

struct IModelListeners : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0E8A5C31-4B7D-4F29-9C16-3A5D8E2B7F42}");
  virtual void AddModelListener(com::IInterface* listener) = 0;
  virtual void RemoveModelListener(com::IInterface* listener) = 0;
};

struct IExplorerFactory : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0E8A5C31-4B7D-4F29-9C16-3A5D8E2B7F43}");
  virtual com::IPtr<IModelExplorer> CreateExplorer() = 0;
};

// What a designer module answers for the explorer controller it has.
struct IExplorerControllerProvider : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{B7FAA8A3-0127-4C2B-A78A-1115D10297C8}");
  virtual com::IPtr<com::IInterface> GetExplorerController() = 0;
};

// ---- designer handlers of .NET modules

class TDotNetGenericDesignerHandler : public rtl::TObject {
public:
  virtual bool IsCaseSensitive() { return true; }
  virtual std::string GetSaveFilter() { return {}; }
  // The module's source editor (one of its files), or "" for none.
  virtual std::string GetSourceEditor(TSourceModule& module) = 0;
  virtual TEditBuffer* GetEditBuffer(TSourceModule& module) { return &module.Buffer; }
  // The structure view's controller for a designer module, or none.
  virtual com::IPtr<com::IInterface> GetExplorerController(com::IInterface* designerModule) = 0;
};

// ---- the to-do list

// Tells the to-do list of one item: its text (UTF-8) and position.
using TToDoItemCallback = std::function<void(const std::string& text, int32_t position)>;

// Reads the to-do items of a file of the languages it handles.
class TCFileHandler : public rtl::TObject {
public:
  explicit TCFileHandler(std::string fileName) : FileName(std::move(fileName)) {}
  std::string FileName;
  virtual bool CanHandleFile(const std::string& fileName) = 0;
  // The kind of comments the items are in.
  virtual int CommentType() = 0;
  virtual void AddText(const std::string&) {}
  virtual void DeleteText(int32_t, int32_t) {}
  virtual void UpdateText(const std::string&) {}
  virtual void MakeComment(std::string&) {}
  virtual void ParseItems(const TToDoItemCallback& callback) = 0;
};

struct TCFileHandlerClass {
  std::function<bool(const std::string& fileName)> CanHandleFile;
  std::function<std::unique_ptr<TCFileHandler>(const std::string& fileName)> Create;
};

// Makes the to-do managers of source files.
class TBaseSourceManagerCreator : public rtl::TObject {
public:
  virtual bool CanHandleFile(const std::string& fileName) = 0;
};

// The handler class stays until unregistered or its package unloads.
int RegisterCFileHandler(TCFileHandlerClass handlerClass);
void UnregisterCFileHandler(int id);
// The creator is the host's from then on.
void RegisterToDoManagerCreator(std::unique_ptr<TBaseSourceManagerCreator> creator);
// A handler of the first registered class that handles the file, or none.
std::unique_ptr<TCFileHandler> CreateCFileHandler(const std::string& fileName);
size_t CFileHandlerCount();
size_t ToDoManagerCreatorCount();

}  // namespace host
