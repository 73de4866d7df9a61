// The palette's and the form editor's gestures over the forms the designer
// has open: list the palette, drop an item onto a form, list a form's
// components, read and write a component's property by name or by index,
// and copy a component to the clipboard and paste it onto another form.
#pragma once
#include <string>
#include "idehost/IdeHost.h"

namespace idehost {

// Runs the gesture when it is one of these; false for any other option.
//   --list-palette                 the palette's pages and items
//   --palette-drop ITEM[@X,Y]      drop ITEM on the active form (at X,Y: dragged there)
//   --form-components [FORM]       a form's components, through its form editor
//   --get-prop COMP.PROP|COMP#N    a property's value and type kind
//   --set-prop COMP.PROP=V|COMP#N=V
//   --copy COMP                    the component onto the clipboard
//   --paste FORM                   the clipboard's component onto FORM
bool RunPaletteGesture(TIdeHost& host, const std::string& option, const std::string& value);

}  // namespace idehost
