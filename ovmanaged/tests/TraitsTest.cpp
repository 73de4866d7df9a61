/*
 * Checks the object through which the host asks about the managed Pascal personality: its
 * interfaces, fixed answers, debugger tables, module naming, gallery categories and managed
 * services. Each fixture test gets a new traits object. Most answers are compared directly, while
 * the service tests publish a fake services object in a host global, which the traits look up when
 * called. Tests that fill the gallery manager or the services global empty them before they end,
 * since both outlive a single test.
 */
#include <gtest/gtest.h>
#include "ProjectFixture.h"
#include "ovmanaged/PasDotNetReg.h"
#include "platform/host/GalleryCategories.h"
#include "platform/host/HostServices.h"
#include "platform/host/ManagedHost.h"
#include "platform/host/PascalKernel.h"

using namespace ovmanaged;

namespace {

class Traits : public ::testing::Test {
protected:
  // The smart pointer holds the reference, so the object lives as long as the test.
  com::IPtr<TPascalDotNetPersonalityTraits> T{new TPascalDotNetPersonalityTraits()};
};

TEST_F(Traits, EveryTraitInterfaceAnswersTheSameObject) {
  const rtl::TGUID ids[] = {host::IAddReferenceTrait::IID,     host::IOptionsPageFilterTrait::IID,
                            host::IPersonalityInfoTrait::IID,  host::IOptionFieldTrait::IID,
                            host::IModuleCreatorTrait::IID,    host::IFormUnitToggleTrait::IID,
                            host::IHighlighterTrait::IID,      host::INewPackageTrait::IID,
                            host::IServiceCommandTrait::IID,   host::IPackageInstalledTrait::IID,
                            host::IComponentSourceTrait::IID,  host::IFormExtensionTrait::IID,
                            host::IPackageSupportTrait::IID,   host::IFileExtensionTrait::IID,
                            host::ICodeDomProviderSwitches::IID, host::IInheritableCategoryTrait::IID,
                            host::IDebuggerLanguageTrait::IID, host::IDebuggerTrait::IID,
                            host::ICreatorKindTrait::IID,      host::ICompilerTrait::IID};
  for (const rtl::TGUID& id : ids) {
    // A new pointer is made on each pass, so the reference from the previous query is released
    // before the next one is taken.
    com::IPtr<com::IInterface> face;
    ASSERT_EQ(T->AsInterface()->QueryInterface(id, face.put()), com::S_OK) << rtl::GUIDToString(id);
    // Going back from each face to one common interface gives pointers that can be compared; the
    // faces themselves may have different addresses in the same object.
    auto back = com::QueryIntf<host::ICompilerTrait>(face);
    // The cast to ICompilerTrait must come before the cast to void. With several base interfaces,
    // that subobject need not start at the object's own address.
    EXPECT_EQ(static_cast<void*>(back.get()), static_cast<void*>(static_cast<host::ICompilerTrait*>(T.get())));
  }
  // An identifier the object does not implement has to be refused; otherwise an object that says
  // yes to everything would pass the loop above.
  EXPECT_FALSE(com::Supports(T->AsInterface(), IID_UnansweredTrait));
}

TEST_F(Traits, FileFormAndToolAnswers) {
  // The extension getters are called through the interface, the way a host would reach them.
  host::IFileExtensionTrait& f = *T;
  // Comparing whole lists shows all the extensions in one failure. The second item is empty
  // because Pascal has no header files.
  EXPECT_EQ((std::vector<std::string>{f.GetSourceExt(), f.GetHeaderExt(), f.GetCompiledUnitExt(), f.GetFormFileExt(),
                                      f.GetProjectSourceExt(), f.GetProgramExt(), f.GetPackageSourceExt(),
                                      f.GetPackageWorkspaceExt(), f.GetPackageExt(), f.GetPackageLibraryExt(),
                                      f.GetPackageImportExt()}),
            (std::vector<std::string>{".pas", "", ".ocuil", ".nfm", ".opr", ".opr", ".opk", ".opkw", ".opk", ".dll",
                                      ".ocpil"}));
  EXPECT_EQ(f.GetUnitFileFilter(),
            "Orvane unit (*.pas)|*.pas|Orvane compiled unit (*.ocuil)|*.ocuil|Any file (*.*)|*.*");
  // The form extension comes without a dot here, whereas GetFormFileExt above gives .nfm.
  EXPECT_EQ(T->GetFormExtension(), "nfm");
  EXPECT_EQ(T->GetFormExtensions(), (std::vector<std::string>{"ofm", "nfm"}));
  EXPECT_EQ(T->GetHighlighterId(), "Varnel.Highlighter.Pascal");
  EXPECT_EQ(T->GetDebuggerId(), "QuintorDotNetDebugger");
  EXPECT_EQ(T->GetDisplayName(), "Orvane for .NET");
  EXPECT_EQ(T->GetSourceOnlyFilter(), "Orvane unit (*.pas)|*.pas|Any file (*.*)|*.*");
  EXPECT_EQ(T->GetSourceExtension(), ".pas");
  EXPECT_TRUE(T->GetGenerateProxies());
  EXPECT_EQ(T->GetPackageSupport(), 0);
  // The command template keeps its two placeholders for the caller.
  std::string tpl = T->GetCompilerCommandTemplate();
  // The text is compared as it stands and not formatted, so the two %s marks must still be in it.
  EXPECT_TRUE(rtl::EndsStr(" -LUVarnel.Orvane;System.Data -X\"%s\" \"%s\"", tpl)) << tpl;
  EXPECT_NE(tpl.find("occil.exe\" -u\""), std::string::npos) << tpl;
}

TEST_F(Traits, DebuggerExceptionsComeFromBothTablesAndNoFurther) {
  host::TLanguageException e;
  // The count is five entries from the first table plus three from the second. Index 4 is the last
  // of the first table, 5 maps to entry 0 of the second, and 7 maps to entry 2.
  EXPECT_EQ(T->GetLanguageExceptionCount(), 8);
  ASSERT_TRUE(T->GetLanguageException(4, e));
  EXPECT_EQ(e.Name, host::PasCppDefLangExceptions()[4].Name);
  ASSERT_TRUE(T->GetLanguageException(5, e));
  EXPECT_EQ(e.Name, host::DotNetDefLangExceptions()[0].Name);
  ASSERT_TRUE(T->GetLanguageException(7, e));
  EXPECT_EQ(e.Name, host::DotNetDefLangExceptions()[2].Name);
  // A marker in the output record shows that an index outside 0 to 7 returns false and leaves the
  // record as it was.
  e.Name = "kept";
  EXPECT_FALSE(T->GetLanguageException(8, e));
  EXPECT_FALSE(T->GetLanguageException(-1, e));
  EXPECT_EQ(e.Name, "kept");

  auto p = NewProject("/p");
  // The package folder comes before the output folder in the joined text. The second SetValue
  // replaces the bin that NewProject put in.
  p->Options.SetValue("PkgDllDir", "/out/dll");
  p->Options.SetValue("OutputDir", "/out/bin");
  EXPECT_EQ(T->GetDebugOutputDirs(p->AsInterface()), "/out/dll;/out/bin");
  // A null project gives an empty text and no exception.
  EXPECT_EQ(T->GetDebugOutputDirs(nullptr), "");
}

TEST_F(Traits, NewModuleNamesFollowTheAncestor) {
  // The first four fields are the inputs and the last four the expected outputs.
  struct {
    std::string File, Form;
    uint8_t Kind;
    std::string Ancestor;
    std::string OutFile, Ident, OutAncestor, OutForm;
  } cases[] = {
      {"/p/Unit3.pas", "", 0, "Form12", "/p/Unit3.pas", "Unit3", "Form12", "Form3"},
      {"/p/Unit3.pas", "", 2, "Form12", "/p/Unit3.pas", "Unit3", "Form12", ""},
      {"/p/Unit1.pas", "", 4, "", "/p/Unit1.pas", "Unit1", "DataModule", "DataModule1"},
      {"/p/Main.pas", "", 0, "", "/p/Main.pas", "Main", "Form", "MainForm"},
      {"/p/unit5.pas", "", 0, "Frame", "/p/unit5.pas", "unit5", "Frame", "unit5Frame"},  // "Unit" is case-sensitive
      {"/p/Unit2.pas", "Given", 0, "Form", "/p/Unit2.pas", "Unit2", "Form", "Given"},
  };
  // A name of the form Unit plus a number passes its number on: Unit3 with Form12 drops the 12 and
  // gives Form3. Other names are put in front of the ancestor, so Main with Form gives MainForm. A
  // form name supplied by the caller wins over both. Kind 2 gets no form name, and kind 4 without
  // an ancestor uses DataModule.
  for (const auto& c : cases) {
    // The last output starts as x to prove that the call clears it and does not merely leave it
    // alone.
    std::string file, ident, ancestor, form, extra = "x";
    T->GetNewModuleNames(c.File, c.Form, c.Kind, c.Ancestor, file, ident, ancestor, form, extra);
    EXPECT_EQ(file, c.OutFile);
    EXPECT_EQ(ident, c.Ident);
    EXPECT_EQ(ancestor, c.OutAncestor);
    EXPECT_EQ(form, c.OutForm) << c.File << " " << int(c.Kind);
    EXPECT_EQ(extra, "");
  }
  // Without a file name the host makes a unique one from the ancestor's base.
  std::string file, ident, ancestor, form, extra;
  T->GetNewModuleNames("", "", 0, "Form12", file, ident, ancestor, form, extra);
  EXPECT_EQ(ident, "Form1");
  // Form1 does not begin with Unit, so the form name is the identifier followed by the whole
  // ancestor, digits included.
  EXPECT_EQ(form, "Form1Form12");
}

TEST_F(Traits, ProjectImportCallbacks) {
  // The extension is compared without regard to case.
  EXPECT_EQ(ImportedProjectKind("/p/Pack.OPK"), "Package");
  EXPECT_EQ(ImportedProjectKind("/p/App.opr"), "VCLApplication");
  auto p = NewProject("/p");
  PrepareImportedProject(p.get());
  // Preparing the project adds a single assembly reference, with its path placed in the project's
  // folder.
  ASSERT_EQ(p->Entries.size(), 1u);
  EXPECT_EQ(p->Entries[0]->FileName, "/p/System.Drawing.dll");
  EXPECT_NE(dynamic_cast<host::TAssemblyFileEntry*>(p->Entries[0].get()), nullptr);
  EXPECT_EQ(p->Options.GetValue("NamespacePrefix"), "Varnel.Vcl");
}

TEST_F(Traits, InheritableCategoriesSitUnderThePersonalitysCategory) {
  // The getters are called before the manager is searched, because the category has to be
  // registered by the time FindCategory runs.
  EXPECT_EQ(T->GetInheritableFormsCategory(), "OrvaneDotNetInheritForms");
  EXPECT_EQ(T->GetInheritableUserControlsCategory(), "OrvaneDotNetInheritUserControls");
  auto* c = host::GalleryCategoryManager().FindCategory("OrvaneDotNetInheritUserControls");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Caption, "Inheritable UserControls");
  // The parent must exist before its Id is read, so this check stops the test on a null.
  ASSERT_TRUE(c->Parent);
  EXPECT_EQ(c->Parent->Id, "Varnel.Orvane.NET.New");
  // Asking again when the category is already present gives the same identifier.
  EXPECT_EQ(T->GetInheritableFormsCategory(), "OrvaneDotNetInheritForms");
  // The manager is global, so the categories are removed to keep them from other tests.
  host::GalleryCategoryManager().Clear();
}

