unit {{UnitName}};

interface

uses
  {{Units}};

type
  {{ClassName}} = class({{AncestorName}})
  end;

implementation

end.
