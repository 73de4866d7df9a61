{ Stand-in of the data-module application-server interface for compile checks. }
unit SOAPQuorl;

interface

uses InvokeRegistry;

type
  IAppServerSOAP = interface(IInvokable)
  ['{2C8E1C0B-53A1-4E61-8C3C-9A5D1F4E7B21}']
  end;

implementation

end.
