// Stand-in of the web request classes for syntax checks of web modules.
#pragma once
#include <string>
#include "Classes.h"

class TWebRequest : public TObject {};

class TWebResponse : public TObject {
public:
  std::string Content;
};

class TWebModule : public TComponent {
public:
  explicit TWebModule(TComponent* Owner) : TComponent(Owner) {}
};
