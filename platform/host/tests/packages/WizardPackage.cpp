// A package with two gallery wizards, as the host's tests drive them:
// "Test Unit" (one per personality) asks for a unit name in a dialog and
// creates a Pascal unit or a C++ header and source pair in the active
// project; "Test Note" (no personality) creates a text module. A unit named
// "RaiseAfterCreate" makes the wizard fail after the module exists, for the
// host's undo.
#include <string>
#include "platform/host/Icons.h"
#include "platform/host/ToolsAPI.h"
#include "platform/host/Personalities.h"
#include "platform/host/Package.h"
#include "platform/vcl/FormResource.h"
#include "platform/vcl/StdCtrls.h"

// Makes the package's resource table reachable as rtl::resources::testpkg_wizard(), which the
// glyph methods and the package info at the end both use.
RTL_DECLARE_RESOURCE_TABLE(testpkg_wizard)

namespace {

// The dialog as form text. The component names are part of the contract: Execute looks the edit up
// as "UnitName", and OKButton's ModalResult of 1 is what ShowModal must return as vcl::mrOk for
// the wizard to go on.
const char* const kDialog = R"(object NewUnitDlg: TNewUnitDlg
  Caption = 'New Test Unit'
  HelpContext = 4242
  object UnitName: TEdit
  end
  object OKButton: TButton
    Caption = 'OK'
    ModalResult = 1
  end
  object CancelButton: TButton
    Caption = 'Cancel'
    ModalResult = 2
  end
end
)";

class TNewUnitDlg : public vcl::TForm {
public:
  TNewUnitDlg() : vcl::TForm(nullptr) {
    // The controls come from the text, so they have to be read before DoCreate runs; creation code
    // would otherwise see an empty form.
    vcl::ReadFormResource(*this, kDialog, {}, "NewUnitDlg");
    DoCreate();
  }
  std::string ClassName() const override { return "TNewUnitDlg"; }
};

// Answers the host's questions about a new module from plain fields. A wizard fills the fields
// first and then passes the object to CreateModule, which calls back into these getters.
class TTextCreator : public com::TInterfaced<host::IToolsModuleCreator> {
public:
  std::string CreatorType = "Unit", ImplFileName, IntfFileName, ImplSource, IntfSource;
  bool HasIntf = false;
  std::string GetCreatorType() override { return CreatorType; }
  bool GetExisting() override { return false; }
  std::string GetFileSystem() override { return {}; }
  com::IPtr<host::IOTAProject> GetOwner() override { return host::GetActiveProject(); }
  bool GetUnnamed() override { return true; }
  std::string GetAncestorName() override { return {}; }
  std::string GetImplFileName() override { return ImplFileName; }
  std::string GetIntfFileName() override { return IntfFileName; }
  std::string GetFormName() override { return {}; }
  bool GetMainForm() override { return false; }
  bool GetShowForm() override { return false; }
  bool GetShowSource() override { return true; }
  com::IPtr<host::IOTAFile> NewFormFile() override { return nullptr; }
  com::IPtr<host::IOTAFile> NewImplSource() override { return host::StringToIOTAFile(ImplSource); }
  // HasIntf, not an empty IntfSource, decides whether a second source exists: null means that the
  // module has no header at all.
  com::IPtr<host::IOTAFile> NewIntfSource() override {
    return HasIntf ? host::StringToIOTAFile(IntfSource) : nullptr;
  }
  void FormCreated(com::IInterface*) override {}
};

