/*
 * Lets dialogs, messages and file prompts be answered by queued answers or by a person at a text
 * console, without a screen. A form hands itself to the current driver, which turns each command
 * line into a Command, and RunFormCommand finds the control or action meant and operates it
 * through the same virtual methods for both drivers. The scripted driver holds first-in, first-out
 * queues, filled by code or by LoadScript, and raises EUIDriverError when a modal form, message or
 * file prompt finds none left. The console driver loops, reading commands until the form ends or
 * input runs out. Both share the parsing, lookup and answer checks at the top.
 */
#include "platform/vcl/UIDriver.h"
#include "platform/vcl/Messages.h"
#include <istream>
#include <ostream>
#include <sstream>
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

namespace {

// The static is made on the first call, so it is ready even for code that runs before main. It is
// returned by reference so that UIDriver and SetUIDriver work on the same pointer.
std::shared_ptr<TUIDriver>& DriverSlot() {
  static std::shared_ptr<TUIDriver> driver;
  return driver;
}

std::string Upper(const std::string& s) { return rtl::UpperCase(s); }

// mtCustom leaves the switch on purpose and gets the neutral "Message", as would a value outside
// the enum.
const char* TypeName(TMsgDlgType t) {
  switch (t) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    case mtCustom: break;
  }
  return "Message";
}

// Walks the enum, so the names come in enum order whatever order the set was built in; a set of
// Yes and No gives the two names joined by "/". It relies on the values from mbYes to mbHelp
// having no gaps. An empty set gives an empty string.
std::string ButtonList(TMsgDlgButtons buttons) {
  std::string s;
  for (int b = mbYes; b <= mbHelp; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) {
      if (!s.empty()) s += "/";
      s += ButtonName(static_cast<TMsgDlgBtn>(b));
    }
  return s;
}

// "verb rest" and "name = value" splitting of one command line.
struct Command {
  // Verb is lower case for comparing; the other parts keep the case they were typed in.
  std::string Verb, Target, Item, Value;
  // Tells "set Edit1 =", which sets an empty text, from "set Edit1", which RunFormCommand refuses;
  // Value is empty in both.
  bool HasValue = false;
};

// Never fails: missing parts stay empty and callers judge them. "set List[Item 2] = True" gives
// the verb "set", then the value "True", and from the remaining "List[Item 2]" the item "Item 2"
// and the target "List".
Command ParseCommand(const std::string& line) {
  Command c;
  std::string s = rtl::Trim(line);
  size_t sp = s.find_first_of(" \t");
  c.Verb = rtl::LowerCase(s.substr(0, sp));
  std::string rest = sp == std::string::npos ? std::string() : rtl::Trim(s.substr(sp + 1));
  // The first "=" splits, so a value may hold more of them: "set Edit1 = a=b" gives "a=b". A
  // caption containing "=" therefore cannot serve as a target; such a control needs its name.
  size_t eq = rest.find('=');
  if (eq != std::string::npos) {
    c.HasValue = true;
    c.Value = rtl::Trim(rest.substr(eq + 1));
    rest = rtl::Trim(rest.substr(0, eq));
  }
  size_t br = rest.find('[');
  // Brackets count only when "]" ends the target, so a caption with brackets in its middle stays
  // whole. As "]" is last and "[" comes before it, the length below cannot drop under zero:
  // "List[]" has size 6 and br 4, giving 0.
  if (br != std::string::npos && !rest.empty() && rest.back() == ']') {
    c.Item = rest.substr(br + 1, rest.size() - br - 2);
    rest = rest.substr(0, br);
  }
  c.Target = rtl::Trim(rest);
  return c;
}

// Used by both drivers, so a scripted answer and a typed one pass the same test. Throws when the
// text names no result or names one that no offered button gives.
TModalResult AnswerFromText(const std::string& text, TMsgDlgButtons buttons, const std::string& msg) {
  TModalResult r = ModalResultFromName(rtl::Trim(text));
  // Only negative means an unknown name here; a zero result goes on to the test against the
  // offered buttons.
  if (r < 0) throw EUIDriverError("Not an answer to a message: " + ShownValue(text));
  bool offered = false;
  // Stops before mbHelp, unlike ButtonList: a help button is listed to the user but is not counted
  // as an answer.
  for (int b = mbYes; b < mbHelp; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b)) && ButtonResult(static_cast<TMsgDlgBtn>(b)) == r) offered = true;
  if (!offered)
    throw EUIDriverError("The answer " + ShownValue(text) + " is not one of " + ButtonList(buttons) +
                         " for the message \"" + ShownText(msg) + "\"");
  return r;
}

}  // namespace

