// The Tools-menu command: a data module whose popup menu item moves into the
// host's Tools menu, and the wizard that owns the data module.
#pragma once
#include <string>
#include <vector>
#include "platform/host/ToolsAPI.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace veilhook {

class TMenuItemDataMod : public vcl::TForm {
public:
  explicit TMenuItemDataMod(vcl::TComponent* AOwner);
  ~TMenuItemDataMod() override;
  std::string ClassName() const override { return "TMenuItemDataMod"; }

  // The items moved into the Tools menu and still there.
  const std::vector<vcl::TMenuItem*>& MovedItems() const { return FMoved; }

protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
  void DataModuleCreate(rtl::TObject* Sender);
  void miVeilmarkClick(rtl::TObject* Sender);
  std::vector<vcl::TMenuItem*> FMoved;
};

// The data module while it exists, or nullptr.
extern TMenuItemDataMod* MenuItemDataMod;

class TVeilmarkWizard : public com::TInterfaced<host::IOTAWizard> {
public:
  TVeilmarkWizard();
  ~TVeilmarkWizard() override;
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override {}
  void Modified() override {}
  std::string GetIDString() override;
  std::string GetName() override;
  int GetState() override { return 0; }
  void Execute() override {}

private:
  TMenuItemDataMod* FDataModule;
};

}  // namespace veilhook
