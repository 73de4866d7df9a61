// Stand-in of the web application object for syntax checks of project sources.
#pragma once
#include "HTTPApp.h"

class TWebApplication {
public:
  void Initialize() {}
  template <class T>
  void SetWebModuleClass() {}
  void Run(int, char**) {}
};

inline TWebApplication* Application = new TWebApplication;
