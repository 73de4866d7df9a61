// Compile-check stand-in for the HTTP remote-invocation object.
#pragma once
#include <System.hpp>

class THTTPRIO : public TInterfacedObject {
public:
  explicit THTTPRIO(TObject* AOwner) { (void)AOwner; }
  AnsiString WSDLLocation;
  AnsiString Service;
  AnsiString Port;
  AnsiString URL;
  template <class T> void QueryInterface(OrvaneInterface<T>& out) { out.FIntf = 0; }
};
