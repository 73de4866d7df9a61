unit {{UnitName}};

interface

{$IFDEF CLR}
uses
  System.ComponentModel{{AdditonalUsesList?}};

type
  T{{UnitName}} = class({{#if AncestorName}}{{AncestorName}}{{#else}}System.ComponentModel.Component{{/if}})
  public
    constructor Create;
  end;
{$ENDIF}

implementation

{$IFDEF CLR}
constructor T{{UnitName}}.Create;
begin
  inherited Create;
end;
{$ENDIF}

end.
