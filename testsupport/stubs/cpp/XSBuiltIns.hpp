// Compile-check stand-in for the predefined XML Schema classes and types.
#pragma once
#include <InvokeRegistry.hpp>

typedef double Currency;
class Variant {
public:
  Variant() {}
  template <class T> Variant(const T&) {}
};
typedef DynamicArray<Byte> TByteDynArray;

class TXMLData : public TRemotable {};
class TSOAPAttachment : public TRemotable {};
class TXSDateTime : public TRemotableXS {};
class TXSDate : public TRemotableXS {};
class TXSTime : public TRemotableXS {};
class TXSDuration : public TRemotableXS {};
class TXSDecimal : public TRemotableXS {};
class TXSString : public TRemotableXS {};
class TXSBoolean : public TRemotableXS {};
class TXSInteger : public TRemotableXS {};
class TXSLong : public TRemotableXS {};
class TXSShort : public TRemotableXS {};
class TXSByte : public TRemotableXS {};
class TXSUnsignedInt : public TRemotableXS {};
class TXSUnsignedShort : public TRemotableXS {};
class TXSUnsignedByte : public TRemotableXS {};
class TXSUnsignedLong : public TRemotableXS {};
class TXSFloat : public TRemotableXS {};
class TXSDouble : public TRemotableXS {};
class TXSBase64Binary : public TRemotableXS {};
