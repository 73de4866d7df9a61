{ Stand-in of the web request handler unit for compile checks. }
unit WebReq;

interface

uses Classes;

type
  TWebRequestHandler = class
  private
    FWebModuleClass: TComponentClass;
  public
    property WebModuleClass: TComponentClass read FWebModuleClass write FWebModuleClass;
  end;

function WebRequestHandler: TWebRequestHandler;

implementation

var
  GHandler: TWebRequestHandler;

function WebRequestHandler: TWebRequestHandler;
begin
  if GHandler = nil then
    GHandler := TWebRequestHandler.Create;
  Result := GHandler;
end;

end.
