#include "platform/vcl/UIDriver.h"
#include <istream>
#include <ostream>
#include <sstream>
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"

namespace vcl {

namespace {

std::shared_ptr<TUIDriver>& DriverSlot() {
  static std::shared_ptr<TUIDriver> driver;
  return driver;
}

std::string Upper(const std::string& s) { return rtl::UpperCase(s); }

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
  std::string Verb, Target, Item, Value;
  bool HasValue = false;
};

Command ParseCommand(const std::string& line) {
  Command c;
  std::string s = rtl::Trim(line);
  size_t sp = s.find_first_of(" \t");
  c.Verb = rtl::LowerCase(s.substr(0, sp));
  std::string rest = sp == std::string::npos ? std::string() : rtl::Trim(s.substr(sp + 1));
  size_t eq = rest.find('=');
  if (eq != std::string::npos) {
    c.HasValue = true;
    c.Value = rtl::Trim(rest.substr(eq + 1));
    rest = rtl::Trim(rest.substr(0, eq));
  }
  size_t br = rest.find('[');
  if (br != std::string::npos && !rest.empty() && rest.back() == ']') {
    c.Item = rest.substr(br + 1, rest.size() - br - 2);
    rest = rest.substr(0, br);
  }
  c.Target = rtl::Trim(rest);
  return c;
}

TModalResult AnswerFromText(const std::string& text, TMsgDlgButtons buttons, const std::string& msg) {
  TModalResult r = ModalResultFromName(rtl::Trim(text));
  if (r < 0) throw EUIDriverError("Not an answer to a message: \"" + text + "\"");
  bool offered = false;
  for (int b = mbYes; b < mbHelp; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b)) && ButtonResult(static_cast<TMsgDlgBtn>(b)) == r) offered = true;
  if (!offered)
    throw EUIDriverError("The answer \"" + text + "\" is not one of " + ButtonList(buttons) + " for the message \"" +
                         msg + "\"");
  return r;
}

}  // namespace

TUIDriver& UIDriver() {
  auto& d = DriverSlot();
  if (!d) d = std::make_shared<TScriptedUIDriver>();
  return *d;
}

void SetUIDriver(std::shared_ptr<TUIDriver> driver) { DriverSlot() = std::move(driver); }

TUIRecord& UIRecord() {
  static TUIRecord record;
  return record;
}

void RunFormCommand(TCustomForm& form, const std::string& line) {
  Command c = ParseCommand(line);
  auto need = [&](const std::string& name) -> TComponent& {
    TComponent* comp = form.FindComponent(name);
    if (!comp) throw EUIDriverError("Form " + form.ClassName() + " has no control named \"" + name + "\"");
    return *comp;
  };
  auto control = [&](const std::string& name) -> TControl& {
    auto* ctl = dynamic_cast<TControl*>(&need(name));
    if (!ctl) throw EUIDriverError("\"" + name + "\" on form " + form.ClassName() + " is not a control");
    return *ctl;
  };
  if (c.Verb == "set" || c.Verb == "check" || c.Verb == "uncheck") {
    TControl& ctl = control(c.Target);
    std::string value = c.Verb == "check" ? "True" : c.Verb == "uncheck" ? "False" : c.Value;
    if (!ctl.EffectiveEnabled() || !ctl.EffectiveVisible())
      throw EUIDriverError("Control \"" + c.Target + "\" on form " + form.ClassName() + " is disabled or hidden");
    if (!c.Item.empty()) {
      if (!ctl.SetItemValueText(c.Item, value))
        throw EUIDriverError("Control \"" + c.Target + "\" has no item \"" + c.Item + "\"");
    } else {
      ctl.SetValueText(value);
    }
  } else if (c.Verb == "select") {
    TControl& ctl = control(c.Target);
    if (!ctl.SelectPath(c.Value))
      throw EUIDriverError("Control \"" + c.Target + "\" has no entry \"" + c.Value + "\"");
  } else if (c.Verb == "press" || c.Verb == "click") {
    TControl& ctl = control(c.Target);
    if (!ctl.Press()) throw EUIDriverError("Control \"" + c.Target + "\" on form " + form.ClassName() + " cannot be pressed");
  } else if (c.Verb == "action") {
    auto* a = dynamic_cast<TBasicAction*>(&need(c.Target));
    if (!a) throw EUIDriverError("\"" + c.Target + "\" on form " + form.ClassName() + " is not an action");
    if (!a->Execute()) throw EUIDriverError("Action \"" + c.Target + "\" on form " + form.ClassName() + " is disabled");
  } else if (c.Verb == "ok" || c.Verb == "cancel" || c.Verb == "close") {
    if (c.Verb == "close")
      form.Close();
    else
      form.ModalResult = c.Verb == "ok" ? mrOk : mrCancel;
  } else {
    throw EUIDriverError("Unknown command \"" + c.Verb + "\" for form " + form.ClassName());
  }
}

