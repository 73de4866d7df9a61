// The "WSDL Import Wizard" dialog: asks for a WSDL file or URL (with the
// last ten inputs), imports it, shows the model as a tree with an attribute
// list and a source preview, and ends with Finish. Its settings, position
// and input history live in "WSDLImp.ini".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/webdesign/WebDesign.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/StdCtrls.h"
#include "svcdesign/engine/WSDLImpWriter.h"
#include "svcdesign/engine/WSDLImporterIntf.h"

namespace svcdesign {

// 1 makes the dialog write Pascal whatever the personality.
extern uint8_t WriterLang;

// The open dialog's option lists ("Wizard State" and "InputFiles"); nil
// while no import dialog exists.
extern webdesign::TBindingOptions* UIOptions;
extern webdesign::TBindingOptions* InputFiles;

// The one place of "WSDLImp.ini": the settings folder the host names, else
// the host executable's folder when the host offers no environment services.
std::string WSDLImpIniFileName();
// Saving the settings is best effort: a file that cannot be written (a
// read-only folder, a full disk, a folder of that name) stops no import; the
// reason goes to the message view as a warning.
void WarnSettingsNotSaved(const std::string& Reason);

// Shows the hourglass while it lives.
class TWaitCursor {
public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
  void SetCursor(vcl::TCursor Cursor);

private:
  vcl::TCursor FSaved;
};

// The writer for an import: the Pascal writer when Pascal, else the C++
// writer. A non-empty FixedUnitName is the user's choice to overwrite an
// earlier import: it survives the test against the project's modules (and,
// for Pascal, still gives way to a clash with a type or reserved name).
std::unique_ptr<TWSDLWriter> CreateImportWriter(const IPtr<IWSDLImporter>& Importer, bool Pascal,
                                                const std::string& FixedUnitName);

// Hands the chosen binding of the UDDI browser back; false when the user
// chose none. Nil while no browser is installed.
using TUDDIBrowseProc = bool (*)(const std::string& UserName, const std::string& Password, const std::string& Proxy,
                                 IPtr<IImportBindingInfo>& Chosen);
extern TUDDIBrowseProc UDDIBrowse;

class TWSDLBindingDlg : public vcl::TForm {
public:
  explicit TWSDLBindingDlg(vcl::TComponent* AOwner);
  ~TWSDLBindingDlg() override;
  std::string ClassName() const override { return "TWSDLBindingDlg"; }

  // Shows the dialog modally; true when it ended with OK.
  bool Execute();
  // WriterLang is 1 or the personality is the Pascal one.
  bool UsePascal() const;

  const std::string& Personality() const { return FPersonality; }
  void SetPersonality(const std::string& Value) { FPersonality = Value; }
  const IPtr<IWSDLImporter>& Importer() const { return FImporter; }
  const IPtr<IImportBindingInfo>& BindingInfo() const { return FBindingInfo; }
  void SetBindingInfo(const IPtr<IImportBindingInfo>& Value) { FBindingInfo = Value; }
  const std::string& OutFile() const { return FOutFile; }
  const std::string& FixedUnitName() const { return FFixedUnitName; }
  bool AskedOverwrite() const { return FAskedOverwrite; }
  bool Finished() const { return FFinished; }
  bool OptionsSet() const { return FOptionsSet; }
  // Credentials for URL loading: in memory only, never written to a file.
  const std::string& Proxy() const { return FProxy; }
  const std::string& UserName() const { return FUserName; }
  const std::string& Password() const { return FPassword; }
  void SetConnection(const std::string& AProxy, const std::string& AUserName, const std::string& APassword);
  rtl::TCustomIniFile* SettingsFile() const { return FSettingsFile.get(); }