// With no driver set, a scripted one with empty queues is made, so an unexpected modal dialog
// raises an error and does not wait for input. Don't keep the reference across SetUIDriver, which
// may release the object behind it.
TUIDriver& UIDriver() {
  auto& d = DriverSlot();
  if (!d) d = std::make_shared<TScriptedUIDriver>();
  return *d;
}

// Passing null drops the current driver; the next UIDriver call then makes a fresh scripted one.
void SetUIDriver(std::shared_ptr<TUIDriver> driver) { DriverSlot() = std::move(driver); }

// One record for the whole process, made on first use and kept when the driver is replaced.
TUIRecord& UIRecord() {
  static TUIRecord record;
  return record;
}

namespace {

// Whether a person sees the control: it and its parents are visible, and
// only the active page of a page control is on screen.
bool Showing(const TControl& c) {
  if (!c.EffectiveVisible()) return false;
  if (auto* ts = dynamic_cast<const TTabSheet*>(&c); ts && !ts->TabVisible) return false;
  for (TControl* p = c.Parent(); p; p = p->Parent()) {
    if (!p->EffectiveVisible()) return false;
    // Tests parents only: the sheet of an inactive page still counts as showing, so its tab is
    // listed and can be pressed, while the controls on it do not.
    if (auto* ts = dynamic_cast<TTabSheet*>(p); ts && ts->PageControl() && ts->PageControl()->ActivePage() != ts)
      return false;
  }
  return true;
}

// Keeps the order of AllControls, which Converse relies on when it compares two of these lists.
std::vector<TControl*> ShowingControls(const TCustomForm& form) {
  std::vector<TControl*> out;
  for (TControl* c : form.AllControls())
    if (Showing(*c)) out.push_back(c);
  return out;
}

// For error messages: the name a user could type, else the caption for a control, else the class
// name.
std::string NameOf(const TComponent& c) {
  if (!c.Name.empty()) return c.Name;
  if (auto* ctl = dynamic_cast<const TControl*>(&c)) return ShownValue(ctl->EffectiveCaption());
  return c.ClassName();
}

// Of several components whose caption matches, the one a person means: the
// only one on screen, else the only one at all.
template <class T>
T* PickByCaption(const std::vector<T*>& matches, const std::string& typed, const TCustomForm& form) {
  // A single match is taken even when it is hidden, so the caller can report that state and not
  // claim the control is missing.
  if (matches.size() == 1) return matches[0];
  if (matches.empty()) return nullptr;
  std::vector<T*> shown;
  // A component that is not a control, such as an action, counts as shown. Two actions with one
  // caption are thus ambiguous, while of two "OK" buttons with one on an inactive page the other
  // is picked.
  for (T* m : matches)
    if (auto* c = dynamic_cast<TControl*>(m); !c || Showing(*c)) shown.push_back(m);
  if (shown.size() == 1) return shown[0];
  std::string names;
  // Names the candidates still in doubt: those on screen, or all the matches when none is.
  for (T* m : shown.empty() ? matches : shown) names += (names.empty() ? "" : ", ") + NameOf(*m);
  throw EUIDriverError("On form " + form.ClassName() + ", " + ShownValue(typed) + " names several controls (" + names +
                       "); use a name");
}

// A component name wins over any caption, so a control stays reachable by name when another
// carries that text as its caption. Throws when nothing fits; the reference is never to a missing
// control.
TControl& FindControl(TCustomForm& form, const std::string& typed) {
  if (auto* c = dynamic_cast<TControl*>(form.FindComponent(typed))) return *c;
  std::vector<TControl*> matches;
  for (TControl* c : form.AllControls())
    if (!c->EffectiveCaption().empty() && SameCaption(c->EffectiveCaption(), typed)) matches.push_back(c);
  if (TControl* c = PickByCaption(matches, typed, form)) return *c;
  // Reached only after the captions were tried, so a non-visual component does not block a control
  // whose caption equals its name.
  if (form.FindComponent(typed))
    throw EUIDriverError(ShownValue(typed) + " on form " + form.ClassName() + " is not a control");
  throw EUIDriverError("Form " + form.ClassName() + " has no control named " + ShownValue(typed) +
                       " (\"show\" lists them)");
}

// Same order as FindControl, name before caption. A name that belongs to something other than an
// action falls through to the captions, which only TAction has here.
TBasicAction& FindAction(TCustomForm& form, const std::string& typed) {
  if (auto* a = dynamic_cast<TBasicAction*>(form.FindComponent(typed))) return *a;
  std::vector<TBasicAction*> matches;
  for (TBasicAction* a : form.AllActions())
    if (auto* ta = dynamic_cast<TAction*>(a); ta && !ta->Caption.empty() && SameCaption(ta->Caption, typed))
      matches.push_back(a);
  if (TBasicAction* a = PickByCaption(matches, typed, form)) return *a;
  throw EUIDriverError("Form " + form.ClassName() + " has no action named " + ShownValue(typed) +
                       " (\"show\" lists them)");
}

// The control a value goes to: a label stands for the control it names.
TControl& ValueTarget(TControl& c) {
  // Goes one step only, and pressing does not use it: "set" on a label's caption writes to the
  // control behind it, while "press" acts on the label itself.
  if (auto* l = dynamic_cast<TLabel*>(&c); l && l->FocusControl) return *l->FocusControl;
  return c;
}

std::string ActionCaption(const TBasicAction& a) {
  auto* ta = dynamic_cast<const TAction*>(&a);
  return ta ? ta->Caption : std::string();
}

}  // namespace

