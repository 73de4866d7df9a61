/*
 * Turns the text description of a form into live components on an existing form. A reader splits
 * the text into names, values and nested objects while counting lines; a builder creates each
 * nested object with the form as its owner, attaches it to its parent and applies its properties
 * in text order. Properties that name another component are queued and resolved after the whole
 * text is read, since that component may stand further down. Classes and properties registered at
 * run time are consulted before the built-in ones. Errors in the text carry its origin and a line
 * number.
 */
#include "platform/vcl/FormResource.h"
#include <cctype>
#include <vector>
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/Resources.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

namespace {

// One registration. Lookups compare Name exactly, so it must be stored in upper case. Several
// entries may share a name; the searches run from newest to oldest.
struct TRegisteredClass {
  std::string Name;  // upper case
  TComponentFactory Factory;  // nil: properties only
  std::vector<TFormProperty> Properties;
};

// A local static is built on first use, so static initializers elsewhere can register classes
// before main.
rtl::TScopedRegistry<TRegisteredClass>& Registered() {
  static rtl::TScopedRegistry<TRegisteredClass> r;
  return r;
}

// The newest registration of the class that has a factory (or any, for
// properties), or nullptr.
const TRegisteredClass* FindRegistered(const std::string& upperName, bool needFactory) {
  const auto& entries = Registered().Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->Item.Name == upperName && (!needFactory || it->Item.Factory)) return &it->Item;
  return nullptr;
}

// Searches every entry of the class, not just the newest, so properties added by
// RegisterFormProperties join those given with the class's factory. When two share a name, the
// newer one is used.
const TFormProperty* FindProperty(const std::string& upperClass, const std::string& name) {
  const auto& entries = Registered().Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->Item.Name == upperClass)
      for (const TFormProperty& p : it->Item.Properties)
        if (rtl::SameText(p.Name, name)) return &p;
  return nullptr;
}

// The built-in classes by upper-case name, filled on the first call. A factory takes the owner for
// the new component.
std::map<std::string, TComponentFactory>& Factories() {
  static std::map<std::string, TComponentFactory> f;
  if (f.empty()) {
    auto add = [&](const char* n, TComponentFactory fn) { f[rtl::UpperCase(n)] = std::move(fn); };
// #T makes the key from the name as written, so TPanel is found under TPANEL although it is an
// alias of TCustomPanel.
#define VCL_CLASS(T) add(#T, [](TComponent* o) -> TComponent* { return new T(o); })
    VCL_CLASS(TPanel);
    VCL_CLASS(TGroupBox);
    VCL_CLASS(TImage);
    VCL_CLASS(TBevel);
    VCL_CLASS(TSplitter);
    VCL_CLASS(TImageList);
    VCL_CLASS(TLabel);
    VCL_CLASS(TEdit);
    VCL_CLASS(TMemo);
    VCL_CLASS(TButton);
    VCL_CLASS(TCheckBox);
    VCL_CLASS(TRadioButton);
    VCL_CLASS(TComboBox);
    VCL_CLASS(TListBox);
    VCL_CLASS(TCheckListBox);
    VCL_CLASS(TPageControl);
    VCL_CLASS(TTabSheet);
    VCL_CLASS(TTreeView);
    VCL_CLASS(TListView);
    VCL_CLASS(TStatusBar);
    VCL_CLASS(TUpDown);
    VCL_CLASS(TProgressBar);
    VCL_CLASS(TAction);
    VCL_CLASS(TActionList);
    VCL_CLASS(TFileOpen);
    VCL_CLASS(TMenuItem);
    VCL_CLASS(TMainMenu);
    VCL_CLASS(TPopupMenu);
    VCL_CLASS(TOpenDialog);
    VCL_CLASS(TSaveDialog);
#undef VCL_CLASS
    // These names share the implementation of another class. To the casts below the object is a
    // TButton or TLabel, while registered properties are still looked up by the name in the text.
    add("TBitBtn", [](TComponent* o) -> TComponent* { return new TButton(o); });
    add("TSpeedButton", [](TComponent* o) -> TComponent* { return new TButton(o); });
    add("TStaticText", [](TComponent* o) -> TComponent* { return new TLabel(o); });
  }
  return f;
}

using TValue = TFormValue;

// Reads the text by position and line. The token helpers skip blanks and comments before they
// look, so a caller can ask for the next item without caring about layout.
class TReader {
public:
  // Keeps a reference to the text, which has to outlive the reader; the origin is copied.
  TReader(const std::string& text, const std::string& origin) : FText(text), FOrigin(origin) {}

  // Gives messages such as "main(12): identifier expected", with the line held in FLine.
  [[noreturn]] void Fail(const std::string& why) const {
    throw EFormResourceError(FOrigin + "(" + std::to_string(FLine) + "): " + why);
  }

