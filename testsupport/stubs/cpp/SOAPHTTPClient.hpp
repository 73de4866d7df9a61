// Compile-check stand-in for the HTTP remote-invocation object.
#pragma once
#include <System.hpp>

// Defined by Recorder.cpp: what a factory function set up before asking for the interface.
void __stub_record_rio(const char* wsdl, const char* service, const char* port, const char* url);

class THTTPRIO : public TInterfacedObject {
public:
  explicit THTTPRIO(TObject* AOwner) { (void)AOwner; }
  AnsiString WSDLLocation;
  AnsiString Service;
  AnsiString Port;
  AnsiString URL;
  template <class T> void QueryInterface(OrvaneInterface<T>& out) {
    out.FIntf = 0;
    __stub_record_rio(WSDLLocation.c_str(), Service.c_str(), Port.c_str(), URL.c_str());
  }
};
