{ Stand-in of the multi-tier application-server unit for compile checks. }
unit Quorl;

interface

type
  IAppServer = interface(IInterface)
  ['{5B1A6F0E-0C42-4C1E-9A33-7D2B8E6F4A10}']
  end;

implementation

end.