  void SkipSpace() {
    while (FPos < FText.size()) {
      char c = FText[FPos];
      if (c == '\n') {
        // The only place that counts lines, so each step over a newline has to go through here.
        ++FLine;
        ++FPos;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++FPos;
      } else if (c == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
        while (FPos < FText.size() && FText[FPos] != '\n') ++FPos;
      } else {
        break;
      }
    }
  }
  bool AtEnd() {
    SkipSpace();
    return FPos >= FText.size();
  }
  char Peek() {
    SkipSpace();
    return FPos < FText.size() ? FText[FPos] : '\0';
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("'") + c + "' expected");
    ++FPos;
  }
  // Takes letters, digits, underscores and dots, so Font.Name or Lines.Strings is one word.
  std::string Ident() {
    SkipSpace();
    size_t start = FPos;
    while (FPos < FText.size() &&
           (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_' || FText[FPos] == '.'))
      ++FPos;
    if (start == FPos) Fail("identifier expected");
    return FText.substr(start, FPos - start);
  }
  // Reads one string made of quoted pieces and character codes. 'It''s' gives It's, and 'a'#13'b'
  // gives three characters with a carriage return in the middle.
  std::string StringValue() {
    std::string out;
    for (;;) {
      SkipSpace();
      if (FPos < FText.size() && FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          // A quoted piece cannot run over the end of a line; longer text is joined with "+".
          if (FPos >= FText.size() || FText[FPos] == '\n') Fail("unterminated string");
          char c = FText[FPos++];
          if (c == '\'') {
            if (FPos < FText.size() && FText[FPos] == '\'') {
              out += '\'';
              ++FPos;
              continue;
            }
            break;
          }
          out += c;
        }
      } else if (FPos < FText.size() && FText[FPos] == '#') {
        ++FPos;
        size_t start = FPos;
        while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
        if (start == FPos) Fail("character code expected after '#'");
        unsigned code = static_cast<unsigned>(std::stoul(FText.substr(start, FPos - start)));
        // An ASCII code is a single byte; a larger one, such as #228, goes through UTF-16 and
        // becomes several UTF-8 bytes, here C3 A4.
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else {
          std::u16string u(1, static_cast<char16_t>(code));
          out += rtl::Utf16ToUtf8(u);
        }
      } else {
        break;
      }
      // pieces written together ('a'#13'b') or joined by "+" make one string
      if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) continue;
      // Looks past blanks for a "+". When there is none, position and line go back together, or
      // SkipSpace would count the same newline twice. In a list, 'a' 'b' therefore stays two
      // items.
      size_t save = FPos;
      int saveLine = FLine;
      SkipSpace();
      if (FPos < FText.size() && FText[FPos] == '+') {
        ++FPos;
        continue;
      }
      FPos = save;
      FLine = saveLine;
      break;
    }
    return out;
  }
  // The first character decides the kind: a quote or # for a string, a minus or digit for a
  // number, ( for a list, [ for a set, else an identifier. Numbers stay text here; AsInteger
  // converts and checks them later.
  TValue Value() {
    TValue v;
    v.Origin = FOrigin;
    char c = Peek();
    if (c == '\'' || c == '#') {
      v.Text = StringValue();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      v.Kind = TValue::Number;
      // Steps over the sign or first digit, then takes letters as well, so 12ab is one bad number
      // instead of 12 followed by a property ab.
      size_t start = FPos++;
      while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '.')) ++FPos;
      v.Text = FText.substr(start, FPos - start);
    } else if (c == '(') {
      ++FPos;
      v.Kind = TValue::List;
      while (Peek() != ')') {
        if (AtEnd()) Fail("')' expected");
        v.Items.push_back(StringValue());
      }
      ++FPos;
    } else if (c == '[') {
      ++FPos;
      v.Kind = TValue::Set;
      while (Peek() != ']') {
        if (AtEnd()) Fail("']' expected");
        // Ident fails on anything that is not a word, so each round moves forward or throws. The
        // comma is optional.
        v.Items.push_back(Ident());
        if (Peek() == ',') ++FPos;
      }
      ++FPos;
    } else {
      v.Kind = TValue::Ident;
      v.Text = Ident();
    }
    return v;
  }

  // Public because the builder saves and restores them to look ahead, and sets FLine back before
  // reporting an error on an earlier line.
  size_t FPos = 0;
  int FLine = 1;

private:
  const std::string& FText;
  std::string FOrigin;
};

// A built-in property that names another component, kept until the form is complete. Line lets an
// error point at the property instead of the end of the text.
struct TFixup {
  TComponent* Target;
  std::string Property;
  std::string Reference;
  int Line;
};

// Builds the object tree from the reader's tokens. ReadObject must have run over the whole text
// before ResolveFixups, which looks up names among the form's components.
class TFormBuilder {
public:
  TFormBuilder(TCustomForm& form, const TFormHandlers& handlers, TReader& reader)
      : FForm(form), FHandlers(handlers), FReader(reader) {}

