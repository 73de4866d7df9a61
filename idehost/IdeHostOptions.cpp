/*
 * Turns the command line into a TIdeHostOptions and holds the help text. ParseCommandLine looks
 * each argument up in the table that Options() builds once; the entry tells whether a value
 * belongs to the option and stores it in the result. Rules about options that exclude or need each
 * other are checked after the last argument, so the order of the options does not matter to them.
 * Whatever is wrong raises EUsageError, which Run reports with exit status 2 before any package is
 * loaded. Only the designer steps, packages and node commands collect in lists and keep their
 * order.
 */
#include "idehost/IdeHostOptions.h"
#include <functional>
#include <map>

namespace idehost {

namespace {
// One row of the option table: how the parser reads the option, and what it then does to the
// result. The parser has no knowledge of single options beyond this, so a new one needs a row here
// and, where it depends on others, a check at the end of ParseCommandLine.
struct TOption {
  // When true, a value that is not empty is required; when false, even "--build=" with nothing
  // after the sign is refused.
  bool TakesValue;
  // Called once for each time the option occurs, with an empty string when it takes no value. Rows
  // that assign let the last occurrence win, so "--project A --project B" leaves B; rows that
  // push_back keep both.
  std::function<void(TIdeHostOptions&, const std::string&)> Apply;
};

// Makes the row of a .NET designer or palette option. They all go into one list with their own
// name beside the value, so "--net-open F --net-components" gives two steps in that order. The
// lambda keeps the bare pointer, so name must outlive the table, as the string literals passed
// here do.
TOption NetDesignStep(const char* name, bool takesValue = true) {
  return {takesValue, [name](TIdeHostOptions& o, const std::string& v) { o.DotNetDesignSteps.push_back({name, v}); }};
}

// The same for the form designer, with a list of its own, so the order between the two designers'
// steps is not kept: PerformGestures runs all of these before the .NET ones. A value is always
// taken, which is why --structure, having none, is written out in the table and records an empty
// one.
TOption DesignStep(const char* name) {
  return {true, [name](TIdeHostOptions& o, const std::string& v) { o.DesignSteps.push_back({name, v}); }};
}

// Builds the table on the first call and hands out the same constant map afterwards, so iterators
// from separate calls can be compared, as ParseCommandLine does with find and end.
const std::map<std::string, TOption>& Options() {
  // Names match exactly: "--Build" and the short form "--pack" are both unknown. --menu and
  // --run-menu set the same field, so the later one wins, and --designer stores its value in lower
  // case for the check after parsing. Keys must be unique, since a map keeps only one of two equal
  // ones without any complaint.
  static const std::map<std::string, TOption> options = {
      {"--help", {false, [](TIdeHostOptions& o, const std::string&) { o.Help = true; }}},
      {"-h", {false, [](TIdeHostOptions& o, const std::string&) { o.Help = true; }}},
      {"--packages", {true, [](TIdeHostOptions& o, const std::string& v) { o.PackagesFolder = v; }}},
      {"--package", {true, [](TIdeHostOptions& o, const std::string& v) { o.Packages.push_back(v); }}},
      {"--list-gallery", {false, [](TIdeHostOptions& o, const std::string&) { o.ListGallery = true; }}},
      {"--run-gallery", {true, [](TIdeHostOptions& o, const std::string& v) { o.RunGalleryItem = v; }}},
      {"--new-project", {true, [](TIdeHostOptions& o, const std::string& v) { o.NewProjectItem = v; }}},
      {"--personality", {true, [](TIdeHostOptions& o, const std::string& v) { o.Personality = v; }}},
      {"--project", {true, [](TIdeHostOptions& o, const std::string& v) { o.ProjectFile = v; }}},
      {"--settings", {true, [](TIdeHostOptions& o, const std::string& v) { o.SettingsFolder = v; }}},
      {"--answers", {true, [](TIdeHostOptions& o, const std::string& v) { o.AnswersFile = v; }}},
      {"--open", {true, [](TIdeHostOptions& o, const std::string& v) { o.OpenProject = v; }}},
      {"--build", {false, [](TIdeHostOptions& o, const std::string&) { o.Build = true; }}},
      {"--project-options", {false, [](TIdeHostOptions& o, const std::string&) { o.ProjectOptions = true; }}},
      {"--node-command", {true, [](TIdeHostOptions& o, const std::string& v) { o.NodeCommands.push_back(v); }}},
      {"--tree", {false, [](TIdeHostOptions& o, const std::string&) { o.PrintTree = true; }}},
      {"--save", {false, [](TIdeHostOptions& o, const std::string&) { o.SaveProject = true; }}},
      {"--compiler-library", {true, [](TIdeHostOptions& o, const std::string& v) { o.CompilerLibrary = v; }}},
      // Form designer gestures keep their order.
      {"--open-form", DesignStep("--open-form")},
      {"--verbs", DesignStep("--verbs")},
      {"--run-verb", DesignStep("--run-verb")},
      {"--structure", {false, [](TIdeHostOptions& o, const std::string&) { o.DesignSteps.push_back({"--structure", ""}); }}},
      {"--drop", DesignStep("--drop")},
      {"--values", DesignStep("--values")},
      {"--set", DesignStep("--set")},
      {"--edit-property", DesignStep("--edit-property")},
      {"--show", DesignStep("--show")},
      {"--net-open", NetDesignStep("--net-open")},
      {"--net-components", NetDesignStep("--net-components", false)},
      {"--net-properties", NetDesignStep("--net-properties")},
      {"--net-set", NetDesignStep("--net-set")},
      {"--net-close", NetDesignStep("--net-close")},
      {"--list-palette", NetDesignStep("--list-palette", false)},
      {"--palette-drop", NetDesignStep("--palette-drop")},
      {"--form-components", NetDesignStep("--form-components")},
      {"--get-prop", NetDesignStep("--get-prop")},
      {"--set-prop", NetDesignStep("--set-prop")},
      {"--copy", NetDesignStep("--copy")},
      {"--paste", NetDesignStep("--paste")},
      {"--designer", {true, [](TIdeHostOptions& o, const std::string& v) { o.Designer = rtl::LowerCase(v); }}},
      {"--list-menu", {false, [](TIdeHostOptions& o, const std::string&) { o.ListMenu = true; }}},
      {"--run-menu", {true, [](TIdeHostOptions& o, const std::string& v) { o.RunMenu = v; }}},
      {"--menu", {true, [](TIdeHostOptions& o, const std::string& v) { o.RunMenu = v; }}},
      {"--highlight", {true, [](TIdeHostOptions& o, const std::string& v) { o.HighlightFile = v; }}},
      {"--transaction-server", {false, [](TIdeHostOptions& o, const std::string&) { o.TransactionServer = true; }}},
  };
  return options;
}
}  // namespace

// Works in three passes: look for a help request, apply the arguments one by one, then check the
// combinations. It either returns options that passed every check or throws EUsageError, so
// callers get no half-read result.
TIdeHostOptions ParseCommandLine(const std::vector<std::string>& args) {
  TIdeHostOptions o;
  // Asking for help is never an error, whatever else the line holds.
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      // Returns with nothing but Help set, so mistakes elsewhere on the line go unreported. This
      // pass does not know which arguments are values, so "--package -h" asks for help too.
      // "--help=x" is not matched here; it reaches the loop below and is refused because the
      // option takes no value.
      o.Help = true;
      return o;
    }
  for (size_t i = 0; i < args.size(); ++i) {
    // A copy, because it is cut at the equals sign below while args[i] stays whole for the error
    // message.
    std::string name = args[i];
    std::string value;
    // Tells "--project=" from "--project": both leave value empty, but only the second may take
    // the next argument.
    bool inlineValue = false;
    // Both "--opt value" and "--opt=value".
    if (size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      // Splits at the first equals sign, so values may hold more of them: "--set=Edit1.Text=Hi"
      // gives the name "--set" and the value "Edit1.Text=Hi". The value has to be taken before
      // resize cuts it off the name. Arguments with a single dash are not split, so "-h=x" is
      // looked up whole and is unknown.
      value = name.substr(eq + 1);
      name.resize(eq);
      inlineValue = true;
    }
    auto it = Options().find(name);
    if (it == Options().end()) {
      // The host takes no positional arguments, so a word that is neither an option nor an
      // option's value ends here. A misspelt option is named without its value: "--colour=red" is
      // reported as unknown option --colour.
      if (!name.starts_with("-")) throw EUsageError("unexpected argument " + args[i] + " (see idehost --help)");
      throw EUsageError("unknown option " + name + " (see idehost --help)");
    }
    if (it->second.TakesValue && !inlineValue) {
      // Catches an option standing last on the line, before args[++i] would read past the end.
      if (i + 1 >= args.size()) throw EUsageError("option " + name + " needs a value");
      // Takes the next argument whatever it looks like, so in "--project --build" the project file
      // is "--build". Moving i on keeps the loop from reading the value as an option.
      value = args[++i];
    } else if (!it->second.TakesValue && inlineValue) {
      throw EUsageError("option " + name + " takes no value");
    }
    // Refuses both "--project=" and an empty quoted argument. The rest of the host relies on this:
    // it reads an empty string in the options as "not given", as the checks below do.
    if (it->second.TakesValue && value.empty()) throw EUsageError("option " + name + " needs a value");
    it->second.Apply(o, value);
  }
  // Compares the finished options, so the outcome is the same whichever of the two was given
  // first.
  if (o.ListGallery && !o.RunGalleryItem.empty())
    throw EUsageError("--list-gallery and --run-gallery cannot be used together");
  if (!o.RunMenu.empty() && !o.RunGalleryItem.empty())
    throw EUsageError("--run-menu and --run-gallery cannot be used together");
  // These act on the project that --open loads; without it PerformGestures would not reach them
  // and they would be dropped without a word.
  if ((o.PrintTree || o.SaveProject || !o.NodeCommands.empty()) && o.OpenProject.empty())
    throw EUsageError("--tree, --node-command and --save need --open FILE");
  // --new-project is enough by itself because NewProject passes the file it made on to
  // OpenAndBuildProject. With --run-gallery alone, --build is refused, since that gesture does not
  // build.
  if (o.Build && o.OpenProject.empty() && o.NewProjectItem.empty())
    throw EUsageError("--build needs --open FILE or --new-project ITEM");
  // Keeps OpenProject empty during a --new-project run, so the one project opened and built is the
  // new one.
  if (!o.NewProjectItem.empty() && (!o.RunGalleryItem.empty() || !o.OpenProject.empty()))
    throw EUsageError("--new-project cannot be used with --run-gallery or --open");
  if (o.ProjectOptions && o.OpenProject.empty()) throw EUsageError("--project-options needs --open FILE");
  // The table has already lowered the case, so "--designer TFM" passes as tfm while "--designer
  // vcl" is refused. An empty value means the option was not given, and the services' own default
  // then stands.
  if (!o.Designer.empty() && o.Designer != "ofm" && o.Designer != "tfm")
    throw EUsageError("--designer takes ofm or tfm, not " + o.Designer);
  return o;
}

