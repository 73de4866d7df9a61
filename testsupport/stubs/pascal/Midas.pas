unit Midas;
{ Stub of the data provider interfaces, for compile checks. }
interface
type
  IAppServer = interface(IDispatch)
    ['{1AEFCC20-7A24-11D2-98B0-C69BEB4B5B6D}']
  end;
implementation
end.