  // Reads one object up to its "end" and calls itself for nested ones. For the root the existing
  // form is filled; otherwise a new component is made.
  void ReadObject(TComponent* parentObj, bool root) {
    std::string kw = FReader.Ident();
    if (!rtl::SameText(kw, "object") && !rtl::SameText(kw, "inherited")) FReader.Fail("'object' expected");
    std::string name = FReader.Ident();
    std::string cls;
    if (FReader.Peek() == ':') {
      ++FReader.FPos;
      cls = FReader.Ident();
    } else {
      // An object without a colon, such as "object TBevel", has a class but no name.
      cls = name;
      name.clear();
    }
    TComponent* obj;
    if (root) {
      // The class written for the root is not compared with the form's; it only serves to find
      // registered properties.
      obj = &FForm;
      if (!name.empty()) FForm.Name = name;
    } else {
      std::string upper = rtl::UpperCase(cls);
      if (const TRegisteredClass* rc = FindRegistered(upper, true)) {
        obj = rc->Factory(&FForm);
      } else {
        auto it = Factories().find(upper);
        if (it == Factories().end()) FReader.Fail("unknown class " + cls);
        // The form becomes the owner at every depth, so it frees the object and FindComponent can
        // find it by name. The visual parent is a separate link, set in Attach.
        obj = it->second(&FForm);
      }
      if (!obj) FReader.Fail("the class " + cls + " made no object");
      obj->Name = name;
      Attach(obj, parentObj);
    }
    for (;;) {
      if (FReader.AtEnd()) FReader.Fail("'end' expected for " + (name.empty() ? cls : name));
      size_t save = FReader.FPos;
      int saveLine = FReader.FLine;
      std::string word = FReader.Ident();
      if (rtl::SameText(word, "end")) break;
      if (rtl::SameText(word, "object") || rtl::SameText(word, "inherited")) {
        // Goes back before the keyword, since the nested call reads it itself.
        FReader.FPos = save;
        FReader.FLine = saveLine;
        ReadObject(obj, false);
        continue;
      }
      FReader.Expect('=');
      // Taken before Value reads on, so a list over several lines is reported at its property's
      // line.
      int line = FReader.FLine;
      TValue v = FReader.Value();
      v.Line = line;
      if (SetRegistered(*obj, cls, word, v)) continue;
      SetProperty(*obj, word, v, line);
    }
  }

  // Runs when all objects exist. References of registered properties are set first, then the
  // built-in ones, each group in text order. A name that finds no component is an error.
  void ResolveFixups() {
    for (auto& r : FReferences) {
      r.Value.Component = FForm.FindComponent(r.Value.Text);
      if (!r.Value.Component) r.Value.Fail("unknown component " + r.Value.Text + " for " + r.Property->Name);
      r.Property->Set(*r.Target, r.Value);
    }
    for (auto& f : FFixups) {
      TComponent* ref = FForm.FindComponent(f.Reference);
      if (!ref) {
        // The reader stands at the end of the text by now; the line is put back for the message.
        FReader.FLine = f.Line;
        FReader.Fail("unknown component " + f.Reference + " for " + f.Property);
      }
      std::string p = rtl::UpperCase(f.Property);
      // Stays false when the classes do not fit, for example when ActivePage names a button; that
      // ends in the error below.
      bool ok = false;
      if (p == "ACTION") {
        auto* a = dynamic_cast<TBasicAction*>(ref);
        if (auto* c = dynamic_cast<TControl*>(f.Target); c && a) c->Action = a, ok = true;
        if (auto* m = dynamic_cast<TMenuItem*>(f.Target); m && a) m->Action = a, ok = true;
      } else if (p == "ACTIVEPAGE") {
        auto* pc = dynamic_cast<TPageControl*>(f.Target);
        auto* ts = dynamic_cast<TTabSheet*>(ref);
        // SetActivePage is used and not SelectPage, so loading a form fires no change events.
        if (pc && ts) pc->SetActivePage(ts), ok = true;
      } else if (p == "ASSOCIATE") {
        auto* ud = dynamic_cast<TUpDown*>(f.Target);
        auto* c = dynamic_cast<TControl*>(ref);
        if (ud && c) ud->Associate = c, ok = true;
      } else if (p == "FOCUSCONTROL") {
        auto* l = dynamic_cast<TLabel*>(f.Target);
        auto* c = dynamic_cast<TControl*>(ref);
        if (l && c) l->FocusControl = c, ok = true;
      } else if (p == "ACTIVECONTROL") {
        auto* c = dynamic_cast<TControl*>(ref);
        if (c) FForm.ActiveControl = c, ok = true;
      } else if (p == "IMAGES") {
        if (auto* t = dynamic_cast<TTreeView*>(f.Target)) t->Images = dynamic_cast<TImageList*>(ref), ok = true;
        else ok = true;  // image lists of other controls are not modelled
      } else if (p == "POPUPMENU" || p == "ACTIONLIST" || p == "MENU") {
        ok = true;  // pop-up menus are reached by name; nothing to link
      }
      if (!ok) {
        FReader.FLine = f.Line;
        FReader.Fail("cannot set " + f.Property + " to " + f.Reference);
      }
    }
  }

private:
  // A property of a registered class, set by the class's own setter.
  bool SetRegistered(TComponent& obj, const std::string& cls, const std::string& name, TValue& v) {
    // The lookup uses the class name from the text, not ClassName(). False hands the property on
    // to SetProperty.
    const TFormProperty* prop = FindProperty(rtl::UpperCase(cls), name);
    if (!prop || !prop->Set) return false;
    if (prop->Reference) {
      // The value is copied, but prop points into the registry, so the registration has to stay
      // until ResolveFixups has run.
      FReferences.push_back({&obj, prop, v});
      return true;
    }
    std::string p = rtl::UpperCase(name);
    // The prefix alone marks an event: the value is then a handler name, looked up without regard
    // to case, and the setter gets the function in Handler.
    if (p.size() > 2 && p.compare(0, 2, "ON") == 0) {
      auto it = std::find_if(FHandlers.begin(), FHandlers.end(),
                             [&](auto& kv) { return rtl::SameText(kv.first, v.Text); });
      if (it == FHandlers.end()) v.Fail("the form has no handler " + v.Text + " for " + name);
      v.Handler = it->second;
    }
    prop->Set(obj, v);
    return true;
  }

