{ Stand-in of the SOAP runtime's registry unit: just enough declarations
  for generated proxy units to compile. A program that uses a generated unit
  prints every registration its initialization makes, one line each, with
  the text arguments shown by Show. }
unit InvokeRegistry;

interface

uses Classes, SysUtils, Types;

type
  TSerializationOption = (xoHolderClass, xoAttributeOnLastMember, xoInlineArrays, xoLiteralParam,
                          xoSimpleTypeWrapper);
  TSerializationOptions = set of TSerializationOption;

  eHeaderMethodType = (hmtAll, hmtRequest, hmtResponse);
  TInvokeOption = (ioDefault, ioDocument, ioLiteral);

  IInvokable = interface(IInterface)
  ['{1F0C7F24-6B7E-4C57-9E4F-6A1C0D0B7A11}']
  end;

  TInvokableClass = class(TInterfacedObject)
  public
    constructor Create; virtual;
  end;
  TInvokableClassClass = class of TInvokableClass;

  TRemotable = class(TPersistent)
  protected
    FSerializationOptions: TSerializationOptions;
  public
    constructor Create; virtual;
  end;
  TRemotableClass = class of TRemotable;

  TRemotableXS = class(TRemotable)
  end;

  TSOAPHeader = class(TRemotable)
  end;

  ERemotableException = class(Exception)
  public
    constructor Create; virtual;
  end;

  TCreateInstanceProc = procedure(out obj: TObject);

  TInvokableClassRegistry = class
  public
    procedure RegisterInterface(Info: Pointer); overload;
    procedure RegisterInterface(Info: Pointer; const Namespace, WSDLEncoding: string); overload;
    procedure RegisterInterface(Info: Pointer; const Namespace, WSDLEncoding, Doc, ExtName: string); overload;
    procedure RegisterInvokableClass(AClass: TInvokableClassClass); overload;
    procedure RegisterInvokableClass(AClass: TClass; CreateProc: TCreateInstanceProc); overload;
    procedure RegisterDefaultSOAPAction(Info: Pointer; const DefSOAPAction: string);
    procedure RegisterAllSOAPActions(Info: Pointer; const AllSOAPActions: string);
    procedure RegisterReturnParamNames(Info: Pointer; const RetParamNames: string);
    procedure RegisterInvokeOptions(Info: Pointer; const Option: TInvokeOption);
    procedure RegisterUDDIInfo(Info: Pointer; const Operator, BindingKey: string);
    procedure RegisterExternalMethName(Info: Pointer; const InternalName, ExternalName: string);
    procedure RegisterExternalParamName(Info: Pointer; const MethodName, InternalName, ExternalName: string);
    procedure RegisterHeaderClass(Info: Pointer; AClass: TClass; const HeaderName, HeaderNamespace: string); overload;
    procedure RegisterHeaderClass(Info: Pointer; AClass: TClass; MethodType: eHeaderMethodType; Required: Boolean); overload;
    procedure RegisterHeaderMethod(Info: Pointer; AClass: TClass; const MethodName: string;
                                   MethodType: eHeaderMethodType; Required: Boolean);
    procedure RegisterException(Info: Pointer; AClass: TClass);
    procedure RegisterExceptionMethod(Info: Pointer; AClass: TClass; const MethodName: string);
  end;

  TRemotableClassRegistry = class
  public
    procedure RegisterXSClass(AClass: TClass; const URI, Name: string); overload;
    procedure RegisterXSClass(AClass: TClass; const URI, Name, ExtName: string); overload;
    procedure RegisterXSInfo(Info: Pointer; const URI, Name: string); overload;
    procedure RegisterXSInfo(Info: Pointer; const URI, Name, ExtName: string); overload;
    procedure RegisterExternalPropName(Info: Pointer; const InternalName, ExternalName: string);
    procedure RegisterSerializeOptions(AClass: TClass; Options: TSerializationOptions); overload;
    procedure RegisterSerializeOptions(Info: Pointer; Options: TSerializationOptions); overload;
  end;

function InvRegistry: TInvokableClassRegistry;
function RemClassRegistry: TRemotableClassRegistry;

// Text with every character below 32, above 126 and "\" as \xNN.
function Show(const S: string): string;

implementation

function Show(const S: string): string;
const
  Hex = '0123456789ABCDEF';
var
  I: Integer;
  C: Byte;
