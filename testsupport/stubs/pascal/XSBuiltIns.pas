{ Stand-in of the SOAP runtime's XML Schema built-in classes for compile checks.
  The runtime's IInvokable is a language-level type, visible in every unit; the
  alias below gives units that name only Types and XSBuiltIns in their
  interface the same view. }
unit XSBuiltIns;

interface

uses InvokeRegistry;

type
  IInvokable = InvokeRegistry.IInvokable;

  TXSDateTime = class(TRemotableXS) end;
  TXSDate = class(TRemotableXS) end;
  TXSTime = class(TRemotableXS) end;
  TXSDuration = class(TRemotableXS) end;
  TXSDecimal = class(TRemotableXS) end;
  TXSString = class(TRemotableXS) end;
  TXSBoolean = class(TRemotableXS) end;
  TXSInteger = class(TRemotableXS) end;
  TXSLong = class(TRemotableXS) end;
  TXSShort = class(TRemotableXS) end;
  TXSByte = class(TRemotableXS) end;
  TXSUnsignedInt = class(TRemotableXS) end;
  TXSUnsignedShort = class(TRemotableXS) end;
  TXSUnsignedByte = class(TRemotableXS) end;
  TXSUnsignedLong = class(TRemotableXS) end;
  TXSFloat = class(TRemotableXS) end;
  TXSDouble = class(TRemotableXS) end;
  TXSBase64Binary = class(TRemotableXS) end;
  TXMLData = class(TRemotable) end;
  TSOAPAttachment = class(TRemotable) end;

implementation

end.
