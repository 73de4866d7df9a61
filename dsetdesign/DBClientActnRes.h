// The data module the client dataset actions take their captions and images
// from when the action list editor creates them.
#pragma once
#include "platform/vcl/Forms.h"

namespace dsetdesign {

class TClientDatasetActions : public vcl::TForm {
public:
  explicit TClientDatasetActions(vcl::TComponent* AOwner);
  std::string ClassName() const override { return "TClientDatasetActions"; }
};

}  // namespace dsetdesign