// Runs one command to its end or throws EUIDriverError with a reason the user can act on. After a
// throw the last pump is not reached, so messages posted until then wait for the first pump of the
// next command.
void RunFormCommand(TCustomForm& form, const std::string& line) {
  Command c = ParseCommand(line);
  // the class library updates the actions whenever the form is idle, that
  // is before anything a person does; what was posted is handled first
  PumpPostedMessages();
  // Must come before the lookups and tests below, which read enabled states that the actions set.
  form.UpdateActions();
  const std::string where = " on form " + form.ClassName();
  if (c.Verb == "set" || c.Verb == "check" || c.Verb == "uncheck") {
    if (c.Target.empty()) throw EUIDriverError("\"" + c.Verb + "\" needs a control");
    if (c.Verb == "set" && !c.HasValue) throw EUIDriverError("\"set\" needs \"= value\" after the control");
    TControl& ctl = ValueTarget(FindControl(form, c.Target));
    // "check" and "uncheck" are "set" with a fixed value; anything typed after "=" is ignored for
    // them.
    std::string value = c.Verb == "check" ? "True" : c.Verb == "uncheck" ? "False" : c.Value;
    // Tests the control that receives the value, not the label it was found by.
    if (!ctl.EffectiveEnabled() || !ctl.EffectiveVisible())
      throw EUIDriverError("Control " + NameOf(ctl) + where + " is disabled or hidden");
    if (!c.Item.empty()) {
      if (!ctl.SetItemValueText(c.Item, value))
        throw EUIDriverError("Control " + NameOf(ctl) + " has no item " + ShownValue(c.Item));
    } else {
      ctl.SetValueText(value);
    }
  } else if (c.Verb == "select") {
    if (c.Target.empty() || !c.HasValue) throw EUIDriverError("\"select\" needs a control and \"= path\"");
    TControl& ctl = ValueTarget(FindControl(form, c.Target));
    if (!ctl.SelectPath(c.Value)) throw EUIDriverError("Control " + NameOf(ctl) + " has no entry " + ShownValue(c.Value));
  } else if (c.Verb == "press" || c.Verb == "click") {
    if (c.Target.empty()) throw EUIDriverError("\"" + c.Verb + "\" needs a control");
    TControl& ctl = FindControl(form, c.Target);
    // a tab is pressed by clicking it
    if (auto* ts = dynamic_cast<TTabSheet*>(&ctl); ts && ts->PageControl()) {
      // A sheet is shown by its page control, so Press is not called for it; a sheet without one
      // goes on to the ordinary press.
      if (!ts->PageControl()->SelectPage(ts)) throw EUIDriverError("Page " + NameOf(ctl) + where + " cannot be shown");
    } else if (!ctl.Press()) {
      // Press reports only success or failure, so the enabled state is read afterwards to choose
      // the reason.
      throw EUIDriverError("Control " + NameOf(ctl) + where +
                           (ctl.EffectiveEnabled() ? " cannot be pressed" : " is disabled"));
    }
  } else if (c.Verb == "action") {
    if (c.Target.empty()) throw EUIDriverError("\"action\" needs an action");
    TBasicAction& a = FindAction(form, c.Target);
    if (!a.Execute()) throw EUIDriverError("Action " + NameOf(a) + where + " is disabled");
  } else if (c.Verb == "ok" || c.Verb == "cancel") {
    bool cancel = c.Verb == "cancel";
    TButton* b = form.DefaultButton(cancel);
    const char* kind = cancel ? "cancel" : "default";
    if (!b) throw EUIDriverError("Form " + form.ClassName() + " has no " + kind + " button; press one of its buttons");
    // Refreshes the button from its action just before the enabled test, so the error below
    // reflects the present state.
    b->UpdateAction();
    if (!b->EffectiveEnabled())
      throw EUIDriverError(std::string("The ") + kind + " button " + NameOf(*b) + " " +
                           ShownValue(b->EffectiveCaption()) + where + " is disabled");
    if (!b->Press())
      throw EUIDriverError(std::string("The ") + kind + " button " + NameOf(*b) + where + " does nothing");
  } else if (c.Verb == "close") {
    form.Close();
  } else {
    throw EUIDriverError("Unknown command " + ShownValue(c.Verb) + " for form " + form.ClassName() +
                         " (\"help\" lists the commands)");
  }
  // and what the step posted is handled before the next one
  PumpPostedMessages();
}

