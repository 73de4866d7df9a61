// A package that plugs into every registry of the kernel from its own code:
// a gallery item, a palette component and a custom module, a personality, a
// service, a form class with a property of its own, a main-form handler and
// a message notifier. Nothing of it may be left once it is unloaded.
#include <string>
#include "platform/host/DesignIntf.h"
#include "platform/host/HostServices.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/Package.h"
#include "platform/host/Personalities.h"
#include "platform/host/ToolsAPI.h"
#include "platform/host/tests/packages/KernelProbe.h"
#include "platform/vcl/FormResource.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class TKernelWizard : public host::TNotifierObject<host::IToolsGalleryWizard3, host::IToolsModuleWizard> {
public:
  std::string GetIDString() override { return "Kernel.TestWizard"; }
  std::string GetName() override { return "Kernel Test Wizard"; }
  int GetState() override { return host::wsEnabled; }
  void Execute() override {}
  std::string GetAuthor() override { return "Tests"; }
  std::string GetComment() override { return "Made by the kernel test package"; }
  std::string GetPage() override { return "Tests"; }
  host::HICON GetGlyph() override { return 0; }
  std::string GetDesigner() override { return "kfm"; }
  com::IPtr<host::IOTAGalleryCategory> GetGalleryCategory() override { return nullptr; }
  std::string GetPersonality() override { return "Kernel.Personality"; }
};

class TKernelProbe : public com::TInterfaced<IKernelProbe> {
public:
  std::string Greeting() override { return "hello from the kernel package"; }
};

class TKernelNotifier : public host::TNotifierObject<host::IOTAMessageNotifier> {
public:
  void MessageGroupAdded(host::IOTAMessageGroup* group) override { Seen += "+" + group->GetName(); }
  void MessageGroupDeleted(host::IOTAMessageGroup* group) override { Seen += "-" + group->GetName(); }
  std::string Seen;
};

// A control of the package's own, read from form files.
class TKernelWidget : public vcl::TPanel {
public:
  using vcl::TPanel::TPanel;
  std::string ClassName() const override { return "TKernelWidget"; }
};

void Register() {
  host::RegisterPackageWizard(host::Face<host::IOTAWizard>(com::IPtr<TKernelWizard>(new TKernelWizard)));
  host::RegisterComponents("Kernel", {"TKernelWidget"});
  host::RegisterCustomModule("TKernelModule", "TDataModuleCustomModule");
  host::RegisterPersonality({"Kernel.Personality", ".knl", ".kh", "kfm", host::pfkNative});
  host::RegisterHostService(com::IPtr<TKernelProbe>(new TKernelProbe)->AsInterface());
  vcl::RegisterComponentClass("TKernelWidget", [](vcl::TComponent* o) -> vcl::TComponent* { return new TKernelWidget(o); },
                              {{"Level", [](vcl::TComponent& c, const vcl::TFormValue& v) { c.Tag = 10 * v.AsInteger(); }}});
}

void IDERegister() {
  // No handler is removed by the package: the host's release does it.
  host::MainFormCreated().Add([](rtl::TObject*) {
    com::IPtr<host::IOTAMessageServices> view;
    if (!com::Supports(host::VarnelIDEServices, view)) return;
    view->AddMessage(host::mkInfo, "the kernel package saw the main form", "", view->AddMessageGroup("Kernel").get());
  });
  com::IPtr<host::IOTAMessageServices> view;
  if (com::Supports(host::VarnelIDEServices, view)) view->AddNotifier(com::IPtr<TKernelNotifier>(new TKernelNotifier).get());
}

}  // namespace

IDE_PACKAGE_ENTRY {
  static const host::TPackageUnit units[] = {
      {"KernelReg", nullptr, nullptr, Register, IDERegister, nullptr},
  };
  static const host::TPackageInfo info = host::MakePackageInfo("testpkg_kernel", units);
  return &info;
}
