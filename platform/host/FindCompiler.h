// The host's find-compiler dialog: asks where a compiler (or compiler
// library) is when the tools could not find it. The caller sets the
// caption, the label and the path it last tried; OK answers the path field.
#pragma once
#include <string>
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace host {

class TFindCompiler : public vcl::TForm {
public:
  explicit TFindCompiler(vcl::TComponent* owner);
  std::string ClassName() const override { return "TFindCompiler"; }

  vcl::TLabel* LocationLabel;
  vcl::TEdit* PathEdit;
  vcl::TButton* OKButton;
  vcl::TButton* CancelButton;
};

// Shows the dialog (owned by the application) with the caption, the label
// and the path field prefilled; true and `path` set to the field's text on
// OK, false on Cancel.
bool ExecuteFindCompiler(const std::string& caption, const std::string& label, std::string& path);

}  // namespace host
