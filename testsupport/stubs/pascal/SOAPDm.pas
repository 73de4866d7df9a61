{ Stand-in of the SOAP data module unit for compile checks. }
unit SOAPDm;

interface

uses Classes;

type
  TSoapDataModule = class(TComponent)
  public
    constructor Create(AOwner: TComponent); override;
  end;

implementation

constructor TSoapDataModule.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
end;

end.
