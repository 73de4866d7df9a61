/*
 * Reads a project's type library from an XML file, writes it back, and generates the source unit
 * that declares its GUIDs and interfaces. The library is found through the project's module list,
 * loaded into a TTypeLibrary, changed in memory and saved as a whole; no copy is kept between
 * calls, so the file is the shared state. Each save also rewrites the generated unit, as one
 * Pascal file or a C++ header and source, depending on the project's personality. The two
 * functions that change a project look up the CoClass first and throw ETypeLibraryError before
 * writing if it is absent.
 */
#include "platform/comwiz/TypeLibrary.h"
#include "platform/host/HostServices.h"
#include "platform/host/Personalities.h"
#include "platform/host/Projects.h"
#include "platform/xml/XMLDoc.h"

namespace comwiz {

namespace {

// Descriptions come from the user and land in comments: a comment must not
// be closed early, and a line break would end a "//" comment.
std::string CommentText(const std::string& s) {
  std::string r;
  for (char c : s) r += (c == '\r' || c == '\n') ? ' ' : c;
  r = rtl::StringReplace(r, "}", ")", {rtl::rfReplaceAll});
  r = rtl::StringReplace(r, "*/", "* /", {rtl::rfReplaceAll});
  return r;
}

const char* const CRLF = "\r\n";

// A personality whose modules are one file gets the Pascal unit, the others
// the C++ header and source.
bool IsPascalProject(host::IOTAProject* project) {
  // A null project or an unknown personality counts as not Pascal, so SaveTypeLibrary then writes
  // the C++ pair.
  if (!project) return false;
  std::optional<host::TPersonalityInfo> info = host::FindPersonality(project->GetPersonality());
  return info && info->HeaderExt.empty();
}

// "{00112233-4455-6677-8899-AABBCCDDEEFF}" as a C initializer.
std::string GuidInitializer(const std::string& text) {
  // The sample above gives {0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xaa, ... 0xff}}: three
  // padded numbers, then the last eight bytes in a nested brace, as the GUID struct is laid out.
  // Text that does not parse throws, so no broken initializer reaches the source.
  rtl::TGUID g;
  if (!rtl::TryStringToGUID(text, g)) throw ETypeLibraryError("The type library holds an invalid GUID: " + text);
  std::string s = rtl::Format("{0x%.8x, 0x%.4x, 0x%.4x, {", {static_cast<int64_t>(g.D1), static_cast<int64_t>(g.D2),
                                                             static_cast<int64_t>(g.D3)});
  for (int i = 0; i < 8; ++i) s += rtl::Format(i ? ", 0x%.2x" : "0x%.2x", {static_cast<int64_t>(g.D4[i])});
  return s + "}}";
}

// Adds the call to the host's log; without host services it does nothing.
void Record(const std::string& call) {
  if (host::THostServices* h = host::IDEServices()) h->Calls.push_back(call);
}

std::unique_ptr<TTypeLibrary> RequireLibrary(host::IOTAProject* project) {
  if (!project) throw ETypeLibraryError("There is no active project to add the COM object to");
  std::unique_ptr<TTypeLibrary> lib = TypeLibraryOf(project);
  if (!lib)
    throw ETypeLibraryError("The project " + project->GetFileName() +
                            " has no type library: COM objects belong in an ActiveX library project");
  return lib;
}

// The reference points into lib.CoClasses: it is valid while the library lives and the vector is
// not resized, and changes made through it are part of the next save.
TCoClassInfo& RequireCoClass(TTypeLibrary& lib, const std::string& name) {
  if (TCoClassInfo* c = lib.FindCoClass(name)) return *c;
  throw ETypeLibraryError("The type library " + lib.FileName + " has no CoClass " + name);
}

}  // namespace

// ---- the library file

std::unique_ptr<TTypeLibrary> TTypeLibrary::Load(const std::string& fileName) {
  // The full path is kept as FileName, because saving derives the folder of the generated unit
  // from it.
  std::string full = rtl::ExpandFileName(fileName);
  xml::PXMLDocument doc;
  try {
    doc = xml::LoadXMLData(host::ReadTextFile(full), full);
  } catch (const rtl::Exception& e) {
    // Read and parse failures are turned into ETypeLibraryError, so the user sees which library
    // failed along with the cause.
    throw ETypeLibraryError("Type library " + fileName + " cannot be read: " + e.Message);
  }
  xml::TXMLNode* root = doc->DocumentElement();
  if (!root || root->LocalName() != "TypeLibrary")
    throw ETypeLibraryError("Type library " + fileName + " is not a type library (no TypeLibrary element)");
  auto lib = std::make_unique<TTypeLibrary>();
  lib->FileName = full;
  lib->Name = root->GetAttribute("Name");
  lib->GUID = root->GetAttribute("GUID");
  // A missing Version attribute leaves the struct's default in place.
  if (root->HasAttribute("Version")) lib->Version = root->GetAttribute("Version");
  // The name is pasted into constants and the C++ namespace of the generated units, so it must be
  // an identifier.
  if (!rtl::IsValidIdent(lib->Name))
    throw ETypeLibraryError("Type library " + fileName + " has no valid name: '" + lib->Name + "'");
  for (xml::TXMLNode* n = root->FirstChildElement(); n; n = n->NextSiblingElement()) {
    if (n->LocalName() == "CoClass") {
      TCoClassInfo c;
      c.Name = n->GetAttribute("Name");
      c.GUID = n->GetAttribute("GUID");
      c.InterfaceName = n->GetAttribute("Interface");
      c.InterfaceGUID = n->GetAttribute("InterfaceGUID");
      c.ParentInterface = n->GetAttribute("Parent");
      c.Description = n->GetAttribute("Description");
      c.Instancing = n->GetAttribute("Instancing");
      c.ThreadingModel = n->GetAttribute("Threading");
      c.TransactionModel = n->GetAttribute("Transaction");
      // Any value but "True", in whatever case, switches event support off.
      c.EventSupport = rtl::SameText(n->GetAttribute("EventSupport"), "True");
      c.EventsGUID = n->GetAttribute("EventsGUID");
      c.FileName = n->GetAttribute("File");
      // Both names become declarations in the generated units; one bad CoClass rejects the whole
      // library.
      if (!rtl::IsValidIdent(c.Name) || !rtl::IsValidIdent(c.InterfaceName))
        throw ETypeLibraryError("Type library " + fileName + " has a CoClass without a valid name");
      lib->CoClasses.push_back(std::move(c));
    } else if (n->LocalName() == "Object") {
      lib->Objects.push_back({n->GetAttribute("CoClass"), n->GetAttribute("Unit")});
    }
  }
  return lib;
}

// The attribute names must match those Load reads, or a value is lost on the next load and save.
// Values are escaped, since a description may hold quotes or angle brackets.
std::string TTypeLibrary::ToXML() const {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<TypeLibrary Name=\"" + xml::EscapeAttribute(Name) + "\" GUID=\"" + xml::EscapeAttribute(GUID) + "\" Version=\"" + xml::EscapeAttribute(Version) +
       "\">\n";
  for (const TCoClassInfo& c : CoClasses) {
    s += "  <CoClass Name=\"" + xml::EscapeAttribute(c.Name) + "\" GUID=\"" + xml::EscapeAttribute(c.GUID) + "\" Interface=\"" +
         xml::EscapeAttribute(c.InterfaceName) + "\" InterfaceGUID=\"" + xml::EscapeAttribute(c.InterfaceGUID) + "\" Parent=\"" +
         xml::EscapeAttribute(c.ParentInterface) + "\" Description=\"" + xml::EscapeAttribute(c.Description) + "\" Instancing=\"" +
         xml::EscapeAttribute(c.Instancing) + "\" Threading=\"" + xml::EscapeAttribute(c.ThreadingModel) + "\" Transaction=\"" +
         xml::EscapeAttribute(c.TransactionModel) + "\" EventSupport=\"" + (c.EventSupport ? "True" : "False") + "\"";
    // Written only with event support on, so switching the option off drops the events GUID from
    // the file.
    if (c.EventSupport) s += " EventsGUID=\"" + xml::EscapeAttribute(c.EventsGUID) + "\"";
    s += " File=\"" + xml::EscapeAttribute(c.FileName) + "\"/>\n";
  }
  for (const TComObjectEntry& o : Objects)
    s += "  <Object CoClass=\"" + xml::EscapeAttribute(o.CoClass) + "\" Unit=\"" + xml::EscapeAttribute(o.UnitName) + "\"/>\n";
  s += "</TypeLibrary>\n";
  return s;
}

// Names match without regard to case, as Pascal identifiers do. The pointer goes stale once
// CoClasses grows or shrinks; null means not found.
TCoClassInfo* TTypeLibrary::FindCoClass(const std::string& name) {
  for (TCoClassInfo& c : CoClasses)
    if (rtl::SameText(c.Name, name)) return &c;
  return nullptr;
}

// ---- the library's unit

std::string TTypeLibrary::PascalUnitText() const {
  std::string s;
  auto line = [&](const std::string& t = {}) { s += t + CRLF; };
  bool appServer = false;
  // One CoClass derived from IAppServer is enough to need Midas in the uses clause, where that
  // interface is declared.
  for (const TCoClassInfo& c : CoClasses) appServer = appServer || rtl::SameText(c.ParentInterface, "IAppServer");
  line("unit " + UnitName() + ";");
  line();
  line("// The declarations of the type library " + Name + " (" + rtl::ExtractFileName(FileName) + "),");
  line("// written by the host whenever the library changes: edits here are lost.");
  line();
  line("{$WARN SYMBOL_PLATFORM OFF}");
  line();
  line("interface");
  line();
  line(std::string("uses ActiveX, Classes") + (appServer ? ", Midas;" : ";"));
  line();
  line("const");
  // Splits at the first dot: "2.5" gives 2 and 5, "3" gives 3 and 0, and an empty version falls
  // back to 1 and 0.
  std::string major = Version.substr(0, Version.find('.'));
  std::string minor = Version.find('.') == std::string::npos ? "0" : Version.substr(Version.find('.') + 1);
  line("  " + Name + "MajorVersion = " + (major.empty() ? "1" : major) + ";");
  line("  " + Name + "MinorVersion = " + (minor.empty() ? "0" : minor) + ";");
  line();
  line("  LIBID_" + Name + ": TGUID = '" + GUID + "';");
  for (const TCoClassInfo& c : CoClasses) {
    line();
    line("  IID_" + c.InterfaceName + ": TGUID = '" + c.InterfaceGUID + "';");
    if (c.EventSupport) line("  DIID_" + c.InterfaceName + "Events: TGUID = '" + c.EventsGUID + "';");
    line("  CLASS_" + c.Name + ": TGUID = '" + c.GUID + "';");
  }
  // A type section without declarations does not compile in Pascal, so an empty library gets none.
  // The const section needs no such test, as the version constants are there in every case.
  if (!CoClasses.empty()) {
    line();
    line("type");
    for (const TCoClassInfo& c : CoClasses) {
      line();
      if (!c.Description.empty()) line("  // " + CommentText(c.Description));
      line("  " + c.InterfaceName + " = interface(" + (c.ParentInterface.empty() ? "IDispatch" : c.ParentInterface) +
           ")");
      line("    ['" + c.InterfaceGUID + "']");
      line("  end;");
      if (c.EventSupport) {
        line();
        line("  " + c.InterfaceName + "Events = interface(IDispatch)");
        line("    ['" + c.EventsGUID + "']");
        line("  end;");
      }
      line();
      // Makes the CoClass name an alias of its interface, so it must follow the interface's
      // declaration.
      line("  " + c.Name + " = " + c.InterfaceName + ";");
    }
  }
  line();
  line("implementation");
  line();
  line("end.");
  return s;
}

// Declares the GUIDs as extern; CppSourceText defines them. Both must walk the same CoClasses
// under the same EventSupport test, or a declared GUID has no definition at link time.
std::string TTypeLibrary::CppHeaderText() const {
  std::string s;
  auto line = [&](const std::string& t = {}) { s += t + CRLF; };
  std::string guard = UnitName() + "H";
  line("// The declarations of the type library " + Name + " (" + rtl::ExtractFileName(FileName) + "),");
  line("// written by the host whenever the library changes: edits here are lost.");
  line("#ifndef " + guard);
  line("#define " + guard);
  line();
  line("#include <ActiveX.h>");
  line("#include <Midas.h>");
  line();
  line("namespace " + Name + "_tlb {");
  line();
  line("extern const GUID LIBID_" + Name + ";");
  for (const TCoClassInfo& c : CoClasses) {
    line("extern const GUID IID_" + c.InterfaceName + ";");
    if (c.EventSupport) line("extern const GUID DIID_" + c.InterfaceName + "Events;");
    line("extern const GUID CLSID_" + c.Name + ";");
  }
  for (const TCoClassInfo& c : CoClasses) {
    line();
    if (!c.Description.empty()) line("// " + CommentText(c.Description));
    line("struct " + c.InterfaceName + " : public " + (c.ParentInterface.empty() ? "IDispatch" : c.ParentInterface) +
         " {};");
    if (c.EventSupport) line("struct " + c.InterfaceName + "Events : public IDispatch {};");
  }
  line();
  line("}  // namespace " + Name + "_tlb");
  line();
  // Lets units that include the header use the interfaces and GUIDs without the namespace prefix.
  line("using namespace " + Name + "_tlb;");
  line();
  line("#endif");
  return s;
}

std::string TTypeLibrary::CppSourceText() const {
  std::string s;
  auto line = [&](const std::string& t = {}) { s += t + CRLF; };
  line("// The GUIDs of the type library " + Name + ", written by the host: edits here are lost.");
  // The header has to come first: a namespace-level const is local to its file in C++ unless an
  // earlier extern declaration gives it external linkage.
  line("#include \"" + UnitName() + ".h\"");
  line();
  line("namespace " + Name + "_tlb {");
  line();
  line("const GUID LIBID_" + Name + " = " + GuidInitializer(GUID) + ";");
  for (const TCoClassInfo& c : CoClasses) {
    line("const GUID IID_" + c.InterfaceName + " = " + GuidInitializer(c.InterfaceGUID) + ";");
    if (c.EventSupport) line("const GUID DIID_" + c.InterfaceName + "Events = " + GuidInitializer(c.EventsGUID) + ";");
    line("const GUID CLSID_" + c.Name + " = " + GuidInitializer(c.GUID) + ";");
  }
  line();
  line("}  // namespace " + Name + "_tlb");
  return s;
}

// ---- projects

std::string TypeLibraryFileOf(host::IOTAProject* project) {
  // The first module with the extension .tlb wins, whatever its case. An empty result means a null
  // project or no such module.
  if (!project) return {};
  for (int i = 0, n = project->GetModuleCount(); i < n; ++i)
    if (auto m = project->GetModule(i); m && rtl::SameText(rtl::ExtractFileExt(m->GetFileName()), ".tlb"))
      return rtl::FindFileNoCase(m->GetFileName());
  return {};
}

// Null means there is no library or its file is not on disk; a file that exists but cannot be read
// as a library throws from Load instead. Callers must handle both.
std::unique_ptr<TTypeLibrary> TypeLibraryOf(host::IOTAProject* project) {
  std::string file = TypeLibraryFileOf(project);
  if (file.empty() || !rtl::FileExists(file)) return nullptr;
  return TTypeLibrary::Load(file);
}

// Writes the library first, then the generated unit beside it, replacing earlier contents. Writing
// goes through the host when it is running and straight to disk otherwise.
void SaveTypeLibrary(host::IOTAProject* project, const TTypeLibrary& library) {
  host::THostServices* host = host::IDEServices();
  auto write = [&](const std::string& file, const std::string& text) {
    if (host)
      host->WriteHostFile(file, text);
    else
      host::WriteTextFileSafely(file, text);
  };
  // ExtractFilePath keeps the trailing delimiter, so file names can be appended directly.
  std::string folder = rtl::ExtractFilePath(library.FileName);
  write(library.FileName, library.ToXML());
  if (IsPascalProject(project)) {
    write(folder + library.UnitName() + ".pas", library.PascalUnitText());
  } else {
    write(folder + library.UnitName() + ".h", library.CppHeaderText());
    write(folder + library.UnitName() + ".cpp", library.CppSourceText());
  }
}

com::IPtr<host::IOTAProject> TypeLibActiveProject() { return host::GetActiveProject(); }

void AddComObjectToProject(host::IOTAProject* project, const std::string& coClassName, const std::string& unitName) {
  std::unique_ptr<TTypeLibrary> lib = RequireLibrary(project);
  // Called just for its exception: an unknown CoClass stops here, before anything is changed or
  // saved.
  RequireCoClass(*lib, coClassName);
  bool listed = false;
  // An existing entry gets the new unit name instead of a second entry, so adding "Account" with
  // Unit1 and later with Unit2 leaves one object, in Unit2.
  for (TComObjectEntry& o : lib->Objects)
    if (rtl::SameText(o.CoClass, coClassName)) {
      o.UnitName = unitName;
      listed = true;
    }
  if (!listed) lib->Objects.push_back({coClassName, unitName});
  SaveTypeLibrary(project, *lib);
  // Logged after the save, so a failed call leaves no record.
  Record("AddComObjectToProject " + coClassName + " " + unitName);
}

// The unit must already be among the project's modules, since its path is taken from there.
void UpdateFileCoClassInfo(host::IOTAProject* project, const std::string& unitName, const std::string& coClassName) {
  std::unique_ptr<TTypeLibrary> lib = RequireLibrary(project);
  TCoClassInfo& c = RequireCoClass(*lib, coClassName);
  // The unit's implementation file as the project lists it.
  std::string file;
  // Stops at the first match. For unit "Unit1" both "Unit1.pas" and "Unit1.cpp" qualify, with case
  // ignored, while "Unit1.h" is passed over by its extension.
  for (int i = 0, n = project->GetModuleCount(); i < n && file.empty(); ++i) {
    auto m = project->GetModule(i);
    if (!m) continue;
    std::string ext = rtl::ExtractFileExt(m->GetFileName());
    if (rtl::SameText(rtl::ChangeFileExt(rtl::ExtractFileName(m->GetFileName()), ""), unitName) &&
        (rtl::SameText(ext, ".pas") || rtl::SameText(ext, ".cpp")))
      file = m->GetFileName();
  }
  if (file.empty())
    throw ETypeLibraryError("The project " + project->GetFileName() + " has no unit " + unitName);
  // Stored relative to the library's folder, so the entry still holds when the project tree is
  // moved. A unit beside the library is stored as its bare file name.
  c.FileName = rtl::ExtractRelativePath(rtl::ExtractFilePath(lib->FileName), file);
  SaveTypeLibrary(project, *lib);
  Record("UpdateFileCoClassInfo " + unitName + " " + coClassName);
}

}  // namespace comwiz
