#include "platform/webdesign/WebAppWizard.h"
#include <vector>
#include "platform/host/EnvironmentServices.h"
#include "platform/host/HostServices.h"
#include "platform/host/Projects.h"
#include "platform/webdesign/WebDesign.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace webdesign {

using namespace host;

const char* const SourceTypeNames[SourceTypeCount] = {
    "CGIProject",       "LibraryProject",    "HostedProject",    "ProjectHeader",     "HostedClassSource",
    "HostedClassHeader", "PageModuleSource",  "PageModuleHeader", "PageModuleForm",   "DataModuleSource",
    "DataModuleHeader", "WebModuleSource",   "WebModuleHeader",  "HostedWebModuleSource",
};

namespace {

constexpr const char* kSectionMarker = "@@section ";

// The project file the dialog's text names: expanded, with the project
// extension when it has none.
std::string ProjectFileOf(const std::string& text) {
  std::string file = rtl::ExpandFileName(rtl::Trim(text));
  if (rtl::ExtractFileExt(file).empty()) file += ".idproj";
  return file;
}

const char* const kKindCaptions[] = {
    "CGI stand-alone executable",
    "Shared library module",
    "Web application debugger executable",
};

// The host's own dialog: the application kind, the registered class name
// (hosted executables only) and the new project's file.
class TNewWebAppDlg : public vcl::TForm {
public:
  TNewWebAppDlg() : vcl::TForm(nullptr) {
    BorderStyle = vcl::bsDialog;
    Position = vcl::poScreenCenter;
    // Labels name the fields for a person answering at a terminal.
    auto* kindLabel = Add<vcl::TLabel>("AppKindLabel");
    kindLabel->Caption = "&Kind of application:";
    AppKind = Add<vcl::TComboBox>("AppKind");
    AppKind->Style = vcl::csDropDownList;
    for (const char* c : kKindCaptions) AppKind->Items.Add(c);
    kindLabel->FocusControl = AppKind;
    auto* classLabel = Add<vcl::TLabel>("CoClassNameLabel");
    classLabel->Caption = "&Class name (web application debugger only):";
    ClassNameEdit = Add<vcl::TEdit>("CoClassName");
    classLabel->FocusControl = ClassNameEdit;
    auto* projectLabel = Add<vcl::TLabel>("ProjectFileLabel");
    projectLabel->Caption = "&Project file:";
    ProjectFile = Add<vcl::TEdit>("ProjectFile");
    projectLabel->FocusControl = ProjectFile;
    OKButton = Add<vcl::TButton>("OKButton");
    OKButton->Caption = "OK";
    OKButton->Default = true;
    OKButton->OnClick = [this](rtl::TObject*) { OKClick(); };
    CancelButton = Add<vcl::TButton>("CancelButton");
    CancelButton->Caption = "Cancel";
    CancelButton->Cancel = true;
    CancelButton->ModalResult = vcl::mrCancel;
  }
  std::string ClassName() const override { return "TNewWebAppDlg"; }

  uint8_t Kind() const { return static_cast<uint8_t>(AppKind->ItemIndex() + 1); }

  vcl::TComboBox* AppKind;
  vcl::TEdit* ClassNameEdit;
  vcl::TEdit* ProjectFile;
  vcl::TButton* OKButton;
  vcl::TButton* CancelButton;

private:
  template <class C>
  C* Add(const char* name) {
    C* c = new C(this);
    c->Name = name;
    c->SetParent(this);
    return c;
  }

  void Refuse(const std::string& message) {
    vcl::MessageDlg(message, vcl::mtError, {vcl::mbOK}, 0);
  }

  void OKClick() {
    if (AppKind->ItemIndex() < 0) return Refuse("Choose the kind of web server application.");
    if (rtl::Trim(ProjectFile->Text()).empty()) return Refuse("The project file name is empty.");
    std::string file = ProjectFileOf(ProjectFile->Text());
    if (rtl::FileExists(file)) return Refuse("The file " + file + " exists already.");
    std::string name = rtl::ChangeFileExt(rtl::ExtractFileName(file), "");
    if (!rtl::IsValidIdent(name)) return Refuse("'" + name + "' is not a valid project name.");
    if (Kind() == wakHosted && !rtl::IsValidIdent(ClassNameEdit->Text()))
      return Refuse("'" + ClassNameEdit->Text() + "' is not a valid class name.");
    ModalResult = vcl::mrOk;
  }
};

// The web module handed to CreateModule: the texts the extension gave.
class TWebModuleCreator : public com::TInterfaced<IToolsModuleCreator> {
public:
  std::string ImplFileName, IntfFileName, ImplSource, IntfSource, FormText, FormName, AncestorName;
  std::string CreatorType = "Form";
  com::IPtr<IOTAProject> Owner;

