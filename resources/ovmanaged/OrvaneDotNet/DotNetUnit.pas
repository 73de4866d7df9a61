unit {{UnitName}};

interface

implementation

end.
