unit VCLCom;
{ Stub of the component factory, for compile checks: the stub data modules
  are automation objects, so the automation factory serves. }
interface
uses ComObj;
type
  TComponentFactory = class(TAutoObjectFactory)
  end;
implementation
end.
