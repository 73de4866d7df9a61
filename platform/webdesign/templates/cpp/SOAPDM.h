{{! The SOAP data module's header: InterfaceName, UnitIdent, Tavix }}
#ifndef {{UnitIdent}}H
#define {{UnitIdent}}H

#include "Classes.h"
#include "InvokeRegistry.h"
#include "SOAPDm.h"

// The interface multi-tier clients call the data module by.
class I{{InterfaceName}} : public IAppServerSOAP
{
};

class T{{InterfaceName}} : public TSoapDataModule, public I{{InterfaceName}}
{
public:
  explicit T{{InterfaceName}}(TComponent* Owner);
};

#endif
