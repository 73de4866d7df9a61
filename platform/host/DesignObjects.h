// The inspector's property categories with their filters, and the embedded
// form designer wrapper a designer hosts its surface in.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/ComponentDesigner.h"
#include "platform/host/DotNetPropInsp.h"
#include "platform/rtl/Classes.h"

namespace host {

// ---- property categories

// A filter of a category: says whether a property of an object belongs to it.
class TPropertyFilter : public rtl::TObject {
public:
  TPropertyFilter(std::string name, int group) : FName(std::move(name)), FGroup(group) {}
  const std::string& Name() const { return FName; }
  int Group() const { return FGroup; }
  virtual bool Match(rtl::TPersistent* object, IProperty* property) = 0;

private:
  std::string FName;
  int FGroup;
};

// A category of the inspector, holding filters it does not own.
class TPropertyCategory {
public:
  explicit TPropertyCategory(std::string name) : Name(std::move(name)) {}
  std::string Name;
  void AddFilter(TPropertyFilter* filter) { FFilters.push_back(filter); }
  void RemoveFilter(TPropertyFilter* filter);
  const std::vector<TPropertyFilter*>& Filters() const { return FFilters; }
  // Whether any filter takes the property.
  bool Matches(rtl::TPersistent* object, IProperty* property) const;

private:
  std::vector<TPropertyFilter*> FFilters;
};

// The inspector's categories; nil before the host made its list or after it freed it.
class TPropertyCategoryList {
public:
  TPropertyCategory* FindCategory(const std::string& name) const;
  TPropertyCategory& AddCategory(const std::string& name);
  const std::vector<std::unique_ptr<TPropertyCategory>>& Categories() const { return FCategories; }

private:
  std::vector<std::unique_ptr<TPropertyCategory>> FCategories;
};
TPropertyCategoryList* PropertyCategoryList();
// Makes (true) or frees (false) the host's category list.
void SetPropertyCategoryList(bool exists);

// ---- embedded form designers

// Where a designer shows a form's surface inside the host's window: the
// host asks it about the control it shows and passes edit commands on.
class TFormDesignerWrapper : public rtl::TObject {
public:
  virtual void SetDesignedControl(vcl::TComponent* component) = 0;
  virtual void UpdateDesigner() = 0;
  virtual bool SetModule(IOTAModule* module) = 0;
  virtual bool ContainsControl(vcl::TComponent* component) = 0;
  virtual ComponentDesigner::TEditStates GetEditState() = 0;
  virtual bool EditAction(int32_t action) = 0;
  virtual com::IPtr<com::IInterface> GetDesignerExtension() = 0;
};

// The designer extension a wrapper hands out.
inline constexpr rtl::TGUID IID_IDesignerExtension = rtl::MakeGUID("{67FD6512-C50F-4C83-8C2F-4E60340668D1}");

}  // namespace host