// A project with an interop peer, as the managed side sees it.
class TFakeProject : public com::TInterfaced<host::IOTAProject, host::IInteropProjectProvider, host::IInteropNetProject,
                                             host::IOTAModule, host::IManagedOTAModule> {
public:
  // The project is its own interop peer, so a single object answers both the project queries and
  // the interop queries.
  com::IPtr<host::IInteropNetProject> GetInteropProject() override { return this; }
  com::HRESULT GetNamedValue(const std::string& name, std::string& value) override {
    // An unknown name still succeeds and gives an empty value; only OrvaneProvider has content.
    value = name == "OrvaneProvider" ? "Varnel.Orvane.Design, Version=1.0" : "";
    return com::S_OK;
  }
  // The managed and the native module interfaces each have their own GetFileName. This one, with
  // the output parameter, is what the fake PackageInstalled below calls.
  com::HRESULT GetFileName(std::string& f) override {
    f = "/p/Pack.opk";
    return com::S_OK;
  }
  std::string GetFileName() override { return "/p/Pack.opk"; }
  // The peer's other operations are not asked here.
  com::HRESULT GetFrameworkDirectory(const std::string&, std::string&) override { return com::E_NOTIMPL; }
  com::HRESULT ResolveAssembly(const std::string&, bool, const std::string&, std::string&, std::string&,
                               std::string&, bool&) override {
    return com::E_NOTIMPL;
  }
  com::HRESULT ImportTypeLibrary(const std::string&, const std::string&, const std::string&, int, std::string&,
                                 std::string&, bool&, bool&) override {
    return com::E_NOTIMPL;
  }
  com::HRESULT ImportActiveXControl(const std::string&, const std::string&, const std::string&, int, std::string&,
                                    std::string&, bool&) override {
    return com::E_NOTIMPL;
  }
  com::HRESULT IsNotCopiedLocally(const std::string&, bool&) override { return com::E_NOTIMPL; }
  com::HRESULT GetOrvaneAssemblyInfo(const std::string&, std::string&, bool&) override { return com::E_NOTIMPL; }
  com::HRESULT CheckAssembly(const std::string&) override { return com::E_NOTIMPL; }
  com::HRESULT ReferencesChanged() override { return com::E_NOTIMPL; }
  int GetModuleCount() override { return 0; }
  com::IPtr<host::IOTAModuleInfo> GetModule(int) override { return nullptr; }
  std::string GetPersonality() override { return OrvaneDotNetPersonality; }
  int GetModuleFileCount() override { return 0; }
  std::string GetModuleFileName(int) override { return {}; }
  com::IPtr<host::IOTAProject> GetOwner() override { return nullptr; }
  com::IPtr<host::IOTAEditor> PrimaryEditor() override { return nullptr; }
  void Activate() override {}
};

