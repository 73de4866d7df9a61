unit {{UnitName}};

interface

{$IFDEF CLR}
uses
  System.Windows.Forms;

type
  T{{MainFormName}} = class(System.Windows.Forms.Form)
  end;
{$ENDIF}

implementation

end.