// Updates the actions first, so that the "(disabled)" marks are current. Controls are indented by
// two spaces and actions by four under their own heading.
std::string DescribeForm(TCustomForm& form) {
  form.UpdateActions();
  std::ostringstream s;
  s << form.ClassName() << " " << ShownValue(form.Caption) << "\n";
  for (TControl* c : ShowingControls(form))
    // pictures and splitters are nothing to read or do
    if (!dynamic_cast<TImage*>(c) && !dynamic_cast<TSplitter*>(c) && !dynamic_cast<TBevel*>(c))
      s << "  " << c->Describe() << "\n";
  // Delays the heading until the first action, so a form without actions shows none.
  bool any = false;
  for (TBasicAction* a : form.AllActions()) {
    if (!any) s << "  actions:\n";
    any = true;
    s << "    " << a->Name;
    if (std::string cap = ActionCaption(*a); !cap.empty()) s << " " << ShownValue(cap);
    if (!a->IsEnabled()) s << " (disabled)";
    if (auto* ta = dynamic_cast<TAction*>(a); ta && !ta->Hint.empty()) s << " - " << ShownText(ta->Hint);
    s << "\n";
  }
  return s.str();
}

// "help" and "show" are answered by Converse and are unknown to RunFormCommand and to answers
// files. "click" also works, as another word for "press". A new verb needs a line here, a branch
// in RunFormCommand and an entry in LoadScript's list.
std::string FormCommandHelp() {
  return "Commands (controls and actions by name or caption, \"&\" optional):\n"
         "  set <control> = <value>      type a text, pick a list item or a page, True/False for a check box\n"
         "  set <list>[<item>] = True    check or uncheck one item of a check list (by caption or index)\n"
         "  check <control>, uncheck <control>\n"
         "  select <tree or list> = <path>   pick a node by its texts, \"/\" between levels\n"
         "  press <control>              click a button, check box or tab\n"
         "  action <action>              run one of the actions listed\n"
         "  ok                           press the default button\n"
         "  cancel                       press the cancel button\n"
         "  close                        close the dialog\n"
         "  show                         show the dialog again\n"
         "  show <control> [<line>]      show all of a control's text, from that line\n"
         "  help                         this list\n";
}

// ---- scripted driver

void TScriptedUIDriver::OnForm(const std::string& formClass, std::vector<TFormStep> steps) {
  // The upper-case key makes the class name's case irrelevant. Each call adds one showing: two
  // calls for a class answer its first and second dialog in that order.
  FForms[Upper(formClass)].push_back(std::move(steps));
}

// Not checked here, because the buttons are known only once the message appears.
void TScriptedUIDriver::AnswerMessage(TModalResult answer) { FMessages.push_back(answer); }

void TScriptedUIDriver::AnswerFile(const std::string& fileName) { FFiles.push_back(fileName); }

// Used-up queues stay in the map with no entries, so each queue is tested and not the map itself.
bool TScriptedUIDriver::Finished() const {
  if (!FMessages.empty() || !FFiles.empty()) return false;
  for (auto& [k, q] : FForms)
    if (!q.empty()) return false;
  return true;
}

