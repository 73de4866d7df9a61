unit ActiveX;
{ Stub of the class library's COM declarations, for compile checks. }
interface
type
  TOleEnum = LongWord;
implementation
end.