  // Links a new object to the one it is nested in. The order of the tests matters: a tab sheet is
  // also a control and would otherwise end in the plain SetParent branch.
  void Attach(TComponent* obj, TComponent* parentObj) {
    if (auto* ts = dynamic_cast<TTabSheet*>(obj)) {
      if (auto* pc = dynamic_cast<TPageControl*>(parentObj)) {
        ts->SetPageControl(pc);
        return;
      }
    }
    // An action is not a visual child; outside an action list it is merely owned by the form.
    if (auto* a = dynamic_cast<TBasicAction*>(obj)) {
      if (auto* al = dynamic_cast<TActionList*>(parentObj)) al->Actions.push_back(a);
      return;
    }
    if (auto* mi = dynamic_cast<TMenuItem*>(obj)) {
      if (auto* menu = dynamic_cast<TMenu*>(parentObj)) menu->Items.Add(mi);
      else if (auto* pmi = dynamic_cast<TMenuItem*>(parentObj)) pmi->Add(mi);
      return;
    }
    if (auto* c = dynamic_cast<TControl*>(obj)) {
      // Where the enclosing object is not a window control, the form itself becomes the parent.
      if (auto* w = dynamic_cast<TWinControl*>(parentObj)) c->SetParent(w);
      else c->SetParent(&FForm);
    }
  }

  // The value's line is where the property stands.
  bool Bool(const TValue& v, int) { return v.AsBoolean(); }
  int Int(const TValue& v, int) { return v.AsInteger(); }
  std::string Str(const TValue& v) { return v.Text; }

  // Tries, in order: events, references, Tag, class-specific properties, general control
  // properties and names that are accepted without effect. What is left is an error at the
  // property's line, so a misspelt name does not pass.
  void SetProperty(TComponent& obj, const std::string& name, const TValue& v, int line) {
    std::string p = rtl::UpperCase(name);
    if (p.size() > 2 && p.compare(0, 2, "ON") == 0) {
      auto it = std::find_if(FHandlers.begin(), FHandlers.end(),
                             [&](auto& kv) { return rtl::SameText(kv.first, v.Text); });
      if (it == FHandlers.end()) {
        FReader.FLine = line;
        FReader.Fail("the form has no handler " + v.Text + " for " + name);
      }
      if (SetEvent(obj, p, it->second)) return;
      FReader.FLine = line;
      FReader.Fail(obj.ClassName() + " has no event " + name);
    }
    if (p == "ACTION" || p == "ACTIVEPAGE" || p == "ASSOCIATE" || p == "FOCUSCONTROL" || p == "IMAGES" ||
        p == "POPUPMENU" || p == "ACTIVECONTROL" || p == "ACTIONLIST" || p == "MENU") {
      FFixups.push_back({&obj, name, v.Text, line});
      return;
    }
    if (p == "TAG") {
      obj.Tag = Int(v, line);
      return;
    }
    if (SetSpecific(obj, p, v, line)) return;
    if (auto* c = dynamic_cast<TControl*>(&obj)) {
      if (p == "CAPTION") c->Caption = Str(v);
      else if (p == "HINT") c->Hint = Str(v);
      else if (p == "SHOWHINT") c->ShowHint = Bool(v, line);
      else if (p == "VISIBLE") c->Visible = Bool(v, line);
      else if (p == "ENABLED") c->Enabled = Bool(v, line);
      else if (p == "HELPCONTEXT") c->HelpContext = Int(v, line);
      else if (p == "LEFT") c->Left = Int(v, line);
      else if (p == "TOP") c->Top = Int(v, line);
      else if (p == "WIDTH") c->Width = Int(v, line);
      else if (p == "HEIGHT") c->Height = Int(v, line);
      else if (IsLayoutOnly(p)) {
      } else {
        FReader.FLine = line;
        FReader.Fail(obj.ClassName() + " has no property " + name);
      }
      return;
    }
    if (IsLayoutOnly(p)) return;
    FReader.FLine = line;
    FReader.Fail(obj.ClassName() + " has no property " + name);
  }

