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

// Classes the reader can create, by class name; the standard controls are known.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;
void RegisterComponentClass(const std::string& className, TComponentFactory factory);

}  // namespace vcl
