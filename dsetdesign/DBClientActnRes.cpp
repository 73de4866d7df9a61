/*
 * Loads the form's contents from its resource before DoCreate announces the finished form.
 */
#include "dsetdesign/DBClientActnRes.h"
#include "platform/vcl/FormResource.h"

namespace dsetdesign {

TClientDatasetActions::TClientDatasetActions(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  vcl::LoadFormResource(*this, "DBClientActnRes.frm");
  DoCreate();
}

}  // namespace dsetdesign
