// Message dialogs and the file dialogs, answered through the UI driver.
#pragma once
#include <string>
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = rtl::TSet<TMsgDlgBtn>;
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};

// The modal result a button gives.
TModalResult ButtonResult(TMsgDlgBtn b);
const char* ButtonName(TMsgDlgBtn b);

TModalResult MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx);
void ShowMessage(const std::string& msg);

// Windows-style message box flags, the few the packages use.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
                   MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                   MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
// Returns the ID of the button chosen (the modal results have the same values).
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

enum TOpenOption { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofAllowMultiSelect, ofEnableSizing };
using TOpenOptions = rtl::TSet<TOpenOption>;

class TOpenDialog : public TComponent {
public:
  using TComponent::TComponent;
  std::string ClassName() const override { return "TOpenDialog"; }
  std::string Title;
  std::string Filter;
  int FilterIndex = 1;
  std::string DefaultExt;
  std::string InitialDir;
  std::string FileName;
  TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
  // Asks the driver for a file; true and FileName set when one was chosen.
  virtual bool Execute();
};

class TSaveDialog : public TOpenDialog {
public:
  using TOpenDialog::TOpenDialog;
  std::string ClassName() const override { return "TSaveDialog"; }
  // With ofOverwritePrompt a file that exists is replaced only when the user
  // confirms; saying no cancels.
  bool Execute() override;
};

// The folder-selection dialog, answered as a file dialog titled with the
// caption; true and `directory` set when a folder was chosen.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory);

}  // namespace vcl
