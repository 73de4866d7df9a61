{ Stand-in of the SOAP runtime's XML Schema built-in classes for compile checks. }
unit XSBuiltIns;

interface

uses InvokeRegistry;

type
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
