{{! The remote data module header; the transaction server values are set for a transactional data module. }}
//---------------------------------------------------------------------------
// {{FileName}}: the remote data module {{ClassName}}{{#if MTSObject}}, run by the transaction server{{/if}}
// {{Description}}
#ifndef {{UnitName}}H
#define {{UnitName}}H
//---------------------------------------------------------------------------
#include <Classes.hpp>
#include <ComObj.hpp>
#include <DataBkr.hpp>
#include <DB.hpp>
#include <Provider.hpp>
{{#if MTSObject}}
#include <MtsRdm.hpp>
#include <Mtx.hpp>
{{/if}}
#include "{{TypeLibUnit}}.h"
//---------------------------------------------------------------------------
class T{{CoClassName}} : public T{{Ancestor}}
{
__published:  // IDE-managed components
private:      // User declarations
public:       // User declarations
  __fastcall T{{CoClassName}}(TComponent* Owner);
};
//---------------------------------------------------------------------------
extern PACKAGE T{{CoClassName}} *{{CoClassName}};
//---------------------------------------------------------------------------
#endif
