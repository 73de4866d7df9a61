// The package's registration: the start-up component that adds the menu
// command once the host's main form exists, the web-reference creator as a
// tools-API extension, and the project-file entry kinds of web references.
#pragma once
#include "platform/host/Events.h"
#include "platform/vcl/Controls.h"

namespace svcbrowse {

class TProductStartup : public vcl::TComponent {
public:
  explicit TProductStartup(vcl::TComponent* AOwner);
  ~TProductStartup() override;
  std::string ClassName() const override { return "TProductStartup"; }
  void MainFormCreated(rtl::TObject* Sender);

protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
  int FHandler = 0;
};

void IDERegister();
void SvcbrowseRegFinalization();

}  // namespace svcbrowse