  // Properties of presentation only: accepted and not modelled.
  static bool IsLayoutOnly(const std::string& p) {
    // In upper case, since p is. The table is asked last: HideSelection is stored for a tree view
    // by SetSpecific and dropped here for a control without such a property.
    static const char* const names[] = {"ALIGN", "ANCHORS", "FONT.CHARSET", "FONT.COLOR", "FONT.HEIGHT", "FONT.NAME",
                                        "FONT.STYLE", "PARENTFONT", "COLOR", "TABORDER", "TABSTOP", "AUTOSIZE",
                                        "OLDCREATEORDER", "PIXELSPERINCH", "TEXTHEIGHT", "SCALED", "BORDERWIDTH",
                                        "BEVELOUTER", "BEVELINNER", "STYLE", "ALIGNMENT", "LAYOUT", "TRANSPARENT",
                                        "PARENTCOLOR", "PARENTSHOWHINT", "DESIGNSIZE", "INDENT", "SHAPE",
                                        "BORDERICONS", "KEYPREVIEW", "MINSIZE", "RESIZESTYLE", "AUTOSCROLL",
                                        "IMAGEINDEX", "GLYPH.DATA", "BITMAP", "SHORTCUT", "ITEMHEIGHT", "FILTERINDEX",
                                        "HIDESELECTION", "ROWSELECT", "COLUMNCLICK", "GRIDLINES", "TABWIDTH",
                                        "ORIENTATION", "THOUSANDS", "SIZEGRIP", "PANELS", "COLUMNS", "OPTIONS"};
    for (const char* n : names)
      if (p == n) return true;
    return false;
  }

  // Stores the handler in the event that p names and reports whether there was one. An object may
  // match several blocks, as a derived class also passes the casts to its bases; a name that a
  // block does not know falls through to the next.
  bool SetEvent(TComponent& obj, const std::string& p, const TNotifyEvent& h) {
    if (auto* f = dynamic_cast<TCustomForm*>(&obj)) {
      if (p == "ONCREATE") return f->OnCreate = h, true;
      if (p == "ONDESTROY") return f->OnDestroy = h, true;
      if (p == "ONSHOW") return f->OnShow = h, true;
    }
    if (auto* a = dynamic_cast<TFileOpen*>(&obj)) {
      if (p == "ONACCEPT") return a->OnAccept = h, true;
      if (p == "ONCANCEL") return a->OnCancel = h, true;
      if (p == "BEFOREEXECUTE") return a->BeforeExecute = h, true;
    }
    if (auto* a = dynamic_cast<TBasicAction*>(&obj)) {
      if (p == "ONEXECUTE") return a->OnExecute = h, true;
      if (p == "ONUPDATE") return a->OnUpdate = h, true;
    }
    if (auto* m = dynamic_cast<TMenuItem*>(&obj)) {
      if (p == "ONCLICK") return m->OnClick = h, true;
    }
    if (auto* e = dynamic_cast<TCustomEdit*>(&obj)) {
      if (p == "ONCHANGE") return e->OnChange = h, true;
    }
    if (auto* c = dynamic_cast<TComboBox*>(&obj)) {
      if (p == "ONCHANGE") return c->OnChange = h, true;
      if (p == "ONSELECT") return c->OnSelect = h, true;
    }
    if (auto* pc = dynamic_cast<TPageControl*>(&obj)) {
      if (p == "ONCHANGE") return pc->OnChange = h, true;
    }
    if (auto* cl = dynamic_cast<TCheckListBox*>(&obj)) {
      if (p == "ONCLICKCHECK") return cl->OnClickCheck = h, true;
    }
    if (auto* w = dynamic_cast<TWinControl*>(&obj)) {
      if (p == "ONENTER") return w->OnEnter = h, true;
      if (p == "ONEXIT") return w->OnExit = h, true;
    }
    if (auto* c = dynamic_cast<TControl*>(&obj)) {
      if (p == "ONCLICK") return c->OnClick = h, true;
    }
    return false;
  }

  std::vector<std::string> Lines(const TValue& v, int) { return v.AsStrings(); }