// A services object offering the managed services.
class TManagedServices : public com::TInterfaced<host::IManagedComponentService, host::IManagedCommandService,
                                                 host::IOTAModuleServices> {
public:
  // The list holds an empty item, a name without a dot and two dotted names, so splitting and
  // shortening are both exercised.
  std::string Names = "Vendor.Controls.Grid;;Plain;A.B";
  // Calls are kept in order, so one comparison at the end covers what was called and what was not.
  std::vector<std::string> Calls;
  com::IPtr<host::IOTAProject> Active;
  com::HRESULT GetComponentSource(const std::string& name, std::string& text) override {
    text = "source of " + name;
    return com::S_OK;
  }
  com::HRESULT GetRegisteredComponents(std::string& names) override {
    names = Names;
    return com::S_OK;
  }
  // The module's file name goes into the log to show which project was handed over.
  com::HRESULT PackageInstalled(host::IManagedOTAModule* module, const std::string& name) override {
    std::string f;
    module->GetFileName(f);
    Calls.push_back("installed " + name + " in " + f);
    return com::S_OK;
  }
  com::HRESULT GetItem(const std::string& name, host::IManagedCommand** item) override {
    Calls.push_back("item " + name);
    *item = nullptr;
    // Success comes with a null item, so the caller has to cope with a command that was accepted
    // but returned no object.
    return name == "bad" ? com::E_FAIL : com::S_OK;
  }
  com::IPtr<host::IOTAProject> GetActiveProject() override { return Active; }
};

