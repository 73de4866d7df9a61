// Stand-in of the CGIApp application kind for syntax checks.
#pragma once
#include "WebBroker.h"
