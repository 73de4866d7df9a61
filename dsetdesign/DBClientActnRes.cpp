#include "dsetdesign/DBClientActnRes.h"
#include "platform/db/DBClientActns.h"
#include "platform/vcl/FormResource.h"

namespace dsetdesign {

TClientDatasetActions::TClientDatasetActions(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  vcl::LoadFormResource(*this, "DBClientActnRes.frm");
  Control<db::TClientDataSetUndo>("ClientDataSetUndo1").FollowChange = false;
  DoCreate();
}

}  // namespace dsetdesign
