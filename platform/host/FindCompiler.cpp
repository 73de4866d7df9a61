/*
 * Builds a small modal dialog in code and runs it once per call. The caller's path goes into the
 * edit field, and the field's text comes back through the same argument on OK.
 */
#include "platform/host/FindCompiler.h"
#include <memory>

namespace host {

TFindCompiler::TFindCompiler(vcl::TComponent* owner) : vcl::TForm(owner) {
  Name = "FindCompiler";
  BorderStyle = vcl::bsDialog;
  Position = vcl::poScreenCenter;
  LocationLabel = new vcl::TLabel(this);
  LocationLabel->Name = "LocationLabel";
  LocationLabel->SetParent(this);
  PathEdit = new vcl::TEdit(this);
  PathEdit->Name = "PathEdit";
  PathEdit->SetParent(this);
  LocationLabel->FocusControl = PathEdit;
  OKButton = vcl::NewDialogButton(this, "OKButton", "OK", vcl::mrOk);
  OKButton->Default = true;
  CancelButton = vcl::NewDialogButton(this, "CancelButton", "Cancel", vcl::mrCancel);
  CancelButton->Cancel = true;
}

bool ExecuteFindCompiler(const std::string& caption, const std::string& label, std::string& path) {
  std::unique_ptr<TFindCompiler> dlg(new TFindCompiler(vcl::Application));
  dlg->Caption = caption;
  dlg->LocationLabel->Caption = label;
  dlg->PathEdit->SetText(path);
  // Any result but mrOk, such as closing the window, leaves the caller's path as it was.
  if (dlg->ShowModal() != vcl::mrOk) return false;
  path = dlg->PathEdit->Text();
  return true;
}

}  // namespace host