// Lists what Finished found left over, such as "2 x form TMAINFORM, 1 message answer(s)"; the
// classes appear in upper case because the keys are. Empty when all was used.
std::string TScriptedUIDriver::Unused() const {
  std::string s;
  for (auto& [k, q] : FForms)
    if (!q.empty()) s += (s.empty() ? "" : ", ") + std::to_string(q.size()) + " x form " + k;
  if (!FMessages.empty()) s += (s.empty() ? "" : ", ") + std::to_string(FMessages.size()) + " message answer(s)";
  if (!FFiles.empty()) s += (s.empty() ? "" : ", ") + std::to_string(FFiles.size()) + " file answer(s)";
  return s;
}

namespace {
// A failed answers-file command, already naming its file and line; outer
// commands (a dialog opened by a press) pass it on unchanged.
class EAnswersError : public EUIDriverError {
public:
  using EUIDriverError::EUIDriverError;
};

// Takes the library exception's own Message where there is one, and what() for other standard
// exceptions.
std::string MessageOf(const std::exception& e) {
  if (auto* r = dynamic_cast<const rtl::Exception*>(&e)) return r->Message;
  return e.what();
}
}  // namespace

void TScriptedUIDriver::RunModal(TCustomForm& form) {
  auto it = FForms.find(Upper(form.ClassName()));
  if (it == FForms.end() || it->second.empty())
    throw EUIDriverError(ShownText("No answer for the dialog " + form.ClassName() + " \"" + form.Caption + "\"" + Suffix()));
  // Taken off the queue before it runs: a step may open another form of the same class, which must
  // get the next entry and not this one again.
  std::vector<TFormStep> steps = std::move(it->second.front());
  it->second.pop_front();
  RunSteps(form, std::move(steps));
}

void TScriptedUIDriver::RunModeless(TCustomForm& form) {
  auto it = FForms.find(Upper(form.ClassName()));
  // Having no answer is normal for a modeless form; it simply stays open, where RunModal throws.
  if (it == FForms.end() || it->second.empty()) return;
  std::vector<TFormStep> steps = std::move(it->second.front());
  it->second.pop_front();
  RunSteps(form, std::move(steps));
}

void TScriptedUIDriver::RunSteps(TCustomForm& form, std::vector<TFormStep> steps) {
  ++FDepth;
  // Restores the depth on every way out, including a step that throws.
  struct Leave {
    int& d;
    ~Leave() { --d; }
  } leave{FDepth};
  // Read once, so that the end test below keeps to one rule even if a step changes the form's
  // mode.
  const bool modal = form.Modal();
  for (auto& step : steps) {
    // Tested before each step: once the form has ended, the remaining steps are dropped without an
    // error.
    if (modal ? form.ModalResult != mrNone : !form.Visible) break;
    step(form);
  }
}

// The answer is removed before it is checked, so one that the message does not offer is used up as
// well. Going through the result's name lets it share the check used for typed answers.
TModalResult TScriptedUIDriver::AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  if (FMessages.empty())
    throw EUIDriverError(ShownText(std::string("No answer for the message (") + TypeName(type) + ", " +
                                   ButtonList(buttons) + "): \"" + msg + "\"" + Suffix()));
  TModalResult r = FMessages.front();
  FMessages.pop_front();
  // the scripted answer must be one of the buttons the message offers
  return AnswerFromText(ModalResultName(r), buttons, msg);
}

bool TScriptedUIDriver::AskFile(TOpenDialog& dlg) {
  if (FFiles.empty())
    throw EUIDriverError(ShownText("No answer for the file dialog \"" + (dlg.Title.empty() ? dlg.Name : dlg.Title) + "\"" +
                                   Suffix()));
  std::string f = FFiles.front();
  FFiles.pop_front();
  // An empty name stands for cancelling and leaves the dialog's FileName as it was.
  if (f.empty()) return false;
  dlg.FileName = f;
  return true;
}

void TScriptedUIDriver::ShowException(const std::string& message) {
  // kept in the UI record; a test script does not have to acknowledge it
  if (StopOnShownError) throw EUIDriverError(ShownText(message));
}