  // Works like SetEvent, for properties: a block handles the names its class adds, and false sends
  // the name on to the general ones. Int, Bool and Lines throw when the value is of the wrong
  // kind.
  bool SetSpecific(TComponent& obj, const std::string& p, const TValue& v, int line) {
    if (auto* f = dynamic_cast<TCustomForm*>(&obj)) {
      if (p == "CLIENTWIDTH") return f->ClientWidth = Int(v, line), true;
      if (p == "CLIENTHEIGHT") return f->ClientHeight = Int(v, line), true;
      if (p == "POSITION") {
        // The position in the table becomes the enum value (poScreenCenter gives 2), so the table
        // must keep the enum's order. An unlisted name is accepted and changes nothing.
        static const char* const names[] = {"poDesigned", "poDefault", "poScreenCenter", "poMainFormCenter", "poOwnerFormCenter"};
        for (int i = 0; i < 5; ++i)
          if (rtl::SameText(v.Text, names[i])) return f->Position = static_cast<TPosition>(i), true;
        return true;
      }
      if (p == "BORDERSTYLE") {
        static const char* const names[] = {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"};
        for (int i = 0; i < 6; ++i)
          if (rtl::SameText(v.Text, names[i])) return f->BorderStyle = static_cast<TBorderStyle>(i), true;
        return true;
      }
      if (p == "CONSTRAINTS.MINWIDTH") return f->Constraints.MinWidth = Int(v, line), true;
      if (p == "CONSTRAINTS.MINHEIGHT") return f->Constraints.MinHeight = Int(v, line), true;
      if (p == "CONSTRAINTS.MAXWIDTH") return f->Constraints.MaxWidth = Int(v, line), true;
      if (p == "CONSTRAINTS.MAXHEIGHT") return f->Constraints.MaxHeight = Int(v, line), true;
    }
    if (auto* a = dynamic_cast<TAction*>(&obj)) {
      if (p == "CAPTION") return a->Caption = Str(v), true;
      if (p == "HINT") return a->Hint = Str(v), true;
      if (p == "CATEGORY") return a->Category = Str(v), true;
      if (p == "ENABLED") return a->Enabled = Bool(v, line), true;
      if (p == "VISIBLE") return a->Visible = Bool(v, line), true;
      if (p == "CHECKED") return a->Checked = Bool(v, line), true;
      if (p == "HELPCONTEXT") return a->HelpContext = Int(v, line), true;
      if (p == "IMAGEINDEX") return a->ImageIndex = Int(v, line), true;
    }
    if (auto* fo = dynamic_cast<TFileOpen*>(&obj)) {
      if (p == "DIALOG.FILTER") return fo->Dialog()->Filter = Str(v), true;
      if (p == "DIALOG.DEFAULTEXT") return fo->Dialog()->DefaultExt = Str(v), true;
      if (p == "DIALOG.INITIALDIR") return fo->Dialog()->InitialDir = Str(v), true;
      if (p == "DIALOG.TITLE") return fo->Dialog()->Title = Str(v), true;
      if (p == "DIALOG.FILENAME") return fo->Dialog()->FileName = Str(v), true;
    }
    if (auto* d = dynamic_cast<TOpenDialog*>(&obj)) {
      if (p == "FILTER") return d->Filter = Str(v), true;
      if (p == "DEFAULTEXT") return d->DefaultExt = Str(v), true;
      if (p == "INITIALDIR") return d->InitialDir = Str(v), true;
      if (p == "TITLE") return d->Title = Str(v), true;
      if (p == "FILENAME") return d->FileName = Str(v), true;
    }
    if (auto* m = dynamic_cast<TMenuItem*>(&obj)) {
      if (p == "CAPTION") return m->Caption = Str(v), true;
      if (p == "HINT") return m->Hint = Str(v), true;
      if (p == "ENABLED") return m->Enabled = Bool(v, line), true;
      if (p == "VISIBLE") return m->Visible = Bool(v, line), true;
      if (p == "CHECKED") return m->Checked = Bool(v, line), true;
      if (p == "IMAGEINDEX") return m->ImageIndex = Int(v, line), true;
    }
    if (auto* il = dynamic_cast<TImageList*>(&obj)) {
      if (p == "COUNT") return il->Count = Int(v, line), true;
    }
    if (auto* e = dynamic_cast<TEdit*>(&obj)) {
      if (p == "PASSWORDCHAR") {
        std::string s = Str(v);
        // Only the first byte counts: '*' sets a star, while an empty string and #0 both give NUL.
        e->PasswordChar = s.empty() ? '\0' : s[0];
        return true;
      }
    }
    if (auto* m = dynamic_cast<TMemo*>(&obj)) {
      if (p == "LINES.STRINGS") {
        m->Lines.Clear();
        for (auto& s : Lines(v, line)) m->Lines.Add(s);
        return true;
      }
      if (p == "WORDWRAP") return m->WordWrap = Bool(v, line), true;
      if (p == "SCROLLBARS") {
        static const char* const names[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
        for (int i = 0; i < 4; ++i)
          if (rtl::SameText(v.Text, names[i])) m->ScrollBars = static_cast<TScrollStyle>(i);
        return true;
      }
    }
    if (auto* e = dynamic_cast<TCustomEdit*>(&obj)) {
      if (p == "TEXT") return e->SetText(Str(v)), true;
      if (p == "READONLY") return e->ReadOnly = Bool(v, line), true;
      if (p == "MAXLENGTH") return e->MaxLength = Int(v, line), true;
    }
    if (auto* b = dynamic_cast<TButton*>(&obj)) {
      if (p == "MODALRESULT") return b->ModalResult = Int(v, line), true;
      if (p == "DEFAULT") return b->Default = Bool(v, line), true;
      if (p == "CANCEL") return b->Cancel = Bool(v, line), true;
    }
    if (auto* cb = dynamic_cast<TCheckBox*>(&obj)) {
      if (p == "CHECKED") {
        // streamed state: no click event
        auto h = std::move(cb->OnClick);
        // A moved-from std::function has unspecified content, so the event is cleared explicitly
        // before SetChecked runs and put back afterwards.
        cb->OnClick = nullptr;
        cb->SetChecked(Bool(v, line));
        cb->OnClick = std::move(h);
        return true;
      }
      if (p == "ALLOWGRAYED") return cb->AllowGrayed = Bool(v, line), true;
      if (p == "STATE") return true;
    }
    if (auto* c = dynamic_cast<TComboBox*>(&obj)) {
      if (p == "ITEMS.STRINGS") {
        c->Items.Clear();
        for (auto& s : Lines(v, line)) c->Items.Add(s);
        return true;
      }
      if (p == "TEXT") {
        // As with the check box, the handler is set aside so that loading the text fires no
        // change.
        auto h = std::move(c->OnChange);
        c->OnChange = nullptr;
        c->SetText(Str(v));
        c->OnChange = std::move(h);
        return true;
      }
      if (p == "ITEMINDEX") return c->SetItemIndex(Int(v, line)), true;
      if (p == "DROPDOWNCOUNT") return c->DropDownCount = Int(v, line), true;
      if (p == "STYLE") {
        // A style other than the two named here falls back to csDropDown.
        if (rtl::SameText(v.Text, "csDropDownList")) c->Style = csDropDownList;
        else if (rtl::SameText(v.Text, "csSimple")) c->Style = csSimple;
        else c->Style = csDropDown;
        return true;
      }
    }
    if (auto* l = dynamic_cast<TListBox*>(&obj)) {
      if (p == "ITEMS.STRINGS") {
        l->Items.Clear();
        for (auto& s : Lines(v, line)) l->Items.Add(s);
        return true;
      }
      if (p == "MULTISELECT") return l->MultiSelect = Bool(v, line), true;
      if (p == "ITEMINDEX") return l->SetItemIndex(Int(v, line)), true;
    }
    if (auto* l = dynamic_cast<TLabel*>(&obj)) {
      if (p == "WORDWRAP") return l->WordWrap = Bool(v, line), true;
    }
    if (auto* ts = dynamic_cast<TTabSheet*>(&obj)) {
      if (p == "TABVISIBLE") return ts->TabVisible = Bool(v, line), true;
      if (p == "PAGEINDEX") return true;
    }
    if (auto* pc = dynamic_cast<TPageControl*>(&obj)) {
      if (p == "TABINDEX") return pc->SetActivePageIndex(Int(v, line)), true;
    }
    if (auto* t = dynamic_cast<TTreeView*>(&obj)) {
      if (p == "READONLY") return t->ReadOnly = Bool(v, line), true;
      if (p == "HIDESELECTION") return t->HideSelection = Bool(v, line), true;
      if (p == "SHOWROOT") return t->ShowRoot = Bool(v, line), true;
    }
    if (auto* lv = dynamic_cast<TListView*>(&obj)) {
      if (p == "VIEWSTYLE") {
        static const char* const names[] = {"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
        for (int i = 0; i < 4; ++i)
          if (rtl::SameText(v.Text, names[i])) lv->ViewStyle = static_cast<TViewStyle>(i);
        return true;
      }
      if (p == "READONLY") return lv->ReadOnly = Bool(v, line), true;
      if (p == "ROWSELECT") return lv->RowSelect = Bool(v, line), true;
      if (p == "CHECKBOXES") return lv->Checkboxes = Bool(v, line), true;
      if (p == "COLUMNS.CAPTIONS") {
        lv->Columns.clear();
        for (auto& s : Lines(v, line)) lv->Columns.push_back({s, 50});
        return true;
      }
    }
    if (auto* sb = dynamic_cast<TStatusBar*>(&obj)) {
      if (p == "SIMPLEPANEL") return sb->SimplePanel = Bool(v, line), true;
      if (p == "SIMPLETEXT") return sb->SimpleText = Str(v), true;
      if (p == "PANELS.COUNT") return sb->Panels.resize(static_cast<size_t>(Int(v, line))), true;
    }
    if (auto* ud = dynamic_cast<TUpDown*>(&obj)) {
      if (p == "MIN") return ud->Min = Int(v, line), true;
      if (p == "MAX") return ud->Max = Int(v, line), true;
      if (p == "INCREMENT") return ud->Increment = Int(v, line), true;
      if (p == "WRAP") return ud->Wrap = Bool(v, line), true;
      // Goes through SetPosition, which limits the number to Min..Max as they are at that moment:
      // with Max = 200 and Position = 150, Max has to be read first, since its default is 100.
      if (p == "POSITION") return ud->SetPosition(Int(v, line)), true;
    }
    if (auto* pb = dynamic_cast<TProgressBar*>(&obj)) {
      if (p == "MIN") return pb->Min = Int(v, line), true;
      if (p == "MAX") return pb->Max = Int(v, line), true;
      if (p == "POSITION") return pb->Position = Int(v, line), true;
    }
    return false;
  }

  TCustomForm& FForm;
  const TFormHandlers& FHandlers;
  TReader& FReader;
  std::vector<TFixup> FFixups;
  struct TReference {
    TComponent* Target;
    const TFormProperty* Property;
    // A copy, because the value read in ReadObject is a local that ends with its round of the
    // loop.
    TValue Value;
  };
  std::vector<TReference> FReferences;
};

}  // namespace

std::string TFormValue::AsString() const { return Text; }

// The same message form as the reader's, for checks made on a value after it was read; ReadObject
// fills in the line.
void TFormValue::Fail(const std::string& why) const {
  throw EFormResourceError((Origin.empty() ? std::string("form resource") : Origin) + "(" + std::to_string(Line) +
                           "): " + why);
}

// Takes a number or the name of a modal result, so ModalResult = mrCancel gives 2. The test is r
// >= 0 because mrNone is 0 and an unknown name gives -1.
int TFormValue::AsInteger() const {
  int n = 0;
  if (Kind == Number && rtl::TryStrToInt(Text, n)) return n;
  if (Kind == Ident) {
    TModalResult r = ModalResultFromName(Text);
    if (r >= 0) return r;
  }
  Fail("number expected");
}

// Numbers such as 0 and 1 are refused: only the words True and False count, in upper or lower
// case.
bool TFormValue::AsBoolean() const {
  if (Kind == Ident && rtl::SameText(Text, "True")) return true;
  if (Kind == Ident && rtl::SameText(Text, "False")) return false;
  Fail("True or False expected");
}

const std::string& TFormValue::AsIdent() const {
  if (Kind != Ident) Fail("identifier expected");
  return Text;
}

std::vector<std::string> TFormValue::AsStrings() const {
  if (Kind != List) Fail("a list of strings expected");
  return Items;
}

std::vector<std::string> TFormValue::AsSet() const {
  if (Kind != Set) Fail("a set expected");
  return Items;
}

// The index in names is the result, so callers list them in the order of their enum: with the
// names "a" and "b", the identifier b gives 1.
int TFormValue::AsEnum(const std::vector<std::string>& names) const {
  const std::string& id = AsIdent();
  for (size_t i = 0; i < names.size(); ++i)
    if (rtl::SameText(names[i], id)) return static_cast<int>(i);
  Fail("unknown value " + id);
}

void RegisterComponentClass(const std::string& className, TComponentFactory factory,
                            std::vector<TFormProperty> properties) {
  // An empty factory is refused because such an entry stands for properties only and could not
  // create an object.
  if (!factory) throw EFormResourceError("RegisterComponentClass: " + className + " has no factory");
  Registered().Add({rtl::UpperCase(className), std::move(factory), std::move(properties)});
}

// Removes a single entry, the newest of that name; an older one then takes effect again. Gives
// false when no entry has the name.
bool UnregisterComponentClass(const std::string& className) {
  std::string upper = rtl::UpperCase(className);
  const auto& entries = Registered().Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->Item.Name == upper) return Registered().Remove(it->Id);
  return false;
}

void RegisterFormProperties(const std::string& className, std::vector<TFormProperty> properties) {
  // The null factory makes object creation skip this entry, while FindProperty still sees it.
  Registered().Add({rtl::UpperCase(className), nullptr, std::move(properties)});
}

// Nothing is undone on an error: components made before the exception stay owned by the form.
void ReadFormResource(TCustomForm& form, const std::string& text, const TFormHandlers& handlers,
                      const std::string& origin) {
  TReader reader(text, origin);
  TFormBuilder builder(form, handlers, reader);
  builder.ReadObject(nullptr, true);
  if (!reader.AtEnd()) reader.Fail("text after the form's 'end'");
  builder.ResolveFixups();
}

void LoadFormResource(TCustomForm& form, const std::string& resourceName, const TFormHandlers& handlers) {
  // The resource name doubles as the origin in error messages.
  ReadFormResource(form, rtl::LoadResourceString(resourceName), handlers, resourceName);
}

}  // namespace vcl
