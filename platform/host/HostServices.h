// Everything of the host's services that tests and idehost set up: the
// services object (Services.h) and its units.
#pragma once
#include "platform/host/Services.h"
