// Stand-in of the class library's component classes for syntax checks of
// the wizards' C++ sources.
#pragma once
#include <string>
#include <vector>

class TObject {
public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
  explicit TComponent(TComponent* Owner) : FOwner(Owner) {}

private:
  TComponent* FOwner;
};

class TPersistent : public TObject {};
