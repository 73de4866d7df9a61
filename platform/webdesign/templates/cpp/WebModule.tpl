Web module templates of the C++ personality. Each section is a Format
string; see platform/host/WebAppWizard.h for the arguments.
@@section CGIProject
#include "WebBroker.h"
#include "CGIApp.h"
#include "%1:s.h"

int main(int argc, char* argv[])
{
  Application->Initialize();
  Application->SetWebModuleClass<T%2:s>();
  Application->Run(argc, argv);
  return 0;
}
@@section LibraryProject
#include "WebBroker.h"
#include "ModuleApp.h"
#include "%1:s.h"

extern "C" int InitializeModule()
{
  Application->Initialize();
  Application->SetWebModuleClass<T%2:s>();
  return 1;
}
@@section HostedProject
#include "WebReq.h"
#include "DebugApp.h"
#include "%1:s.h"

int main(int argc, char* argv[])
{
  Application->Initialize();
  WebRequestHandler()->SetWebModuleClass<T%2:s>();
  Application->Run(argc, argv);
  return 0;
}
@@section WebModuleHeader
#ifndef %0:sH
#define %0:sH

#include "HTTPApp.h"

class T%1:s : public T%2:s
{
public:
  explicit T%1:s(TComponent* Owner);
  void %1:sDefaultHandlerAction(TObject* Sender, TWebRequest* Request,
    TWebResponse* Response, bool& Handled);
};

extern T%1:s* %1:s;

#endif
@@section WebModuleSource
#include "%0:s.h"

// The module's form: %0:s.%3:s
T%1:s* %1:s = nullptr;

T%1:s::T%1:s(TComponent* Owner)
  : T%2:s(Owner)
{
}

void T%1:s::%1:sDefaultHandlerAction(TObject* Sender,
  TWebRequest* Request, TWebResponse* Response, bool& Handled)
{
  Response->Content = "<html><body>Web server application</body></html>";
}
@@section HostedWebModuleSource
#include "%0:s.h"
#include "WebReq.h"

// The module's form: %0:s.%5:s
// The class the web application debugger starts the server by.
const char* const CLASS_%4:s = "%3:s";

T%1:s* %1:s = nullptr;

T%1:s::T%1:s(TComponent* Owner)
  : T%2:s(Owner)
{
}

void T%1:s::%1:sDefaultHandlerAction(TObject* Sender,
  TWebRequest* Request, TWebResponse* Response, bool& Handled)
{
  Response->Content = "<html><body>Web server application</body></html>";
}
