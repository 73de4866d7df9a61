// The module creators of the host's COM-wizard support: one COM object's
// unit (or header and source pair), with its data module form when it has
// one, for the C++ and the Pascal personality. A creator is made for one
// wizard run and handed to IIdeModuleServices::CreateModule, which asks for
// the file names and texts at once.
#pragma once
#include <string>
#include <vector>
#include "platform/host/ExpertFilter.h"
#include "platform/host/ToolsAPI.h"

namespace comwiz {

// The class library's class-instancing and threading-model enumerations;
// their names are what generated sources and the type library use.
enum TClassInstancing { ciInternal, ciSingleInstance, ciMultiInstance };
enum TThreadingModel { tmSingle, tmApartment, tmFree, tmBoth, tmNeutral };
std::string ClassInstancingName(TClassInstancing value);
std::string ThreadingModelName(TThreadingModel value);
// The value of a name (case-insensitive), or -1.
int ClassInstancingFromName(const std::string& name);
int ThreadingModelFromName(const std::string& name);

// The host's false/true texts, by index (0 false, 1 true).
extern const char* const FALSETRUE[2];
inline const char* FalseTrue(bool value) { return FALSETRUE[value ? 1 : 0]; }

// The base of the COM object creators: named files in the active project's
// folder, a form when the creator names one.
class TComObjectCreator : public com::TInterfaced<host::IToolsModuleCreator> {
public:
  TComObjectCreator(std::string unitName, std::string coClassName, std::string threadingModel);

  // IToolsCreator
  std::string GetCreatorType() override { return GetFormName().empty() ? "Unit" : "Form"; }
  bool GetExisting() override { return false; }
  std::string GetFileSystem() override { return {}; }
  // The type-library support's active project.
  com::IPtr<host::IOTAProject> GetOwner() override;
  bool GetUnnamed() override { return false; }
  // IToolsModuleCreator
  std::string GetAncestorName() override { return {}; }
  std::string GetImplFileName() override;
  std::string GetIntfFileName() override;
  // None: the object has no form.
  std::string GetFormName() override { return {}; }
  bool GetMainForm() override { return false; }
  bool GetShowForm() override { return true; }
  bool GetShowSource() override { return true; }
  // The data module's form, when the creator names one.
  com::IPtr<host::IOTAFile> NewFormFile() override;
  com::IPtr<host::IOTAFile> NewImplSource() override { return GetSource(); }
  com::IPtr<host::IOTAFile> NewIntfSource() override { return GetInterfaceSource(); }
  void FormCreated(com::IInterface*) override {}

  // The form-source creator's members: the implementation text (none: no
  // source) and the interface text (none: one file only).
  virtual com::IPtr<host::IOTAFile> GetSource() = 0;
  virtual com::IPtr<host::IOTAFile> GetInterfaceSource() { return nullptr; }

protected:
  // ".cpp" or ".pas"; a header goes with ".cpp".
  virtual std::string ImplExtension() const = 0;
  std::string FUnitName;
  std::string FCoClassName;
  std::string FThreadingModel;
  // The data module's name, for the creators whose objects have one.
  std::string FFormName;
};

// C++: the sources come from template files of the host's C++ template
// folder, expanded through an expert filter that holds the object's values.
class TCppAutoObjectCreator : public TComObjectCreator {
public:
  // `eventsInterface` names an events interface the object fires (empty:
  // none); `objectMapEntry` puts the object into the server's object map.
  TCppAutoObjectCreator(const std::string& unitName, const std::string& coClassName, const std::string& instancing,
                        const std::string& threadingModel, const std::string& description, bool option,
                        const std::string& eventsInterface, bool objectMapEntry);

  com::IPtr<host::IOTAFile> GetSource() override = 0;
  com::IPtr<host::IOTAFile> GetInterfaceSource() override = 0;

protected:
  std::string ImplExtension() const override { return ".cpp"; }
  // Expands the template file of the C++ template folder for the file
  // name + extension; what the filter raises (a missing template) passes.
  std::string FilterExpertFile(const std::string& templateFile, const std::string& name, const std::string& ext);
  com::IPtr<host::IExpertFilter> FFilter;
};

// Pascal: one unit.
class TPascalCoClassCreator : public TComObjectCreator {
public:
  TPascalCoClassCreator(const std::string& unitName, const std::string& coClassName, const std::string& threadingModel)
      : TComObjectCreator(unitName, coClassName, threadingModel) {}

protected:
  std::string ImplExtension() const override { return ".pas"; }
};

// A Pascal automation object: CreateCodeGenStrings works out the pieces of
// its unit from the project's type library.
class TPascalAutomationCreator : public TPascalCoClassCreator {
public:
  TPascalAutomationCreator(const std::string& unitName, const std::string& coClassName, const std::string& instancing,
                           const std::string& threadingModel, bool option);
  // A plain automation object unit (TAutoObject).
  com::IPtr<host::IOTAFile> GetSource() override;

protected:
  // Fills the five texts below; raises EToolsAPIError when the active
  // project has no type library.
  void CreateCodeGenStrings();
  std::string FInstancing;
  bool FOption;
  std::string FInstancingText;  // "ciMultiInstance"
  std::string FTypeLibUnit;     // "Project1_TLB"
  std::string FInterfaceList;   // "IOrders"
  std::string FClassBody;       // the class's members after its heading
  std::string FImplText;        // text after the implementation's uses clause
};

// A plain Pascal remote data module (TRemoteDataModule).
class TPascalRemoteDataModuleCreator : public TPascalCoClassCreator {
public:
  TPascalRemoteDataModuleCreator(const std::string& unitName, const std::string& coClassName,
                                 const std::string& instancing, const std::string& threadingModel);
  std::string GetAncestorName() override { return "RemoteDataModule"; }
  std::string GetFormName() override { return FFormName; }
  com::IPtr<host::IOTAFile> GetSource() override;

private:
  std::string FInstancing;
};

// Loads a package's raw text resource holding source templates, each ended
// by "|", into a table of highestIndex + 1 strings. Raises rtl::EResNotFound
// when the resource is missing and EToolsAPIError when it holds fewer.
std::vector<std::string> InitModuleSources(const std::string& resourceName, int highestIndex);
// Formats a source template with indexed arguments ("%0:s"); `highestIndex`
// is the highest index the template may use, and exactly that many + 1
// arguments must be given.
std::string FormatSource(const std::string& text, const std::vector<std::string>& args, int highestIndex);

// The host's C++ template folder, with a trailing separator.
std::string CppTemplateDirectory();

}  // namespace comwiz
