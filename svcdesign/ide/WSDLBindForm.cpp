/*
 * Runs a two-page import wizard: the first page takes the location of a WSDL document, the second
 * shows the imported model as a tree with an attribute list and a code preview. Moving forward
 * imports the document into FImporter, records the location in the history and builds the tree.
 * Tree nodes hold interfaces of the model, which the list and preview handlers query back, so a
 * reload empties tree, list and pending preview before it lets the importer go. Settings are
 * written through to the ini file as they change, which ties the option lists to the life of
 * FSettingsFile. The generator options are the global Global_WSDLGenFlags; FImportedFlags keeps
 * the set the current model was read under, to tell whether a change needs a new import.
 */
#include "svcdesign/ide/WSDLBindForm.h"
#include "platform/host/ToolsAPI.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormResource.h"
#include "svcdesign/engine/GenWizardQueries.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLImpTypeMap.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/engine/WSDLPasWriter.h"
#include "svcdesign/ide/ImportOptDlg.h"
#include "svcdesign/ide/soapdesconst.h"

namespace svcdesign {

// The value 1 selects Pascal whatever the personality is; with any other value UsePascal goes by
// the personality.
uint8_t WriterLang = 0;
// Borrowed pointers to the dialog's own lists, set at the start of FormCreate and null again after
// FormDestroy. Code that uses them must allow for null.
webdesign::TBindingOptions* UIOptions = nullptr;
webdesign::TBindingOptions* InputFiles = nullptr;
// Hook for the registry browser. While it is null, UDDIBrowClick does nothing.
TUDDIBrowseProc UDDIBrowse = nullptr;

namespace {

// The history uses the keys "0" to "9" of its section.
constexpr int MaxHistory = 10;
constexpr int ImportTimeOut = 30000;

// Tree images.
constexpr int imgPortType = 1, imgOperation = 2, imgType = 4, imgFolder = 5, imgInterfaces = 6, imgMember = 7;

// A null parent makes a root node. Null data is allowed and has a meaning: selecting such a node
// shows the attributes of the whole document and previews the whole unit.
vcl::TTreeNode* AddNode(vcl::TTreeView& tree, vcl::TTreeNode* parent, const std::string& text, int image,
                        const IPtr<com::IInterface>& data) {
  vcl::TTreeNode* node = tree.Items.AddChild(parent, text);
  node->ImageIndex = image;
  node->SelectedIndex = image;
  node->DataIntf = data;
  return node;
}

// Gives null for no node, for a node without data and for data that is not a model item, so
// callers need only one test.
IPtr<IWSDLItem> NodeItem(vcl::TTreeNode* node) {
  if (!node || !node->DataIntf) return nullptr;
  return com::QueryIntf<IWSDLItem>(node->DataIntf);
}

std::string TypeName(const IPtr<IWSDLType>& type) { return type ? type->GetName() : std::string(); }

// The units a generated Pascal unit uses; its own name must differ from them.
const char* const PascalUsedUnits[] = {"System", "InvokeRegistry", "SOAPHTTPClient", "Types",
                                       "XSBuiltIns", "SOAPQuorl",      "SysUtils"};

// Whether the Pascal unit can take the name, leaving aside that the active
// project already holds a unit of that name.
bool PascalUnitNameFree(const IPtr<IWSDLImporter>& importer, const std::string& name) {
  // Names are compared without regard to case, as Pascal does: "sysutils" is refused just like
  // "SysUtils".
  if (!rtl::IsValidIdent(name) || IsPascalKeyword(name)) return false;
  for (const char* u : PascalUsedUnits)
    if (rtl::SameText(u, name)) return false;
  // The language names count here, not the names in the document, because those are the
  // identifiers the unit will declare.
  for (const IPtr<IWSDLPortType>& p : importer->GetPortTypes())
    if (rtl::SameText(p->GetLangName(), name)) return false;
  for (const IPtr<IWSDLType>& t : importer->GetTypes())
    if (rtl::SameText(t->GetLangName(), name)) return false;
  return true;
}

}  // namespace

// ---- settings file, cursor, writer

std::string WSDLImpIniFileName() {
  com::IPtr<host::IIdeEnvironmentServices> env;
  std::string folder = com::Supports(host::VarnelIDEServices, env) ? env->GetSettingsDirectory()
                                                                    : host::GetHostExeFolder();
  return rtl::IncludeTrailingPathDelimiter(folder) + sWSDLImpIniName;
}

// Without message services in the host the warning is dropped; saving settings must not stop the
// import.
void WarnSettingsNotSaved(const std::string& Reason) {
  com::IPtr<host::IIdeMessageServices> messages;
  if (com::Supports(host::VarnelIDEServices, messages)) messages->AddTitleMessage(rtl::Format(sSettingsNotSaved, {Reason}));
}

// The cursor found at construction comes back in the destructor, so nested waits unwind in order
// and an exception cannot leave the hourglass behind.
TWaitCursor::TWaitCursor() : FSaved(vcl::Screen->Cursor) { vcl::Screen->Cursor = vcl::crHourGlass; }
TWaitCursor::~TWaitCursor() { vcl::Screen->Cursor = FSaved; }
void TWaitCursor::SetCursor(vcl::TCursor Cursor) { vcl::Screen->Cursor = Cursor; }

// An empty FixedUnitName leaves the unit name to the writer. A non-empty one is the name of a
// project unit the user agreed to replace; the qualified call to the base SetOutFile then sets it
// without going through a writer's own override.
std::unique_ptr<TWSDLWriter> CreateImportWriter(const IPtr<IWSDLImporter>& Importer, bool Pascal,
                                                const std::string& FixedUnitName) {
  std::unique_ptr<TWSDLWriter> writer;
  if (!Pascal) {
    writer = FixedUnitName.empty() ? std::make_unique<TWSDLCppWriter>(Importer)
                                   : std::make_unique<TWSDLCppWriter>(Importer, FixedUnitName);
    // The C++ writer moves away from a unit of the project only; the user
    // chose to replace that unit.
    if (!FixedUnitName.empty()) writer->TWSDLWriter::SetOutFile(FixedUnitName);
  } else if (FixedUnitName.empty()) {
    writer = std::make_unique<TWSDLPasWriter>(Importer);
  } else {
    writer = std::make_unique<TWSDLPasWriter>(Importer, FixedUnitName);
    // The Pascal writer can refuse a name for more reasons than a clash with the project, and only
    // that clash may be overridden. With "Orders" fixed and a port type whose language name is
    // "orders", the name is not free and the writer's own choice stands.
    if (writer->UnitName() != FixedUnitName && PascalUnitNameFree(Importer, FixedUnitName))
      writer->TWSDLWriter::SetOutFile(FixedUnitName);
  }
  return writer;
}

// ---- the dialog

TWSDLBindingDlg::TWSDLBindingDlg(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  vcl::LoadFormResource(*this, "WSDLBindForm.frm",
                        {{"FormCreate", [this](rtl::TObject*) { FormCreate(); }},
                         {"NextPageExecute", [this](rtl::TObject*) { NextPageExecute(); }},
                         {"NextPageUpdate", [this](rtl::TObject*) { NextPageUpdate(); }},
                         {"PreviousPageExecute", [this](rtl::TObject*) { PreviousPageExecute(); }},
                         {"PreviousPageUpdate", [this](rtl::TObject*) { PreviousPageUpdate(); }},
                         {"ShowOptionsExecute", [this](rtl::TObject*) { ShowOptionsExecute(); }},
                         {"HelpDisplayExecute", [this](rtl::TObject*) { HelpDisplayExecute(); }},
                         {"OpenSourceAccept", [this](rtl::TObject*) { OpenSourceAccept(); }},
                         {"WSDLSourceChange", [this](rtl::TObject*) { WSDLSourceChange(); }},
                         {"UDDIBrowClick", [this](rtl::TObject*) { UDDIBrowClick(); }},
                         {"PreviewPagesChange", [this](rtl::TObject*) { PreviewPagesChange(); }}});
  // These two events carry a node, and the first also an allow flag, which the Sender-only
  // handlers in the table above cannot pass on. They are set before DoCreate so that the tree is
  // wired before the form's creation event.
  ItemTree().OnExpanding = [this](rtl::TObject*, vcl::TTreeNode* node, bool& allow) {
    ItemTreeExpanding(node, allow);
  };
  ItemTree().OnChange = [this](rtl::TObject*, vcl::TTreeNode* node) { ItemTreeChange(node); };
  DoCreate();
}

TWSDLBindingDlg::~TWSDLBindingDlg() {
  // Run while the dialog's own members still exist.
  OnDestroy = nullptr;
  // False when FormCreate never began or FormDestroy has already finished, so the clean-up is not
  // repeated.
  if (!FCreated) return;
  try {
    vcl::DispatchEvent([this] { FormDestroy(); });
  } catch (...) {
    // an answers-file run ends at a shown error; no error leaves a destructor
  }
}

bool TWSDLBindingDlg::Execute() { return ShowModal() == vcl::mrOk; }

// Worked out afresh on each call, so the importer flags and the preview follow the current
// personality.
bool TWSDLBindingDlg::UsePascal() const { return WriterLang == 1 || webdesign::IsPascal(FPersonality); }

// Takes effect at the next import; a model already loaded is left as it is.
void TWSDLBindingDlg::SetConnection(const std::string& AProxy, const std::string& AUserName,
                                    const std::string& APassword) {
  FProxy = AProxy;
  FUserName = AUserName;
  FPassword = APassword;
}

void TWSDLBindingDlg::FormCreate() {
  FCreated = true;
  std::string iniName = WSDLImpIniFileName();
  rtl::ForceDirectories(rtl::ExtractFileDir(iniName));
  // Must exist before the first SaveSettings call below, which dereferences it to bind the
  // write-through.
  FSettingsFile = std::make_unique<rtl::TIniFile>(iniName);
  // The lists write what changes at once; loading and defaults write nothing.
  FUIOptions = std::make_unique<webdesign::TBindingOptions>(sWizardStateSection, SaveSettings());
  // The default goes in before the file is read, so that a stored value can replace it.
  FUIOptions->EnsureDefault("RememberLastInput", "True");
  FUIOptions->LoadFromIni(*FSettingsFile);
  FInputFiles = std::make_unique<webdesign::TBindingOptions>(sInputFilesSection, SaveSettings());
  FInputFiles->LoadFromIni(*FSettingsFile);
  UIOptions = FUIOptions.get();
  InputFiles = FInputFiles.get();

  ShowPage(SourcePage());
  vcl::TOpenDialog* open = OpenSource().Dialog();
  open->Filter = sOpenWSDLFilter;
  open->DefaultExt = ".wsdl";
  open->InitialDir = FUIOptions->GetValue("LastWSDLDir");

  // The minimum is the size the form has from its resource. Taken after the stored size below, it
  // would turn the last session's size into the new minimum.
  Constraints.MinWidth = Width;
  Constraints.MinHeight = Height;
  // A missing or unreadable number keeps the value the form already has.
  Left = rtl::StrToIntDef(FUIOptions->GetValue("FormLeft"), Left);
  Top = rtl::StrToIntDef(FUIOptions->GetValue("FormTop"), Top);
  Width = rtl::StrToIntDef(FUIOptions->GetValue("FormWidth"), Width);
  Height = rtl::StrToIntDef(FUIOptions->GetValue("FormHeight"), Height);

  FFixedUnitName.clear();
  FAskedOverwrite = false;
  vcl::TComboBox& source = WSDLSource();
  // Entries are numbered without gaps, and the first empty one ends the list: with keys "0", "1"
  // and "3" only two are loaded.
  for (int i = 0; i < MaxHistory; ++i) {
    std::string entry = FInputFiles->GetValue(rtl::IntToStr(i));
    if (entry.empty()) break;
    source.Items.Add(entry);
  }
  // Entry 0 is the location used last, because SaveHistory inserts at the front.
  if (source.Items.Count() > 0 && FUIOptions->GetBool("RememberLastInput", true)) source.SetItemIndex(0);
}

// Saves nothing itself but returns the callback that an option list runs on each change. The
// callback holds this dialog and a writer bound to *FSettingsFile, so the lists must be destroyed
// before either of them.
webdesign::TBindingOptionsChange TWSDLBindingDlg::SaveSettings() {
  return [this, write = webdesign::TBindingOptions::WriteThrough(*FSettingsFile)](
             webdesign::TBindingOptions& Sender, const std::string& Key, const std::string& Value) {
    try {
      write(Sender, Key, Value);
    } catch (const rtl::Exception& e) {
      // One warning per dialog: if the file cannot be written, the four position values saved in
      // FormDestroy give at most one message, not four.
      if (!FSettingsWarned) WarnSettingsNotSaved(e.Message);
      FSettingsWarned = true;
    }
  };
}

// The order matters: the position is written while the file is open, the global pointers are
// cleared before their lists go, the lists go before the file they write to, and the tree drops
// its interfaces before the importer is released.
void TWSDLBindingDlg::FormDestroy() {
  // FCreated is set before the lists are made, so this can be null if FormCreate stopped early.
  if (FUIOptions) {
    FUIOptions->SetValue("FormLeft", rtl::IntToStr(Left));
    FUIOptions->SetValue("FormTop", rtl::IntToStr(Top));
    FUIOptions->SetValue("FormWidth", rtl::IntToStr(Width));
    FUIOptions->SetValue("FormHeight", rtl::IntToStr(Height));
  }
  UIOptions = nullptr;
  InputFiles = nullptr;
  FUIOptions.reset();
  FInputFiles.reset();
  FSettingsFile.reset();
  ItemTree().Items.Clear();
  ItemList().Items.Clear();
  DropPreview();
  FImporter = nullptr;
  FCreated = false;
}

// Both pages share one button; its caption follows the page here, as its action does in
// NextPageExecute.
void TWSDLBindingDlg::ShowPage(vcl::TTabSheet& Page) {
  BindingPages().SetActivePage(&Page);
  NextPage().Caption = &Page == &SelectionPage() ? sFinishCaption : sNextCaption;
}

// ---- pages

void TWSDLBindingDlg::NextPageUpdate() {
  NextPage().Enabled = BindingPages().ActivePage() != &SourcePage() || !WSDLSource().Text().empty();
}

// On the selection page this ends the dialog. On the source page the order keeps failures out: if
// LoadSource throws, the location does not enter the history and the source page stays in front.
void TWSDLBindingDlg::NextPageExecute() {
  if (BindingPages().ActivePage() == &SelectionPage()) {
    Finish();
    return;
  }
  if (WSDLSource().Text().empty()) return;
  LoadSource();
  SaveHistory();
  ShowPage(SelectionPage());
  SelectionPageInit();
}

void TWSDLBindingDlg::PreviousPageUpdate() {
  vcl::TAction& prev = Control<vcl::TAction>("PreviousPage");
  prev.Enabled = BindingPages().ActivePage() == &SelectionPage();
}

// The model and tree are kept, but going forward again imports the document anew.
void TWSDLBindingDlg::PreviousPageExecute() {
  if (BindingPages().ActivePage() == &SelectionPage()) ShowPage(SourcePage());
}

// Without a modal run there is no result to give. In one, mrOk closes the form and makes Execute
// return true.
void TWSDLBindingDlg::Finish() {
  if (!Modal()) return;
  FFinished = true;
  ModalResult = vcl::mrOk;
}

// The old model goes before the new import starts, so a failed import leaves no model rather than
// one that does not match the text in the box.
void TWSDLBindingDlg::LoadSource() {
  TWaitCursor wait;
  ItemTree().Items.Clear();
  ItemList().Items.Clear();
  DropPreview();
  FImporter = nullptr;
  Import(rtl::Trim(WSDLSource().Text()));
}

void TWSDLBindingDlg::Import(const std::string& Location) {
  IPtr<IImportBindingInfo> binding;
  // The registry record goes along only while the location is still the one it names. If the user
  // picks a service and then edits the URL, the import runs without it.
  if (FBindingInfo && rtl::SameText(FBindingInfo->GetWSDLLocation(), Location)) binding = FBindingInfo;
  // Kept without an extension, because UpdatePreview appends ".pas" or ".cpp" when it looks for
  // the file in the project.
  FOutFile = rtl::ChangeFileExt(GetOutFileName(Location), "");
  TImporterFlags flags = UsePascal() ? TImporterFlags{ifWriterHasOutParams} : TImporterFlags{ifWriterHasWeakAliases};
  // Copied before the import, so that it holds the options in force when reading began.
  TWSDLGenFlags importedFlags = Global_WSDLGenFlags;
  // The credentials go as the user gave them; the loader sends them only to
  // the host of this location (and the proxy's to the proxy).
  FImporter = ImportWSDL(Location, nullptr, nullptr, flags, FOutFile, FProxy, FUserName, FPassword, ImportTimeOut,
                         binding);
  // Reached only when the import succeeded; after a failure both fields still describe the last
  // model that loaded.
  FLocation = Location;
  FImportedFlags = importedFlags;
}

// Moves the current location to the front of the list and rewrites the stored history. With A, B,
// C in the list, loading "b" gives b, A, C.
void TWSDLBindingDlg::SaveHistory() {
  vcl::TComboBox& source = WSDLSource();
  const std::string text = source.Text();
  if (text.empty()) return;
  // The history is written to the settings file: a user name and password
  // typed into a URL stay out of it (and in the box's text only).
  const std::string entry = ShownLocation(text);
  // Runs from the end because a deletion shifts the entries behind it. Case is ignored, so one
  // location in two spellings takes one place.
  for (int i = source.Items.Count() - 1; i >= 0; --i)
    if (rtl::SameText(source.Items[i], entry)) source.Items.Delete(i);
  source.Items.Insert(0, entry);
  while (source.Items.Count() > MaxHistory) source.Items.Delete(source.Items.Count() - 1);
  source.SetItemIndex(0);
  // Selecting entry 0 has put the shortened form in the box. The full text is put back so that a
  // second import from the same box still has the user name and password.
  if (entry != text) source.SetText(text);
  // Old keys are cleared first, so that none is left behind beyond the new list when FormCreate
  // next reads it.
  FInputFiles->Clear();
  for (int i = 0; i < source.Items.Count() && i < MaxHistory; ++i)
    FInputFiles->SetValue(rtl::IntToStr(i), source.Items[i]);
}

// ---- the model tree

void TWSDLBindingDlg::SelectionPageInit() {
  // Builds the root and the folders with their direct entries. Members, values and operations are
  // left to ItemTreeExpanding, which keeps a large document quick to show.
  vcl::TTreeView& tree = ItemTree();
  vcl::TTreeNode* root = nullptr;
  {
    // Ends the update on every way out, including the early return without a model and an
    // exception. The block closes before the root is selected, so the selection works on a tree
    // that is updating again.
    struct TUpdate {
      vcl::TTreeNodes& Items;
      explicit TUpdate(vcl::TTreeNodes& items) : Items(items) { Items.BeginUpdate(); }
      ~TUpdate() { Items.EndUpdate(); }
    } update(tree.Items);
    tree.Items.Clear();
    if (!FImporter) return;
    // The root carries no data, which makes it stand for the whole document in the list and the
    // preview.
    root = AddNode(tree, nullptr, FImporter->GetDefName(), -1, nullptr);
    std::vector<vcl::TTreeNode*> branches;

    IPtr<IWSDLTypes> typeList = FImporter->GetWSDLTypes();
    IWSDLTypeArray shown;
    if (typeList)
      for (const IPtr<IWSDLType>& t : FImporter->GetTypes())
        if (!FImporter->SkipType(t, true)) shown.push_back(t);
    // The folder appears only if a type is left after the importer's skip test; a document whose
    // types are all skipped has none.
    if (!shown.empty()) {
      vcl::TTreeNode* types = AddNode(tree, root, sTypesNode, imgFolder, typeList);
      branches.push_back(types);
      for (const IPtr<IWSDLType>& t : shown) {
        vcl::TTreeNode* n = AddNode(tree, types, t->GetName(), imgType, t);
        WSDLTypeKind kind = t->GetDataKind();
        // Only marks the node as expandable. An empty class or enumeration and the other kinds of
        // type get no mark.
        n->SetHasChildren((kind == wtClass && !t->GetMembers().empty()) ||
                          (kind == wtEnumeration && !t->GetEnumValues().empty()));
      }
    }

    IPtr<IWSDLPortTypes> portList = FImporter->GetWSDLPortTypes();
    IWSDLPortTypeArray ports = portList ? FImporter->GetPortTypes() : IWSDLPortTypeArray();
    if (!ports.empty()) {
      vcl::TTreeNode* intfs = AddNode(tree, root, sInterfacesNode, imgInterfaces, portList);
      branches.push_back(intfs);
      for (const IPtr<IWSDLPortType>& p : ports) {
        vcl::TTreeNode* n = AddNode(tree, intfs, p->GetName(), imgPortType, p);
        n->SetHasChildren(p->GetOperationCount() > 0);
      }
    }

    // These entries are plain text without data, so selecting one shows the document's attributes.
    if (IPtr<IImportBindingInfo> uddi = FImporter->GetUDDIImportInfo()) {
      vcl::TTreeNode* u = AddNode(tree, root, sUDDINode, imgFolder, nullptr);
      branches.push_back(u);
      AddNode(tree, u, uddi->GetOperator(), imgType, nullptr);
      AddNode(tree, u, uddi->GetBindingKey(), imgType, nullptr);
      if (!uddi->GetAccessPoint().empty()) AddNode(tree, u, uddi->GetAccessPoint(), imgType, nullptr);
    }

    root->Expand(false);
    for (vcl::TTreeNode* b : branches) b->Collapse(true);
  }
  // The change event of this selection fills the attribute list and asks for the preview of the
  // whole unit.
  tree.SetSelected(root);
}

void TWSDLBindingDlg::ItemTreeExpanding(vcl::TTreeNode* Node, bool& AllowExpansion) {
  AllowExpansion = true;
  // Children are made once: a node that has some already is left alone, so opening it again adds
  // no duplicates.
  if (!Node || Node->Count() > 0 || !Node->HasChildren() || !Node->DataIntf) return;
  vcl::TTreeView& tree = ItemTree();
  if (IPtr<IWSDLPortType> port = com::QueryIntf<IWSDLPortType>(Node->DataIntf)) {
    for (const IPtr<IWSDLOperation>& op : port->GetOperations()) AddNode(tree, Node, op->GetName(), imgOperation, op);
  } else if (IPtr<IWSDLType> type = com::QueryIntf<IWSDLType>(Node->DataIntf)) {
    if (type->GetDataKind() == wtEnumeration) {
      // A value carries its enumeration, not itself, so selecting it shows the attributes and the
      // code of the whole type.
      for (const IPtr<IWSDLItem>& v : type->GetEnumValues()) AddNode(tree, Node, v->GetName(), imgMember, type);
    } else if (type->GetDataKind() == wtClass) {
      for (const IPtr<IWSDLPart>& m : type->GetMembers()) AddNode(tree, Node, m->GetName(), imgMember, m);
    }
  }
}

void TWSDLBindingDlg::ItemTreeChange(vcl::TTreeNode* Node) {
  UpdateListView(Node);
  UpdatePreview(Node);
}

void TWSDLBindingDlg::PreviewPagesChange() {
  // UpdatePreview does nothing while another sheet is in front, so the selection made meanwhile is
  // caught up with here.
  if (PreviewPages().ActivePage() == &CodePreviewSheet()) UpdatePreview(ItemTree().Selected());
}

// ---- attributes and preview

void TWSDLBindingDlg::UpdateListView(vcl::TTreeNode* Node) {
  vcl::TListView& list = ItemList();
  list.Items.Clear();
  // Empty values get no row, so the callers below need not test each attribute.
  auto row = [&](const char* caption, const std::string& value) {
    if (value.empty()) return;
    vcl::TListItem* item = list.Items.Add();
    item->Caption = caption;
    item->SubItems.Add(value);
  };
  auto typeRows = [&](const IPtr<IWSDLType>& type) {
    row(sAttrName, type->GetName());
    row(sAttrNamespace, type->GetNamespace());
    row(sAttrNativeType, type->GetLangName());
  };
  // The first interface the item answers to decides the rows. A node without an item, or a part
  // without a type, falls through to the attributes of the document.
  IPtr<IWSDLItem> item = NodeItem(Node);
  if (IPtr<IWSDLPortType> port = com::QueryIntf<IWSDLPortType>(item)) {
    row(sAttrName, port->GetName());
    row(sAttrNamespace, port->GetNamespace());
    row(sAttrOperations, rtl::IntToStr(port->GetOperationCount()));
    row(sAttrStyle, port->GetStyle());
    row(sAttrTransport, port->GetTransport());
    row(sAttrBinding, port->GetBinding());
    row(sAttrSOAPAction, port->GetSOAPAction());
  } else if (IPtr<IWSDLOperation> op = com::QueryIntf<IWSDLOperation>(item)) {
    IWSDLPartArray parts = op->GetParts();
    int ret = op->GetReturnIndex();
    row(sAttrName, op->GetName());
    // An index outside the parts, such as -1, means there is no return value, and the row is left
    // out.
    if (ret >= 0 && ret < static_cast<int>(parts.size())) row(sAttrReturns, TypeName(parts[ret]->GetDataType()));
    std::string params;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
      // The return value is one of the parts and must not show up again as a parameter. With parts
      // id of type int and Result of type string and a return index of 1, the rows read "string"
      // and "(int id)".
      if (i == ret) continue;
      if (!params.empty()) params += ", ";
      params += TypeName(parts[i]->GetDataType()) + " " + parts[i]->GetName();
    }
    if (!params.empty()) row(sAttrParameters, "(" + params + ")");
    row(sAttrStyle, op->GetStyle());
    row(sAttrSOAPAction, op->GetSOAPAction());
    row(sAttrUses, op->GetInputUse());
    row(sAttrNamespace, op->GetInputNamespace());
  } else if (IPtr<IWSDLType> type = com::QueryIntf<IWSDLType>(item)) {
    typeRows(type);
  } else if (IPtr<IWSDLPart> part = com::QueryIntf<IWSDLPart>(item); part && part->GetDataType()) {
    typeRows(part->GetDataType());
  } else if (FImporter) {
    row(sAttrName, FImporter->GetDefName());
    row(sAttrVersion, FImporter->GetVersion());
    row(sAttrEncoding, FImporter->GetEncoding());
    row(sAttrResource, FImporter->GetFileName());
  }
}

