/*
 * Keeps the set of forms open for design and resolves component names across them. Opening a form
 * reads it into a new root, pairs it with a designer and then opens its datasets. Each designer
 * points back at the environment and its root, so both pointers are cleared before the root goes
 * away.
 */
#include "platform/host/FormDesigner.h"
#include "platform/db/DB.h"
#include "platform/host/Projects.h"
#include "platform/vcl/FormResource.h"

namespace host {

// Owned components win over dataset fields of the same name; among datasets the first in component
// order answers.
vcl::TComponent* FindRootComponent(const vcl::TComponent& root, const std::string& name) {
  if (vcl::TComponent* c = root.FindComponent(name)) return c;
  for (size_t i = 0; i < root.ComponentCount(); ++i)
    if (auto* ds = dynamic_cast<db::TDataSet*>(root.Components(i)))
      for (int k = 0; k < ds->FieldCount(); ++k)
        if (rtl::SameText(ds->Fields(k)->Name, name)) return ds->Fields(k);
  return nullptr;
}

void TFormDesigner::GetComponentNames(const std::string& className, const TGetStrProc& proc) {
  if (!FEnvironment || !FRoot) return;
  for (const auto& r : FEnvironment->Roots()) {
    vcl::TCustomForm& root = *r->Root;
    for (size_t i = 0; i < root.ComponentCount(); ++i) {
      vcl::TComponent* c = root.Components(i);
      if (c->Name.empty() || !db::InheritsFrom(c, className)) continue;
      // Components of other roots get the root name in front, e.g. "Data1.Query1", which is the
      // form GetComponent takes apart again; the designer's own stay bare.
      proc(&root == FRoot ? c->Name : root.Name + "." + c->Name);
    }
  }
}

vcl::TComponent* TFormDesigner::GetComponent(const std::string& name) {
  if (!FEnvironment || !FRoot) return nullptr;
  if (size_t dot = name.find('.'); dot != std::string::npos) {
    TDesignRoot* r = FEnvironment->FindRoot(name.substr(0, dot));
    return r ? FindRootComponent(*r->Root, name.substr(dot + 1)) : nullptr;
  }
  return FindRootComponent(*FRoot, name);
}

void TFormDesigner::Modified() {
  ++FModifiedCount;
  // Runs over a copy, so a handler may add or remove entries in OnModified without breaking the
  // loop.
  for (auto& h : std::vector<std::function<void()>>(OnModified)) h();
}

TDesignEnvironment::~TDesignEnvironment() {
  // Designers are reference counted and may outlive the environment; once detached, their lookups
  // answer nothing.
  for (auto& r : FRoots) r->Designer->Detach();
  // Later roots may refer to earlier ones; free them newest first.
  while (!FRoots.empty()) FRoots.pop_back();
}

TDesignRoot& TDesignEnvironment::AddRoot(std::unique_ptr<vcl::TCustomForm> root, const std::string& className) {
  auto r = std::make_unique<TDesignRoot>();
  r->ClassName = className;
  r->Root = std::move(root);
  // Root must be in place first, because the designer takes its address.
  r->Designer = new TFormDesigner(*this, *r->Root);
  FRoots.push_back(std::move(r));
  // Roots are held by pointer, so this reference stays good when the vector grows.
  return *FRoots.back();
}

TDesignRoot& TDesignEnvironment::OpenForm(const std::string& fileName) {
  std::string text = ReadTextFile(fileName);
  auto root = std::make_unique<vcl::TForm>(nullptr);
  vcl::ReadFormResource(*root, text, {}, fileName);
  if (root->Name.empty()) throw rtl::Exception(fileName + ": the form has no name");
  if (FindRoot(root->Name)) throw rtl::Exception(fileName + ": a form named " + root->Name + " is already open");
  TDesignRoot& r = AddRoot(std::move(root));
  r.FileName = fileName;
  try {
    db::OpenStreamedDataSets(*r.Root);
  } catch (const rtl::Exception& e) {
    std::string why = e.Message;
    // The root was listed before its datasets opened, so a failure has to take it out again.
    r.Designer->Detach();
    FRoots.pop_back();
    throw rtl::Exception(fileName + ": " + why);
  }
  return r;
}

TDesignRoot* TDesignEnvironment::FindRoot(const std::string& name) const {
  for (const auto& r : FRoots)
    if (rtl::SameText(r->Root->Name, name)) return r.get();
  return nullptr;
}

TDesignRoot* TDesignEnvironment::FindRoot(const vcl::TComponent* root) const {
  for (const auto& r : FRoots)
    if (r->Root.get() == root) return r.get();
  return nullptr;
}

}  // namespace host
