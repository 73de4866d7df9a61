// The published properties of the database classes, as the inspector, the
// form reader and the designers read and write them by name.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/vcl/Controls.h"

namespace db {

// Finds a component by the name a property holds ("Name", or "Form.Name" for
// one on another form); nullptr when there is none.
using TComponentResolver = std::function<vcl::TComponent*(const std::string& name)>;

struct TPropInfo {
  std::string Name;
  // "string", "WideString", "Integer", "Boolean", or the class a reference
  // property holds ("TCustomRemoteServer", ...).
  std::string Type;
  bool IsReference = false;
  std::function<std::string(const vcl::TComponent&)> Get;
  // Raises EConvertError or EDatabaseError for a value the property refuses.
  std::function<void(vcl::TComponent&, const std::string&, const TComponentResolver&)> Set;
};

// The properties of the component's class and its ancestors (empty for a
// class this layer does not know).
std::vector<const TPropInfo*> PublishedProperties(const vcl::TComponent& c);
const TPropInfo* FindPropInfo(const vcl::TComponent& c, const std::string& name);
// A reference property's component; nullptr when unset or not a reference.
vcl::TComponent* GetObjectProp(const vcl::TComponent& c, const std::string& name);
// The text a reference property shows for a component: its name, or
// "Form.Name" when it belongs to another root than `from`.
std::string ReferenceText(const vcl::TComponent* from, const vcl::TComponent* to);

// Makes the database classes known to the form reader (by class name).
void RegisterFormClasses();

}  // namespace db