void TWSDLBindingDlg::UpdatePreview(vcl::TTreeNode* Node) {
  if (!FImporter || PreviewPages().ActivePage() != &CodePreviewSheet()) return;
  IPtr<IWSDLItem> item = NodeItem(Node);
  // A part has no code of its own, so its type is previewed; if that is null, the whole unit is.
  if (IPtr<IWSDLPart> part = com::QueryIntf<IWSDLPart>(item)) item = part->GetDataType();
  bool pascal = UsePascal();
  // Asked on selection, as before any text is shown.
  if (!FAskedOverwrite && FFixedUnitName.empty() &&
      FileExistInActiveProject(FImporter->GetOutFile() + (pascal ? ".pas" : ".cpp"))) {
    // Set before the question, so that it is asked once in the life of the dialog, whatever the
    // answer.
    FAskedOverwrite = true;
    if (vcl::MessageDlg(sOverwriteImport, vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}, 0) == vcl::mrYes)
      FFixedUnitName = FImporter->GetOutFile();
  }
  // The text is produced only when the control asks for it. The capture keeps the item alive until
  // then, and DropPreview cancels the request when the model goes.
  CodePreview().SetTextLater([this, item, pascal] { WritePreview(item, pascal); });
}

// Writes the interface text of one item, or of the whole unit when Item is null, by setting the
// selection in the importer and the selective flag in the global options for the time of the
// writing.
void TWSDLBindingDlg::WritePreview(const IPtr<IWSDLItem>& Item, bool Pascal) {
  if (!FImporter) return;
  IPtr<IWSDLImporter> importer = FImporter;
  // Taken before the selective flag goes in, so that it can be compared with the user's options in
  // PreviewedIntf.
  TWSDLGenFlags flags = Global_WSDLGenFlags;
  importer->SelectItem(Item);
  if (Item) Global_WSDLGenFlags.Include(wfSelectiveCodeGen);
  // Undoes both settings even if the writer throws; left in place, they would limit later code
  // generation to this item. It is declared before the writer and therefore runs after the writer
  // is gone.
  struct TReset {
    IPtr<IWSDLImporter> Importer;
    ~TReset() {
      Global_WSDLGenFlags.Exclude(wfSelectiveCodeGen);
      Importer->SelectItem(nullptr);
    }
  } reset{importer};

  std::unique_ptr<TWSDLWriter> writer = CreateImportWriter(importer, Pascal, FFixedUnitName);
  writer->WriteIntf();
  // Shared between the control and FPreviewed, so a long unit is not copied.
  auto text = std::make_shared<const std::string>(writer->TakeData());
  FPreviewed = {};
  // Only the text of a whole unit is kept for reuse; a selected item's text is just a fragment.
  if (!Item) FPreviewed = {text, Pascal, writer->UnitName(), flags};
  CodePreview().SetText(std::move(text));
}