TEST_F(Traits, ManagedServicesAnswerThroughTheServicesObject) {
  com::IPtr<TManagedServices> services(new TManagedServices());
  com::IPtr<TFakeProject> project(new TFakeProject());
  services->Active = project.get();
  // The traits reach the services through this global, so it has to be set before the first call
  // below.
  host::VarnelIDEServices = services->AsInterface();
  rtl::TStringList list;
  RegisteredDotNetComponents(list);
  // Four parts less the empty one leave three. Each is cut to the text after its last dot, so A.B
  // becomes B.
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], "Grid");
  EXPECT_EQ(list[1], "Plain");
  EXPECT_EQ(list[2], "B");
  EXPECT_EQ(T->GetComponentSource("Grid"), "source of Grid");
  T->InvokeServiceCommand("Refresh");
  // The failing result code reaches the caller as an exception.
  EXPECT_THROW(T->InvokeServiceCommand("bad"), com::EOleError);

  // The quoted text joins the provider class with the assembly name that the project returns for
  // OrvaneProvider.
  EXPECT_EQ(T->GetCodeProvider(project.get()), "\"Varnel.Orvane.OrvaneCodeProvider,Varnel.Orvane.Design, Version=1.0\"");
  auto plain = NewProject("/p");
  // A project from the fixture has no interop peer, so the cast fails.
  EXPECT_THROW(T->GetCodeProvider(plain.get()), rtl::EInvalidCast);

  // Installed only while a component is being added; the name is cleared after.
  T->PackageInstalled();
  host::BaseComponentName = "TGrid";
  T->PackageInstalled();
  EXPECT_EQ(host::BaseComponentName, "");
  // Just one installed line is present, so the call made without a component name never reached
  // the service. The bad item is listed because the fake logs before it fails.
  EXPECT_EQ(services->Calls, (std::vector<std::string>{"item Refresh", "item bad", "installed TGrid in /p/Pack.opk"}));
  // Clearing the global sets up the checks below and also keeps a pointer to this test's object
  // from reaching later tests.
  host::VarnelIDEServices = nullptr;
  // Without the services the casts fail as the host's cast error.
  EXPECT_THROW(T->GetComponentSource("Grid"), rtl::EInvalidCast);
  list.Clear();
  EXPECT_THROW(RegisteredDotNetComponents(list), rtl::EInvalidCast);
}

}  // namespace
