// Stand-in of the ModuleApp application kind for syntax checks.
#pragma once
#include "WebBroker.h"
