// The host's COM-wizard framework: the wizard bases of the COM object
// wizards (remote data module, transactional data module, transactional
// object), their object wizard dialog, the wizard list that keeps wizards
// registered, and the start-up callbacks of the automation-wizard support.
//
// A wizard run: the active project must be a COM server project (one with a
// type library), else the user is told and nothing is made; the object
// wizard dialog collects the CoClass, its unit, instancing, threading model,
// transaction model (transactional objects), description and event support
// option; the CoClass joins the project's type library; the subclass's
// creator makes the unit; then the subclass's EndWizard runs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/host/ToolsAPI.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/Forms.h"

namespace vcl {
class TEdit;
class TComboBox;
class TCheckBox;
class TButton;
}  // namespace vcl

namespace comwiz {

// ---- host texts of the multi-tier wizards
inline constexpr const char* SMultitierWizardPage = "Multitier";
inline constexpr const char* SActiveXWizardPage = "ActiveX";
inline constexpr const char* SRemoteDataModuleWizardName = "Remote Data Module";
inline constexpr const char* SRemoteDataModuleWizardDescription =
    "Creates a remote data module: a data module that client datasets reach over COM";
inline constexpr const char* SMTSDataModuleWizardName = "Transactional Data Module";
inline constexpr const char* SMTSDataModuleWizardDescription =
    "Creates a remote data module that runs in the transaction server";
inline constexpr const char* SMTSAutoObjectWizardName = "Transactional Object";
inline constexpr const char* SMTSAutoObjectWizardDescription =
    "Creates an automation object that runs in the transaction server";
inline constexpr const char* SWizardAuthor = "Varnel";

// ---- the wizard list and the start-up callbacks

// Keeps the wizards added to it registered with the host for as long as it
// lives; held as an interface.
class TWizardList : public com::TInterfaced<com::IInterface> {
public:
  TWizardList() = default;
  ~TWizardList() override;
  // Registers the wizard (RegisterPackageWizard) and keeps it.
  void Add(host::IOTAWizard* wizard);
  const std::vector<com::IPtr<host::IOTAWizard>>& Wizards() const { return FWizards; }

private:
  std::vector<com::IPtr<host::IOTAWizard>> FWizards;
};

using TStartupCallback = void (*)();
// Registers a callback of the automation-wizard support, which calls it
// when it starts. The support is part of the running host and started, so
// the callback runs at once, in the registering package's scope.
void RegisterStartupCallback(TStartupCallback callback);

// ---- the object wizard's data

enum TTransactionModel { txRequires, txRequiresNew, txSupports, txNotSupported };
std::string TransactionModelName(TTransactionModel value);

// What the object wizard dialog collected.
struct TComObjectData {
  std::string CoClassName;
  std::string UnitName;
  std::string Instancing = "ciMultiInstance";
  std::string ThreadingModel = "tmApartment";
  std::string Description;
  std::string TransactionModel;  // empty unless the wizard asks for one
  bool Option = false;           // generate event support code
  com::IPtr<host::IOTAProject> Project;
};

// The object wizard dialog (form class TComObjectWizardForm): controls
// CoClassName, UnitName, Instancing, ThreadingModel, TransactionModel,
// Description, EventSupport, OKButton, CancelButton.
class TComObjectWizardForm : public vcl::TForm {
public:
  // `askInstancing`, `askThreading`, `askTransaction` show those fields.
  TComObjectWizardForm(const std::string& caption, bool askInstancing, bool askThreading, bool askTransaction);
  std::string ClassName() const override { return "TComObjectWizardForm"; }
  // Fills the controls from the data; after mrOk, Save puts them back.
  void Load(const TComObjectData& data);
  void Save(TComObjectData& data) const;

  vcl::TEdit* CoClassNameEdit;
  vcl::TEdit* UnitNameEdit;
  vcl::TComboBox* InstancingBox;
  vcl::TComboBox* ThreadingBox;
  vcl::TComboBox* TransactionBox;
  vcl::TEdit* DescriptionEdit;
  vcl::TCheckBox* EventSupportBox;
  vcl::TButton* OKButton;
  vcl::TButton* CancelButton;
  // The project's CoClasses and units, which a new name may not repeat.
  std::vector<std::string> TakenCoClasses;
  std::vector<std::string> TakenUnits;

private:
  void OKClick();
};

// ---- the wizard bases

class TComObjectWizard : public host::TNotifierObject<host::IToolsGalleryWizard3, host::IToolsModuleWizard> {
public:
  // Identity, set by the subclass's constructor.
  std::string ID;
  std::string Category;  // "Varnel.Nimbrel.Multitier", ...
  std::string Page;      // empty: the category's last word
  std::string IconName;
  std::string Name;
  std::string Personality;
  // The package whose resources hold the icon.
  const rtl::TResourceTable* ModuleInstance = nullptr;
  // The description text the dialog starts from, preset by the subclass.
  std::string Description;
  // The data the object wizard collected in the last run.
  TComObjectData Data;

  // IOTAWizard
  std::string GetIDString() override { return ID; }
  std::string GetName() override { return Name; }
  int GetState() override { return host::wsEnabled; }
  void Execute() override;
  // IToolsGalleryWizard
  std::string GetAuthor() override { return SWizardAuthor; }
  std::string GetComment() override { return Description; }
  std::string GetPage() override;
  host::HICON GetGlyph() override;
  // IToolsGalleryWizard2, 3
  std::string GetDesigner() override { return "ofm"; }
  com::IPtr<host::IOTAGalleryCategory> GetGalleryCategory() override;
  std::string GetPersonality() override { return Personality; }

  // The module the last run created, or none.
  com::IPtr<host::IOTAModule> CreatedModule() const { return FModule; }

protected:
  // Shows the object wizard dialog; false when the user cancelled.
  virtual bool CollectData();
  virtual com::IPtr<host::IToolsModuleCreator> GetUnitCreator() = 0;
  // The interface the CoClass's interface derives from.
  virtual std::string GetParentInterface() { return "IDispatch"; }
  // After the module exists: shows it.
  virtual void EndWizard();
  // Which fields the dialog shows.
  virtual bool AsksInstancing() const { return true; }
  virtual bool AsksThreading() const { return true; }
  virtual bool AsksTransaction() const { return false; }

  com::IPtr<host::IOTAModule> FModule;
};

// The remote data module base. DialogOptions says what the object wizard
// asks besides the CoClass: bit 1 the instancing, bit 2 the threading model
// (3: both); unasked fields keep their defaults.
class TNewRemoteDataModule : public TComObjectWizard {
public:
  enum : uint8_t { rdoInstancing = 1, rdoThreading = 2 };
  uint8_t DialogOptions = 0;

protected:
  std::string GetParentInterface() override { return "IAppServer"; }
  bool AsksInstancing() const override { return (DialogOptions & rdoInstancing) != 0; }
  bool AsksThreading() const override { return (DialogOptions & rdoThreading) != 0; }
};

class TNewMTSRemoteDataModule : public TComObjectWizard {
protected:
  std::string GetParentInterface() override { return "IAppServer"; }
  bool AsksTransaction() const override { return true; }
};

class TNewMTSAutoObject : public TComObjectWizard {
protected:
  bool AsksTransaction() const override { return true; }
};

}  // namespace comwiz
