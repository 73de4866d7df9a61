// The texts are constants of the header; this unit only anchors it in the build.
#include "svcdesign/engine/WSDLImpConst.h"
