// The Visual Basic compiler page of the project options dialog: the
// warning switch on the .NET compiler page.
#pragma once
#include "platform/host/DotNetOptionsPages.h"

namespace basiclang {

class TVBCompilerOptionsPage : public host::TDNCompilerOptionsPage {
public:
  explicit TVBCompilerOptionsPage(vcl::TComponent* owner);
  std::string ClassName() const override { return "TVBCompilerOptionsPage"; }
  void Broadcast(int message, void* param1, void* param2) override;

  vcl::TCheckBox* cbShowWarnings;
};

namespace VBOptionsPage {
void Initialization();
void Finalization();
}  // namespace VBOptionsPage

}  // namespace basiclang
