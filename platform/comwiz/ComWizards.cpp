/*
 * Runs the wizards that add a COM object to the active project. Execute makes sure there is a type
 * library, fills Data with defaults, lets the dialog edit it, has a creator build the module and
 * then records the CoClass in the library. Data is the state the steps share: Load copies it into
 * the controls and Save copies it back once OKClick has accepted the input. The combo boxes depend
 * on caption and name tables kept in the same order. A separate list registers wizards with the
 * host and takes them out of the gallery when it is destroyed.
 */
#include "platform/comwiz/ComWizards.h"
#include "platform/comwiz/ComCreators.h"
#include "platform/host/Gallery.h"
#include "platform/host/HostServices.h"
#include "platform/host/Icons.h"
#include "platform/host/Personalities.h"
#include "platform/comwiz/TypeLibrary.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"

namespace comwiz {

namespace {

// An item's position in its combo box is cast straight to the enumeration, so these captions must
// stay in enumerator order.
const char* const kInstancingCaptions[] = {"Internal", "Single Instance", "Multiple Instance"};
const char* const kThreadingCaptions[] = {"Single", "Apartment", "Free", "Both", "Neutral"};
const char* const kTransactionCaptions[] = {"Requires a transaction", "Requires a new transaction",
                                            "Supports transactions", "Does not support transactions"};
// Runs parallel to the captions above and to TTransactionModel: choosing "Requires a new
// transaction", item 1, stores "RequiresNew". Reordering one of the three means reordering all.
const char* const kTransactionNames[] = {"Requires", "RequiresNew", "Supports", "NotSupported"};

class TGalleryCategory : public com::TInterfaced<host::IOTAGalleryCategory> {
public:
  TGalleryCategory(std::string id, std::string name) : FID(std::move(id)), FName(std::move(name)) {}
  std::string GetDisplayName() override { return FName; }
  std::string GetIDString() override { return FID; }

private:
  std::string FID, FName;
};

// "Varnel.Nimbrel.Multitier" -> "Multitier".
std::string CategoryWord(const std::string& id) {
  // An id without a dot is its own word and is returned whole.
  size_t dot = id.rfind('.');
  return dot == std::string::npos ? id : id.substr(dot + 1);
}

// Gives the position shared with the parallel caption table, or -1 for a name that is not listed.
template <size_t N>
int IndexOfName(const std::string& name, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (rtl::SameText(name, names[i])) return static_cast<int>(i);
  return -1;
}

bool ListHas(const std::vector<std::string>& list, const std::string& name) {
  for (const std::string& s : list)
    if (rtl::SameText(s, name)) return true;
  return false;
}

// Returns void so that OKClick can show the message and leave in a single return statement.
void Refuse(const std::string& message) { vcl::MessageDlg(message, vcl::mtError, {vcl::mbOK}, 0); }

}  // namespace

std::string TransactionModelName(TTransactionModel value) { return kTransactionNames[value]; }

// ---- wizard list and start-up

TWizardList::~TWizardList() {
  // The last wizard added is unregistered first. Each is still held by the list at that moment, so
  // the pointer passed on is valid.
  for (auto it = FWizards.rbegin(); it != FWizards.rend(); ++it) host::Gallery().Unregister(it->get());
}

void TWizardList::Add(host::IOTAWizard* wizard) {
  if (!wizard) throw host::EToolsAPIError("TWizardList.Add: no wizard given");
  // The reference is taken before registering, and the wizard joins the list only afterwards. If
  // registration throws, the reference is dropped and the destructor never tries to unregister a
  // wizard that was not registered.
  com::IPtr<host::IOTAWizard> held(wizard);
  host::RegisterPackageWizard(held);
  FWizards.push_back(std::move(held));
}

// Runs the callback at once and stores nothing; an empty callback is ignored.
void RegisterStartupCallback(TStartupCallback callback) {
  if (callback) callback();
}

// ---- the object wizard dialog

TComObjectWizardForm::TComObjectWizardForm(const std::string& caption, bool askInstancing, bool askThreading,
                                           bool askTransaction)
    : vcl::TForm(nullptr) {
  Caption = caption;
  BorderStyle = vcl::bsDialog;
  Position = vcl::poScreenCenter;
  // Returns the control with its own type so that it can be assigned to the matching field. The
  // label's name is the control's name plus "Label", which the show helper below relies on to hide
  // the two together.
  auto add = [this](auto* control, const char* name, const char* label) {
    control->Name = name;
    control->SetParent(this);
    if (label) {
      auto* l = new vcl::TLabel(this);
      l->Name = std::string(name) + "Label";
      l->Caption = label;
      l->FocusControl = control;
      l->SetParent(this);
    }
    return control;
  };
  CoClassNameEdit = add(new vcl::TEdit(this), "CoClassName", "&CoClass Name:");
  UnitNameEdit = add(new vcl::TEdit(this), "UnitName", "&Unit Name:");
  InstancingBox = add(new vcl::TComboBox(this), "Instancing", "&Instancing:");
  for (const char* c : kInstancingCaptions) InstancingBox->Items.Add(c);
  ThreadingBox = add(new vcl::TComboBox(this), "ThreadingModel", "&Threading Model:");
  for (const char* c : kThreadingCaptions) ThreadingBox->Items.Add(c);
  TransactionBox = add(new vcl::TComboBox(this), "TransactionModel", "T&ransaction Model:");
  for (const char* c : kTransactionCaptions) TransactionBox->Items.Add(c);
  // A plain drop-down list takes no typed text, so the item index fully describes the choice.
  for (vcl::TComboBox* box : {InstancingBox, ThreadingBox, TransactionBox}) box->Style = vcl::csDropDownList;
  DescriptionEdit = add(new vcl::TEdit(this), "Description", "&Description:");
  EventSupportBox = add(new vcl::TCheckBox(this), "EventSupport", nullptr);
  EventSupportBox->Caption = "Generate &event support code";
  OKButton = add(new vcl::TButton(this), "OKButton", nullptr);
  OKButton->Caption = "OK";
  OKButton->Default = true;
  // Unlike Cancel, this button has no modal result of its own; the dialog closes only when OKClick
  // sets one after its checks.
  OKButton->OnClick = [this](rtl::TObject*) { OKClick(); };
  CancelButton = add(new vcl::TButton(this), "CancelButton", nullptr);
  CancelButton->Caption = "Cancel";
  CancelButton->Cancel = true;
  CancelButton->ModalResult = vcl::mrCancel;
  // Visibility is more than appearance: Save reads it to decide whether a box's choice counts.
  auto show = [this](vcl::TControl* c, bool on) {
    c->Visible = on;
    if (auto* l = Find<vcl::TLabel>(c->Name + "Label")) l->Visible = on;
  };
  show(InstancingBox, askInstancing);
  show(ThreadingBox, askThreading);
  show(TransactionBox, askTransaction);
}

void TComObjectWizardForm::Load(const TComObjectData& data) {
  CoClassNameEdit->SetText(data.CoClassName);
  UnitNameEdit->SetText(data.UnitName);
  // An unknown or empty name gives -1, which is raised to 0 so that the first item is selected and
  // the box never starts blank.
  InstancingBox->SetItemIndex(std::max(0, ClassInstancingFromName(data.Instancing)));
  ThreadingBox->SetItemIndex(std::max(0, ThreadingModelFromName(data.ThreadingModel)));
  TransactionBox->SetItemIndex(std::max(0, IndexOfName(data.TransactionModel, kTransactionNames)));
  DescriptionEdit->SetText(data.Description);
  EventSupportBox->SetChecked(data.Option);
}

void TComObjectWizardForm::Save(TComObjectData& data) const {
  data.CoClassName = rtl::Trim(CoClassNameEdit->Text());
  data.UnitName = rtl::Trim(UnitNameEdit->Text());
  // A hidden box leaves the value already in `data` alone, so the wizard's default survives. The
  // transaction model differs: when its box is hidden it is set to empty.
  if (InstancingBox->Visible && InstancingBox->ItemIndex() >= 0)
    data.Instancing = ClassInstancingName(static_cast<TClassInstancing>(InstancingBox->ItemIndex()));
  if (ThreadingBox->Visible && ThreadingBox->ItemIndex() >= 0)
    data.ThreadingModel = ThreadingModelName(static_cast<TThreadingModel>(ThreadingBox->ItemIndex()));
  data.TransactionModel = TransactionBox->Visible && TransactionBox->ItemIndex() >= 0
                              ? kTransactionNames[TransactionBox->ItemIndex()]
                              : "";
  data.Description = DescriptionEdit->Text();
  data.Option = EventSupportBox->Checked();
}

// Stops at the first problem and leaves ModalResult unset, so the dialog stays open for
// correction. The names are trimmed here just as in Save, so what is checked is what gets stored.
void TComObjectWizardForm::OKClick() {
  std::string coClass = rtl::Trim(CoClassNameEdit->Text());
  std::string unit = rtl::Trim(UnitNameEdit->Text());
  if (!rtl::IsValidIdent(coClass)) return Refuse("'" + coClass + "' is not a valid CoClass name.");
  if (ListHas(TakenCoClasses, coClass)) return Refuse("The type library already has a CoClass " + coClass + ".");
  if (!rtl::IsValidIdent(unit)) return Refuse("'" + unit + "' is not a valid unit name.");
  // A unit named like the CoClass would clash with the unit's variable.
  if (rtl::SameText(unit, coClass) || rtl::SameText(unit, "T" + coClass))
    return Refuse("The unit name must differ from the CoClass name and its class name.");
  // Compared without regard to case, so "unit1" is refused when the project has Unit1.
  if (ListHas(TakenUnits, unit)) return Refuse("The project already has a unit " + unit + ".");
  ModalResult = vcl::mrOk;
}

// ---- TComObjectWizard

std::string TComObjectWizard::GetPage() { return Page.empty() ? CategoryWord(Category) : Page; }

host::HICON TComObjectWizard::GetGlyph() { return host::LoadPackageIcon(ModuleInstance, IconName); }

com::IPtr<host::IOTAGalleryCategory> TComObjectWizard::GetGalleryCategory() {
  if (Category.empty()) return nullptr;
  return com::IPtr<host::IOTAGalleryCategory>(new TGalleryCategory(Category, CategoryWord(Category)));
}

// Returns false on cancel, with Data unchanged, since only Save writes to it.
bool TComObjectWizard::CollectData() {
  TComObjectWizardForm form(Name, AsksInstancing(), AsksThreading(), AsksTransaction());
  // Hands the dialog the names already in use. The type-library unit counts as a taken unit as
  // well, because the new unit must not share its name.
  if (std::unique_ptr<TTypeLibrary> lib = TypeLibraryOf(Data.Project.get())) {
    for (const TCoClassInfo& c : lib->CoClasses) form.TakenCoClasses.push_back(c.Name);
    form.TakenUnits.push_back(lib->UnitName());
  }
  // Modules are listed by file name without folder or extension, the form in which the user types
  // a unit name. Null modules are skipped.
  for (int i = 0, n = Data.Project ? Data.Project->GetModuleCount() : 0; i < n; ++i)
    if (auto m = Data.Project->GetModule(i))
      form.TakenUnits.push_back(rtl::ChangeFileExt(rtl::ExtractFileName(m->GetFileName()), ""));
  form.Load(Data);
  if (form.ShowModal() != vcl::mrOk) return false;
  form.Save(Data);
  if (!AsksTransaction()) Data.TransactionModel.clear();
  return true;
}

void TComObjectWizard::EndWizard() {
  // CreateModule may have given no module, in which case there is no editor to show.
  if (!FModule) return;
  if (com::IPtr<host::IOTAEditor> editor = FModule->PrimaryEditor()) editor->Show();
}

void TComObjectWizard::Execute() {
  // Forgets the module of an earlier run, so that it is not still held if this run stops early.
  FModule = nullptr;
  com::IPtr<host::IOTAProject> project = TypeLibActiveProject();
  if (!project) {
    Refuse("There is no active project. Open or create an ActiveX library project before adding a " + Name + ".");
    return;
  }
  // This copy is kept until the end of the run, when the new CoClass is added to it and it is
  // saved.
  std::unique_ptr<TTypeLibrary> lib = TypeLibraryOf(project.get());
  if (!lib) {
    Refuse("The project " + project->GetFileName() + " has no type library. A " + Name +
           " can only be added to an ActiveX library project.");
    return;
  }
  com::IPtr<host::IIdeModuleServices> modules;
  if (!com::Supports(host::VarnelIDEServices, modules)) throw host::EToolsAPIError("The host offers no module services");

  // Each run starts from the wizard's defaults, with a free unit name.
  Data = TComObjectData();
  Data.Description = Description;
  Data.Project = project;
  // The file name goes in holding just the source extension of the project's personality, so C++
  // and Pascal projects each get their own kind of file.
  std::string fileName = host::PersonalityInfo(project->GetPersonality()).SourceExt, className;
  modules->GetNewModuleName("Unit", Data.UnitName, fileName, className);
  if (!AsksTransaction()) Data.TransactionModel.clear();
  else Data.TransactionModel = TransactionModelName(txRequires);

  // Nothing has been created so far, so cancelling leaves the project and its library as they
  // were.
  if (!CollectData()) return;

  com::IPtr<host::IToolsModuleCreator> creator = GetUnitCreator();
  FModule = modules->CreateModule(creator.get());
  // The CoClass joins the library once its unit exists, so that a refused
  // module leaves the library as it was.
  TCoClassInfo c;
  c.Name = Data.CoClassName;
  c.GUID = rtl::GUIDToString(rtl::CreateGUID());
  c.InterfaceName = "I" + Data.CoClassName;
  c.InterfaceGUID = rtl::GUIDToString(rtl::CreateGUID());
  c.ParentInterface = GetParentInterface();
  c.Description = Data.Description;
  c.Instancing = Data.Instancing;
  c.ThreadingModel = Data.ThreadingModel;
  c.TransactionModel = Data.TransactionModel;
  c.EventSupport = Data.Option;
  // The class and its interface get fresh GUIDs in every run; the events interface gets one only
  // when event support was chosen.
  if (c.EventSupport) c.EventsGUID = rtl::GUIDToString(rtl::CreateGUID());
  lib->CoClasses.push_back(c);
  // Until this call the new CoClass exists only in the local copy of the library.
  SaveTypeLibrary(project.get(), *lib);

  EndWizard();
}

}  // namespace comwiz
