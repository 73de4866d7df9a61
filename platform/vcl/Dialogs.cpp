/*
 * Puts message and file questions to the UI driver and hands its answer back as the caller's
 * result. Both styles of message box meet in Ask, which also records question and answer. File
 * dialogs pass themselves to the driver and read the choice from their own fields; a save may add
 * a message question before overwriting.
 */
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/UIDriver.h"

namespace vcl {

TModalResult ButtonResult(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrNone;
  }
  return mrNone;
}

const char* ButtonName(TMsgDlgBtn b) {
  // Indexed by TMsgDlgBtn, so the order must follow the enum: mbOK is 2 and gives "OK".
  static const char* const names[] = {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help"};
  return names[b];
}

namespace {
TModalResult Ask(const std::string& msg, const std::string& caption, TMsgDlgType type, TMsgDlgButtons buttons,
                 int helpCtx) {
  TModalResult r = UIDriver().AskMessage(caption.empty() ? msg : caption + ": " + msg, type, buttons, helpCtx);
  // Recorded after the answer, so a question whose AskMessage throws leaves no entry.
  UIRecord().Messages.push_back({msg, caption, type, buttons, helpCtx, r});
  return r;
}
}  // namespace

TModalResult MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
  return Ask(msg, {}, type, buttons, helpCtx);
}

void ShowMessage(const std::string& msg) { MessageDlg(msg, mtCustom, {mbOK}, 0); }

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  TMsgDlgButtons buttons;
  // The low four bits choose the buttons and the next four the icon: 0x24 gives Yes and No with
  // mtConfirmation.
  switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = {mbOK, mbCancel}; break;
    case MB_ABORTRETRYIGNORE: buttons = {mbAbort, mbRetry, mbIgnore}; break;
    case MB_YESNOCANCEL: buttons = {mbYes, mbNo, mbCancel}; break;
    case MB_YESNO: buttons = {mbYes, mbNo}; break;
    case MB_RETRYCANCEL: buttons = {mbRetry, mbCancel}; break;
    default: buttons = {mbOK}; break;
  }
  TMsgDlgType type = mtCustom;
  switch (flags & 0xF0) {
    case MB_ICONERROR: type = mtError; break;
    case MB_ICONQUESTION: type = mtConfirmation; break;
    case MB_ICONWARNING: type = mtWarning; break;
    case MB_ICONINFORMATION: type = mtInformation; break;
  }
  return Ask(text, caption, type, buttons, 0);
}

bool TOpenDialog::Execute() { return UIDriver().AskFile(*this); }

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
  TOpenDialog dlg(nullptr);
  dlg.Title = caption;
  dlg.InitialDir = root;
  dlg.FileName = directory;
  if (!UIDriver().AskFile(dlg)) return false;
  // Reached only when a folder was chosen; after a cancel the caller's directory is unchanged.
  directory = dlg.FileName;
  return true;
}

bool TSaveDialog::Execute() {
  // The qualified call asks the driver; a plain Execute() would call this override again without
  // end.
  if (!TOpenDialog::Execute()) return false;
  if (!Options.Contains(ofOverwritePrompt) || !rtl::FileExists(FileName)) return true;
  return MessageDlg(FileName + " already exists.\nDo you want to replace it?", mtWarning,
                    {mbYes, mbNo}, 0) == mrYes;
}

}  // namespace vcl
