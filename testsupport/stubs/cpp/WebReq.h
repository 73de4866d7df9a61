// Stand-in of the web request handler for syntax checks.
#pragma once
#include "WebBroker.h"

class TWebRequestHandler {
public:
  template <class T>
  void SetWebModuleClass() {}
};

inline TWebRequestHandler* WebRequestHandler() {
  static TWebRequestHandler handler;
  return &handler;
}
