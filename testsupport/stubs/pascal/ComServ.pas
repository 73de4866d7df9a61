unit ComServ;
{ Stub of the COM server object, for compile checks. }
interface
uses ComObj;
var
  ComServer: TComServerObject;
implementation
end.