// One instance serves one personality, and FPersonality alone makes instances differ: it sets the
// ID, the file extensions and the kind of source.
class TUnitWizard
    : public host::TNotifierObject<host::IToolsGalleryWizard3, host::IToolsModuleWizard> {
public:
  explicit TUnitWizard(std::string personality) : FPersonality(std::move(personality)) {}
  // The personality is part of the ID because the class is registered twice; for example
  // "Test.UnitWizard.Orvane.Personality".
  std::string GetIDString() override { return "Test.UnitWizard." + FPersonality; }
  std::string GetName() override { return "Test Unit"; }
  int GetState() override { return host::wsEnabled; }
  std::string GetAuthor() override { return "Host Tests"; }
  std::string GetComment() override { return "Creates a small unit"; }
  std::string GetPage() override { return "Tests"; }
  host::HICON GetGlyph() override { return host::LoadPackageIcon(rtl::resources::testpkg_wizard(), "TESTUNIT"); }
  std::string GetDesigner() override { return "ofm"; }
  com::IPtr<host::IOTAGalleryCategory> GetGalleryCategory() override { return nullptr; }
  std::string GetPersonality() override { return FPersonality; }

  void Execute() override {
    std::string unit;
    {
      // The inner block destroys the dialog before any module is created, so the name has to be
      // copied out while the dialog still exists. Cancelling returns quietly with nothing created.
      TNewUnitDlg dlg;
      if (dlg.ShowModal() != vcl::mrOk) return;
      unit = rtl::Trim(dlg.Control<vcl::TEdit>("UnitName").Text());
    }
    // The name was trimmed above, so one made only of blanks is refused too.
    if (unit.empty()) throw rtl::Exception("A unit name is needed");
    com::IPtr<TTextCreator> c(new TTextCreator);
    host::TPersonalityInfo info = host::PersonalityInfo(FPersonality);
    c->ImplFileName = unit + info.SourceExt;
    // A personality without a header extension gets one Pascal source: "Foo" gives a text that
    // starts with "unit Foo;". Otherwise a header and a source that includes it are prepared as a
    // pair.
    if (info.HeaderExt.empty()) {
      c->ImplSource = "unit " + unit + ";\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n";
    } else {
      c->IntfFileName = unit + info.HeaderExt;
      c->HasIntf = true;
      c->ImplSource = "#include \"" + unit + ".h\"\r\n";
      c->IntfSource = "#pragma once\r\n";
    }
    com::IPtr<host::IIdeModuleServices> ms;
    if (!com::Supports(host::VarnelIDEServices, ms)) throw rtl::Exception("No module services");
    com::IPtr<host::IOTAModule> m = ms->CreateModule(c.get());
    m->PrimaryEditor()->Show();
    m->Activate();
    // Thrown last on purpose: the module is already created, shown and active, so the host has
    // something to undo.
    if (unit == "RaiseAfterCreate") throw rtl::Exception("The test wizard failed after creating " + unit);
  }

private:
  std::string FPersonality;
};

// Implements only the module wizard interface, so it reports no personality, unlike TUnitWizard.
class TNoteWizard : public host::TNotifierObject<host::IToolsModuleWizard> {
public:
  std::string GetIDString() override { return "Test.NoteWizard"; }
  std::string GetName() override { return "Test Note"; }
  int GetState() override { return 0; }
  std::string GetAuthor() override { return "Host Tests"; }
  std::string GetComment() override { return "Creates a note"; }
  std::string GetPage() override { return "Tests"; }
  host::HICON GetGlyph() override { return host::LoadPackageIcon(rtl::resources::testpkg_wizard(), "MISSING"); }
  void Execute() override {
    com::IPtr<TTextCreator> c(new TTextCreator);
    // Replaces the default "Unit", so that the host treats the file as plain text and not as a
    // unit.
    c->CreatorType = "";
    c->ImplFileName = "Notes.txt";
    c->ImplSource = "a note\n";
    com::IPtr<host::IIdeModuleServices> ms;
    // Without module services this does nothing, where TUnitWizard raises an exception.
    if (com::Supports(host::VarnelIDEServices, ms)) ms->CreateModule(c.get());
  }
};

// Reaches the host through the unit table below and registers the unit wizard once for each
// personality.
void Register() {
  host::RegisterPackageWizard(host::Face<host::IOTAWizard>(new TUnitWizard("Orvane.Personality")));
  host::RegisterPackageWizard(host::Face<host::IOTAWizard>(new TUnitWizard("NimbrelPlusPlus.Personality")));
  host::RegisterPackageWizard(host::Face<host::IOTAWizard>(new TNoteWizard));
}

}  // namespace

IDE_PACKAGE_ENTRY {
  static const host::TPackageUnit units[] = {
      {"TestWizards", nullptr, nullptr, Register, nullptr, nullptr},
  };
  static const host::TPackageInfo info =
      host::MakePackageInfo("testpkg_wizard", units, rtl::resources::testpkg_wizard());
  return &info;
}
