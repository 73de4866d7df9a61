// Stand-in of the DebugApp application kind for syntax checks.
#pragma once
#include "WebBroker.h"
