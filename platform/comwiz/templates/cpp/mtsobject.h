{{! The transactional automation object header. }}
//---------------------------------------------------------------------------
// {{FileName}}: the transactional object {{ClassName}}
// {{Description}}
#ifndef {{UnitName}}H
#define {{UnitName}}H
//---------------------------------------------------------------------------
#include <ComObj.hpp>
#include <Mtx.hpp>
#include "{{TypeLibUnit}}.h"
//---------------------------------------------------------------------------
class ATL_NO_VTABLE {{ClassName}}Impl :
  public CComObjectRootEx<CComMultiThreadModel>,
  public CComCoClass<{{ClassName}}Impl, &CLSID_{{CoClassName}}>,
{{#if ObjectControl}}
  public IObjectControl,
{{/if}}
  public IDispatchImpl<{{InterfaceName}}, &IID_{{InterfaceName}}>
{
public:
  {{ClassName}}Impl() {}
  DECLARE_THREADING_MODEL({{ThreadingModel}});
  DECLARE_INSTANCING({{Instancing}});
{{#if ObjectControl}}

  // IObjectControl
  STDMETHOD(Activate)();
  STDMETHOD_(BOOL, CanBePooled)();
  STDMETHOD_(void, Deactivate)();

private:
  CComPtr<IObjectContext> m_spObjectContext;
{{/if}}
};
//---------------------------------------------------------------------------
#endif
