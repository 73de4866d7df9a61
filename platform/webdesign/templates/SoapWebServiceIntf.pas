{{! The invokable interface unit: InterfaceName, IntfUnitName, GUIDString,
    Comments, Samples; formatted afterwards with the unit identifier }}
{{#if Comments}}
{ The invokable interface of the web service %0:s. Clients and the
  server share this unit. }

{{/if}}
unit {{IntfUnitName}};

interface

uses InvokeRegistry, Types, XSBuiltIns;

type
{{#if Samples}}
  TSampleColor = (scRed, scGreen, scBlue);

  TSampleValues = array of Integer;

  TSamplePoint = class(TRemotable)
  private
    FX: Integer;
    FY: Integer;
    FLabel: string;
  published
    property X: Integer read FX write FX;
    property Y: Integer read FY write FY;
    property Label_: string read FLabel write FLabel;
  end;

{{/if}}
{{#if Comments}}
  { An invokable interface derives from IInvokable and is registered below. }
{{/if}}
  I{{InterfaceName}} = interface(IInvokable)
  ['{{GUIDString}}']
{{#if Samples}}
{{#if Comments}}
    { Methods of an invokable interface use the stdcall convention. }
{{/if}}
    function Greet(const Name: string): string; stdcall;
    function NextColor(const Color: TSampleColor): TSampleColor; stdcall;
    function Total(const Values: TSampleValues): Integer; stdcall;
    function MovePoint(const Point: TSamplePoint; DX, DY: Integer): TSamplePoint; stdcall;
{{/if}}
  end;

implementation

initialization
{{#if Comments}}
  { Registering the interface lets the server dispatch to it. }
{{/if}}
  InvRegistry.RegisterInterface(TypeInfo(I{{InterfaceName}}));

end.
