/*
 * Runs the palette and form editor gestures: RunPaletteGesture picks a function by option, which
 * finds its form or component, acts and prints the result to the host's output. Component paths go
 * through FindComponent; property references go through PropRef, which calls it in turn. Dropping
 * and pasting learn what was added by comparing component names before and after. The form editor,
 * palette and clipboard are reached through global accessors, so a gesture works on whatever
 * earlier gestures left there. Bad input and refused actions are raised as EHostError.
 */
#include "idehost/PaletteGestures.h"
#include <cstring>
#include <ostream>
#include "platform/com/HandleTable.h"
#include "platform/com/OleAuto.h"
#include "platform/host/ComponentDesigner.h"
#include "platform/host/ComponentPalette.h"
#include "platform/host/FormEditorIntf.h"
#include "platform/host/OTAValueBuffer.h"
#include "platform/rtl/RawTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"

namespace idehost {

namespace cd = host::ComponentDesigner;
using com::IPtr;

namespace {

// The host's edit actions (the edit-state bits of the same number).
constexpr int32_t eaCopy = 3;
constexpr int32_t eaPaste = 4;


// An empty name gives the last form in the list. Otherwise the form editor's own lookup goes
// first, and only then is the name compared with each form's file name without its folder, so a
// form file called Main.ofm can be given as "Main.ofm".
cd::TOpenForm& FormNamed(const std::string& name) {
  const auto& forms = cd::FormEditor().Forms();
  if (forms.empty()) throw EHostError("no form is open: open one in the designer first");
  if (name.empty()) return *forms.back();
  if (cd::TOpenForm* f = cd::FormEditor().FindByName(name)) return *f;
  for (const auto& f : forms)
    if (rtl::SameFileName(rtl::ExtractFileName(f->FileName), name)) return *f;
  throw EHostError("no open form named " + name);
}

// The form the designer works on: the active root's, else the last opened.
cd::TOpenForm& ActiveForm() {
  // The form returned need not be f: f only leads to a designer, and that designer's active root
  // decides. The first designer whose active root belongs to an open form wins, and forms without
  // a designer or an active root are passed over.
  for (const auto& f : cd::FormEditor().Forms())
    if (IPtr<cd::IComponentDesigner> d = cd::FindDesigner(f->DesignerName))
      if (IPtr<cd::IRoot> active = d->GetActiveRoot())
        if (cd::TOpenForm* form = cd::FormEditor().FindByRoot(active.get())) return *form;
  return FormNamed("");
}

// Callers can use the result without a null check, because a form with no root or no form editor
// raises here.
IPtr<host::IOTAFormEditor> FormEditorOf(cd::TOpenForm& form) {
  IPtr<host::IOTAFormEditor> editor;
  if (!form.Root || !com::Supports(form.Root->GetFormEditor(), editor))
    throw EHostError("the form " + form.FileName + " has no form editor");
  return editor;
}

// Gives an empty string when the component has no Name property or it cannot be read. The same
// kind must go to For and Text, since it tells the buffer how the value is held.
std::string NameOf(host::IOTAComponent* c) {
  host::TOTAValueBuffer b;
  std::string name;
  int kind = c->GetPropTypeByName("Name");
  if (kind != rtl::tkUnknown && c->GetPropValueByName("Name", b.For(kind))) name = b.Text(kind);
  return name;
}

// The names of the root's components, without the root itself. DropItem and Paste call this twice
// and treat names found only in the second list as new.
std::vector<std::string> ComponentNames(cd::TOpenForm& form) {
  std::vector<std::string> names;
  IPtr<host::IOTAComponent> root = FormEditorOf(form)->GetRootComponent();
  if (!root) return names;
  for (int i = 0; i < root->GetComponentCount(); ++i)
    if (IPtr<host::IOTAComponent> c = root->GetComponent(i)) names.push_back(NameOf(c.get()));
  return names;
}

// "Form.Comp" or "Comp" on the active form; the form itself by its root name.
std::pair<cd::TOpenForm*, IPtr<host::IOTAComponent>> FindComponent(const std::string& path) {
  cd::TOpenForm* form = &ActiveForm();
  std::string name = path;
  // The first dot separates form from component. For "Form1.Button1.Caption", PropRef has already
  // cut at the last dot, so "Form1.Button1" arrives here and is split into Form1 and Button1.
  if (size_t dot = path.find('.'); dot != std::string::npos) {
    form = &FormNamed(path.substr(0, dot));
    name = path.substr(dot + 1);
  }
  IPtr<host::IOTAFormEditor> editor = FormEditorOf(*form);
  IPtr<host::IOTAComponent> c = editor->FindComponent(name);
  // The form itself is tried only after the editor's lookup fails, so a component that the editor
  // finds under the same name takes precedence.
  if (!c && form->Root && rtl::SameText(form->Root->GetRootName(), name)) c = editor->GetRootComponent();
  if (!c) throw EHostError("no component named " + path + " on the open forms");
  return {form, c};
}

// A resolved property reference. ByIndex tells GetProp and SetProp which accessor to call; Name
// and Kind are filled in either way, and Label is the text used in output and errors.
struct TPropRef {
  IPtr<host::IOTAComponent> Component;
  std::string Label;
  bool ByIndex = false;
  int Index = -1;
  std::string Name;
  int Kind = 0;
};

// COMP.PROP (by name) or COMP#N (by index).
TPropRef PropRef(const std::string& option, const std::string& text) {
  TPropRef r;
  size_t hash = text.rfind('#');
  size_t dot = text.rfind('.');
  std::string comp;
  // The number sign is tested before the dot, so "Form1.Button1#3" means property 3 of
  // Form1.Button1 and the dot is left for FindComponent.
  if (hash != std::string::npos) {
    comp = text.substr(0, hash);
    if (!rtl::TryStrToInt(text.substr(hash + 1), r.Index) || r.Index < 0)
      throw EHostError(option + " needs COMPONENT#INDEX with a number, not " + text);
    r.ByIndex = true;
  } else if (dot != std::string::npos && dot > 0) {
    comp = text.substr(0, dot);
    r.Name = text.substr(dot + 1);
  } else {
    throw EHostError(option + " needs COMPONENT.PROPERTY or COMPONENT#INDEX, not " + text);
  }
  r.Component = FindComponent(comp).second;
  if (r.ByIndex) {
    // The upper bound can be checked only once the component is known; negative numbers were
    // refused while parsing. Valid indexes run from 0 to GetPropCount() - 1.
    if (r.Index >= r.Component->GetPropCount())
      throw EHostError(comp + " has no property #" + rtl::IntToStr(r.Index));
    r.Name = r.Component->GetPropName(r.Index);
    r.Kind = r.Component->GetPropType(r.Index);
  } else {
    r.Kind = r.Component->GetPropTypeByName(r.Name);
  }
  // For a property called Caption the label reads "Button1#3 (Caption)" by index or
  // "Button1.Caption" by name.
  r.Label = comp + (r.ByIndex ? "#" + rtl::IntToStr(r.Index) + " (" + r.Name + ")" : "." + r.Name);
  return r;
}

// A surface to drop on: the window of the form's designer.
class TFormSurface : public com::TInterfaced<host::IPaletteDropTarget> {
public:
  // Keeps just the window handle, which the palette asks for through GetWindowHandle.
  explicit TFormSurface(uint32_t window) : FWindow(window) {}
  uint32_t GetWindowHandle() override { return FWindow; }

private:
  uint32_t FWindow;
};

void ListPalette(std::ostream& out) {
  host::TComponentPaletteManager* palette = host::ComponentPaletteManager();
  if (!palette) throw EHostError("the host has no palette");
  // The palette shows what suits the active form's designer, as when the form was activated.
  IPtr<cd::IDesigner> designer;
  if (!cd::FormEditor().Forms().empty())
    if (cd::TOpenForm& form = ActiveForm(); form.Root) designer = form.Root->GetDesigner();
  // With no form open, or a form without a root, the designer passed is null. The call has to come
  // before the items are read, because their visibility is printed below.
  palette->DesignerChanged(designer.get());
  out << "Palette:\n";
  for (const auto& page : palette->Pages()) {
    out << "  " << page->Caption << ":\n";
    for (const auto& item : page->Items) {
      IPtr<host::IPaletteItemState> state;
      // Visibility is an optional interface: an item that does not support it is listed as not
      // hidden.
      bool hidden = com::Supports(item, state) && !state->GetVisible();
      out << "    " << item->GetName() << "  (" << (item->GetComponentClass().empty() ? "-" : item->GetComponentClass())
          << ", id " << item->GetIDString() << ")" << (hidden ? " hidden" : "") << "\n";
    }
  }
}

void DropItem(std::ostream& out, const std::string& value) {
  host::TComponentPaletteManager* palette = host::ComponentPaletteManager();
  if (!palette) throw EHostError("the host has no palette");
  std::string name = value;
  bool at = false;
  int x = 0, y = 0;
  // "TButton@40,25" gives the name TButton, x = 40 and y = 25. Cutting at the last at sign leaves
  // any earlier one in the item name; once there is one, both coordinates must be numbers.
  if (size_t a = value.rfind('@'); a != std::string::npos) {
    name = value.substr(0, a);
    std::string point = value.substr(a + 1);
    size_t comma = point.find(',');
    if (comma == std::string::npos || !rtl::TryStrToInt(point.substr(0, comma), x) ||
        !rtl::TryStrToInt(point.substr(comma + 1), y))
      throw EHostError("--palette-drop needs ITEM or ITEM@X,Y, not " + value);
    at = true;
  }
  cd::TOpenForm& form = ActiveForm();
  IPtr<host::IPaletteItem> item = palette->FindItem(name);
  if (!item) throw EHostError("no palette item named " + name);
  // The form's root is activated before the item is used, as the plain route below names no target
  // form: item->Activate() takes no argument.
  form.Root->Activate();
  // Must be taken before the drop, or the new component would be in both lists and the gesture
  // would report that nothing was added.
  std::vector<std::string> before = ComponentNames(form);
  if (at) {
    // The form's designer window sits at the screen's origin.
    host::TDragRecord r = palette->DragItem(item.get(), IPtr<TFormSurface>(new TFormSurface(0))->AsInterface(), x, y);
    if (!r.Accepted) throw EHostError("the form does not take " + item->GetName());
    out << "Dragged " << item->GetName() << " as \"" << r.DataText << "\" (" << r.DataSize << " bytes)\n";
  } else {
    item->Activate();
  }
  std::vector<std::string> after = ComponentNames(form);
  std::string added;
  // One drop may add several components; their names are joined with commas. From "Button1" before
  // and "Button1, Button2" after, added becomes "Button2".
  for (const std::string& n : after)
    if (std::find(before.begin(), before.end(), n) == before.end()) added += (added.empty() ? "" : ", ") + n;
  // Here an unchanged form is an error, whereas Paste reports it as "nothing" and succeeds.
  if (added.empty()) throw EHostError("dropping " + item->GetName() + " added nothing to " + form.Root->GetRootName());
  out << "Dropped " << item->GetName() << " on " << form.Root->GetRootName() << ": " << added << "\n";
}

// The root comes first and its components are indented below it. An empty value means the active
// form, not the last opened one that FormNamed("") would give.
void ListComponents(std::ostream& out, const std::string& value) {
  cd::TOpenForm& form = value.empty() ? ActiveForm() : FormNamed(value);
  IPtr<host::IOTAFormEditor> editor = FormEditorOf(form);
  IPtr<host::IOTAComponent> root = editor->GetRootComponent();
  if (!root) throw EHostError("the form " + form.FileName + " has no root component");
  out << NameOf(root.get()) << ": " << root->GetComponentType() << "\n";
  for (int i = 0; i < root->GetComponentCount(); ++i)
    if (IPtr<host::IOTAComponent> c = root->GetComponent(i))
      out << "  " << NameOf(c.get()) << ": " << c->GetComponentType() << "\n";
}

void GetProp(std::ostream& out, const std::string& value) {
  TPropRef r = PropRef("--get-prop", value);
  host::TOTAValueBuffer b;
  // The buffer is prepared for the property's kind before the call fills it, and is read back
  // below with that same kind.
  bool ok = r.ByIndex ? r.Component->GetPropValue(r.Index, b.For(r.Kind))
                      : r.Component->GetPropValueByName(r.Name, b.For(r.Kind));
  if (!ok) throw EHostError("cannot read " + r.Label + " (" + host::TypeKindName(r.Kind) + ")");
  out << r.Label << " = " << vcl::ShownValue(b.Text(r.Kind)) << " (" << host::TypeKindName(r.Kind) << ")\n";
}

void SetProp(std::ostream& out, const std::string& value) {
  // The first equals sign ends the property, so the value may contain more of them:
  // "Edit1.Text=a=b" sets Edit1.Text to "a=b". An empty value is passed on; an empty property is
  // refused.
  size_t eq = value.find('=');
  if (eq == std::string::npos || eq == 0) throw EHostError("--set-prop needs COMPONENT.PROPERTY=VALUE, not " + value);
  TPropRef r = PropRef("--set-prop", value.substr(0, eq));
  std::string text = value.substr(eq + 1);
  host::TOTAValueBuffer b;
  // The text is converted before the property is touched, so a value that does not fit the kind
  // leaves the component as it was.
  if (!b.SetText(r.Kind, text)) throw EHostError(text + " is no value for " + r.Label + " (" + host::TypeKindName(r.Kind) + ")");
  bool ok = r.ByIndex ? r.Component->SetProp(r.Index, b.For(r.Kind)) : r.Component->SetPropByName(r.Name, b.For(r.Kind));
  if (!ok) throw EHostError("cannot set " + r.Label + " (" + host::TypeKindName(r.Kind) + ")");
  out << "Set " << r.Label << " = " << vcl::ShownValue(text) << "\n";
}

// Activates the form's root and then passes the action to its designer. The action number carries
// no form or component, so the target has to be set up beforehand; Copy selects its component for
// that reason.
bool EditAction(cd::TOpenForm& form, int32_t action) {
  IPtr<cd::IComponentDesigner> designer = cd::FindDesigner(form.DesignerName);
  if (!designer) throw EHostError("the form " + form.FileName + " has no designer");
  form.Root->Activate();
  return designer->EditAction(action);
}

void Copy(std::ostream& out, const std::string& value) {
  auto [form, c] = FindComponent(value);
  c->Select(false);
  // Cleared first so that the formats printed below come from this copy and not from earlier
  // clipboard contents.
  vcl::Clipboard().Clear();
  if (!EditAction(*form, eaCopy)) throw EHostError("the designer did not copy " + value);
  out << "Copied " << value << ": clipboard holds";
  for (vcl::TClipFormat f : vcl::Clipboard().Formats())
    out << " \"" << vcl::GetClipboardFormatName(f) << "\" " << vcl::ShownValue(vcl::Clipboard().GetWideText(f));
  out << "\n";
}

void Paste(std::ostream& out, const std::string& value) {
  cd::TOpenForm& form = FormNamed(value);
  std::vector<std::string> before = ComponentNames(form);
  if (!EditAction(form, eaPaste)) throw EHostError("the designer did not paste onto " + value);
  std::string added;
  // The names are read again after the paste; those absent from the earlier list are reported as
  // pasted.
  for (const std::string& n : ComponentNames(form))
    if (std::find(before.begin(), before.end(), n) == before.end()) added += (added.empty() ? "" : ", ") + n;
  out << "Pasted onto " << form.Root->GetRootName() << ": " << (added.empty() ? "nothing" : added) << "\n";
}

}  // namespace

// A true result means the gesture ran to its end, since failures leave as exceptions. False lets
// the caller try the option elsewhere.
bool RunPaletteGesture(TIdeHost& host, const std::string& option, const std::string& value) {
  std::ostream& out = host.Out();
  if (option == "--list-palette") ListPalette(out);
  else if (option == "--palette-drop") DropItem(out, value);
  else if (option == "--form-components") ListComponents(out, value);
  else if (option == "--get-prop") GetProp(out, value);
  else if (option == "--set-prop") SetProp(out, value);
  else if (option == "--copy") Copy(out, value);
  else if (option == "--paste") Paste(out, value);
  else return false;
  return true;
}

}  // namespace idehost