  std::string GetCreatorType() override { return CreatorType; }
  bool GetExisting() override { return false; }
  std::string GetFileSystem() override { return {}; }
  com::IPtr<IOTAProject> GetOwner() override { return Owner; }
  bool GetUnnamed() override { return true; }
  std::string GetAncestorName() override { return AncestorName; }
  std::string GetImplFileName() override { return ImplFileName; }
  std::string GetIntfFileName() override { return IntfFileName; }
  std::string GetFormName() override { return FormName; }
  bool GetMainForm() override { return false; }
  bool GetShowForm() override { return !FormText.empty(); }
  bool GetShowSource() override { return true; }
  com::IPtr<IOTAFile> NewFormFile() override { return FormText.empty() ? nullptr : StringToIOTAFile(FormText); }
  com::IPtr<IOTAFile> NewImplSource() override { return StringToIOTAFile(ImplSource); }
  com::IPtr<IOTAFile> NewIntfSource() override { return IntfSource.empty() ? nullptr : StringToIOTAFile(IntfSource); }
  void FormCreated(com::IInterface*) override {}
};

std::string ToCRLF(const std::string& text) {
  std::string r;
  r.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      r += "\r\n";
    } else if (c == '\n') {
      r += "\r\n";
    } else {
      r += c;
    }
  }
  return r;
}

}  // namespace

std::string WebModFileName(const std::string& personality) {
  std::string dir;
  com::IPtr<IIdeEnvironmentServices> env;
  if (com::Supports(VarnelIDEServices, env)) dir = env->GetTemplateDirectory();
  if (dir.empty()) dir = DefaultTemplateDirectory();
  if (IsPascal(personality)) return dir + "WebModule.tpl";
  return dir + "cpp" + rtl::PathDelim + "WebModule.tpl";
}

std::string GetSourceFromTemplate(const std::string& fileName, const std::string& sectionName, int flags) {
  std::string text = ReadTextFile(fileName);
  size_t pos = 0;
  const std::string marker = kSectionMarker;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    size_t next = eol == std::string::npos ? text.size() : eol + 1;
    if (text.compare(pos, marker.size(), marker) == 0) {
      std::string name = rtl::Trim(text.substr(pos + marker.size(), next - pos - marker.size()));
      if (rtl::SameText(name, sectionName)) {
        size_t end = next;
        while (end < text.size() && text.compare(end, marker.size(), marker) != 0) {
          size_t e = text.find('\n', end);
          end = e == std::string::npos ? text.size() : e + 1;
        }
        std::string section = text.substr(next, end - next);
        if (flags & tsfSource) {
          section = ToCRLF(section);
          if (section.size() >= 2 && section.compare(section.size() - 2, 2, "\r\n") == 0) section.resize(section.size() - 2);
        }
        return section;
      }
    }
    pos = next;
  }
  throw EToolsAPIError("The template " + fileName + " has no section \"" + sectionName + "\"");
}

bool ExecuteWebWizardExt(IWebWizardExt* ext, const std::string& personality) {
  if (!ext) throw EToolsAPIError("The web application wizard needs its extension");
  THostServices* services = IDEServices();
  if (!services) throw EToolsAPIError("The web application wizard needs the host's services");

  TNewWebAppDlg dlg;
  dlg.Caption = ext->GetCaption();
  dlg.HelpContext = ext->GetHelpContext();
  uint8_t preset = ext->GetProjectKind();
  dlg.AppKind->SetItemIndex(preset >= wakCGI && preset <= wakHosted ? preset - 1 : wakCGI - 1);
  if (dlg.ShowModal() != vcl::mrOk) return false;

  uint8_t kind = dlg.Kind();
  ext->SetProjectKind(kind);
  std::string projectFile = ProjectFileOf(dlg.ProjectFile->Text());
  std::string projectName = rtl::ChangeFileExt(rtl::ExtractFileName(projectFile), "");
  TPersonalityInfo info = PersonalityInfo(personality);

  // Read every template before anything is written.
  std::string tmpl = WebModFileName(personality);
  std::string projectSource = GetSourceFromTemplate(tmpl, SourceTypeNames[kind - 1], tsfSource);

  com::IPtr<IOTAProject> previous = services->ActiveProject;
  try {
    if (rtl::FileExists(projectFile)) throw EProjectError("Project file " + projectFile + " exists already");
    // written through the host, so that a failed gesture takes it away again
    com::IPtr<TProject> project(new TProject(projectFile, personality));
    services->SaveProject(*project);
    services->ActiveProject = project.get();

    std::string unitIdent, fileName = info.SourceExt, className;
    services->GetNewModuleName("Unit", unitIdent, fileName, className);
    std::string moduleName = "WebModule" + unitIdent.substr(4);
    std::string ancestor = "WebModule";
    std::string coClass = kind == wakHosted ? rtl::Trim(dlg.ClassNameEdit->Text()) : std::string();

    com::IPtr<TWebModuleCreator> main(new TWebModuleCreator);
    main->Owner = project.get();
    main->CreatorType = "Text";
    main->ImplFileName = projectName + info.SourceExt;
    main->ImplSource = rtl::Format(projectSource, {projectName, unitIdent, moduleName, coClass});
    services->CreateModule(main.get());

    com::IPtr<TWebModuleCreator> module(new TWebModuleCreator);
    module->Owner = project.get();
    module->FormName = moduleName;
    module->AncestorName = ancestor;
    ext->GetSources(kind, coClass, unitIdent, moduleName, ancestor, module->ImplSource, module->IntfSource,
                    module->FormText);
    module->ImplFileName = unitIdent + info.SourceExt;
    module->IntfFileName = info.HeaderExt.empty() ? std::string() : unitIdent + info.HeaderExt;
    services->CreateModule(module.get());
  } catch (...) {
    // What the host wrote for this gesture, the new project file included, is undone.
    services->Rollback();
    services->ActiveProject = previous;
    throw;
  }
  return true;
}

}  // namespace webdesign
