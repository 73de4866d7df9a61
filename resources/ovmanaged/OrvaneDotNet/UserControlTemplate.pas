unit {{UnitName}};

interface

{$IFDEF CLR}
uses
  System.Windows.Forms;

type
  T{{UnitName}} = class({{AncestorName}})
  end;
{$ENDIF}

implementation

end.
