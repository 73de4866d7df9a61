{ Stand-in of the SOAP runtime's HTTP client unit for compile checks. }
unit SOAPHTTPClient;

interface

uses Classes;

type
  THTTPRIO = class(TComponent, IInterface)
  private
    FWSDLLocation, FService, FPort, FURL: string;
  public
    constructor Create(AOwner: TComponent); override;
    property WSDLLocation: string read FWSDLLocation write FWSDLLocation;
    property Service: string read FService write FService;
    property Port: string read FPort write FPort;
    property URL: string read FURL write FURL;
  end;

implementation

constructor THTTPRIO.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
end;

end.
