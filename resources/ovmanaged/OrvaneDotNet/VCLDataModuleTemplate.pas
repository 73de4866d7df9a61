unit {{UnitName}};

interface

{$IFDEF CLR}
uses
  System.Classes;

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