// The answers file:
//   form <FormClass>        the commands up to "end" answer the next showing of that form
//     <command>             see RunFormCommand
//   end
//   message <Yes|No|OK|Cancel|...>   the next message dialog's answer
//   file <path>             the next file dialog's answer; "file" alone cancels it
// Blank lines and lines starting with "#" are ignored.
void TScriptedUIDriver::LoadScript(const std::string& text, const std::string& origin) {
  // Reads line by line in one of two states, outside or inside a form block. Answers are queued as
  // they are read, so an error further down leaves the earlier ones in place.
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::string formClass;
  std::vector<std::pair<std::string, int>> commands;
  bool inForm = false;
  // Holds its own copy of origin, because the steps that carry it run long after this call has
  // returned.
  auto at = [origin](int n) { return origin + "(" + std::to_string(n) + "): "; };
  // Always throws, so the code after a call to it runs only for good lines. It refers to the live
  // lineNo and must not be stored in a step.
  auto fail = [&](const std::string& why) { throw EUIDriverError(at(lineNo) + ShownText(why)); };
  FOrigin = origin;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = rtl::Trim(line);
    if (t.empty() || t[0] == '#') continue;
    Command c = ParseCommand(t);
    if (inForm) {
      if (c.Verb == "end") {
        // Each command becomes a step with its own copy of text and line number, since the list is
        // cleared below. Mistakes in a target or value therefore show up only when the dialog
        // runs.
        std::vector<TFormStep> steps;
        for (auto& [cmd, n] : commands)
          steps.push_back([cmd = cmd, n = n, at](TCustomForm& f) {
            try {
              RunFormCommand(f, cmd);
            } catch (const EAnswersError&) {
              throw;
            } catch (const std::exception& e) {
              throw EAnswersError(at(n) + ShownText(cmd) + ": " + ShownText(MessageOf(e)));
            }
          });
        // a block answers its dialog only when it also ends it
        // (a modeless form may stay open)
        steps.push_back([at, lineNo, formClass](TCustomForm& f) {
          // RunSteps skips this step once the dialog has ended, so it fires just for a modal one
          // left open. The captured lineNo is that of "end".
          if (f.Modal() && f.ModalResult == mrNone)
            throw EAnswersError(at(lineNo) + "the answers for " + ShownText(formClass) +
                                " end with the dialog still open (end them with ok, cancel or a button that closes it)");
        });
        OnForm(formClass, std::move(steps));
        commands.clear();
        inForm = false;
      } else if (c.Verb == "form") {
        fail("\"form\" inside the block of " + formClass + " (missing \"end\")");
      } else {
        // Must match the verbs RunFormCommand handles, so that a misspelt one fails on loading and
        // not in the middle of a run.
        static const char* const verbs[] = {"set", "check", "uncheck", "select", "press", "click", "action", "ok", "cancel", "close"};
        bool known = false;
        for (const char* v : verbs) known = known || c.Verb == v;
        if (!known) fail("unknown command \"" + c.Verb + "\"");
        // Keeps the trimmed line, not the parsed parts: RunFormCommand parses it again and error
        // messages quote it.
        commands.emplace_back(t, lineNo);
      }
    } else if (c.Verb == "form") {
      if (c.Target.empty()) fail("\"form\" needs a form class");
      formClass = c.Target;
      inForm = true;
    } else if (c.Verb == "message") {
      // Accepts both "message Yes" and "message = Yes".
      std::string a = c.HasValue ? c.Value : c.Target;
      TModalResult r = ModalResultFromName(a);
      // Zero is refused along with unknown names, as it would not close a message.
      if (r <= 0) fail("not a message answer: \"" + a + "\"");
      AnswerMessage(r);
    } else if (c.Verb == "file") {
      // Takes the path from the line itself, since ParseCommand would cut it at "=" or a closing
      // bracket. Four is the length of "file"; "file = a=b.txt" loses only the first "=" and gives
      // "a=b.txt".
      std::string rest = rtl::Trim(t.substr(4));
      if (!rest.empty() && rest[0] == '=') rest = rtl::Trim(rest.substr(1));
      AnswerFile(rest);
    } else {
      fail("unknown line \"" + t + "\"");
    }
  }
  // The unfinished block was never queued, because only "end" does that.
  if (inForm) fail("the block of " + formClass + " has no \"end\"");
}

// ---- console driver

void TConsoleUIDriver::RunModal(TCustomForm& form) {
  // end of input: the user walked away
  if (!Converse(form)) form.ModalResult = mrCancel;
}

// The result is ignored: when input ends, a modeless form is just left open.
void TConsoleUIDriver::RunModeless(TCustomForm& form) { Converse(form); }

