unit ComObj;
{ Stub of the class library's COM object classes, for compile checks. }
interface
uses Classes;
type
  TClassInstancing = (ciInternal, ciSingleInstance, ciMultiInstance);
  TThreadingModel = (tmSingle, tmApartment, tmFree, tmBoth, tmNeutral);
  TComServerObject = class
  end;
  TAutoObject = class(TInterfacedObject, IDispatch)
  protected
    function GetTypeInfoCount(out count: LongInt): HResult; stdcall;
    function GetTypeInfo(Index, LocaleID: LongInt; out TypeInfo): HResult; stdcall;
    function GetIDsOfNames(const iid: TGUID; names: Pointer; NameCount, LocaleID: LongInt; DispIDs: Pointer): HResult; stdcall;
    function Invoke(DispID: LongInt; const iid: TGUID; LocaleID: LongInt; Flags: Word; var params;
      VarResult, ExcepInfo, ArgErr: Pointer): HResult; stdcall;
  end;
  TAutoClass = class of TAutoObject;
  TAutoObjectFactory = class
  public
    constructor Create(ComServer: TComServerObject; AutoClass: TAutoClass; const ClassID: TGUID;
      Instancing: TClassInstancing; ThreadingModel: TThreadingModel);
  end;
implementation
function TAutoObject.GetTypeInfoCount(out count: LongInt): HResult; stdcall;
begin count := 0; Result := 0; end;
function TAutoObject.GetTypeInfo(Index, LocaleID: LongInt; out TypeInfo): HResult; stdcall;
begin Result := -1; end;
function TAutoObject.GetIDsOfNames(const iid: TGUID; names: Pointer; NameCount, LocaleID: LongInt; DispIDs: Pointer): HResult; stdcall;
begin Result := -1; end;
function TAutoObject.Invoke(DispID: LongInt; const iid: TGUID; LocaleID: LongInt; Flags: Word; var params;
  VarResult, ExcepInfo, ArgErr: Pointer): HResult; stdcall;
begin Result := -1; end;
constructor TAutoObjectFactory.Create(ComServer: TComServerObject; AutoClass: TAutoClass; const ClassID: TGUID;
  Instancing: TClassInstancing; ThreadingModel: TThreadingModel);
begin end;
end.
