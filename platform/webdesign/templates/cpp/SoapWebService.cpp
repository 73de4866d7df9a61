{{! The invokable class source: IntfFileName (the unit), InterfaceName,
    ImplClassName, Activation, Comments, Samples }}
#include "{{IntfFileName}}.h"

{{#if Samples}}
std::string {{ImplClassName}}::Greet(const std::string& Name)
{
  return "Hello, " + Name;
}

TSampleColor {{ImplClassName}}::NextColor(TSampleColor Color)
{
  return Color == TSampleColor::scBlue ? TSampleColor::scRed
                                       : static_cast<TSampleColor>(static_cast<int>(Color) + 1);
}

int {{ImplClassName}}::Total(const std::vector<int>& Values)
{
  int result = 0;
  for (int v : Values)
    result += v;
  return result;
}

TSamplePoint* {{ImplClassName}}::MovePoint(TSamplePoint* Point, int DX, int DY)
{
  if (Point) {
    Point->X += DX;
    Point->Y += DY;
  }
  return Point;
}

{{/if}}
{{#if Activation = 'Global'}}
{{#if Comments}}
// Global activation: one instance serves every request.
{{/if}}
static void {{InterfaceName}}Factory(TObject*& obj)
{
  static {{ImplClassName}}* instance = new {{ImplClassName}}();
  obj = instance;
}
{{#else}}
{{#if Comments}}
// Per-request activation: a new instance for every request.
{{/if}}
static void {{InterfaceName}}Factory(TObject*& obj)
{
  obj = new {{ImplClassName}}();
}
{{/if}}

static void Register{{InterfaceName}}()
{
  InvRegistry()->RegisterInvokableClass<{{ImplClassName}}>({{InterfaceName}}Factory);
  InvRegistry()->RegisterInterface<I{{InterfaceName}}>();
}

static InvokableRegistration {{InterfaceName}}Registration(Register{{InterfaceName}});
