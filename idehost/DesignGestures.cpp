/*
 * Runs the design steps in order against one session, whose environment holds the open forms, so a
 * step works on whatever the steps before it opened or changed. A step finds its component by
 * name, gets a component editor, property editor or structure view for it, and writes the outcome
 * to the host's output. User interface calls go to the gesture driver, which is installed before
 * the first step and taken out at the end. A step that throws ends the run as an EHostError,
 * without the closing summary.
 */
#include "idehost/DesignGestures.h"
#include <algorithm>
#include <ostream>
#include "idehost/IdeHostGestures.h"
#include "platform/db/DBClient.h"
#include "platform/host/DBDesign.h"
#include "platform/host/FormDesigner.h"
#include "platform/host/TreeIntf.h"
#include "platform/vcl/UIDriver.h"

namespace idehost {

namespace {

// A verb or caption as the user types it: no accelerator, no trailing dots.
std::string Plain(const std::string& caption) {
  // An '&' goes when a character other than '&' follows it, so of a doubled one the first stays
  // and the second is dropped. "Save && E&xit..." becomes "Save & Exit": the pair shrinks to one,
  // the accelerator before x goes, then the dots. An '&' at the very end stays.
  std::string r;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    r += caption[i];
  }
  while (r.ends_with(".")) r.pop_back();
  return rtl::Trim(r);
}

// A list property's lines as one line.
std::string OneLine(const std::string& text) {
  // "a" and "b" on two lines become "a; b". Empty lines at the start leave no trace, because the
  // separator is added only once r holds something.
  rtl::TStringList lines;
  lines.SetText(text);
  std::string r;
  for (const std::string& l : lines) r += (r.empty() ? "" : "; ") + l;
  return r;
}

// "Name=Value" split at the first '='.
std::pair<std::string, std::string> SplitPair(const std::string& option, const std::string& value) {
  // Only the first '=' splits, so "Grid1=A=B" gives "Grid1" and "A=B". An empty name is refused
  // here, while an empty value, as in "Grid1=", is passed on to the caller.
  size_t eq = value.find('=');
  if (eq == std::string::npos || eq == 0) throw EHostError(option + " needs NAME=VALUE, not " + value);
  return {value.substr(0, eq), value.substr(eq + 1)};
}

class TDesignSession {
public:
  TDesignSession(TIdeHost& host) : FHost(host), FOut(host.Out()) {}

  void Step(const std::string& option, const std::string& value) {
    // Opening comes before the check for open forms because it is the step that creates the first
    // one. The handlers below the check may then rely on Roots() not being empty, which Designer()
    // needs for its front().
    if (option == "--open-form") return OpenForm(value);
    if (FEnv.Roots().empty()) throw EHostError(option + " needs a form: give --open-form FILE before it");
    if (option == "--verbs") return ListVerbs(value);
    if (option == "--run-verb") return RunVerb(value);
    if (option == "--structure") return ShowStructure();
    if (option == "--drop") return Drop(value);
    if (option == "--values") return ListValues(value);
    if (option == "--set") return SetProperty(value);
    if (option == "--edit-property") return EditProperty(value);
    if (option == "--show") return Show(value);
    throw EHostError("unknown design gesture " + option);
  }

  void Summary() {
    std::string modified;
    // Reads the designers' state at the end of the run, so a form changed by several steps is
    // named once.
    for (const auto& r : FEnv.Roots())
      if (r->Designer->IsModified()) modified += (modified.empty() ? "" : ", ") + r->Root->Name;
    FOut << (modified.empty() ? "No form was modified.\n" : "Modified: " + modified + "\n");
  }

private:
  host::TFormDesigner& Designer() { return *FEnv.Roots().front()->Designer; }

  // A component by its name on the first form, or "Form.Name" on another.
  vcl::TComponent& Component(const std::string& name) {
    if (vcl::TComponent* c = Designer().GetComponent(name)) return *c;
    throw EHostError("no component named " + name + " on the open forms");
  }
  // Picks the designer an editor for c is created with. A field attached to a dataset is looked up
  // through the dataset's owner instead of its own. If no open form matches the owner, the first
  // form's designer serves.
  host::TFormDesigner& DesignerOf(vcl::TComponent& c) {
    const vcl::TComponent* root = c.Owner();
    if (auto* f = dynamic_cast<db::TField*>(&c); f && f->DataSet()) root = f->DataSet()->Owner();
    host::TDesignRoot* r = FEnv.FindRoot(root);
    return r ? *r->Designer : Designer();
  }

  void OpenForm(const std::string& file) {
    if (!rtl::FileExists(file)) throw EHostError("form file " + file + " not found");
    host::TDesignRoot& r = FEnv.OpenForm(file);
    size_t n = r.Root->ComponentCount();
    FOut << "Opened " << r.Root->Name << " from " << file << ": " << n << (n == 1 ? " component\n" : " components\n");
  }

