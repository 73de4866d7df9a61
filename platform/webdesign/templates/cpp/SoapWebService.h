{{! The invokable interface and class header: IntfFileName (the unit),
    InterfaceName, ImplClassName, GUIDString, Comments, Samples }}
#ifndef {{IntfFileName}}H
#define {{IntfFileName}}H

#include "InvokeRegistry.h"
#include "XSBuiltIns.h"

{{#if Samples}}
enum class TSampleColor { scRed, scGreen, scBlue };

class TSamplePoint : public TRemotable
{
public:
  int X = 0;
  int Y = 0;
  std::string Label;
};

{{/if}}
{{#if Comments}}
// The invokable interface of the web service; clients and the server
// share it.
{{/if}}
class INTERFACE_ID("{{GUIDString}}") I{{InterfaceName}} : public IInvokable
{
public:
{{#if Samples}}
  virtual std::string Greet(const std::string& Name) = 0;
  virtual TSampleColor NextColor(TSampleColor Color) = 0;
  virtual int Total(const std::vector<int>& Values) = 0;
  virtual TSamplePoint* MovePoint(TSamplePoint* Point, int DX, int DY) = 0;
{{/if}}
};

{{#if Comments}}
// The class the server creates to answer I{{InterfaceName}}.
{{/if}}
class {{ImplClassName}} : public TInvokableClass, public I{{InterfaceName}}
{
public:
{{#if Samples}}
  std::string Greet(const std::string& Name) override;
  TSampleColor NextColor(TSampleColor Color) override;
  int Total(const std::vector<int>& Values) override;
  TSamplePoint* MovePoint(TSamplePoint* Point, int DX, int DY) override;
{{/if}}
};

#endif
