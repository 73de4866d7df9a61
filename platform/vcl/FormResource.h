// Forms built from their resource: a text of nested objects with properties.
//
//   object ImportDlg: TImportDlg
//     Caption = 'Import'#13#10'second line'     strings: '...' with '' for a quote,
//     HelpContext = 6160                        #n character codes, joined with +
//     Position = poScreenCenter                 identifiers (enumerations, references)
//     Visible = False                           True/False
//     OnShow = FormShow                         events: a handler the form registered
//     object Source: TComboBox
//       Items.Strings = (
//         'first'
//         'second')
//     end
//     object Next: TButton
//       Action = actNext                        references resolve after all objects exist
//     end
//   end
//
// Every object is owned by the form; a control nested in a window control is
// parented to it, a tab sheet joins its page control, an action its action
// list and a menu item its menu.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/vcl/Forms.h"

namespace vcl {

class EFormResourceError : public rtl::Exception {
public:
  using Exception::Exception;
};

// Handlers the form offers to its resource, by method name (case-insensitive).
using TFormHandlers = std::map<std::string, TNotifyEvent>;

// Builds the form's objects from the text; `origin` names it in errors.
void ReadFormResource(TCustomForm& form, const std::string& text, const TFormHandlers& handlers,
                      const std::string& origin = "form resource");
// The same from an embedded resource of that name.
void LoadFormResource(TCustomForm& form, const std::string& resourceName, const TFormHandlers& handlers = {});

// A property's value as the form text gives it, with readers that raise
// EFormResourceError naming the text and line when it has another shape.
struct TFormValue {
  enum TKind { String, Number, Ident, List, Set };
  TKind Kind = String;
  std::string Text;                // a string, number or identifier
  std::vector<std::string> Items;  // the strings of a list, the members of a set
  std::string Origin;
  int Line = 0;
  // For an event property: the form's handler the value names.
  TNotifyEvent Handler;
  // For a reference property: the component the value names.
  TComponent* Component = nullptr;

  std::string AsString() const;
  int AsInteger() const;  // a number, or a modal result's name
  bool AsBoolean() const;
  const std::string& AsIdent() const;
  std::vector<std::string> AsStrings() const;  // a list of strings
  std::vector<std::string> AsSet() const;
  // The position of the identifier among the names (case-insensitive).
  int AsEnum(const std::vector<std::string>& names) const;
  [[noreturn]] void Fail(const std::string& why) const;
};

// Sets one property of an object of the class it is registered for.
using TPropertySetter = std::function<void(TComponent& object, const TFormValue& value)>;
struct TFormProperty {
  std::string Name;  // as in the text ("Active", "Params.Strings", "OnCalcFields")
  TPropertySetter Set;
  // The value names another component of the form: the setter runs once
  // every object exists, with Component set.
  bool Reference = false;
};

// Classes the reader can create, by class name; the standard controls are
// known. A class registered by a package brings its own property setters,
// tried before the reader's own (which still set what the object inherits,
// such as a control's Caption or Left); it belongs to the registering
// package and goes when that package unloads. A registration of a known name
// hides the older one while it lasts.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;
void RegisterComponentClass(const std::string& className, TComponentFactory factory,
                            std::vector<TFormProperty> properties = {});
// Removes the newest registration of the class; false when there is none.
bool UnregisterComponentClass(const std::string& className);
// A form's root object is the form itself: properties of its class (a data
// module's, say) are read with the setters registered here, without a factory.
void RegisterFormProperties(const std::string& className, std::vector<TFormProperty> properties);

}  // namespace vcl
