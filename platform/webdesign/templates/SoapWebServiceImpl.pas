{{! The invokable class unit: InterfaceName, ImplClassName, ImplUnitName,
    IntfUnitName, Activation, Comments, Samples; formatted afterwards with
    the unit identifier }}
{{#if Comments}}
{ The implementation of the web service %0:s: the class the server creates
  for each call to I{{InterfaceName}}. }

{{/if}}
unit {{ImplUnitName}};

interface

uses InvokeRegistry, Types, XSBuiltIns, {{IntfUnitName}};

type
{{#if Comments}}
  { The invokable class implements I{{InterfaceName}}. }
{{/if}}
  {{ImplClassName}} = class(TInvokableClass, I{{InterfaceName}})
  public
{{#if Samples}}
    function Greet(const Name: string): string; stdcall;
    function NextColor(const Color: TSampleColor): TSampleColor; stdcall;
    function Total(const Values: TSampleValues): Integer; stdcall;
    function MovePoint(const Point: TSamplePoint; DX, DY: Integer): TSamplePoint; stdcall;
{{/if}}
  end;

implementation

{{#if Samples}}
function {{ImplClassName}}.Greet(const Name: string): string;
begin
  Result := 'Hello, ' + Name;
end;

function {{ImplClassName}}.NextColor(const Color: TSampleColor): TSampleColor;
begin
  if Color = High(TSampleColor) then
    Result := Low(TSampleColor)
  else
    Result := Succ(Color);
end;

function {{ImplClassName}}.Total(const Values: TSampleValues): Integer;
var
  I: Integer;
begin
  Result := 0;
  for I := 0 to Length(Values) - 1 do
    Result := Result + Values[I];
end;

function {{ImplClassName}}.MovePoint(const Point: TSamplePoint; DX, DY: Integer): TSamplePoint;
begin
  Result := Point;
  if Result <> nil then
  begin
    Result.X := Result.X + DX;
    Result.Y := Result.Y + DY;
  end;
end;

{{/if}}
{{#if Activation = 'Global'}}
{{#if Comments}}
{ Global activation: one instance serves every request. }
{{/if}}
var
  G{{InterfaceName}}: {{ImplClassName}} = nil;

procedure {{InterfaceName}}Factory(out Obj: TObject);
begin
  if G{{InterfaceName}} = nil then
    G{{InterfaceName}} := {{ImplClassName}}.Create;
  Obj := G{{InterfaceName}};
end;

initialization
  InvRegistry.RegisterInvokableClass({{ImplClassName}}, {{InterfaceName}}Factory);
{{#else}}
initialization
{{#if Comments}}
  { Per-request activation: a new instance for every request. }
{{/if}}
  InvRegistry.RegisterInvokableClass({{ImplClassName}});
{{/if}}

end.
