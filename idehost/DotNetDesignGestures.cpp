/*
 * Runs the .NET designer's gestures in order on the forms held by the component designer's form
 * editor, not by the session. A step finds its form by name or takes the first one, and works on a
 * component by selecting it and asking the form's designer for the properties of that selection.
 * Posted messages are processed after each step, so the next step and the summary see their
 * effects. The session itself keeps only the names of modified forms, because a closed form can no
 * longer be asked.
 */
#include "idehost/DotNetDesignGestures.h"
#include <ostream>
#include "idehost/IdeHostGestures.h"
#include "idehost/PaletteGestures.h"
#include "platform/host/ComponentDesigner.h"
#include "platform/host/DotNetPropInsp.h"
#include "platform/host/MessageQueue.h"
#include "platform/vcl/UIDriver.h"

namespace idehost {

namespace {

namespace cd = host::ComponentDesigner;

class TNetDesignSession {
public:
  explicit TNetDesignSession(TIdeHost& host) : FHost(host), FOut(host.Out()) {}

  void Step(const std::string& option, const std::string& value) {
    if (option == "--net-open") return Open(value);
    // Palette gestures are tried before the check for open forms, so they also work with none
    // open. A true result means the option was handled; otherwise it falls through to the form
    // gestures.
    if (RunPaletteGesture(FHost, option, value)) return;
    if (cd::FormEditor().Forms().empty()) throw EHostError(option + " needs a form: give --net-open FILE before it");
    if (option == "--net-components") return ListComponents();
    if (option == "--net-properties") return ListProperties(value);
    if (option == "--net-set") return SetProperty(value);
    if (option == "--net-close") return Close(value);
    throw EHostError("unknown design gesture " + option);
  }

  void Summary() {
    // Forms closed after a change are in FModified already; those still open join here and so come
    // after them. A form that was changed, closed, reopened and changed again is listed once.
    for (const auto& f : cd::FormEditor().Forms())
      if (f->ModifiedCount > 0) Remember(Name(*f));
    std::string modified;
    for (const std::string& n : FModified) modified += (modified.empty() ? "" : ", ") + n;
    FOut << (modified.empty() ? "No form was modified.\n" : "Modified: " + modified + "\n");
  }

private:
  static std::string Name(cd::TOpenForm& f) { return f.Root ? f.Root->GetRootName() : std::string("?"); }

  void Open(const std::string& file) {
    if (!rtl::FileExists(file)) throw EHostError("form file " + file + " not found");
    cd::TOpenForm* form = nullptr;
    // Entries from this index on were recorded during this call, so an older error is not taken
    // for a failure to open this file.
    size_t shown = vcl::UIRecord().Exceptions.size();
    // A designer that failed to start says why; that is the failure to report.
    auto startFailure = [&]() -> std::string {
      return vcl::UIRecord().Exceptions.size() > shown ? vcl::UIRecord().Exceptions[shown] : std::string();
    };
    try {
      form = &cd::FormEditor().Open(file);
    } catch (const rtl::Exception& e) {
      // If the designer recorded a reason, it replaces the exception's own message.
      throw EHostError(startFailure().empty() ? e.Message : vcl::ShownText(startFailure()));
    }
    // Open can return normally although the designer recorded a failure. This check has to come
    // before the form's root is used for the message below.
    if (!startFailure().empty()) throw EHostError(vcl::ShownText(startFailure()));
    FOut << "Opened " << Name(*form) << " (" << form->Root->GetClassName() << ") from " << form->FileName
         << " with the " << form->DesignerName << " designer\n";
  }

  // "Form.Component", or a component of the first form.
  std::pair<cd::TOpenForm*, std::string> Component(const std::string& name) {
    // With Form2 open, "Form2.Button1" gives that form and "Button1". If the part before the first
    // dot names no open form, the whole text, dots included, is looked for on the first form. Step
    // has made sure there is one.
    size_t dot = name.find('.');
    if (dot != std::string::npos)
      if (cd::TOpenForm* f = cd::FormEditor().FindByName(name.substr(0, dot))) return {f, name.substr(dot + 1)};
    return {cd::FormEditor().Forms().front().get(), name};
  }