begin
  Result := '';
  for I := 1 to Length(S) do
  begin
    C := Ord(S[I]);
    if (C < 32) or (C > 126) or (C = Ord('\')) then
      Result := Result + '\x' + Hex[C shr 4 + 1] + Hex[C and 15 + 1]
    else
      Result := Result + S[I];
  end;
end;

procedure Rec(const Name: string; const Args: array of string);
var
  I: Integer;
  Line: string;
begin
  Line := Name;
  for I := 0 to High(Args) do
    Line := Line + '|' + Show(Args[I]);
  WriteLn(Line);
end;



constructor TInvokableClass.Create; begin inherited Create; end;
constructor TRemotable.Create; begin inherited Create; end;
constructor ERemotableException.Create; begin inherited Create(''); end;

procedure TInvokableClassRegistry.RegisterInterface(Info: Pointer; const Namespace, WSDLEncoding: string); begin Rec('RegisterInterface', [Namespace, WSDLEncoding]); end;
procedure TInvokableClassRegistry.RegisterInterface(Info: Pointer; const Namespace, WSDLEncoding, Doc, ExtName: string); begin Rec('RegisterInterface', [Namespace, WSDLEncoding, Doc, ExtName]); end;
procedure TInvokableClassRegistry.RegisterInterface(Info: Pointer); begin Rec('RegisterInterface', []); end;
procedure TInvokableClassRegistry.RegisterInvokableClass(AClass: TInvokableClassClass); begin end;
procedure TInvokableClassRegistry.RegisterInvokableClass(AClass: TClass; CreateProc: TCreateInstanceProc); begin Rec('RegisterInvokableClass', [AClass.ClassName]); end;
procedure TInvokableClassRegistry.RegisterDefaultSOAPAction(Info: Pointer; const DefSOAPAction: string); begin Rec('RegisterDefaultSOAPAction', [DefSOAPAction]); end;
procedure TInvokableClassRegistry.RegisterAllSOAPActions(Info: Pointer; const AllSOAPActions: string); begin Rec('RegisterAllSOAPActions', [AllSOAPActions]); end;
procedure TInvokableClassRegistry.RegisterReturnParamNames(Info: Pointer; const RetParamNames: string); begin Rec('RegisterReturnParamNames', [RetParamNames]); end;
procedure TInvokableClassRegistry.RegisterInvokeOptions(Info: Pointer; const Option: TInvokeOption); begin end;
procedure TInvokableClassRegistry.RegisterUDDIInfo(Info: Pointer; const Operator, BindingKey: string); begin Rec('RegisterUDDIInfo', [Operator, BindingKey]); end;
procedure TInvokableClassRegistry.RegisterExternalMethName(Info: Pointer; const InternalName, ExternalName: string); begin Rec('RegisterExternalMethName', [InternalName, ExternalName]); end;
procedure TInvokableClassRegistry.RegisterExternalParamName(Info: Pointer; const MethodName, InternalName, ExternalName: string); begin Rec('RegisterExternalParamName', [MethodName, InternalName, ExternalName]); end;
procedure TInvokableClassRegistry.RegisterHeaderClass(Info: Pointer; AClass: TClass; const HeaderName, HeaderNamespace: string); begin Rec('RegisterHeaderClass', [AClass.ClassName, HeaderName, HeaderNamespace]); end;
procedure TInvokableClassRegistry.RegisterHeaderClass(Info: Pointer; AClass: TClass; MethodType: eHeaderMethodType; Required: Boolean); begin end;
procedure TInvokableClassRegistry.RegisterHeaderMethod(Info: Pointer; AClass: TClass; const MethodName: string;
  MethodType: eHeaderMethodType; Required: Boolean); begin Rec('RegisterHeaderMethod', [AClass.ClassName, MethodName]); end;
procedure TInvokableClassRegistry.RegisterException(Info: Pointer; AClass: TClass); begin end;
procedure TInvokableClassRegistry.RegisterExceptionMethod(Info: Pointer; AClass: TClass; const MethodName: string); begin Rec('RegisterExceptionMethod', [AClass.ClassName, MethodName]); end;

procedure TRemotableClassRegistry.RegisterXSClass(AClass: TClass; const URI, Name: string); begin Rec('RegisterXSClass', [AClass.ClassName, URI, Name]); end;
procedure TRemotableClassRegistry.RegisterXSClass(AClass: TClass; const URI, Name, ExtName: string); begin Rec('RegisterXSClass', [AClass.ClassName, URI, Name, ExtName]); end;
procedure TRemotableClassRegistry.RegisterXSInfo(Info: Pointer; const URI, Name: string); begin Rec('RegisterXSInfo', [URI, Name]); end;
procedure TRemotableClassRegistry.RegisterXSInfo(Info: Pointer; const URI, Name, ExtName: string); begin Rec('RegisterXSInfo', [URI, Name, ExtName]); end;
procedure TRemotableClassRegistry.RegisterExternalPropName(Info: Pointer; const InternalName, ExternalName: string); begin Rec('RegisterExternalPropName', [InternalName, ExternalName]); end;
procedure TRemotableClassRegistry.RegisterSerializeOptions(AClass: TClass; Options: TSerializationOptions); begin end;
procedure TRemotableClassRegistry.RegisterSerializeOptions(Info: Pointer; Options: TSerializationOptions); begin end;

var
  GInv: TInvokableClassRegistry;
  GRem: TRemotableClassRegistry;

function InvRegistry: TInvokableClassRegistry; begin Result := GInv; end;
function RemClassRegistry: TRemotableClassRegistry; begin Result := GRem; end;

initialization
  GInv := TInvokableClassRegistry.Create;
  GRem := TRemotableClassRegistry.Create;
end.
