/*
 * Decides which entries of the new-item gallery are visible and, when one is picked, builds the
 * creator from which the host makes the project or file. The visibility rules ask the active
 * project for marker interfaces and compare the current personality. For the file items built on
 * TO4ONetTemplateItem, Selected asks the item for its creator, and the creator takes its folder
 * and project from a target looked up once and cached for that run. RegisterGalleryItems ties
 * these classes to their categories and has to run before the gallery can offer them.
 */
#include "ovmanaged/PasDotNetCreators.h"
#include "ovmanaged/PasDotNetComIntf.h"
#include "platform/host/EnvironmentServices.h"
#include "platform/host/GalleryCategories.h"
#include "platform/host/ProjectMarkers.h"
#include "platform/host/Services.h"

namespace ovmanaged::PasDotNetCreators {

using namespace host::GalleryItems;

namespace {

// The same text as OrvaneDotNetPersonality in PasDotNetComIntf.h, which the compiler class answers
// with. The two are separate literals, so a change to one must be made to the other.
const std::string kPersonality = "OrvaneDotNet.Personality";

// The visibility rules below reach this only after HasActive has said yes, so the pointer handed
// to Supports is not null there. A new rule should keep that order.
template <class I>
bool ActiveAnswers() {
  return com::Supports(host::GetActiveProject().get(), I::IID);
}
bool HasActive() { return host::GetActiveProject() != nullptr; }
// SameText ignores case, so a personality that differs only in letter case still matches.
bool PersonalityCurrent() { return rtl::SameText(CurrentPersonality(), kPersonality); }
// V, W, L, Y and X of the visibility rules.
bool V() { return ActiveAnswers<host::IVCLFormsProjectMarker>(); }
bool W() { return ActiveAnswers<host::IWinFormsProjectMarker>(); }
bool L() { return ActiveAnswers<host::ILibraryProjectMarker>(); }
bool Y() { return ActiveAnswers<host::IAnyFrameworkProjectMarker>(); }
bool X() { return ActiveAnswers<host::IResXProjectMarker>(); }

// Works on the active project, not on the target an item may have cached. A project without
// IPackageRequiresSupport is left as it is, with no error, so callers need not test for a package
// first.
void AddRequires(bool winForms) {
  com::IPtr<host::IPackageRequiresSupport> support;
  if (!com::Supports(host::GetActiveProject().get(), support)) return;
  if (winForms) support->AddWinFormsRequires();
  else support->AddVCLFormsRequires();
}

// A preset name, or PreNameOrvaneProjects, leaves naming to the base class. That call is qualified
// on purpose: a plain virtual call would land in the override of TNewPackage or TNewLibrary, which
// calls this function again without end. Otherwise the mask is joined straight to the start-up
// folder, for a package as folder plus "Package%d.opk", so StartupDir must end with a delimiter.
std::string NameOfPackageOrLibrary(TNewO4ONetApplication& item) {
  if (!item.ProjectFileName.empty() || PreNameOrvaneProjects) return item.TNewApplicationItem::GetProjectFileName();
  return host::UniqueProjectName(host::StartupDir() + item.GetFileNameMask(), OrvaneProjectExtensions);
}

}  // namespace

// Asks the IDE's environment service for the folder and takes the host default when that service
// is not there. The delimiter is ensured before the subfolder is added and another one follows it,
// so the result can be joined directly with a template file name.
std::string OrvaneTemplateDir() {
  com::IPtr<host::IIdeEnvironmentServices> env;
  std::string dir = com::Supports(host::VarnelIDEServices, env) ? env->GetTemplateDirectory()
                                                                : host::DefaultTemplateDirectory();
  return rtl::IncludeTrailingPathDelimiter(dir) + OrvaneTemplateSubdir + rtl::PathDelim;
}

// ---- creators

void TVCLDotNetProjectCreator::CreateDefaultModule(host::TDocModule* project) {
  // The references go to the project being made; the active project only
  // stands in when that one cannot take them.
  com::IPtr<host::IOTAProject> target = project ? com::QueryIntf<host::IOTAProject>(project->GetModuleIntf()) : nullptr;
  // The target is still null here when no project was passed or it is no IOTAProject, so both of
  // these cases also end at the active project.
  if (!com::Supports(target.get(), host::ICustomProjectGroupProject::IID)) target = host::GetActiveProject();
  if (target) {
    if (!com::Supports(target.get(), host::ICustomProjectGroupProject::IID))
      throw rtl::EInvalidCast("Interface not supported");
    host::AddProjectReferences(target.get(), {"System.dll", "System.Data.dll", "System.Configuration.Install.dll",
                                              "System.Drawing.dll", "System.XML.dll"});
  }
  // The item is only a tool for making the form and is destroyed on return. Going through
  // CreateForm bypasses the item's Selected, so AddRequires is not run for the first form.
  auto form = std::make_unique<TNewDotNetVCLFormItem>();
  host::TSourceModule* module = form->CreateForm(true, project);
  if (module) module->NewFile = GetUnNamed();
}

// Stricter than the VCL project creator: there is no fallback to the active project, and a null
// project or one without file support throws.
void TOrvaneDotNetPackageCreator::CreateDefaultModule(host::TDocModule* project) {
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (!project || !com::Supports(project->GetModuleIntf().get(), files))
    throw rtl::EInvalidCast("Interface not supported");
  files->AddFile("Varnel.Orvane.dll", false);
}

void TDotNetVCLComponentCreator::GetUnits(rtl::TStrings& units) {
  // The ancestor's own units; the headless host's .NET designer names none
  // beyond the class library's.
  host::TPascalComponentSourceCreator::GetUnits(units);
  // Cuts at the last dot, so an ancestor "A.B.TThing" adds the unit "A.B". A name without a dot
  // adds nothing.
  std::string ancestor = AncestorClass;
  size_t dot = ancestor.rfind('.');
  if (dot != std::string::npos) AddUnitName(units, ancestor.substr(0, dot));
}

// The value starts with a comma because it continues a uses list: the ancestor
// "System.Windows.Forms.Form" gives ", System.Windows.Forms". For an ancestor without a dot no
// entry is added at all, not an empty one.
void TWinFormSourceCreator::GetValues(host::TTemplateValues& values) {
  TOrvaneSourceCreator::GetValues(values);
  size_t dot = AncestorName.rfind('.');
  if (!AncestorName.empty() && dot != std::string::npos)
    values.emplace_back("AdditonalUsesList", ", " + AncestorName.substr(0, dot));
}

// The base constructor takes mainEntry before the ancestor, the reverse of the order here. An
// empty ancestor becomes the stock Windows Forms control. As this class does not derive from
// TWinFormSourceCreator, a dotted ancestor adds no "AdditonalUsesList" value.
TUserControlSourceCreator::TUserControlSourceCreator(std::string unitName, com::IPtr<host::IOTAProject> project,
                                                     std::string ancestorName, bool mainEntry)
    : TOrvaneSourceCreator(std::move(unitName), std::move(project), mainEntry,
                           ancestorName.empty() ? "System.Windows.Forms.UserControl" : std::move(ancestorName),
                           "UserControlTemplate.pas") {}

// ---- project items

std::string TNewO4ONetApplication::GetPersonality() { return kPersonality; }

// Uses the host's console creator as it is, so unlike the other project items this one does not go
// through OrvaneTemplateDir.
com::IPtr<host::IProjectCreator> TNewConsoleApplication::GetProjectCreator() {
  return com::IPtr<host::IProjectCreator>(new host::TPascalConsoleCreator(GetProjectFileName()));
}

std::string TNewPackage::GetProjectFileName() { return NameOfPackageOrLibrary(*this); }
com::IPtr<host::IProjectCreator> TNewPackage::GetProjectCreator() {
  return com::IPtr<host::IProjectCreator>(new TOrvaneDotNetPackageCreator(GetProjectFileName()));
}

std::string TNewLibrary::GetProjectFileName() { return NameOfPackageOrLibrary(*this); }
com::IPtr<host::IProjectCreator> TNewLibrary::GetProjectCreator() {
  return com::IPtr<host::IProjectCreator>(new TOrvaneDotNetLibraryCreator(GetProjectFileName()));
}

std::string TVCLNewApplication::GetPersonality() { return kPersonality; }
com::IPtr<host::IProjectCreator> TVCLNewApplication::GetProjectCreator() {
  return com::IPtr<host::IProjectCreator>(new TVCLDotNetProjectCreator(GetProjectFileName()));
}

// ---- file items

std::string TO4ONetTemplateItem::GetPersonality() { return kPersonality; }
bool TO4ONetTemplateItem::IsItemVisible() { return HasActive() && PersonalityCurrent(); }

// Null doubles as "not looked up yet", so while there is no active project each call asks again.
host::TDocModule* TO4ONetTemplateItem::GetTargetProjectModule() {
  if (!FTargetProjectModule) FTargetProjectModule = host::ActiveProjectDocModule();
  return FTargetProjectModule;
}

com::IPtr<host::IOTAProject> TO4ONetTemplateItem::GetTargetProject() {
  host::TDocModule* module = GetTargetProjectModule();
  com::IPtr<host::IOTAProject> project;
  if (module && com::Supports(module->GetModuleIntf().get(), project)) return project;
  return host::GetActiveProject();
}

// A project with the personality marker chooses its own folder for new files; for others it is the
// folder of the project file.
std::string TO4ONetTemplateItem::GetTargetDirectory() {
  com::IPtr<host::IOTAProject> project = GetTargetProject();
  if (!project) return {};
  com::IPtr<host::IPersonalityProjectMarker> marker;
  if (com::Supports(project.get(), marker)) return marker->GetNewFileDirectory();
  return rtl::ExtractFilePath(project->GetFileName());
}

// The guard clears the cached target when the call ends, also when making the creator or module
// throws. Without it the next run could use a project that is no longer active or no longer
// exists. Until then the creator and the new module share one target.
void TO4ONetTemplateItem::Selected(int) {
  struct TForget {
    host::TDocModule*& Field;
    ~TForget() { Field = nullptr; }
  } forget{FTargetProjectModule};
  com::IPtr<host::ISourceCreator> creator = GetModuleCreator();
  new host::TSourceModule(creator.get(), GetTargetProjectModule(), {});
}

// The pattern is joined to the target folder before the unique name is sought, so numbering is per
// folder. With no target project the folder is empty and the bare pattern is used. winForms picks
// the creator class and with it which references are added.
com::IPtr<host::ISourceCreator> TO4ONetTemplateItem::MakeCreator(const std::string& pattern,
                                                                 const std::string& templateFile, bool winForms) {
  std::string file = host::MakeUniqueModuleName(GetTargetDirectory() + pattern, false, "", true, false);
  host::TBaseSourceCreator* c = winForms ? new TWinFormSourceCreator(file, GetTargetProject(), false, {}, templateFile)
                                         : new TOrvaneSourceCreator(file, GetTargetProject(), false, {}, templateFile);
  return com::IPtr<host::ISourceCreator>(c);
}

bool TNewClass::IsItemVisible() { return TO4ONetTemplateItem::IsItemVisible() && !V(); }
com::IPtr<host::ISourceCreator> TNewClass::GetModuleCreator() {
  return MakeCreator("Class%d.pas", "ClassTemplate.pas", false);
}

// Hidden only when V holds and neither Y nor L does. With v true and both others false the result
// is false; with v and l true the item is shown.
bool TNewComponent::IsItemVisible() {
  if (!TO4ONetTemplateItem::IsItemVisible()) return false;
  bool v = V(), y = Y(), l = L();
  return !v || y || l;
}
com::IPtr<host::ISourceCreator> TNewComponent::GetModuleCreator() {
  return MakeCreator("Component%d.pas", "ComponentTemplate.pas", true);
}
// The requirements come after the file has been made, so a failed creation leaves the package
// untouched.
void TNewComponent::Selected(int browseOption) {
  TO4ONetTemplateItem::Selected(browseOption);
  AddRequires(true);
}

bool TNewResXFile::IsItemVisible() {
  if (!TO4ONetTemplateItem::IsItemVisible()) return false;
  bool w = W(), y = Y(), l = L(), x = X();
  return w || y || l || x;
}
com::IPtr<host::ISourceCreator> TNewResXFile::GetModuleCreator() {
  return MakeCreator("Resource%d.resx", "ResourceTemplate.resx", false);
}

com::IPtr<host::ISourceCreator> TNewAssemblyInfo::GetModuleCreator() {
  return MakeCreator("AssemblyInfo%d.pas", "AssemblyInfoTemplate.pas", false);
}

std::string TNewDotNetUnit::GetPersonality() { return kPersonality; }
// Also offered with no project open, unlike the class, component and resource items. In a project
// of another personality it is hidden.
bool TNewDotNetUnit::IsItemVisible() { return PersonalityCurrent() || !HasActive(); }
com::IPtr<host::ISourceCreator> TNewDotNetUnit::GetModuleCreator() {
  std::string name = ModuleName.empty() ? host::MakeUniqueModuleName("Unit", true, ".pas", true, true) : ModuleName;
  return com::IPtr<host::ISourceCreator>(new TNewDotNetUnitCreator(name));
}

std::string TNewDotNetVCLDataModuleItem::GetPersonality() { return kPersonality; }
bool TNewDotNetVCLDataModuleItem::IsItemVisible() { return PersonalityCurrent(); }
com::IPtr<host::ISourceCreator> TNewDotNetVCLDataModuleItem::GetModuleCreator() {
  return com::IPtr<host::ISourceCreator>(new TDotNetDataModuleCreator(ModuleName, {}, {}));
}

std::string TNewVCLComponent::GetPersonality() { return kPersonality; }
// With no active project the item is shown whatever the personality; with one, the personality
// must match and one of the three markers must be present.
bool TNewVCLComponent::IsItemVisible() {
  if (!HasActive()) return true;
  if (!PersonalityCurrent()) return false;
  bool v = V(), y = Y(), l = L();
  return v || y || l;
}
void TNewVCLComponent::Selected(int) {
  // A false answer from CreateNewComponent leaves the project's requirements alone.
  if (CreateNewComponent(2)) AddRequires(false);
}

bool TNewDotNetVCLFormItem::IsItemVisible() {
  if (!HasActive() || !PersonalityCurrent()) return false;
  bool v = V(), y = Y(), l = L();
  return v || y || l;
}

host::TSourceModule* TNewDotNetVCLFormItem::CreateEmptyForm(host::TDocModule* module, const std::string& ancestorName) {
  com::IPtr<host::ISourceCreator> creator(new TDotNetVCLFormCreator(ModuleName, {}, ancestorName));
  auto* m = new host::TSourceModule(creator.get(), module, {});
  m->Show();
  return m;
}

// An empty ancestor is passed on as it is; the frame creator's GetAncestorName then answers
// "TFrame".
host::TSourceModule* TNewDotNetVCLFrame::CreateEmptyForm(host::TDocModule* module, const std::string& ancestorName) {
  com::IPtr<host::ISourceCreator> creator(new TDotNetVCLFrameCreator(ModuleName, {}, ancestorName));
  return new host::TSourceModule(creator.get(), module, {});
}

// TNewDotNetVCLFrame inherits this, so a frame picked in the gallery brings in the VCL
// requirements too.
void TNewDotNetVCLFormItem::Selected(int browseOption) {
  TNewFormItem::Selected(browseOption);
  AddRequires(false);
}

com::IPtr<host::ISourceCreator> TNewTextFile::DoGetModuleCreator(const std::string& fileName) {
  std::string name = fileName;
  // Files on disk count too: a new text file must not take over one.
  for (int i = 1; name.empty(); ++i) {
    std::string candidate = rtl::Format("%sFile%d.txt", {host::StartupDir(), i});
    // An open module may not be saved yet, so both places are checked. If File1.txt is open and
    // File2.txt is on disk, the loop stops at File3.txt.
    if (!host::FindDocModule(candidate) && !rtl::FileExists(rtl::FindFileNoCase(candidate))) name = candidate;
  }
  return com::IPtr<host::ISourceCreator>(new host::TNewTextFileCreator(name));
}

std::string TNewVCLDotNetInheritedFormModule::GetPersonality() { return kPersonality; }
void TNewVCLDotNetInheritedFormModule::Selected(int) {
  host::TDocModule* project = host::ActiveProjectDocModule();
  // The new form descends from ProjectFormName, the form chosen in the current project; its own
  // names are left empty for the creator to settle.
  com::IPtr<host::ISourceCreator> creator(new TDotNetVCLFormCreator({}, {}, ProjectFormName));
  auto* m = new host::TSourceModule(creator.get(), project, {});
  m->ShowEditor(false);
  m->Show();
}

// ---- registration

void RegisterGalleryItems() {
  auto& categories = host::GalleryCategoryManager();
  host::TGalleryCategory& projects =
      categories.AddCategory(nullptr, OrvaneDotNetGalleryCategory, host::_sNewOrvaneDotNetProjects);
  // Nested under the project category, which therefore has to be added first.
  host::TGalleryCategory& files = categories.AddCategory(&projects, OrvaneDotNetFilesCategory, "New Files");
  const TGalleryItemOperations op1{gioNewFile}, op2{gioNewForm};
  RegisterNewHandler(projects, host::GalleryItems::_sNewConsoleApplication, "NEWCONSOLE", "NewOrvaneDotNetConsoleApp",
                     ItemClass<TNewConsoleApplication>(), true);
  RegisterNewHandler(projects, "VCL Forms Application", "NEWAPP", "NewOrvaneDotNetGuiApp",
                     ItemClass<TVCLNewApplication>(), true);
  RegisterNewHandler(projects, "Package", "NewPackage", "NewOrvaneDotNetPackageApp", ItemClass<TNewPackage>(), true);
  RegisterNewHandler(projects, "Library", "NewLibrary", "NewOrvaneDotNetLibraryApp", ItemClass<TNewLibrary>(), true);
  RegisterNewHandler(files, "Class", "NewClass", "NewO4ONETClass", ItemClass<TNewClass>(), op1);
  RegisterNewHandler(files, "Unit", "NewDotNetUnit", "NewDotNetUnit", ItemClass<TNewDotNetUnit>(), op1);
  RegisterNewHandler(files, "VCL Form", "NewVCLForm", "NewVCLForm", ItemClass<TNewDotNetVCLFormItem>(), op2);
  RegisterNewHandler(files, "VCL Frame", "NewVCLFrame", "NewVCLFrame", ItemClass<TNewDotNetVCLFrame>(), op2);
  RegisterNewHandler(files, "VCL Data Module", "DataModule", "NewDotNetVCLDataModule",
                     ItemClass<TNewDotNetVCLDataModuleItem>(), op2);
  RegisterNewHandler(files, "VCL Component", "NewVCLComponent", "NewVCLComponent", ItemClass<TNewVCLComponent>(), op2);
  RegisterNewHandler(files, "Component for Windows Forms", "NewComponent", "NewO4ONETComponent",
                     ItemClass<TNewComponent>(), op1);
  RegisterNewHandler(files, "AssemblyInfo File", "NewAssemblyInfo", "NewO4ONETAssemblyInfo",
                     ItemClass<TNewAssemblyInfo>(), false);
  RegisterNewHandler(files, "Resource File", "NewResxFile", "NewO4ONETResXFile", ItemClass<TNewResXFile>(), op1);
  // Registers a factory rather than a gallery entry: each call gives a fresh item that the caller
  // owns.
  RegisterProjFormTemplateClass(kPersonality, [] {
    return std::unique_ptr<TPascalProjectFormTemplate>(new TNewVCLDotNetInheritedFormModule());
  });
}

}  // namespace ovmanaged::PasDotNetCreators
