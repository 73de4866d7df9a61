unit {{UnitName}};

interface

type
  T{{UnitName}} = class
  private
    { Private declarations }
  public
    constructor Create;
  end;

implementation

constructor T{{UnitName}}.Create;
begin
  inherited Create;
end;

end.
