// A package plugs into the kernel without editing it, and leaves nothing
// behind when it unloads; loaded again, it works again.
#include <gtest/gtest.h>
#include "platform/host/DesignIntf.h"
#include "platform/host/Gallery.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/Personalities.h"
#include "platform/host/tests/packages/KernelProbe.h"
#include "platform/vcl/FormResource.h"
#include "testsupport/TestHost.h"

namespace {

const std::string kKernelPackage = std::string(SUITE_BINARY_DIR) + "/test-packages/kernel/testpkg_kernel.so";
// Trace reads this form and expects W to end up with Tag 30, so the class must be known and its
// Level of 3 must have been applied.
const char* const kForm = "object F: TForm\n  object W: TKernelWidget\n    Caption = 'w'\n    Level = 3\n  end\nend\n";

class KernelPackageTest : public testsupport::THostTest {
protected:
  // How much of the package the host holds now.
  struct TTrace {
    bool Wizard, Palette, CustomModule, Personality, Service, FormClass;
    size_t Handlers, Notifiers;
  };
  TTrace Trace() {
    // The braces zero the whole trace. The wizard and custom module loops only OR into their
    // flags, so they need false as a start.
    TTrace t{};
    for (const auto& w : host::Gallery().Wizards()) t.Wizard = t.Wizard || w.IDString == "Kernel.TestWizard";
    t.Palette = !host::DesignRegistry().PaletteClasses("Kernel").empty();
    for (const auto& m : host::DesignRegistry().CustomModules) t.CustomModule = t.CustomModule || m.ComponentClass == "TKernelModule";
    t.Personality = host::FindPersonality("kernel.personality").has_value();
    com::IPtr<IKernelProbe> probe;
    // Greeting is called only when the service was found. The probe is a local, so its reference
    // is gone before the package is unloaded.
    t.Service = com::Supports(host::VarnelIDEServices, probe) && probe->Greeting() == "hello from the kernel package";
    // The form dies when Trace returns, so no widget of the package's class is still alive at the
    // unload.
    vcl::TForm form(nullptr);
    try {
      vcl::ReadFormResource(form, kForm, {});
      auto* w = form.FindComponent("W");
      t.FormClass = w && w->Tag == 30;
    } catch (const vcl::EFormResourceError&) {
      // Without the package TKernelWidget is an unknown class and reading the form throws; that is
      // an answer here, not a test failure.
      t.FormClass = false;
    }
    t.Handlers = host::MainFormCreated().Count();
    t.Notifiers = Services->NotifierCount();
    return t;
  }
};

}  // namespace

TEST_F(KernelPackageTest, EverythingItRegisteredGoesWithItAndComesBackWithIt) {
  // The second round shows that a reload registers everything again, and that the counts are back
  // at 1 rather than growing to 2.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    host::TPackage& p = Host->Load(kKernelPackage);
    TTrace in = Trace();
    EXPECT_TRUE(in.Wizard);
    EXPECT_TRUE(in.Palette);
    EXPECT_TRUE(in.CustomModule);
    EXPECT_TRUE(in.Personality);
    EXPECT_TRUE(in.Service);
    EXPECT_TRUE(in.FormClass);
    EXPECT_EQ(in.Handlers, 1u);
    EXPECT_EQ(in.Notifiers, 1u);
    EXPECT_EQ(host::Gallery().Items("Kernel.Personality").size(), 1u);

    // Earlier messages are dropped so that the lists below hold just what the package's handler
    // writes.
    Services->ClearMessages();
    host::RaiseMainFormCreated();
    EXPECT_EQ(Services->Messages, (std::vector<std::string>{"the kernel package saw the main form"}));
    ASSERT_EQ(Services->Lines.size(), 1u);
    EXPECT_EQ(Services->Lines[0].Group, "Kernel");

    Host->Loader.Unload(p);
    TTrace out = Trace();
    EXPECT_FALSE(out.Wizard);
    EXPECT_FALSE(out.Palette);
    EXPECT_FALSE(out.CustomModule);
    EXPECT_FALSE(out.Personality);
    EXPECT_FALSE(out.Service);
    EXPECT_FALSE(out.FormClass);
    EXPECT_EQ(out.Handlers, 0u);
    EXPECT_EQ(out.Notifiers, 0u);
    // Nothing calls into the unloaded code: the event and the view work on.
    host::RaiseMainFormCreated();
    host::RaiseMainFormDestroyed();
    com::IPtr<host::IOTAMessageServices> view;
    ASSERT_TRUE(com::Supports(host::VarnelIDEServices, view));
    // The Kernel group outlives the package. Removing it and adding another are changes that
    // message notifiers hear about, so a notifier left behind would be called here.
    view->RemoveMessageGroup(view->GetGroup("Kernel").get());
    view->AddMessageGroup("After");
  }
}
