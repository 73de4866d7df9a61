unit MtsRdm;
{ Stub of the transaction server's remote data module, for compile checks. }
interface
uses DataBkr;
type
  TMtsDataModule = class(TRemoteDataModule)
  end;
implementation
end.