// Returns true once the form has ended or closed, and false only when input runs out first.
bool TConsoleUIDriver::Converse(TCustomForm& form) {
  FOut << "\n" << DescribeForm(form);
  FOut << "Type a command (\"help\" lists them, \"show\" shows the dialog again).\n";
  std::string line;
  const bool modal = form.Modal();
  // Asks the form anew each time, since any command may have ended it.
  auto open = [&] { return modal ? form.ModalResult == mrNone : form.Visible; };
  while (open()) {
    FOut << form.ClassName() << "> " << std::flush;
    if (!std::getline(FIn, line)) return false;
    std::string t = rtl::Trim(line);
    if (t.empty()) continue;
    Command c = ParseCommand(t);
    // A failed command is reported and the loop goes on, so a typing mistake does not end the
    // dialog.
    try {
      // Only the bare word is help; "help" with a target goes to RunFormCommand and is reported as
      // unknown.
      if (c.Verb == "help" && c.Target.empty()) {
        FOut << FormCommandHelp();
      } else if (c.Verb == "show" && c.Target.empty()) {
        FOut << DescribeForm(form);
      } else if (c.Verb == "show") {
        ShowControl(form, c.Target);
      } else {
        // The pointers are only compared, never followed, so it does not matter if the command
        // destroys a control. A changed text alone does not show the form again; a control
        // appearing or vanishing does.
        std::vector<TControl*> before = ShowingControls(form);
        RunFormCommand(form, t);
        // a new page or panel came up: show what is on screen now
        if (open() && ShowingControls(form) != before) FOut << DescribeForm(form);
      }
    } catch (const std::exception& e) {
      FOut << ShownText(MessageOf(e)) << "\n";
    }
  }
  return true;
}

void TConsoleUIDriver::ShowControl(TCustomForm& form, const std::string& what) {
  // "show CodePreview 41": the last word is a line number when it is one
  std::string name = what;
  int from = 1;
  if (size_t sp = what.find_last_of(" \t"); sp != std::string::npos) {
    int n = rtl::StrToIntDef(rtl::Trim(what.substr(sp + 1)), 0);
    if (n > 0) {
      from = n;
      name = rtl::Trim(what.substr(0, sp));
    }
  }
  TControl& c = FindControl(form, name);
  if (auto* memo = dynamic_cast<TMemo*>(&c)) {
    FOut << "TMemo " << memo->Name << ", " << memo->Lines.Count() << " lines, from line " << from
         << memo->DescribeLines(from - 1, PageLines) << "\n";
    return;
  }
  // Other controls have no paged view, so a line number given for them has no effect.
  FOut << c.Describe() << "\n";
}

TModalResult TConsoleUIDriver::AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  FOut << "\n[" << TypeName(type) << "] " << ShownText(msg) << "\n";
  std::string line;
  // Asks again until the answer fits one of the buttons; only the end of input leaves without one.
  for (;;) {
    FOut << "Answer (" << ButtonList(buttons) << ")> " << std::flush;
    if (!std::getline(FIn, line)) {
      // At the end of input the most cautious button offered is taken: Yes/No gives No, and a lone
      // OK gives OK.
      for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons.Contains(b)) return ButtonResult(b);
      return mrCancel;
    }
    try {
      return AnswerFromText(line, buttons, msg);
    } catch (const EUIDriverError& e) {
      FOut << ShownText(e.Message) << "\n";
    }
  }
}

bool TConsoleUIDriver::AskFile(TOpenDialog& dlg) {
  FOut << "\n" << ShownText(dlg.Title.empty() ? "Open" : dlg.Title) << " (" << ShownText(dlg.Filter)
       << "), empty to cancel> " << std::flush;
  std::string line;
  // End of input counts as cancelling, like an empty line; FileName is set only when a path was
  // typed.
  if (!std::getline(FIn, line)) return false;
  line = rtl::Trim(line);
  if (line.empty()) return false;
  dlg.FileName = line;
  return true;
}

// Prints and returns, so the program carries on; the scripted driver throws here when
// StopOnShownError is set.
void TConsoleUIDriver::ShowException(const std::string& message) { FOut << "\n[Error] " << ShownText(message) << "\n"; }

void TConsoleUIDriver::ShowHelp(int, const std::string& topic) { FOut << "\n[Help] " << ShownText(topic) << "\n"; }

}  // namespace vcl
