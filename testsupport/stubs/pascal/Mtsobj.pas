unit Mtsobj;
{ Stub of the transaction server's automation object, for compile checks. }
interface
uses ComObj;
type
  TMtsAutoObject = class(TAutoObject)
  protected
    procedure EventSinkChanged(const EventSink: IUnknown); virtual;
  end;
implementation
procedure TMtsAutoObject.EventSinkChanged(const EventSink: IUnknown);
begin end;
end.
