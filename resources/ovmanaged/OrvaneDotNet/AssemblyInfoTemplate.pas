unit {{UnitName}};

interface

{$IFDEF CLR}
uses
  System.Reflection;

[assembly: AssemblyTitle('')]
[assembly: AssemblyDescription('')]
[assembly: AssemblyVersion('1.0.*')]
{$ENDIF}

implementation

end.
