unit {{UnitName}};

interface

{$IFDEF CLR}
uses
  Varnel.Vcl.Forms, Varnel.Vcl.Controls, Varnel.Vcl.Graphics;

type
  T{{FormName}} = class({{AncestorName}})
  private
    { Private declarations }
  public
    { Public declarations }
  end;

var
  {{FormName}}: T{{FormName}};
{$ENDIF}

implementation

{$IFDEF CLR}
{$R *.nfm}
{$ENDIF}

end.
