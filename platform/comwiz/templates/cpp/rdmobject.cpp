{{! The remote data module source: the module and its class factory. }}
//---------------------------------------------------------------------------
#include <vcl.h>
#pragma hdrstop

#include "{{HeaderName}}"
//---------------------------------------------------------------------------
#pragma package(smart_init)
#pragma resource "*.ofm"

T{{CoClassName}} *{{CoClassName}};
//---------------------------------------------------------------------------
__fastcall T{{CoClassName}}::T{{CoClassName}}(TComponent* Owner)
  : T{{Ancestor}}(Owner)
{
}
//---------------------------------------------------------------------------
// The class factory of CoClass {{CoClassName}} ({{InterfaceName}}).
static void createFactory()
{
  new TCppRemoteDataModuleFactory<T{{CoClassName}}>(GetComServer(), CLSID_{{CoClassName}},
    {{Instancing}}, {{ThreadingModel}}{{#if MTSObject}},
    /* ObjectControl */ {{ObjectControl}}, /* CanBePooled */ {{CanBePooled}}{{/if}});
}
#pragma startup createFactory 32
{{#if ObjectMap}}
//---------------------------------------------------------------------------
// In the server's object map: {{CoClassName}}.
OBJECT_ENTRY(CLSID_{{CoClassName}}, T{{CoClassName}})
{{/if}}
