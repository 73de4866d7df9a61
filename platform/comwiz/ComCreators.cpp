/*
 * Supplies the file names and source texts of a new COM object's module. The base creator places
 * the files in the active project's folder. C++ creators expand template files through a filter
 * loaded with the object's values, while Pascal creators fill indexed placeholders in line tables
 * kept here. The type library is looked up again when it is needed: Pascal sources cannot be built
 * without one, whereas the C++ constructor goes on with an empty type-library unit name. Small
 * helpers translate enumeration values to names and back.
 */
#include "platform/comwiz/ComCreators.h"
#include "platform/comwiz/TypeLibrary.h"
#include "platform/rtl/Resources.h"

namespace comwiz {

namespace {

// Both tables are indexed by enumeration value, so their order must follow TClassInstancing and
// TThreadingModel. A new enumerator needs an entry here and a higher loop limit in the matching
// FromName function.
const char* const kInstancingNames[] = {"ciInternal", "ciSingleInstance", "ciMultiInstance"};
const char* const kThreadingNames[] = {"tmSingle", "tmApartment", "tmFree", "tmBoth", "tmNeutral"};

// The host's own Pascal units, joined with CR LF: a plain automation object
// and a plain remote data module. The arguments are those of the package
// templates (unit, CoClass, instancing, type-library unit, threading model,
// then for the automation object the interface list, class body and
// implementation text).
const char* const kPascalAutoObject[] = {
    "unit %0:s;",
    "{$WARN SYMBOL_PLATFORM OFF}",
    "",
    "interface",
    "",
    "uses",
    "  ComObj, ActiveX, %3:s, StdVcl;",
    "",
    "type",
    "  T%1:s = class(TAutoObject, %5:s)",
    "  %6:s",
    "  end;",
    "",
    "implementation",
    "",
    "uses ComServ;%7:s",
    "",
    "initialization",
    "  TAutoObjectFactory.Create(ComServer, T%1:s, Class_%1:s,",
    "    %2:s, %4:s);",
    "end.",
};

// Uses only %0 to %4, so GetSource passes five arguments and 4 as the highest index. In the
// generated UpdateRegistry, unregistering undoes the steps in reverse: transports are disabled
// before the inherited call, just as they were enabled after it.
const char* const kPascalRemoteDataModule[] = {
    "unit %0:s;",
    "{$WARN SYMBOL_PLATFORM OFF}",
    "",
    "interface",
    "",
    "uses",
    "  Windows, Messages, SysUtils, Classes, ComServ, ComObj, VCLCom, DataBkr,",
    "  DBClient, %3:s, StdVcl;",
    "",
    "type",
    "  T%1:s = class(TRemoteDataModule, I%1:s)",
    "  private",
    "    { Private declarations }",
    "  protected",
    "    class procedure UpdateRegistry(Register: Boolean; const ClassID, ProgID: string); override;",
    "  public",
    "    { Public declarations }",
    "  end;",
    "",
    "implementation",
    "",
    "{$R *.OFM}",
    "",
    "class procedure T%1:s.UpdateRegistry(Register: Boolean; const ClassID, ProgID: string);",
    "begin",
    "  if Register then",
    "  begin",
    "    inherited UpdateRegistry(Register, ClassID, ProgID);",
    "    EnableSocketTransport(ClassID);",
    "    EnableWebTransport(ClassID);",
    "  end else",
    "  begin",
    "    DisableSocketTransport(ClassID);",
    "    DisableWebTransport(ClassID);",
    "    inherited UpdateRegistry(Register, ClassID, ProgID);",
    "  end;",
    "end;",
    "",
    "initialization",
    "  TComponentFactory.Create(ComServer, T%1:s,",
    "    Class_%1:s, %2:s, %4:s);",
    "end.",
};

// The array is taken by reference so that N is deduced and no count has to be kept. The last line
// gets its CR LF too.
template <size_t N>
std::string JoinLines(const char* const (&lines)[N]) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// Throws instead of returning null, so callers can use the result without a check. `what`
// completes the message, as in "The remote data module needs an active project...".
std::unique_ptr<TTypeLibrary> RequireLibrary(const char* what) {
  com::IPtr<host::IOTAProject> project = TypeLibActiveProject();
  std::unique_ptr<TTypeLibrary> lib = project ? TypeLibraryOf(project.get()) : nullptr;
  if (!lib)
    throw host::EToolsAPIError(std::string("The ") + what +
                         " needs an active project with a type library (an ActiveX library project)");
  return lib;
}

// The result ends in a separator on both paths, so callers append a file name directly. A project
// without a file name falls back to the current directory.
std::string ProjectFolder() {
  com::IPtr<host::IOTAProject> project = TypeLibActiveProject();
  if (project && !project->GetFileName().empty())
    return rtl::ExtractFilePath(rtl::ExpandFileName(project->GetFileName()));
  return rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir());
}

}  // namespace