  void ListVerbs(const std::string& name) {
    vcl::TComponent& c = Component(name);
    auto editor = host::GetComponentEditor(&c, &DesignerOf(c));
    FOut << "Verbs of " << c.Name << " (" << host::ComponentEditorClassName(c) << "):\n";
    std::vector<std::string> verbs = host::EditorVerbs(*editor);
    // The number in front of each verb is the index --run-verb accepts in place of the caption.
    for (size_t i = 0; i < verbs.size(); ++i) FOut << "  " << i << "  " << Plain(verbs[i]) << "\n";
    if (verbs.empty()) FOut << "  (none)\n";
  }

  void RunVerb(const std::string& value) {
    auto [name, verb] = SplitPair("--run-verb", value);
    vcl::TComponent& c = Component(name);
    host::TFormDesigner& d = DesignerOf(c);
    auto editor = host::GetComponentEditor(&c, &d);
    std::vector<std::string> verbs = host::EditorVerbs(*editor);
    int index = -1;
    // Text that parses as a number is taken as an index and is not compared with the captions.
    // Other text is matched ignoring case, with accelerators and trailing dots removed on both
    // sides, and the first match wins.
    if (!rtl::TryStrToInt(verb, index)) {
      for (size_t i = 0; i < verbs.size() && index < 0; ++i)
        if (rtl::SameText(Plain(verbs[i]), Plain(verb))) index = static_cast<int>(i);
    }
    // Catches a caption that matched nothing as well as a number out of range: with three verbs,
    // only 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(verbs.size()))
      throw EHostError(c.Name + " has no verb " + verb + " (see --verbs " + name + ")");
    // The count is compared, not the modified flag: on a form that an earlier step had changed,
    // the flag would be set already and say nothing about this verb.
    int before = d.ModifiedCount();
    editor->ExecuteVerb(index);
    FOut << "Ran \"" << Plain(verbs[static_cast<size_t>(index)]) << "\" on " << c.Name
         << (d.ModifiedCount() > before ? ": the form is modified\n" : "\n");
  }

  void ShowStructure() {
    for (const auto& r : FEnv.Roots()) {
      host::TStructureView view(*r->Designer);
      FOut << "Structure of " << r->Root->Name << ":\n";
      std::string tree = view.Print();
      // Print has to end each line with '\n', the last one too, since npos + 1 would be 0 and
      // start the walk over. For "A\nB\n" the starts are 0 and 2, and 4 ends the loop.
      for (size_t start = 0; start < tree.size();) {
        size_t end = tree.find('\n', start);
        FOut << "  " << tree.substr(start, end - start) << "\n";
        start = end + 1;
      }
    }
  }

  void Drop(const std::string& value) {
    auto [sourceName, targetName] = SplitPair("--drop", value);
    vcl::TComponent& source = Component(sourceName);
    vcl::TComponent& target = Component(targetName);
    host::TFormDesigner& d = DesignerOf(target);
    // Both nodes are looked up in the single view built for the target's designer, so the source
    // has to belong to that same designer.
    if (&DesignerOf(source) != &d) throw EHostError(sourceName + " and " + targetName + " are on different forms");
    host::TStructureView view(d);
    host::TSprig* s = view.Find(&source);
    host::TSprig* t = view.Find(&target);
    // If both nodes are missing, the message names the source.
    if (!s || !t) throw EHostError("the structure view shows no node for " + (s ? targetName : sourceName));
    std::string what = "Dropped " + sourceName + " on " + targetName;
    // The target node is asked first, as in a real drag. A refusal is a result to print, not an
    // error, so the steps after it still run.
    if (!t->DragOver(s)) {
      FOut << what << ": refused\n";
      return;
    }
    FOut << what << (view.DragDrop(s, t) ? ": changed, the form is modified\n" : ": nothing changed\n");
  }

  // "Component.Property": the component may be "Form.Name" and the property
  // "List.Strings", so the first split that names both wins.
  std::unique_ptr<host::TBasePropertyEditor> Editor(const std::string& option, const std::string& value,
                                                   std::string& shown) {
    // "Query1.SQL.Strings" splits at the first dot if Query1 has a property SQL.Strings. With
    // "Form2.Query1.SQL", a first split that finds no component or no editor moves on to
    // "Form2.Query1" and "SQL". The output parameter shown is set only on success, from the
    // component's and the editor's own names, not from the text typed.
    for (size_t dot = value.find('.'); dot != std::string::npos; dot = value.find('.', dot + 1)) {
      vcl::TComponent* c = Designer().GetComponent(value.substr(0, dot));
      if (!c) continue;
      if (auto editor = host::GetPropertyEditor(*c, value.substr(dot + 1), &DesignerOf(*c))) {
        shown = c->Name + "." + editor->GetName();
        return editor;
      }
    }
    throw EHostError(option + ": no component and property " + value + " on the open forms");
  }

  void ListValues(const std::string& value) {
    std::string shown;
    auto editor = Editor("--values", value, shown);
    std::vector<std::string> values = editor->ValueList();
    // Editors without paSortList keep the order in which they supplied their values.
    if (editor->GetAttributes().Contains(host::paSortList))
      std::sort(values.begin(), values.end(), [](auto& a, auto& b) { return rtl::AnsiCompareText(a, b) < 0; });
    FOut << "Values of " << shown << ":\n";
    for (const std::string& v : values) FOut << "  " << v << "\n";
    if (values.empty()) FOut << "  (none)\n";
  }

