// Stand-in of the SOAP data module for syntax checks.
#pragma once
#include "Classes.h"

class IAppServerSOAP {
public:
  virtual ~IAppServerSOAP() = default;
};

class TSoapDataModule : public TComponent {
public:
  explicit TSoapDataModule(TComponent* Owner) : TComponent(Owner) {}
};