std::string DescribeForm(const TCustomForm& form) {
  std::ostringstream s;
  s << form.ClassName() << " \"" << form.Caption << "\"\n";
  for (TControl* c : form.AllControls()) {
    if (!c->EffectiveVisible()) continue;
    bool hidden = false;
    for (TControl* p = c->Parent(); p; p = p->Parent()) {
      if (!p->EffectiveVisible()) hidden = true;
      // only the active page of a page control is on screen
      if (auto* ts = dynamic_cast<TTabSheet*>(p); ts && ts->PageControl() && ts->PageControl()->ActivePage() != ts)
        hidden = true;
    }
    if (!hidden) s << "  " << c->Describe() << "\n";
  }
  return s.str();
}

// ---- scripted driver

void TScriptedUIDriver::OnForm(const std::string& formClass, std::vector<TFormStep> steps) {
  FForms[Upper(formClass)].push_back(std::move(steps));
}

void TScriptedUIDriver::AnswerMessage(TModalResult answer) { FMessages.push_back(answer); }

void TScriptedUIDriver::AnswerFile(const std::string& fileName) { FFiles.push_back(fileName); }

bool TScriptedUIDriver::Finished() const {
  if (!FMessages.empty() || !FFiles.empty()) return false;
  for (auto& [k, q] : FForms)
    if (!q.empty()) return false;
  return true;
}

std::string TScriptedUIDriver::Unused() const {
  std::string s;
  for (auto& [k, q] : FForms)
    if (!q.empty()) s += (s.empty() ? "" : ", ") + std::to_string(q.size()) + " x form " + k;
  if (!FMessages.empty()) s += (s.empty() ? "" : ", ") + std::to_string(FMessages.size()) + " message answer(s)";
  if (!FFiles.empty()) s += (s.empty() ? "" : ", ") + std::to_string(FFiles.size()) + " file answer(s)";
  return s;
}

void TScriptedUIDriver::RunModal(TCustomForm& form) {
  auto it = FForms.find(Upper(form.ClassName()));
  if (it == FForms.end() || it->second.empty())
    throw EUIDriverError("No answer for the dialog " + form.ClassName() + " \"" + form.Caption + "\"");
  std::vector<TFormStep> steps = std::move(it->second.front());
  it->second.pop_front();
  for (auto& step : steps) {
    if (form.ModalResult != mrNone) break;
    step(form);
  }
}

TModalResult TScriptedUIDriver::AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  if (FMessages.empty())
    throw EUIDriverError(std::string("No answer for the message (") + TypeName(type) + ", " + ButtonList(buttons) +
                         "): \"" + msg + "\"");
  TModalResult r = FMessages.front();
  FMessages.pop_front();
  // the scripted answer must be one of the buttons the message offers
  return AnswerFromText(ModalResultName(r), buttons, msg);
}

bool TScriptedUIDriver::AskFile(TOpenDialog& dlg) {
  if (FFiles.empty())
    throw EUIDriverError("No answer for the file dialog \"" + (dlg.Title.empty() ? dlg.Name : dlg.Title) + "\"");
  std::string f = FFiles.front();
  FFiles.pop_front();
  if (f.empty()) return false;
  dlg.FileName = f;
  return true;
}

void TScriptedUIDriver::ShowException(const std::string&) {
  // kept in the UI record; a script does not have to acknowledge it
}

