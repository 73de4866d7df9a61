// Stand-in of the SOAP runtime's XML Schema built-in classes for syntax checks.
#pragma once
#include "InvokeRegistry.h"

class TXSDateTime : public TRemotable {};