// Run prints this and returns 0 before it creates the host services or loads a package, so help
// works with no packages present.
std::string HelpText() {
  // A raw string, so line breaks and indentation are printed exactly as they stand here, and a
  // closing parenthesis directly followed by a double quote would end it early. The text is not
  // made from the option table: an option that is added, renamed or given other rules has to be
  // changed in both places.
  return R"(Usage: idehost [options]

The IDE host: loads the design-time packages, lets them register their
wizards, menu items, personalities and editors, performs the gestures given on
the command line, and unloads the packages again. It runs headless: dialogs
are answered from an answers file. Messages of the message view go to
standard output; errors go to standard error as one line, with a non-zero
exit status.

Packages:
  --packages DIR       load every package (*.so) in DIR, in name order; the
                       default folder is ../packages beside the executable
  --package FILE       load only this package (may be repeated; loaded in the
                       order given); a name without a folder is looked up in
                       the packages folder, with or without ".so"

Gestures:
  --list-gallery       list the gallery items the packages registered, by
                       personality and page (with --personality: only the
                       items shown under that personality)
  --personality ID     the personality whose gallery items are listed or run:
                       "Orvane.Personality" (Pascal) or
                       "NimbrelPlusPlus.Personality" (C++); by default the
                       project's, else the item's own
  --run-gallery ITEM   run the gallery item ITEM (its id or its name); the
                       files it writes (form files too) are listed at the
                       end with the project it created or changed, after
                       the messages of the message view (help topics
                       shown included). When the gesture fails, the files
                       it wrote, the project file too, are removed again
                       (replaced ones get their old text back)
  --new-project ITEM   run the gallery's project item ITEM (its id or its
                       name) under --personality: the new project goes into
                       the current folder with the item's first free name,
                       or is named by --project FILE; its new modules and
                       the project are saved, and --build builds it
  --project FILE       the project file a module wizard adds to (needed by
                       --run-gallery for a module wizard; a project wizard
                       makes its own project); a file that does not exist
                       becomes a new project of the personality, written
                       when the first module is added. The project file
                       is XML: <IdeProject Personality="..."> with one
                       <Module File="..."/> per module, relative to its folder
  --designer ofm|tfm   the active form designer the wizards see (default
                       ofm; tfm is the cross-platform designer)
  --answers FILE       the answers to the dialogs the gesture opens:
                         form TFormClass          the commands up to "end"
                           set Control = value    answer one showing of it
                           select Tree = A/B
                           press Button
                           action ActionName
                           ok | cancel            press the default or the
                                                  cancel button
                           close
                         end
                         message Yes              the next message's answer
                         file /path/name          the next file dialog's answer
                       Controls and actions are named by their name or
                       their caption ("&" optional). Lines starting with
                       "#" are comments. A command that fails, a block that
                       leaves its dialog open, a dialog or question the file
                       does not answer and an error the program shows end
                       the gesture with the file and line named. Without an
                       answers file the dialogs are asked at the terminal
                       when standard input is one ("help" there lists the
                       commands; a wrong one is asked again); otherwise a
                       dialog that comes up is an error. Answers left over
                       are reported as a warning.
  --list-menu          list the main menu after the packages added their
                       items: captions indented by level, [item name], and
                       -> the action behind an item
  --run-menu COMMAND   run a main-menu command: an item's name
                       ("ToolsOptionsItem") or its captions from the top,
                       joined by "|" ("Run|Install MTS Objects..."; "&"
                       optional); --project names the active project and
                       --answers answers its dialogs, as for --run-gallery;
                       --menu COMMAND is the same
  --transaction-server the host offers transaction-server support (off by
                       default, as none runs here): the multi-tier packages
                       then add the Run menu's "Install MTS Objects..." command
  --open FILE          open the project file FILE (a project of any
                       registered personality: <IdeProject Personality="...">
                       with its options, main source and file entries; a C#
                       .csproj or Visual Basic .vbproj MSBuild file) and
                       make it the active project
  --node-command PATH=CAPTION
                       run the command CAPTION of the opened project's tree
                       node PATH ("Project1.oproj/References/Acme.dll=Copy
                       Local"); may be given more than once
  --tree               print the opened project's tree: one node a line,
                       indented, with the check marks of its commands
  --save               save the opened project (after the node commands)
  --build              build the opened project with its personality's
                       compiler (C#: csc.exe, al.exe for satellites; Visual
                       Basic: vbc.exe, as the settings file's
                       [DotNetFramework] CSharpCompiler/VBCompiler name them,
                       else found in the framework folder or on PATH); the
                       compiler's messages are printed as the
                       message view shows them, then "Build succeeded." or
                       "Build failed." (exit status 1)
  --project-options    before a build, open the project options dialog of
                       the opened C# or Visual Basic project (its pages:
                       "TCSCompilerOptionsPage", "TVBCompilerOptionsPage");
                       --answers answers it, as for --run-gallery; OK writes
                       the options into the project file
  --compiler-library FILE
                       the managed compiler library to load at start-up; the
                       default is ../stand-ins/occ120il.so beside the
                       executable, which compiles with Free Pascal (fpc)
  --settings DIR       the folder where tools keep their settings files; the
                       default is $IDESUITE_SETTINGS, else ~/.config/idesuite