  // Event handlers.
  void FormCreate();
  void FormDestroy();
  void NextPageExecute();
  void NextPageUpdate();
  void PreviousPageExecute();
  void PreviousPageUpdate();
  void ShowOptionsExecute();
  void HelpDisplayExecute();
  void OpenSourceAccept();
  void WSDLSourceChange();
  void UDDIBrowClick();
  void PreviewPagesChange();
  void ItemTreeExpanding(vcl::TTreeNode* Node, bool& AllowExpansion);
  void ItemTreeChange(vcl::TTreeNode* Node);

  // Steps of the source page's Next.
  void LoadSource();
  void SaveHistory();
  void SelectionPageInit();
  void UpdateListView(vcl::TTreeNode* Node);
  // Asks the overwrite question when due and leaves the preview's text to be
  // written when the memo is read: a preview nobody looks at costs nothing.
  void UpdatePreview(vcl::TTreeNode* Node);
  // The whole interface text the preview holds, when it is what a writer
  // made now for this language and unit name would write; else nil.
  std::shared_ptr<const std::string> PreviewedIntf(bool Pascal, const std::string& UnitName) const;

  // Controls, by their resource names.
  vcl::TPageControl& BindingPages() const { return Control<vcl::TPageControl>("BindingPages"); }
  vcl::TTabSheet& SourcePage() const { return Control<vcl::TTabSheet>("SourcePage"); }
  vcl::TTabSheet& SelectionPage() const { return Control<vcl::TTabSheet>("SelectionPage"); }
  vcl::TComboBox& WSDLSource() const { return Control<vcl::TComboBox>("WSDLSource"); }
  vcl::TTreeView& ItemTree() const { return Control<vcl::TTreeView>("ItemTree"); }
  vcl::TListView& ItemList() const { return Control<vcl::TListView>("ItemList"); }
  vcl::TMemo& CodePreview() const { return Control<vcl::TMemo>("CodePreview"); }
  vcl::TPageControl& PreviewPages() const { return Control<vcl::TPageControl>("PreviewPages"); }
  vcl::TTabSheet& CodePreviewSheet() const { return Control<vcl::TTabSheet>("CodePreviewSheet"); }
  vcl::TTabSheet& AttributeSheet() const { return Control<vcl::TTabSheet>("AttributeSheet"); }
  vcl::TStatusBar& StatusBar1() const { return Control<vcl::TStatusBar>("StatusBar1"); }
  vcl::TAction& NextPage() const { return Control<vcl::TAction>("NextPage"); }
  vcl::TFileOpen& OpenSource() const { return Control<vcl::TFileOpen>("OpenSource"); }

private:
  void Import(const std::string& Location);
  void WritePreview(const IPtr<IWSDLItem>& Item, bool Pascal);
  void DropPreview();
  void Finish();
  void ShowPage(vcl::TTabSheet& Page);
  // The option lists' change handler: writes through to the settings file,
  // and warns once per dialog when that fails.
  webdesign::TBindingOptionsChange SaveSettings();

  IPtr<IWSDLImporter> FImporter;
  IPtr<IImportBindingInfo> FBindingInfo;
  std::string FOutFile;
  std::string FProxy, FUserName, FPassword;
  bool FOptionsSet = false;
  std::string FPersonality;
  bool FAskedOverwrite = false;
  std::string FFixedUnitName;
  bool FFinished = false;
  bool FCreated = false;
  // What the last import read and the options it ran under.
  std::string FLocation;
  TWSDLGenFlags FImportedFlags;
  // The last preview of the whole interface text, with what it was written for.
  struct TPreviewedIntf {
    std::shared_ptr<const std::string> Text;
    bool Pascal = false;
    std::string UnitName;
    TWSDLGenFlags Flags;
  } FPreviewed;
  std::unique_ptr<rtl::TIniFile> FSettingsFile;
  bool FSettingsWarned = false;
  std::unique_ptr<webdesign::TBindingOptions> FUIOptions;
  std::unique_ptr<webdesign::TBindingOptions> FInputFiles;
};

}  // namespace svcdesign
