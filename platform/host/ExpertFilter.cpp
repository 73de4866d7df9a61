#include "platform/host/ExpertFilter.h"

namespace host {
}  // namespace host