Editor:
  --highlight FILE     print the file's lines as the editor highlights them:
                       each line, then its spans (columns, token class, text)
                       by the highlighter of the file's editor type (.vb:
                       Visual Basic, from the basiclang package)

Form designer (run in the order given; components are named as on the first
form opened, or FORM.NAME for one on another form; dialogs are answered as
for --run-gallery):
  --open-form FILE     open a form file in the designer (may be repeated;
                       every open form's datasets are reachable)
  --verbs COMP         list the verbs of the component's editor, numbered
  --run-verb COMP=VERB run a verb, named by its number or its caption
                       (without "&" and "..."), e.g. CDS1="Create DataSet"
  --structure          print the structure view of every open form; (!)
                       after a node's caption marks a problem
  --drop SOURCE=TARGET drag SOURCE's node onto TARGET's in the structure view
  --values COMP.PROP   list the values the property's editor offers
  --set COMP.PROP=TEXT set a property through its editor
  --edit-property COMP.PROP
                       run the property editor's dialog
  --show DATASET       print a dataset's state and records
                       At the end the forms that changed are named.

VCL for .NET form designer (the formbridge package, its design assembly
Varnel.Studio.Vcl.Design.dll beside it; run in the order given):
  --net-open FILE      open a .nfm form file into its designer
  --net-components     list the components of every open form
  --net-properties COMP
                       select the component (COMP or FORM.COMP) and list its
                       properties with their values and types
  --net-set COMP.PROP=TEXT
                       set a property of the component through the designer
  --net-close FORM     close the form of that root name
                       At the end the open forms that changed are named.

Palette and form editor (run with the VCL for .NET gestures, in the order
given, over the forms open in the designer; COMP names a component of the
active form, FORM.COMP one of another form):
  --list-palette       list the palette's pages and items (class, id, hidden)
  --palette-drop ITEM[@X,Y]
                       drop the palette item (its name, class or id) on the
                       active form; with @X,Y it is dragged there as
                       "Orvane Component" data
  --form-components FORM
                       list the form's components through its form editor
  --get-prop COMP.PROP | COMP#N
                       print a property by name or by index, with its kind
  --set-prop COMP.PROP=VALUE | COMP#N=VALUE
                       set a property by name or by index
  --copy COMP          copy the component to the clipboard
  --paste FORM         paste the clipboard's component onto the form

Other:
  -h, --help           show this text

Exit status: 0 on success, 1 when a package or gesture fails, 2 for a bad
command line.
)";
}

}  // namespace idehost
