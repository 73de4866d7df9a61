unit kvrmts;
{ Stub for compile checks: nothing the generated units use. }
interface
implementation
end.
