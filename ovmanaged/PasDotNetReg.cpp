/*
 * Ties the managed Pascal personality to the host. IDERegister creates the start-up component,
 * publishes one trait object under many identifiers, registers options, file extensions and
 * gallery items, and last hooks the main form's events. MainFormCreated then installs the
 * component callback, MainFormDestroyed takes registrations back, and Finalization covers an
 * unload without that event. In between, the host questions the trait object, whose methods mostly
 * forward to host services, the option set or the creators. gStartup joins the two halves: it
 * borrows the trait pointer so that the compiler can be freed when the main form goes.
 */
#include "ovmanaged/PasDotNetReg.h"
#include "ovmanaged/OrvaneDotNetAssemblyCompiler.h"
#include "ovmanaged/PasDotNetOptions.h"
#include "platform/host/ConsoleProcess.h"
#include "ovmanaged/PasDotNetCreators.h"
#include "platform/host/Creators.h"
#include "platform/host/GalleryCategories.h"
#include "platform/host/Icons.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/ManagedHost.h"
#include "platform/host/PascalKernel.h"
#include "platform/host/Personalities.h"
#include "platform/host/PersonalityServices.h"
#include <cctype>

namespace ovmanaged {

namespace {

// Owned here: IDERegister creates it, and both a repeated IDERegister and Finalization delete it.
// Null outside that span.
TProductStartup* gStartup = nullptr;
// Initialization calls not yet matched by Finalization. Only the step from 0 to 1 registers the
// repository creator, so two Initialization calls in a row register it once.
int gUnitCount = 0;

// The library's initialization entry, as the host's managed-compiler
// start-up calls it.
void OccInitialize() {
  // The entry is reached through the loaded library; when that is not loaded, the call returns
  // quietly instead of failing the host's start-up.
  if (dotnet::CompilerLibraryLoaded()) dotnet::OccLibrary().OccInitialize();
}

// Turns a failed HRESULT into an exception, so code after a Check runs only when the call
// succeeded.
void Check(com::HRESULT hr) { com::OleCheck(hr); }

}  // namespace

// ---- trait answers

com::IPtr<host::ICompiler> TPascalDotNetPersonalityTraits::GetCompiler() {
  // Created on the first request and the same object from then on. FCompiler holds the reference;
  // FAdapter is a plain pointer to the same object, so the two must be set together.
  if (!FCompiler) {
    FAdapter = new TCompilerAdapter();
    FCompiler = FAdapter;
  }
  return FCompiler;
}

// Maps one index range onto two tables: 0 to 4 read the Pascal entries, 5 to 7 the .NET ones, so
// index 6 is net[1]. On a false return the caller's record is left untouched.
bool TPascalDotNetPersonalityTraits::GetLanguageException(int index, host::TLanguageException& exception) {
  // The two host tables hold what the count says; an index past them is
  // refused rather than read beyond the table.
  const auto& pas = host::PasCppDefLangExceptions();
  const auto& net = host::DotNetDefLangExceptions();
  if (index < 0 || index >= GetLanguageExceptionCount()) return false;
  const host::TLanguageException* e = nullptr;
  // The split is fixed at 5 and does not follow the size of the first table: were that to hold
  // four entries, index 4 would be refused, not passed on to net[0].
  if (index < 5) {
    if (static_cast<size_t>(index) < pas.size()) e = &pas[static_cast<size_t>(index)];
  } else if (static_cast<size_t>(index - 5) < net.size()) {
    e = &net[static_cast<size_t>(index - 5)];
  }
  if (!e) return false;
  exception.Name = e->Name;
  exception.Description = e->Description;
  exception.Code = e->Code;
  exception.Flags = e->Flags;
  return true;
}

// Grows one path list by handing the text so far and the next option value to AppendPath, in the
// order of the names below. An object that is no custom project, or a project without options,
// gives an empty string.
std::string TPascalDotNetPersonalityTraits::GetDebugOutputDirs(com::IInterface* project) {
  com::IPtr<host::ICustomProject> custom;
  if (!com::Supports(project, custom) || !custom->GetProjectOptions()) return {};
  host::TProjectOptions* o = custom->GetProjectOptions();
  std::string dirs;
  for (const char* name : {"PkgDllDir", "PkgDcpDir", "OutputDir"}) dirs = host::AppendPath(dirs, o->GetValue(name));
  return dirs;
}

std::string TPascalDotNetPersonalityTraits::GetDebugFileFilter() { return host::GetCommonDebugFileFilter(); }

host::HICON TPascalDotNetPersonalityTraits::GetPersonalityBitmap() {
  // A bitmap that cannot be loaded is not kept: the next call tries again.
  if (!FBitmap) FBitmap = host::LoadPackageIcon(nullptr, OrvaneDotNetBitmap);
  return FBitmap;
}

// Raises EInvalidCast both when the project offers no interop provider and when the provider
// returns no interop project, so a caller gets either a complete provider string or an exception.
std::string TPascalDotNetPersonalityTraits::GetCodeProvider(host::IOTAProject* project) {
  com::IPtr<host::IInteropProjectProvider> provider;
  if (!com::Supports(project, provider)) throw rtl::EInvalidCast("Interface not supported");
  com::IPtr<host::IInteropNetProject> interop = provider->GetInteropProject();
  if (!interop) throw rtl::EInvalidCast("Interface not supported");
  std::string text;
  Check(interop->GetNamedValue("OrvaneProvider", text));
  // The text lands inside double quotes on a tool's command line.
  text = rtl::StringReplace(text, "\"", "", {rtl::rfReplaceAll});
  // A value a"b has become ab by now and gives "Varnel.Orvane.OrvaneCodeProvider,ab", outer quotes
  // included. A quote left inside would end the argument early.
  return "\"Varnel.Orvane.OrvaneCodeProvider," + text + "\"";
}

// The result is a format string, not a finished command: the caller still has to fill in two
// texts.
std::string TPascalDotNetPersonalityTraits::GetCompilerCommandTemplate() {
  std::string bin = rtl::IncludeTrailingPathDelimiter(host::GetHostExeFolder());
  // The library search path is the options' "Search Path" (the .NET library
  // options); a '%' in it would be read as a placeholder by the caller's Format.
  std::string libraryPath = host::ExpandRootMacro(host::EnvironmentList().Value("DotNetLibraryPath"));
  // A path ending in Lib%1 becomes Lib%%1, which Format turns back into a single sign. The
  // doubling comes after the macro expansion so that signs brought in by the expansion are covered
  // too.
  libraryPath = rtl::StringReplace(libraryPath, "%", "%%", {rtl::rfReplaceAll});
  // The two "%s" are meant to survive into the result: the first is the value of -X, the second
  // the last argument. Their order is part of the contract with the caller.
  return host::QuoteFileName(bin + "occil.exe") + " -u\"" + libraryPath +
         "\" -LUVarnel.Orvane;System.Data -X\"%s\" \"%s\"";
}

// The parent category is requested here as well, so the answer does not rely on a repository item
// having asked for it earlier. The child's Id is what the host gets.
std::string TPascalDotNetPersonalityTraits::GetInheritableFormsCategory() {
  auto& m = host::GalleryCategoryManager();
  host::TGalleryCategory& parent = m.AddCategory(nullptr, OrvaneGalleryCategory, host::_sNewOrvaneDotNetProjects);
  return m.AddCategory(&parent, OrvaneInheritFormsCategory, sInheritableItems).Id;
}

// Takes the same steps under the same parent as GetInheritableFormsCategory; the child's id and
// caption differ.
std::string TPascalDotNetPersonalityTraits::GetInheritableUserControlsCategory() {
  auto& m = host::GalleryCategoryManager();
  host::TGalleryCategory& parent = m.AddCategory(nullptr, OrvaneGalleryCategory, host::_sNewOrvaneDotNetProjects);
  return m.AddCategory(&parent, OrvaneInheritUserControlsCategory, sInheritableUserControls).Id;
}

bool TPascalDotNetPersonalityTraits::GetToggleEnabled() { return host::GetToggleFormUnitEnabled(); }
std::string TPascalDotNetPersonalityTraits::GetToggleCaption() { return host::GetToggleFormUnitCaption(); }
void TPascalDotNetPersonalityTraits::ToggleFormUnit() { host::ToggleFormUnit(); }

// A failing lookup or a failing command raises, whereas a lookup that succeeds without yielding a
// command is ignored.
void TPascalDotNetPersonalityTraits::InvokeServiceCommand(const std::string& name) {
  auto service = host::ServicesAs<host::IManagedCommandService>();
  com::IPtr<host::IManagedCommand> item;
  Check(service->GetItem(name, reinterpret_cast<host::IManagedCommand**>(item.put())));
  if (item) Check(item->Invoke());
}

// Two kinds of failure are kept apart: a project without the automation interface or without a
// reference list is passed over silently, while a call that reports an error raises.
void TPascalDotNetPersonalityTraits::AddReference(com::IInterface* project, const std::string& reference) {
  com::IPtr<host::IDotNetProjectAutomation> automation;
  if (!com::Supports(project, automation)) return;
  com::IPtr<host::IOTAReferences> references;
  Check(automation->Get_References(reinterpret_cast<host::IOTAReferences**>(references.put())));
  if (!references) return;
  // Add hands back the new reference through an out parameter; it is not used further and is
  // released on return.
  com::IPtr<host::IOTAReference> added;
  Check(references->Add(reference, reinterpret_cast<host::IOTAReference**>(added.put())));
}

com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::CreateComponentSource(const std::string&,
                                                                                  const std::string&,
                                                                                  const std::string&,
                                                                                  const std::string&,
                                                                                  com::IInterface*) {
  // The component creator comes with the personality's creators.
  return nullptr;
}

void TPascalDotNetPersonalityTraits::GetRegisteredComponents(rtl::TStrings& list) {
  host::GetRegisteredDotNetComponents(list);
}

std::string TPascalDotNetPersonalityTraits::GetComponentSource(const std::string& name) {
  auto service = host::ServicesAs<host::IManagedComponentService>();
  std::string text;
  Check(service->GetComponentSource(name, text));
  return text;
}

// Reports the component named in host::BaseComponentName to the component service. An empty name
// means nothing is waiting to be reported.
void TPascalDotNetPersonalityTraits::PackageInstalled() {
  if (host::BaseComponentName.empty()) return;
  // Empties the name on every way out below, the exceptions included, so that a failed report is
  // not repeated for the next package.
  struct TClear {
    ~TClear() { host::BaseComponentName.clear(); }
  } clear;
  // A project published by the package state wins over the active one, since the package being
  // changed need not be the project the user has active.
  com::IPtr<com::IInterface> project = PasDotNetReg::PackageStateProject
                                           ? com::IPtr<com::IInterface>(PasDotNetReg::PackageStateProject.get())
                                           : com::IPtr<com::IInterface>(host::GetActiveProject().get());
  com::IPtr<host::IOTAModule> module;
  if (!com::Supports(project, module)) throw rtl::EInvalidCast("Interface not supported");
  com::IPtr<host::IManagedOTAModule> managed = host::CreateNetOtaModule(module.get());
  // Without a managed module there is nothing to report to; the guard above still clears the name.
  if (!managed) return;
  auto service = host::ServicesAs<host::IManagedComponentService>();
  Check(service->PackageInstalled(managed.get(), host::BaseComponentName));
}

// The package states, code managers, creators, option fields and options
// pages come with the personality's project model.
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::CreatePackageState(com::IInterface*) { return nullptr; }
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::CreatePackageCodeManager(com::IInterface*) {
  return nullptr;
}
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::NewPackage(const std::string&) { return nullptr; }
// Read afresh at each call, because the event exists only while the options are registered. The
// pointer must not be used after UnRegisterPasDotNetEnvironmentOptions.
void* TPascalDotNetPersonalityTraits::GetOptionsChangedEvent() { return EvLibraryOptionsChanged; }

// An unknown index and unregistered options both read as empty text, which a caller cannot tell
// from a field that is really empty.
std::string TPascalDotNetPersonalityTraits::GetOptionField(int index) {
  host::TPropField* f = OptionFieldOfIndex(index);
  return f ? f->GetEditText() : std::string();
}

// Changes one field but saves the whole property set. While the options are not registered,
// nothing is written or saved.
void TPascalDotNetPersonalityTraits::SetOptionField(int index, const std::string& value) {
  if (host::TPropField* f = OptionFieldOfIndex(index)) f->SetEditText(value);
  // Saved also for an index that names no field, as callers expect a save.
  if (PasDotNetEnvOptions) PasDotNetEnvOptions->LibraryOpts.SavePropValues();
}
// Leaves the list as it came, so no options page is removed.
void TPascalDotNetPersonalityTraits::FilterPages(rtl::TStrings&) {}
// The cast fixes ISourceCreator as the interface through which the creator becomes an IInterface;
// callers query the result for another interface if they need one.
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetUnitCreator(const std::string& fileName) {
  return com::IPtr<com::IInterface>(static_cast<host::ISourceCreator*>(new PasDotNetCreators::TNewDotNetUnitCreator(fileName)));
}
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetFormCreator(const std::string& fileName,
                                                                          const std::string& formName,
                                                                          const std::string& ancestor) {
  return com::IPtr<com::IInterface>(static_cast<host::ISourceCreator*>(
      new PasDotNetCreators::TDotNetVCLFormCreator(fileName, formName, ancestor)));
}
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetTextCreator(const std::string& fileName) {
  // The repository item lives just for this call; the module creator it makes is what the caller
  // receives.
  PasDotNetCreators::TNewTextFile item;
  return com::IPtr<com::IInterface>(item.DoGetModuleCreator(fileName).get());
}
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetApplicationCreator(const std::string&) {
  return nullptr;
}
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetLibraryCreator(const std::string&) { return nullptr; }
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetConsoleCreator(const std::string&) { return nullptr; }
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetPackageCreator(const std::string&) { return nullptr; }
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetPackageSourceCreator(com::IInterface*) {
  return nullptr;
}

// The file name comes from the creator, so an object that is no IToolsProjectCreator ends in
// nullptr before the kind is looked at. Kinds are compared without regard to case, and an unknown
// one gives nullptr.
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetProjectCreator(const std::string& kind,
                                                                             com::IInterface* creator) {
  com::IPtr<host::IToolsProjectCreator> project;
  if (!com::Supports(creator, project)) return nullptr;
  std::string fileName = project->GetFileName();
  if (rtl::SameText(kind, "Application")) return GetApplicationCreator(fileName);
  if (rtl::SameText(kind, "Library")) return GetLibraryCreator(fileName);
  if (rtl::SameText(kind, "Console")) return GetConsoleCreator(fileName);
  if (rtl::SameText(kind, "Package")) return GetPackageCreator(fileName);
  return nullptr;
}

// Works like GetProjectCreator with the module kinds. Form passes the form name and ancestor on;
// Unit and Text need the file name alone.
com::IPtr<com::IInterface> TPascalDotNetPersonalityTraits::GetModuleCreator(const std::string& kind,
                                                                            com::IInterface* creator) {
  com::IPtr<host::IToolsModuleCreator> module;
  if (!com::Supports(creator, module)) return nullptr;
  if (rtl::SameText(kind, "Form"))
    return GetFormCreator(module->GetImplFileName(), module->GetFormName(), module->GetAncestorName());
  if (rtl::SameText(kind, "Unit")) return GetUnitCreator(module->GetImplFileName());
  if (rtl::SameText(kind, "Text")) return GetTextCreator(module->GetImplFileName());
  return nullptr;
}

// Fills in whatever names the caller left empty, each from the ones settled before it: ancestor,
// file name, unit name, then form name. The order of the steps below therefore matters.
void TPascalDotNetPersonalityTraits::GetNewModuleNames(const std::string& fileName, const std::string& formName,
                                                       uint8_t kind, const std::string& ancestor,
                                                       std::string& outFileName, std::string& unitIdent,
                                                       std::string& outAncestor, std::string& outFormName,
                                                       std::string& extra) {
  outFormName = formName;
  // A given ancestor is kept. Without one, kind 4 starts from "DataModule" and the other kinds
  // from "Form".
  outAncestor = ancestor.empty() ? (kind == 4 ? "DataModule" : "Form") : ancestor;
  outFileName = fileName;
  // The base loses its trailing digits while outAncestor keeps them. With ancestor Form1 and unit
  // Unit3 the form becomes Form3, not Form13.
  std::string base = outAncestor;
  while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
  // Only an empty file name is replaced; a given one is taken as it is, with no test for
  // uniqueness here.
  if (outFileName.empty()) outFileName = host::MakeUniqueModuleName(base, true, "", true, false);
  unitIdent = host::ExtractModuleName(outFileName);
  // A given form name stays, and kind 2 leaves an empty one empty.
  if (outFormName.empty() && kind != 2) {
    // With the default ancestor, Unit3 gives Form3, since the number after "Unit" is moved to the
    // base, and a unit named Main gives MainForm.
    if (rtl::StartsStr("Unit", unitIdent)) outFormName = base + unitIdent.substr(4);
    else outFormName = unitIdent + outAncestor;
  }
  extra.clear();
}

// These items sit directly in the parent category, beside the two inheritable ones added under it.
std::string TOrvaneDotNetProjectRepositoryItem::GetCategory() {
  return host::GalleryCategoryManager().AddCategory(nullptr, OrvaneGalleryCategory, host::_sNewOrvaneDotNetProjects).Id;
}

// ---- callbacks

void RegisteredDotNetComponents(rtl::TStrings& list) {
  auto service = host::ServicesAs<host::IManagedComponentService>();
  std::string names;
  Check(service->GetRegisteredComponents(names));
  // The service returns one text with semicolons between the names; a doubled or closing semicolon
  // yields empty pieces, which are skipped.
  for (const std::string& piece : rtl::SplitString(names, ";")) {
    if (piece.empty()) continue;
    size_t dot = piece.rfind('.');
    // Varnel.Vcl.TButton is listed as TButton, and a name without a dot as it stands. Two
    // components that differ only in their namespace thus appear under the same name.
    list.Add(dot == std::string::npos ? piece : piece.substr(dot + 1));
  }
}

// The two settings are independent: a project that takes no files still gets its namespace prefix,
// and one without options still gets the assembly.
void PrepareImportedProject(host::ICustomProject* project) {
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (com::Supports(project, files)) files->AddFile("System.Drawing.dll", false);
  if (project && project->GetProjectOptions()) project->GetProjectOptions()->SetValue("NamespacePrefix", "Varnel.Vcl");
}

// Tools.OPK counts as a package because case is ignored; other extensions, or none, make an
// application.
std::string ImportedProjectKind(const std::string& fileName) {
  return rtl::SameText(rtl::ExtractFileExt(fileName), ".opk") ? "Package" : "VCLApplication";
}

// ---- the start-up component

TProductStartup::TProductStartup() : vcl::TComponent(nullptr) {}

// The handlers hold a plain pointer to this object and must be gone before it is. An id of 0 means
// AddHandlers has not run.
TProductStartup::~TProductStartup() {
  if (FCreatedHandler) host::MainFormCreated().Remove(FCreatedHandler);
  if (FDestroyedHandler) host::MainFormDestroyed().Remove(FDestroyedHandler);
}

// Call it once per object: a second call would overwrite the ids, and the destructor could no
// longer remove the first pair.
void TProductStartup::AddHandlers() {
  FCreatedHandler = host::MainFormCreated().Add([this](rtl::TObject*) { MainFormCreated(); });
  FDestroyedHandler = host::MainFormDestroyed().Add([this](rtl::TObject*) { MainFormDestroyed(); });
}

void TProductStartup::MainFormCreated() {
  host::GetDotNetComponents = &RegisteredDotNetComponents;
  host::CommonCreateDirectories(OrvaneDotNetPersonality, false, 1);
  host::CommonCreateDirectories(OrvaneDotNetPersonality, false, 2);
}

void TProductStartup::MainFormDestroyed() {
  // Frees the compiler but leaves the adapter object alive, as the host may still hold references
  // to it. Both pointers can be null: Traits before RegisterTraits, the adapter before the first
  // GetCompiler.
  if (Traits && Traits->CompilerAdapter()) Traits->CompilerAdapter()->FreeCompiler();
  // The host would call into this package after it unloads otherwise.
  using TProc = void (*)(rtl::TStrings&);
  // The target is found only if its type is exactly TProc, and it is cleared only if it is this
  // function, so a callback installed by someone else meanwhile stays in place.
  if (const TProc* p = host::GetDotNetComponents.target<TProc>(); p && *p == &RegisteredDotNetComponents)
    host::GetDotNetComponents = nullptr;
  host::ProjectImportUnRegister(OrvaneDotNetPersonality);
  UnRegisterAssemblyProjectSupport();
  host::CommonUnregister(OrvaneDotNetPersonality);
  // Finalization calls this again, so it has to tolerate options that are already unregistered.
  UnRegisterPasDotNetEnvironmentOptions();
}

// ---- registration

namespace PasDotNetReg {

com::IPtr<host::ICustomProject> PackageStateProject;

TProductStartup* ProductStartup() { return gStartup; }

namespace {
// Needs gStartup to exist. The local reference ends with this function, so gStartup->Traits stays
// valid only as long as the host keeps the registered object.
void RegisterTraits() {
  com::IPtr<TPascalDotNetPersonalityTraits> traits(new TPascalDotNetPersonalityTraits());
  // The compiler adapter exists from the start.
  traits->GetCompiler();
  host::CommonRegister(OrvaneDotNetPersonality);
  com::IPtr<host::IOTAPersonalityServices> services = host::PersonalityServices();
  // The twenty identifiers of the registration, in its order: the seventh
  // is one the object does not answer (a query for it finds no trait), and
  // the module-creator trait is not among them; the host's trait lookup
  // still finds it on the registered object.
  const rtl::TGUID ids[] = {host::IFileExtensionTrait::IID,     host::ICompilerTrait::IID,
                            host::ICreatorKindTrait::IID,       host::IDebuggerTrait::IID,
                            host::IDebuggerLanguageTrait::IID,  host::IInheritableCategoryTrait::IID,
                            IID_UnansweredTrait,                host::ICodeDomProviderSwitches::IID,
                            host::IPackageSupportTrait::IID,    host::IFormExtensionTrait::IID,
                            host::IComponentSourceTrait::IID,   host::IPackageInstalledTrait::IID,
                            host::IAddReferenceTrait::IID,      host::IServiceCommandTrait::IID,
                            host::INewPackageTrait::IID,        host::IHighlighterTrait::IID,
                            host::IFormUnitToggleTrait::IID,    host::IOptionFieldTrait::IID,
                            host::IPersonalityInfoTrait::IID,   host::IOptionsPageFilterTrait::IID};
  for (const rtl::TGUID& id : ids) services->AddPersonalityTrait(OrvaneDotNetPersonality, id, traits->AsInterface());
  host::ProjectImportRegister(OrvaneDotNetPersonality, sOrvaneDotNetDisplayName, &PrepareImportedProject,
                              &ImportedProjectKind);
  gStartup->Traits = traits.get();
}
}  // namespace

void Initialization() {
  // Once per load; the package does not undo it (the host drops it at unload).
  if (gUnitCount++ == 0) host::GalleryManager().RegisterCreator(new TOrvaneDotNetProjectRepositoryCreator());
}

void Finalization() {
  if (gUnitCount > 0) --gUnitCount;
  // The destructor takes the main-form handlers off, so that no later event runs code of the
  // unloaded package.
  delete gStartup;
  gStartup = nullptr;
  // Releases the project now; as a global the reference would otherwise last until static
  // destruction.
  PackageStateProject = nullptr;
  // Unloaded without the main form going away first.
  UnRegisterPasDotNetEnvironmentOptions();
}

// The order matters: gStartup is created before RegisterTraits stores the trait pointer in it, and
// AddHandlers comes last so that a main-form event finds the registration complete.
void IDERegister() {
  host::RegisterDotNetProjectSupport(true);
  host::EnvironmentList().AddVariable(OrvaneEnvironmentVariable, host::ExpandRootMacro(host::RootMacro()), 0, true);
  host::InitPersonalityServices();
  host::PersonalityServices()->RegisterPersonality(OrvaneDotNetPersonality);
  // The host's table of personalities: units of one ".pas" file, forms for
  // the .NET designer; projects are read as the host's project files until
  // the personality's own project files are read.
  host::RegisterPersonality({OrvaneDotNetPersonality, ".pas", "", "nfm", host::pfkNative});
  host::PascalDotNetCompilerInit(&OccInitialize);
  // On a repeated registration the old component goes first and takes its handlers with it, so the
  // events do not reach two components.
  delete gStartup;
  gStartup = new TProductStartup();
  RegisterTraits();
  RegisterAssemblyProjectSupport();
  RegisterPasDotNetEnvironmentOptions();
  host::RegisterProjectFileExtension(OrvaneDotNetPersonality, ".oproj");
  PasDotNetCreators::RegisterGalleryItems();
  gStartup->AddHandlers();
}

}  // namespace PasDotNetReg

}  // namespace ovmanaged