// The answers file:
//   form <FormClass>        the commands up to "end" answer the next showing of that form
//     <command>             see RunFormCommand
//   end
//   message <Yes|No|OK|Cancel|...>   the next message dialog's answer
//   file <path>             the next file dialog's answer; "file" alone cancels it
// Blank lines and lines starting with "#" are ignored.
void TScriptedUIDriver::LoadScript(const std::string& text, const std::string& origin) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::string formClass;
  std::vector<std::string> commands;
  bool inForm = false;
  auto fail = [&](const std::string& why) {
    throw EUIDriverError(origin + "(" + std::to_string(lineNo) + "): " + why);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = rtl::Trim(line);
    if (t.empty() || t[0] == '#') continue;
    Command c = ParseCommand(t);
    if (inForm) {
      if (c.Verb == "end") {
        std::vector<TFormStep> steps;
        for (auto& cmd : commands) steps.push_back([cmd](TCustomForm& f) { RunFormCommand(f, cmd); });
        OnForm(formClass, std::move(steps));
        commands.clear();
        inForm = false;
      } else if (c.Verb == "form") {
        fail("\"form\" inside the block of " + formClass + " (missing \"end\")");
      } else {
        static const char* const verbs[] = {"set", "check", "uncheck", "select", "press", "click", "action", "ok", "cancel", "close"};
        bool known = false;
        for (const char* v : verbs) known = known || c.Verb == v;
        if (!known) fail("unknown command \"" + c.Verb + "\"");
        commands.push_back(t);
      }
    } else if (c.Verb == "form") {
      if (c.Target.empty()) fail("\"form\" needs a form class");
      formClass = c.Target;
      inForm = true;
    } else if (c.Verb == "message") {
      std::string a = c.HasValue ? c.Value : c.Target;
      TModalResult r = ModalResultFromName(a);
      if (r <= 0) fail("not a message answer: \"" + a + "\"");
      AnswerMessage(r);
    } else if (c.Verb == "file") {
      std::string rest = rtl::Trim(t.substr(4));
      if (!rest.empty() && rest[0] == '=') rest = rtl::Trim(rest.substr(1));
      AnswerFile(rest);
    } else {
      fail("unknown line \"" + t + "\"");
    }
  }
  if (inForm) fail("the block of " + formClass + " has no \"end\"");
}

// ---- console driver

void TConsoleUIDriver::RunModal(TCustomForm& form) {
  FOut << "\n" << DescribeForm(form);
  FOut << "Commands: set <control> = <value>, select <tree> = <path>, press <control>, action <name>, ok, cancel, show\n";
  std::string line;
  while (form.ModalResult == mrNone) {
    FOut << form.ClassName() << "> " << std::flush;
    if (!std::getline(FIn, line)) {
      form.ModalResult = mrCancel;  // end of input: the user walked away
      break;
    }
    std::string t = rtl::Trim(line);
    if (t.empty()) continue;
    if (rtl::SameText(t, "show")) {
      FOut << DescribeForm(form);
      continue;
    }
    try {
      RunFormCommand(form, t);
    } catch (const EUIDriverError& e) {
      FOut << e.Message << "\n";
    }
  }
}

TModalResult TConsoleUIDriver::AskMessage(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  FOut << "\n[" << TypeName(type) << "] " << msg << "\n";
  std::string line;
  for (;;) {
    FOut << "Answer (" << ButtonList(buttons) << ")> " << std::flush;
    if (!std::getline(FIn, line)) {
      for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons.Contains(b)) return ButtonResult(b);
      return mrCancel;
    }
    try {
      return AnswerFromText(line, buttons, msg);
    } catch (const EUIDriverError& e) {
      FOut << e.Message << "\n";
    }
  }
}

bool TConsoleUIDriver::AskFile(TOpenDialog& dlg) {
  FOut << "\n" << (dlg.Title.empty() ? "Open" : dlg.Title) << " (" << dlg.Filter << "), empty to cancel> " << std::flush;
  std::string line;
  if (!std::getline(FIn, line)) return false;
  line = rtl::Trim(line);
  if (line.empty()) return false;
  dlg.FileName = line;
  return true;
}

void TConsoleUIDriver::ShowException(const std::string& message) { FOut << "\n[Error] " << message << "\n"; }

}  // namespace vcl
