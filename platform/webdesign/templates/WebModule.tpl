Web module templates of the Pascal personality. Each section is a Format
string; see platform/host/WebAppWizard.h for the arguments.
@@section CGIProject
program %0:s;

{$APPTYPE CONSOLE}

uses
  WebBroker,
  CGIApp,
  %1:s in '%1:s.pas';

begin
  Application.Initialize;
  Application.WebModuleClass := T%2:s;
  Application.Run;
end.
@@section LibraryProject
library %0:s;

uses
  WebBroker,
  ModuleApp,
  %1:s in '%1:s.pas';

begin
  Application.Initialize;
  Application.WebModuleClass := T%2:s;
  Application.Run;
end.
@@section HostedProject
program %0:s;

{$APPTYPE GUI}

uses
  WebReq,
  DebugApp,
  %1:s in '%1:s.pas';

begin
  Application.Initialize;
  WebRequestHandler.WebModuleClass := T%2:s;
  Application.Run;
end.
@@section WebModuleSource
unit %0:s;

interface

uses
  SysUtils, Classes, HTTPApp;

type
  T%1:s = class(T%2:s)
    procedure %1:sDefaultHandlerAction(Sender: TObject;
      Request: TWebRequest; Response: TWebResponse; var Handled: Boolean);
  private
  public
  end;

var
  %1:s: T%1:s;

implementation

{$R *.%3:s}

procedure T%1:s.%1:sDefaultHandlerAction(Sender: TObject;
  Request: TWebRequest; Response: TWebResponse; var Handled: Boolean);
begin
  Response.Content := '<html><body>Web server application</body></html>';
end;

end.
@@section HostedWebModuleSource
unit %0:s;

interface

uses
  SysUtils, Classes, HTTPApp, WebReq;

const
  { The class the web application debugger starts the server by. }
  CLASS_%4:s: TGUID = '%3:s';

type
  T%1:s = class(T%2:s)
    procedure %1:sDefaultHandlerAction(Sender: TObject;
      Request: TWebRequest; Response: TWebResponse; var Handled: Boolean);
  private
  public
  end;

var
  %1:s: T%1:s;

implementation

{$R *.%5:s}

procedure T%1:s.%1:sDefaultHandlerAction(Sender: TObject;
  Request: TWebRequest; Response: TWebResponse; var Handled: Boolean);
begin
  Response.Content := '<html><body>Web server application</body></html>';
end;

end.
