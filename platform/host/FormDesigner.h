// The form designer: the roots (forms and data modules) open for design,
// each with its designer, which tells who listens when a root is modified.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/host/ComponentEditors.h"
#include "platform/vcl/Forms.h"

namespace host {

class TDesignEnvironment;

class TFormDesigner : public com::TInterfaced<IDesigner> {
public:
  TFormDesigner(TDesignEnvironment& environment, vcl::TCustomForm& root) : FEnvironment(&environment), FRoot(&root) {}
  vcl::TComponent* GetRoot() override { return FRoot; }
  void GetComponentNames(const std::string& className, const TGetStrProc& proc) override;
  vcl::TComponent* GetComponent(const std::string& name) override;
  void Modified() override;

  bool IsModified() const { return FModifiedCount > 0; }
  int ModifiedCount() const { return FModifiedCount; }
  // Called on every Modified (the structure view rebuilds itself).
  std::vector<std::function<void()>> OnModified;
  // The environment closes; nothing is reachable any more.
  void Detach() { FEnvironment = nullptr, FRoot = nullptr; }

private:
  TDesignEnvironment* FEnvironment;
  vcl::TCustomForm* FRoot;
  int FModifiedCount = 0;
};

struct TDesignRoot {
  std::string FileName;
  std::string ClassName;  // the root's class as its form file names it
  std::unique_ptr<vcl::TCustomForm> Root;
  com::IPtr<TFormDesigner> Designer;
};

class TDesignEnvironment {
public:
  TDesignEnvironment() = default;
  ~TDesignEnvironment();
  TDesignEnvironment(const TDesignEnvironment&) = delete;
  TDesignEnvironment& operator=(const TDesignEnvironment&) = delete;

  // Reads a form file into a new root and opens its datasets that were saved
  // active. Raises rtl::Exception naming the file when it cannot.
  TDesignRoot& OpenForm(const std::string& fileName);
  // A root built by code (tests).
  TDesignRoot& AddRoot(std::unique_ptr<vcl::TCustomForm> root, const std::string& className = "TDataModule");
  const std::vector<std::unique_ptr<TDesignRoot>>& Roots() const { return FRoots; }
  // By root name (case-insensitive); nullptr when none.
  TDesignRoot* FindRoot(const std::string& name) const;
  TDesignRoot* FindRoot(const vcl::TComponent* root) const;

private:
  std::vector<std::unique_ptr<TDesignRoot>> FRoots;
};

// A component of a root by name: an owned component, else a field of one of
// its datasets (by the field component's name).
vcl::TComponent* FindRootComponent(const vcl::TComponent& root, const std::string& name);

}  // namespace host
