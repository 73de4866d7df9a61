/*
 * Puts the C# entries into the host's gallery of new items and makes the files behind them. For a
 * new project, TCsProjectCreator picks the first source file by project kind and then adds an
 * assembly info file. For a single file, Selected asks the chosen item for a creator and builds a
 * source module from it in the target project. The item classes differ mainly in when they are
 * visible, which folder they use and which creator they return.
 */
#include "sharplang/CSGallery.h"
#include "platform/host/AppSettings.h"
#include "platform/host/ProjectMarkers.h"
#include "sharplang/CSCreators.h"

namespace sharplang {

namespace {

using host::GalleryItems::ItemClass;
using host::GalleryItems::TGalleryItemOperations;

// The host's captions of the two categories.
const char* const SNewCSharpProjects = "C# Projects";
const char* const SNewCSharpFiles = "C# Files";

// The trailing delimiter lets callers append a file name directly.
std::string FolderOf(const std::string& fileName) { return rtl::IncludeTrailingPathDelimiter(rtl::ExtractFileDir(fileName)); }
// Drops folder and extension, so a path ending in WinForm1.cs gives WinForm1, which is then used
// as the class name.
std::string NamePart(const std::string& fileName) { return rtl::ChangeFileExt(rtl::ExtractFileName(fileName), ""); }

// Gives null for a null module and for one that is not a project.
com::IPtr<host::IOTAProject> ProjectOf(host::TDocModule* module) {
  return module ? com::QueryIntf<host::IOTAProject>(module->GetModuleIntf()) : nullptr;
}

}  // namespace

// The setting is read on each call. Only the text True, in any case, turns it on; a missing entry
// or a value such as 1 leaves it off.
bool PartialClassesEnabled() {
  return rtl::SameText(host::AppIniFile()->ReadString("Form Design", "Partial Classes", "False"), "True");
}

// ---- project items

com::IPtr<host::IProjectCreator> TBaseApplication::NewProjectCreator(const std::string& fileName, int kind,
                                                                   bool userControl) {
  return com::IPtr<host::IProjectCreator>(new TCsProjectCreator(fileName, kind, userControl));
}

void TCsProjectCreator::CreateDefaultModule(host::TDocModule* project) {
  const std::string file = FirstFileName(".cs");
  com::IPtr<host::IOTAProject> target = ProjectOf(project);
  com::IPtr<host::ISourceCreator> creator;
  // The project kind is tested before the control flag, so the flag matters only for kinds other
  // than Windows Forms and console. A control library is thus told apart from a plain class
  // library, which ends in the last branch.
  if (FKind == dotnetlang::lpkWinForms)
    creator = new TCsWinFormSourceCreator(file, target, true, {}, "WinFormTemplate.cs", PartialClassesEnabled(),
                                          NamePart(file));
  else if (FKind == dotnetlang::lpkConsole)
    creator = new TCsConsoleSourceCreator(file, target, true);
  else if (FUserControl)
    creator = new TCsUserControlSourceCreator(file, target, true, {}, "UserControlTemplate.cs",
                                              PartialClassesEnabled(), NamePart(file));
  else
    creator = new TCsClassSourceCreator(file, target, true);
  auto* module = new host::TSourceModule(creator.get(), project, {});
  module->Show();
  // Comes last, so the project's first module has been made and shown by then.
  CSReg::CreateAssemblyInfoInNewProject(project);
}

// ---- file items

bool TCsTemplateItem::IsItemVisible() {
  // Both are needed: a project to put the file in, and C# as the personality the gallery is
  // showing.
  return host::GetActiveProject() && host::GalleryItems::CurrentPersonality() == CSharpPersonality;
}

host::TDocModule* TCsTemplateItem::GetTargetProjectModule() {
  // The first module found is kept, so later questions to this item mean the same project even if
  // another becomes active. A null answer is not kept and is asked for again.
  if (!FTargetProjectModule) FTargetProjectModule = host::ActiveProjectDocModule();
  return FTargetProjectModule;
}

com::IPtr<host::IOTAProject> TCsTemplateItem::GetTargetProject() {
  // The module's own project goes first; the active project is used when there is no module or it
  // is not a project.
  if (com::IPtr<host::IOTAProject> p = ProjectOf(GetTargetProjectModule())) return p;
  return host::GetActiveProject();
}

std::string TCsTemplateItem::GetTargetDirectory() {
  com::IPtr<host::IOTAProject> project = GetTargetProject();
  com::IPtr<host::IPersonalityProjectMarker> marker;
  // A project with a marker decides itself where new files go. Otherwise it is the project file's
  // folder, and without a project the empty text, which leaves the file name without a folder.
  if (com::Supports(project.get(), marker)) return rtl::IncludeTrailingPathDelimiter(marker->GetNewFileDirectory());
  return project ? FolderOf(project->GetFileName()) : std::string();
}

void TCsTemplateItem::Selected(int) {
  com::IPtr<host::ISourceCreator> creator = GetModuleCreator();
  // An item without a creator makes nothing.
  if (!creator) return;
  new host::TSourceModule(creator.get(), GetTargetProjectModule(), {});
}

// Stricter than the base check: forms and user controls also need an active Windows Forms project,
// while a class is offered in any C# one.
bool TNewWinForm::IsItemVisible() { return TCsTemplateItem::IsItemVisible() && CSReg::IsWinFormProjectActive(); }

com::IPtr<host::ISourceCreator> TNewWinForm::GetModuleCreator() {
  com::IPtr<host::IOTAProject> project = GetTargetProject();
  // A form goes beside the project file; the user control and class items ask GetTargetDirectory,
  // where a project marker can choose another folder.
  std::string dir = project ? FolderOf(project->GetFileName()) : std::string();
  std::string file = host::MakeUniqueModuleName(dir + "WinForm%d.cs", false, "", true, true);
  // The class name is taken from the finished unique file name, so file and class agree:
  // WinForm2.cs declares WinForm2.
  return com::IPtr<host::ISourceCreator>(new TCsWinFormSourceCreator(
      file, project, true, {}, "WinFormTemplate.cs", PartialClassesEnabled(), NamePart(file)));
}

bool TNewUserControl::IsItemVisible() { return TCsTemplateItem::IsItemVisible() && CSReg::IsWinFormProjectActive(); }

com::IPtr<host::ISourceCreator> TNewUserControl::GetModuleCreator() {
  std::string file = host::MakeUniqueModuleName(GetTargetDirectory() + "UserControl%d.cs", false, "", true, true);
  return com::IPtr<host::ISourceCreator>(new TCsUserControlSourceCreator(
      file, GetTargetProject(), true, {}, "UserControlTemplate.cs", PartialClassesEnabled(), NamePart(file)));
}

com::IPtr<host::ISourceCreator> TNewCsClass::GetModuleCreator() {
  std::string file = host::MakeUniqueModuleName(GetTargetDirectory() + "Class%d.cs", false, "", true, true);
  // Unlike the form and the user control, a class is created with the main entry flag off.
  return com::IPtr<host::ISourceCreator>(new TCsClassSourceCreator(file, GetTargetProject(), false));
}

// ---- registration

void RegisterGallery() {
  using host::GalleryItems::RegisterNewHandler;
  auto& categories = host::GalleryCategoryManager();
  // The project category has to be added first, because the file category is hung below it.
  host::TGalleryCategory& projects = categories.AddCategory(nullptr, CSharpGalleryCategory, SNewCSharpProjects);
  host::TGalleryCategory& files = categories.AddCategory(&projects, CSharpFilesCategory, SNewCSharpFiles);
  // The class is registered as a new file, the form and the user control as new forms; the project
  // entries pass true in this place.
  const TGalleryItemOperations op1{host::GalleryItems::gioNewFile}, op2{host::GalleryItems::gioNewForm};
  RegisterNewHandler(projects, "Console Application", "NewConsoleApp", "NewC#Application",
                     ItemClass<TConsoleApplication>(), true);
  RegisterNewHandler(projects, "Class Library", "NewClassLibrary", "NewC#AssemblyApplication",
                     ItemClass<TNewClassLibrary>(), true);
  RegisterNewHandler(projects, "Control Library", "NewControlLibrary", "NewC#ControlLibraryApplication",
                     ItemClass<TNewControlLibrary>(), true);
  RegisterNewHandler(files, "Windows Form", "NewWinForm", "NewC#WinForm", ItemClass<TNewWinForm>(), op2);
  RegisterNewHandler(projects, "Application", "NewCSharpApp", "NewC#WinFormsApplication",
                     ItemClass<TNewWinFormsApplication>(), true);
  RegisterNewHandler(files, "User Control", "NewUserControl", "NewC#UserControl", ItemClass<TNewUserControl>(), op2);
  RegisterNewHandler(files, "Class", "NewCSharpClass", "NewC#Class", ItemClass<TNewCsClass>(), op1);
}

namespace CSReg {

void CreateAssemblyInfoInNewProject(host::TDocModule* project) {
  com::IPtr<host::IOTAProject> target = ProjectOf(project);
  // Without a project the folder is empty and the file name stands alone.
  std::string dir = target ? FolderOf(target->GetFileName()) : std::string();
  std::string file = host::MakeUniqueModuleName(dir + "AssemblyInfo%d.cs", false, "", true, true);
  // The creator still gets the project, although the module made from it does not.
  com::IPtr<host::ISourceCreator> creator(new TCsHiddenAssemblyInfoSourceCreator(file, target, true));
  // No project module: the file is made, not shown, and joins no project.
  new host::TSourceModule(creator.get(), nullptr, {});
}

bool IsWinFormProjectActive() {
  // Only the presence of the marker interface is asked for; no pointer to it is fetched.
  return com::Supports(host::GetActiveProject().get(), host::IWinFormsProjectMarker::IID);
}

}  // namespace CSReg

}  // namespace sharplang