std::shared_ptr<const std::string> TWSDLBindingDlg::PreviewedIntf(bool Pascal, const std::string& UnitName) const {
  // The kept text fits only if language, unit name and options are all the same. A preview written
  // as "Orders" is no use for "Orders1", because the unit name is part of what was asked for.
  if (!FPreviewed.Text || FPreviewed.Pascal != Pascal || FPreviewed.UnitName != UnitName ||
      FPreviewed.Flags != Global_WSDLGenFlags)
    return nullptr;
  return FPreviewed.Text;
}

void TWSDLBindingDlg::DropPreview() {
  FPreviewed = {};
  // What is still to be written belongs to the model that goes.
  CodePreview().SetTextLater(nullptr);
}

// ---- options, files, UDDI, help

void TWSDLBindingDlg::ShowOptionsExecute() {
  TImportOptDlg dlg(nullptr);
  dlg.IniFile = FSettingsFile.get();
  // The stored options are read until the user has confirmed the dialog once; after that the flags
  // in memory count.
  dlg.ReadFromIniFile = !FOptionsSet;
  dlg.SetWSDLGenFlags(Global_WSDLGenFlags);
  dlg.ProxyName().SetText(FProxy);
  dlg.UserName().SetText(FUserName);
  dlg.Password().SetText(FPassword);
  // Cancelling leaves options and connection settings untouched.
  if (dlg.ShowModal() != vcl::mrOk) return;
  Global_WSDLGenFlags = dlg.Flags;
  FOptionsSet = true;
  FProxy = dlg.ProxyName().Text();
  FUserName = dlg.UserName().Text();
  FPassword = dlg.Password().Text();
  // On the source page the new settings simply wait for the next import.
  if (BindingPages().ActivePage() != &SelectionPage() || !FImporter) return;
  // A change of proxy, user name or password alone does not cause a new import; only the generator
  // options do.
  if (Global_WSDLGenFlags == FImportedFlags) {
    UpdatePreview(ItemTree().Selected());
    return;
  }
  // The model carries the names the last writer gave it under the old
  // options; a fresh import starts the new options from the document.
  std::string path = ItemTree().Selected() ? ItemTree().Selected()->Path() : std::string();
  {
    TWaitCursor wait;
    ItemTree().Items.Clear();
    ItemList().Items.Clear();
    DropPreview();
    FImporter = nullptr;
    try {
      // Uses the location of the loaded model rather than the text now in the box.
      Import(FLocation);
    } catch (...) {
      // Nothing to show without a model: back to the source page.
      ShowPage(SourcePage());
      // Passed on so that the user still gets to see the error.
      throw;
    }
  }
  SelectionPageInit();
  // The old nodes are gone, so the selection is found again by its path text, which was saved
  // before the tree was cleared.
  if (!path.empty()) ItemTree().SelectPath(path);
}