  void SetProperty(const std::string& value) {
    // The first '=' ends the property path, so the new value may itself contain '=' or be empty.
    size_t eq = value.find('=');
    if (eq == std::string::npos) throw EHostError("--set needs COMPONENT.PROPERTY=VALUE, not " + value);
    std::string shown;
    auto editor = Editor("--set", value.substr(0, eq), shown);
    editor->SetValue(value.substr(eq + 1));
    // The value is read back from the editor, so the line shows what the property holds now, which
    // may differ from the text given.
    FOut << "Set " << shown << " = " << OneLine(editor->GetValue()) << "\n";
  }

  void EditProperty(const std::string& value) {
    std::string shown;
    auto editor = Editor("--edit-property", value, shown);
    if (!editor->GetAttributes().Contains(host::paDialog)) throw EHostError(shown + " has no editor dialog");
    editor->Edit();
    FOut << "Edited " << shown << ": " << OneLine(editor->GetValue()) << "\n";
  }

  void Show(const std::string& name) {
    vcl::TComponent& c = Component(name);
    auto* ds = dynamic_cast<db::TDataSet*>(&c);
    if (!ds) throw EHostError(c.Name + " is not a dataset");
    FOut << c.Name << " (" << c.ClassName() << "): ";
    // A closed dataset has no records to walk, but a client dataset can hold a data packet while
    // closed, so its size is reported instead.
    if (!ds->Active()) {
      auto* cds = dynamic_cast<db::TCustomClientDataSet*>(ds);
      FOut << "closed";
      if (cds && cds->DataSize() > 0) FOut << ", holding " << cds->DataSize() << " bytes of data";
      FOut << "\n";
      return;
    }
    FOut << ds->RecordCount() << (ds->RecordCount() == 1 ? " record\n" : " records\n");
    std::string header;
    for (int i = 0; i < ds->FieldCount(); ++i) header += (i ? " | " : "") + ds->Fields(i)->FieldName;
    FOut << "  " << header << "\n";
    for (const db::TRecordData& r : ds->AllRecords()) {
      std::string line;
      for (size_t i = 0; i < r.size(); ++i) {
        // Values and fields are paired by position, so r[i] must belong to Fields(i). A nested
        // dataset prints as "(dataset)" in place of its contents, but a null one still shows
        // "(null)".
        std::string v = db::IsNullValue(r[i]) ? "(null)" : db::ValueToText(r[i]);
        if (ds->Fields(static_cast<int>(i))->DataType == db::ftDataSet && !db::IsNullValue(r[i]))
          v = "(dataset)";
        line += (i ? " | " : "") + v;
      }
      FOut << "  " << line << "\n";
    }
  }

  TIdeHost& FHost;
  std::ostream& FOut;
  // Owns the open forms for the whole run; components and designers found by one step are looked
  // up again by the next.
  host::TDesignEnvironment FEnv;
};

// Puts the default UI driver back however the gestures end.
struct TDriverReset {
  ~TDriverReset() { vcl::SetUIDriver(nullptr); }
};

}  // namespace

void RunDesignGestures(TIdeHost& host, const TIdeHostOptions& options) {
  std::shared_ptr<vcl::TScriptedUIDriver> script;
  std::shared_ptr<vcl::TUIDriver> driver = MakeGestureDriver(host, options, script);
  // Locals are destroyed in reverse order, so the session and its forms go while the gesture
  // driver is still installed, and only then does the default driver return. Declaring reset after
  // session would turn that round.
  TDriverReset reset;
  vcl::SetUIDriver(driver);
  vcl::UIRecord().Clear();
  TDesignSession session(host);
  for (const auto& [option, value] : options.DesignSteps) {
    // Marks where this step's shown errors begin. With two entries before the step and three after
    // it, only entry 2 is printed below. Such errors were shown to the user, not thrown, so the
    // run goes on.
    size_t shown = vcl::UIRecord().Exceptions.size();
    try {
      session.Step(option, value);
    } catch (const EHostError&) {
      // A host error already carries its full message and passes unchanged; other exceptions get
      // the option and value put in front, so the user can tell which step failed.
      throw;
    } catch (const std::exception& e) {
      auto* r = dynamic_cast<const rtl::Exception*>(&e);
      throw EHostError(option + " " + value + ": " + (r ? r->Message : std::string(e.what())));
    }
    for (size_t i = shown; i < vcl::UIRecord().Exceptions.size(); ++i)
      host.Out() << "Error shown: " << vcl::UIRecord().Exceptions[i] << "\n";
  }
  session.Summary();
  // script is null when the driver has no scripted answers. Leftover answers only cause a warning,
  // as the steps themselves have succeeded.
  if (script && !script->Finished()) host.Warn("answers not used: " + script->Unused());
}

}  // namespace idehost
