{{! The SOAP data module's source: InterfaceName, UnitIdent, Tavix }}
#include "{{UnitIdent}}.h"

{{#if Tavix = 'TRUE'}}
// The module's form: {{UnitIdent}}.tfm
{{#else}}
// The module's form: {{UnitIdent}}.ofm
{{/if}}

T{{InterfaceName}}::T{{InterfaceName}}(TComponent* Owner)
  : TSoapDataModule(Owner)
{
}

static void {{InterfaceName}}Factory(TObject*& obj)
{
  obj = new T{{InterfaceName}}(nullptr);
}

static void Register{{InterfaceName}}()
{
  InvRegistry()->RegisterInvokableClass<T{{InterfaceName}}>({{InterfaceName}}Factory);
  InvRegistry()->RegisterInterface<I{{InterfaceName}}>();
}

static InvokableRegistration {{InterfaceName}}Registration(Register{{InterfaceName}});