void TWSDLBindingDlg::OpenSourceAccept() {
  std::string fileName = OpenSource().Dialog()->FileName;
  WSDLSource().SetText(fileName);
  // FormCreate offers this folder when the dialog is next opened.
  FUIOptions->SetValue("LastWSDLDir", rtl::ExtractFileDir(fileName));
}

// Shows the binding key only while the box holds the location of the chosen record; any other text
// clears the panel.
void TWSDLBindingDlg::WSDLSourceChange() {
  vcl::TStatusBar& bar = StatusBar1();
  if (bar.Panels.size() < 2) bar.Panels.resize(2);
  std::string key;
  if (FBindingInfo && rtl::SameText(FBindingInfo->GetWSDLLocation(), WSDLSource().Text()))
    key = FBindingInfo->GetBindingKey();
  bar.Panels[1].Text = key;
}

void TWSDLBindingDlg::UDDIBrowClick() {
  if (!UDDIBrowse) return;
  IPtr<IImportBindingInfo> chosen;
  if (UDDIBrowse(FUserName, FPassword, FProxy, chosen) && chosen) {
    // Set before the text changes and the button is pressed, because both WSDLSourceChange and
    // Import compare the location with this record.
    FBindingInfo = chosen;
    WSDLSource().SetText(chosen->GetWSDLLocation());
    WSDLSourceChange();
    // Goes straight on to the import, as if the user had pressed Next.
    Control<vcl::TButton>("NextFinishButton").Press();
  } else {
    // Leaving the browser without a choice also drops an earlier record, so the next import runs
    // without registry details.
    FBindingInfo = nullptr;
  }
}

void TWSDLBindingDlg::HelpDisplayExecute() {
  vcl::TTabSheet* page = BindingPages().ActivePage();
  // Each page has its own help topic; the form's topic serves when no page is active.
  vcl::Application->HelpContext(page ? page->HelpContext : HelpContext);
}

}  // namespace svcdesign
