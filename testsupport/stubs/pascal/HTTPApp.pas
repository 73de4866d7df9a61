{ Stand-in of the web request unit for compile checks of web modules. }
unit HTTPApp;

interface

uses Classes;

type
  TWebRequest = class
  end;

  TWebResponse = class
  private
    FContent: string;
  public
    property Content: string read FContent write FContent;
  end;

  TWebModule = class(TComponent)
  public
    constructor Create(AOwner: TComponent); override;
  end;

implementation

constructor TWebModule.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
end;

end.
