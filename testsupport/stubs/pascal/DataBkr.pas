unit DataBkr;
{ Stub of the remote data module and its transports, for compile checks. }
interface
uses ComObj;
type
  TRemoteDataModule = class(TAutoObject)
  protected
    class procedure UpdateRegistry(Register: Boolean; const ClassID, ProgID: string); virtual;
  end;
procedure EnableSocketTransport(const ClassID: string);
procedure DisableSocketTransport(const ClassID: string);
procedure EnableWebTransport(const ClassID: string);
procedure DisableWebTransport(const ClassID: string);
implementation
class procedure TRemoteDataModule.UpdateRegistry(Register: Boolean; const ClassID, ProgID: string);
begin end;
procedure EnableSocketTransport(const ClassID: string); begin end;
procedure DisableSocketTransport(const ClassID: string); begin end;
procedure EnableWebTransport(const ClassID: string); begin end;
procedure DisableWebTransport(const ClassID: string); begin end;
end.