  void ListComponents() {
    for (const auto& f : cd::FormEditor().Forms()) {
      FOut << Name(*f) << " (" << f->Root->GetClassName() << ")\n";
      std::vector<std::string> names;
      // The names are collected first, so GetComponentText is not called from inside the
      // enumeration.
      f->Root->EnumComponentNames([&](const std::string& n) { names.push_back(n); });
      for (const std::string& n : names) FOut << "  " << vcl::ShownText(f->Root->GetComponentText(n)) << "\n";
    }
  }

  // The properties of the component, selected on its form.
  std::vector<com::IPtr<host::IProperty>> Properties(const std::string& name, cd::TOpenForm*& form) {
    auto [f, component] = Component(name);
    form = f;
    try {
      // The property list is that of the current selection, so even listing properties changes
      // what is selected on the form. An exception from Select is reported as an unknown
      // component.
      f->Root->Select(component);
    } catch (const rtl::Exception&) {
      throw EHostError("no component named " + name + " on the open forms");
    }
    // Select may succeed without leaving a selection, and the call below needs one.
    if (!f->Selection) throw EHostError("the designer did not report " + name + " selected");
    std::vector<com::IPtr<host::IProperty>> r;
    // Each property goes into an IPtr, which keeps it usable after the callback has returned.
    cd::FindDesigner(f->DesignerName)->GetSelectionProperties(f->Selection.get(), f->Root.get(),
                                                             [&](host::IProperty* p) { r.emplace_back(p); });
    return r;
  }

  void ListProperties(const std::string& name) {
    cd::TOpenForm* form = nullptr;
    auto props = Properties(name, form);
    FOut << name << ":\n";
    for (const auto& p : props)
      FOut << "  " << p->GetName() << " = " << vcl::ShownText(p->GetValue()) << " (" << p->GetTypeName() << ")\n";
  }

  void SetProperty(const std::string& value) {
    size_t eq = value.find('=');
    // The last dot before the first '=' splits the path: "Form1.Button1.Text=a.b=c" gives
    // component "Form1.Button1", property "Text" and text "a.b=c". Dots in the text do not count,
    // because the search runs backwards from the '='.
    size_t dot = value.rfind('.', eq);
    if (eq == std::string::npos || dot == std::string::npos || dot == 0)
      throw EHostError("--net-set needs COMPONENT.PROPERTY=TEXT, not " + value);
    std::string component = value.substr(0, dot), property = value.substr(dot + 1, eq - dot - 1);
    cd::TOpenForm* form = nullptr;
    for (const auto& p : Properties(component, form))
      if (rtl::SameText(p->GetName(), property)) {
        try {
          p->SetValue(value.substr(eq + 1));
        } catch (const rtl::Exception& e) {
          throw EHostError("cannot set " + component + "." + property + ": " + e.Message);
        }
        // The value is read back, so the output shows what the property holds after the change.
        FOut << component << "." << p->GetName() << " = " << vcl::ShownText(p->GetValue()) << "\n";
        return;
      }
    throw EHostError(component + " has no property " + property);
  }

  void Close(const std::string& name) {
    cd::TOpenForm* f = cd::FormEditor().FindByName(name);
    if (!f) throw EHostError("no open form named " + name);
    // The name and the modified state are taken before Close, after which f must not be used.
    std::string shown = Name(*f);
    if (f->ModifiedCount > 0) Remember(shown);
    cd::FormEditor().Close(*f);
    FOut << "Closed " << shown << "\n";
  }

  void Remember(const std::string& name) {
    // Names are compared ignoring case, and the spelling remembered first stays.
    for (const std::string& n : FModified)
      if (rtl::SameText(n, name)) return;
    FModified.push_back(name);
  }

  TIdeHost& FHost;
  std::ostream& FOut;
  std::vector<std::string> FModified;  // in the order they changed
};

}  // namespace

void RunDotNetDesignGestures(TIdeHost& host, const TIdeHostOptions& options) {
  TNetDesignSession session(host);
  for (const auto& [option, value] : options.DotNetDesignSteps) {
    session.Step(option, value);
    // What the designers posted meanwhile is handled before the next gesture.
    host::MessageQueue().ProcessMessages();
  }
  session.Summary();
}

}  // namespace idehost
