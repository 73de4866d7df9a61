{{! The transactional automation object source. }}
//---------------------------------------------------------------------------
#include <vcl.h>
#pragma hdrstop

#include "{{HeaderName}}"
//---------------------------------------------------------------------------
#pragma package(smart_init)
{{#if ObjectControl}}

STDMETHODIMP {{ClassName}}Impl::Activate()
{
  HRESULT hr = GetObjectContext(&m_spObjectContext);
  return SUCCEEDED(hr) ? S_OK : hr;
}

STDMETHODIMP_(BOOL) {{ClassName}}Impl::CanBePooled()
{
  return {{CanBePooled}};
}

STDMETHODIMP_(void) {{ClassName}}Impl::Deactivate()
{
  m_spObjectContext.Release();
}
{{/if}}
//---------------------------------------------------------------------------
// The class factory of CoClass {{CoClassName}} ({{InterfaceName}}).
static void createFactory()
{
  new TCppAutoObjectFactory<{{ClassName}}Impl>(GetComServer(), CLSID_{{CoClassName}},
    {{Instancing}}, {{ThreadingModel}});
}
#pragma startup createFactory 32
{{#if ObjectMap}}
//---------------------------------------------------------------------------
// In the server's object map: {{CoClassName}}.
OBJECT_ENTRY(CLSID_{{CoClassName}}, {{ClassName}}Impl)
{{/if}}