// A const array at namespace scope would be private to this unit; the extern declaration in the
// header is what lets other units link to it.
const char* const FALSETRUE[2] = {"FALSE", "TRUE"};

// The value indexes the table unchecked, so it must be one of the declared enumerators. Numbers
// from outside have to be checked before the cast.
std::string ClassInstancingName(TClassInstancing value) { return kInstancingNames[value]; }
std::string ThreadingModelName(TThreadingModel value) { return kThreadingNames[value]; }

// The -1 for an unknown name must not reach ClassInstancingName. The wizard dialog turns it into
// 0, the first choice.
int ClassInstancingFromName(const std::string& name) {
  for (int i = 0; i < 3; ++i)
    if (rtl::SameText(name, kInstancingNames[i])) return i;
  return -1;
}

int ThreadingModelFromName(const std::string& name) {
  for (int i = 0; i < 5; ++i)
    if (rtl::SameText(name, kThreadingNames[i])) return i;
  return -1;
}

// "cpp" is appended directly, so the host's directory has to end in a separator already. Without
// the environment service the result is the relative folder "cpp".
std::string CppTemplateDirectory() {
  std::string dir;
  com::IPtr<host::IIdeEnvironmentServices> env;
  if (com::Supports(host::VarnelIDEServices, env)) dir = env->GetTemplateDirectory();
  return rtl::IncludeTrailingPathDelimiter(dir + "cpp");
}

// ---- TComObjectCreator

TComObjectCreator::TComObjectCreator(std::string unitName, std::string coClassName, std::string threadingModel)
    : FUnitName(std::move(unitName)),
      FCoClassName(std::move(coClassName)),
      FThreadingModel(std::move(threadingModel)),
      FFormName(FCoClassName) {}

com::IPtr<host::IOTAProject> TComObjectCreator::GetOwner() { return TypeLibActiveProject(); }

std::string TComObjectCreator::GetImplFileName() { return ProjectFolder() + FUnitName + ImplExtension(); }

// An empty name stands for no header, which is the case for Pascal units.
std::string TComObjectCreator::GetIntfFileName() {
  return ImplExtension() == ".cpp" ? ProjectFolder() + FUnitName + ".h" : std::string();
}

// GetFormName decides whether there is a form; the base class names none and so gets null here.
// For a form named Orders the text starts with "object Orders: TOrders", which has to match the
// class name in the generated unit.
com::IPtr<host::IOTAFile> TComObjectCreator::NewFormFile() {
  std::string form = GetFormName();
  if (form.empty()) return nullptr;
  return host::StringToIOTAFile("object " + form + ": T" + form +
                          "\r\n  OldCreateOrder = False\r\n  Height = 150\r\n  Width = 215\r\nend\r\n");
}

// ---- C++

TCppAutoObjectCreator::TCppAutoObjectCreator(const std::string& unitName, const std::string& coClassName,
                                             const std::string& instancing, const std::string& threadingModel,
                                             const std::string& description, bool option,
                                             const std::string& eventsInterface, bool objectMapEntry)
    : TComObjectCreator(unitName, coClassName, threadingModel), FFilter(host::CoExpertFilter()) {
  // Stays empty when there is no project or no type library; the constructor does not treat that
  // as an error.
  std::string tlbUnit;
  if (com::IPtr<host::IOTAProject> project = TypeLibActiveProject())
    if (auto lib = TypeLibraryOf(project.get())) tlbUnit = lib->UnitName();
  // These variables hold for every file the creator expands; those that differ per file are set in
  // FilterExpertFile. A CoClass named Orders gives the class TOrders and the interface IOrders.
  FFilter->SetVariable("UnitName", unitName);
  FFilter->SetVariable("CoClassName", coClassName);
  FFilter->SetVariable("ClassName", "T" + coClassName);
  FFilter->SetVariable("InterfaceName", "I" + coClassName);
  FFilter->SetVariable("Instancing", instancing);
  FFilter->SetVariable("ThreadingModel", threadingModel);
  // The description lands in a line comment: one line only.
  std::string oneLine = description;
  // A line break would end the comment early and leave the rest of the description to be compiled
  // as code. Each character is replaced separately, so a CR LF pair becomes two spaces.
  for (char& ch : oneLine)
    if (ch == '\r' || ch == '\n') ch = ' ';
  FFilter->SetVariable("Description", oneLine);
  FFilter->SetVariable("EventSupport", FalseTrue(option));
  FFilter->SetVariable("EventsInterface", eventsInterface);
  FFilter->SetVariable("ObjectMap", FalseTrue(objectMapEntry));
  FFilter->SetVariable("TypeLibUnit", tlbUnit);
}

std::string TCppAutoObjectCreator::FilterExpertFile(const std::string& templateFile, const std::string& name,
                                                    const std::string& ext) {
  // Set again on each call because one filter serves both the header and the source, and the
  // values of the previous file would otherwise remain. The ancestor is also read here and not in
  // the constructor, where a virtual call would not reach a derived class's override.
  FFilter->SetVariable("FileName", name + ext);
  FFilter->SetVariable("HeaderName", name + ".h");
  FFilter->SetVariable("Ancestor", GetAncestorName());
  return FFilter->ExpandTemplateFile(templateFile, CppTemplateDirectory());
}

