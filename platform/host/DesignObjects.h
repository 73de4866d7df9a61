// The host's faces of objects a designer shows it: component and event
// infos, selections, classes and design objects, activatable objects; the
// property categories with their filters; and the embedded form designer
// wrapper a designer hosts its surface in. Operations are in slot order;
// those whose use is the designer's own carry plain names.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/com/Interfaces.h"
#include "platform/host/ComponentDesigner.h"
#include "platform/host/DotNetPropInsp.h"
#include "platform/rtl/Classes.h"

namespace host {

struct IEventInfo;
struct IDesignObject;

struct IComponentInfo : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{AF859551-7401-11D1-9FBC-0020AF3D82DA}");
  virtual void SetIndex(int32_t index) = 0;                                       // 1
  virtual std::string GetName() = 0;                                              // 2
  virtual int32_t GetEventCount() = 0;                                            // 3
  virtual int32_t GetFlags() = 0;                                                 // 4
  virtual com::IPtr<IEventInfo> GetEventInfo(int32_t index) = 0;                  // 5
  virtual std::string GetEventName(int32_t index) = 0;                            // 6
  virtual std::string GetEventValue(int32_t index) = 0;                           // 7
  virtual com::IPtr<IDesignObject> GetDesignObject() = 0;                         // 8
  virtual std::string GetComponentName() = 0;                                     // 9
  virtual int32_t GetChildCount() = 0;                                            // 10
  virtual com::IPtr<IComponentInfo> GetChild(int32_t index) = 0;                  // 11
};

struct IEventInfo : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{C3A5B0FD-37C6-486B-AD29-642C51928787}");
  virtual int32_t GetParamCount() = 0;                      // 1
  virtual int32_t GetResultKind() = 0;                      // 2
  virtual std::string GetParamName(int32_t index) = 0;      // 3
  virtual std::string GetParamType(int32_t index) = 0;      // 4
  virtual uint8_t GetParamFlags(int32_t index) = 0;         // 5: a set of 6 bits
  virtual std::string GetResultType() = 0;                  // 6
};

struct IClassInfo : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{94CD802C-3E83-4C38-AB36-1CD9DB196519}");
  virtual bool InheritsFrom(const std::string& className) = 0;
  virtual std::string GetClassName() = 0;
  virtual std::string GetUnitName() = 0;
  virtual com::IPtr<IClassInfo> GetParentClass() = 0;
};

struct IDesignObject : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{B1648433-D671-4D5E-B49F-26740D4EB360}");
  virtual bool EqualsPersistent(rtl::TPersistent* other) = 0;
  virtual bool Equals(IDesignObject* other) = 0;
  virtual com::IPtr<IClassInfo> GetClassInfo() = 0;
  virtual std::string GetName() = 0;
  virtual int32_t GetFlags() = 0;
  virtual std::string GetNamePath() = 0;
  virtual bool GetIsComponent() = 0;
  virtual std::string GetDisplayName() = 0;
};

struct IDesignerSelections : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{7ED7BF30-E349-11D3-AB4A-00C04FB17A72}");
  virtual int32_t Add(IDesignObject* item) = 0;
  virtual bool Equals(IDesignerSelections* other) = 0;
  virtual com::IPtr<com::IInterface> GetRoot() = 0;
  virtual com::IPtr<IDesignObject> GetItem(int32_t index) = 0;
  virtual int32_t GetCount() = 0;
};

// An object the host activates (an in-place editor, say).
struct IActivatable : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{F00AA4BD-3459-43E9-ACB2-97DBD1663AFF}");
  virtual void Activate() = 0;
};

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