// ---- Pascal

TPascalAutomationCreator::TPascalAutomationCreator(const std::string& unitName, const std::string& coClassName,
                                                   const std::string& instancing, const std::string& threadingModel,
                                                   bool option)
    : TPascalCoClassCreator(unitName, coClassName, threadingModel), FInstancing(instancing), FOption(option) {}

// Computes every text afresh, so calling it again cannot append the event code twice.
void TPascalAutomationCreator::CreateCodeGenStrings() {
  std::unique_ptr<TTypeLibrary> lib = RequireLibrary("automation object");
  // The CoClass is normally not in the library yet, because the wizard adds it only after the
  // module has been created. The name is then built from the class name, Orders giving IOrders,
  // the same rule the wizard uses for its own entry.
  TCoClassInfo* c = lib->FindCoClass(FCoClassName);
  std::string intf = c ? c->InterfaceName : "I" + FCoClassName;
  FInstancingText = FInstancing;
  FTypeLibUnit = lib->UnitName();
  FInterfaceList = intf;
  FClassBody = "protected";
  FImplText.clear();
  // For IOrders the field has the type IOrdersEvents. The implementation text follows "uses
  // ComServ;" on the same template line, so it begins with its own line breaks and ends without
  // one, which JoinLines supplies.
  if (FOption) {
    // Event support: the object keeps the client's sink for the events interface.
    FClassBody += "\r\n    FEvents: " + intf + "Events;" +
                  "\r\n    procedure EventSinkChanged(const EventSink: IUnknown); override;";
    FImplText = "\r\n\r\nprocedure T" + FCoClassName + ".EventSinkChanged(const EventSink: IUnknown);\r\nbegin\r\n" +
                "  FEvents := EventSink as " + intf + "Events;\r\nend;";
  }
}

com::IPtr<host::IOTAFile> TPascalAutomationCreator::GetSource() {
  CreateCodeGenStrings();
  // The argument order is fixed by the placeholder numbers %0 to %7; moving one argument means
  // renumbering the template.
  return host::StringToIOTAFile(FormatSource(JoinLines(kPascalAutoObject),
                                       {FUnitName, FCoClassName, FInstancingText, FTypeLibUnit, FThreadingModel,
                                        FInterfaceList, FClassBody, FImplText},
                                       7));
}

TPascalRemoteDataModuleCreator::TPascalRemoteDataModuleCreator(const std::string& unitName,
                                                               const std::string& coClassName,
                                                               const std::string& instancing,
                                                               const std::string& threadingModel)
    : TPascalCoClassCreator(unitName, coClassName, threadingModel), FInstancing(instancing) {}

com::IPtr<host::IOTAFile> TPascalRemoteDataModuleCreator::GetSource() {
  std::unique_ptr<TTypeLibrary> lib = RequireLibrary("remote data module");
  return host::StringToIOTAFile(FormatSource(JoinLines(kPascalRemoteDataModule),
                                       {FUnitName, FCoClassName, FInstancing, lib->UnitName(), FThreadingModel}, 4));
}

// ---- templates in resources

std::vector<std::string> InitModuleSources(const std::string& resourceName, int highestIndex) {
  const rtl::TResourceEntry* res = rtl::FindResource(resourceName);
  if (!res) throw rtl::EResNotFound("Resource " + resourceName + " not found");
  std::string_view bytes = res->Bytes();
  std::vector<std::string> table;
  size_t start = 0;
  // Only text ended by a bar counts as a template. With highestIndex 1, "a|b|" yields "a" and "b",
  // while "a|b" throws after finding one. Anything after the last template needed is ignored.
  while (static_cast<int>(table.size()) <= highestIndex) {
    size_t bar = bytes.find('|', start);
    if (bar == std::string_view::npos)
      throw host::EToolsAPIError("Resource " + resourceName + " holds " + std::to_string(table.size()) +
                           " source templates, not " + std::to_string(highestIndex + 1));
    table.emplace_back(bytes.substr(start, bar - start));
    start = bar + 1;
  }
  return table;
}

std::string FormatSource(const std::string& text, const std::vector<std::string>& args, int highestIndex) {
  // Too many arguments are refused as well as too few, so a template and its argument list that
  // have drifted apart fail here. The count concerns arguments, not placeholders: %1:s may occur
  // many times in one text.
  if (static_cast<int>(args.size()) != highestIndex + 1)
    throw host::EToolsAPIError("A source template needs " + std::to_string(highestIndex + 1) + " arguments, not " +
                         std::to_string(args.size()));
  std::vector<rtl::TVarRec> recs;
  recs.reserve(args.size());
  for (const std::string& a : args) recs.emplace_back(a);
  return rtl::Format(text, recs);
}

}  // namespace comwiz
