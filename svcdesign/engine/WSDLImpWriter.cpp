/*
 * Builds the source text generated from an imported WSDL document in memory and saves it to disk.
 * Init must come first: it stores the importer, has names mapped and validated and sets the output
 * name. WriteIntf then drives the output, walking the importer's types and port types several
 * times with a pass set that tells the per-item steps which part to emit. Text collects in FData
 * until WriteToFile saves it. Global_WSDLGenFlags is read throughout, so its flags should stay the
 * same during a run. Registration trackers gather headers and faults per class, and an optional
 * XML log lists the types.
 */
#include "svcdesign/engine/WSDLImpWriter.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/soap/InvokeRegistry.h"
#include "platform/xml/XMLDoc.h"
#include "svcdesign/engine/WSDLImpConst.h"

namespace svcdesign {

// When set, WriteWSDLInfo puts the importer's option names where the date would stand, so the
// header text does not change with the clock.
bool NoDateStamp = false;
// Indexed by a condition such as i > 0: the first item gets an empty separator, later ones the
// real one.
const char* const Commas[2] = {"", ", "};
const char* const SemiStr[2] = {"", "; "};
// Indexed by the numeric value of XMLItemInfo, as WSDLTypeFlagMark is by the type flag. The order
// here must follow those enums, or TypeSummary prints the wrong marks.
const char* const XMLItemInfoAbbrev[10] = {"Gbl", "Pred", "Elm", "Cplx", "Smpl", "Attr", "Ubnd", "Alias", "Nlbl", "Mxd"};
const char* const WSDLTypeFlagMark[5] = {"", "[Lit]", "[Flt]", "[Hdr]", "[A]"};
// Entry i names bit i of the importer's option set; WriteWSDLInfo passes the raw bits to
// JoinNames.
const char* const WSDLImporterOptsStr[10] = {"DataModule", "Doc-style", "Opt", "Unbnd", "Nilbl",
                                              "Unql",       "Attr",      "Text", "Any",   "Ref"};

namespace {

const char* const StarLine = "// ************************************************************************ //";

bool Flag(WSDLGenFlags f) { return Global_WSDLGenFlags.Contains(f); }

std::string LocalDateTime() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The format needs 19 characters for a four-digit year, well within the buffer.
  char buf[64];
  std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
  return buf;
}

// Bit i of bits selects names[i]. With names a, b, c, bits 5 and separator ", " the result is "a,
// c". Bits at or above count are ignored, and count must not exceed 64 because of the shift.
std::string JoinNames(const char* const* names, int count, uint64_t bits, const char* sep) {
  std::string r;
  for (int i = 0; i < count; ++i)
    if ((bits >> i) & 1u) {
      if (!r.empty()) r += sep;
      r += names[i];
    }
  return r;
}


// Debug-log files this process created; only those are ever rewritten.
std::set<std::string>& CreatedLogs() {
  // One set for the whole process, so a second run that wants the same log name finds the entry
  // and overwrites its own file instead of moving on to a numbered name.
  static std::set<std::string> s;
  return s;
}

// Opens the debug log for writing without truncating a file somebody else
// made: a name taken by such a file moves on to "<name>.1.xml", "<name>.2.xml", ...
int OpenDebugLog(const std::string& wanted, std::string& actual) {
  std::string base = wanted, ext;
  size_t dot = wanted.find_last_of('.');
  size_t slash = wanted.find_last_of("/\\");
  // A dot counts as the start of the extension only after the last slash. "out/log.xml" splits
  // into "out/log" and ".xml", while "out.d/log" has no extension and moves on to "out.d/log.1".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    base = wanted.substr(0, dot);
    ext = wanted.substr(dot);
  }
  // Tries the wanted name and then the numbers 1 to 999.
  for (int n = 0; n < 1000; ++n) {
    actual = n == 0 ? wanted : base + "." + std::to_string(n) + ext;
    if (CreatedLogs().count(actual)) {
      // O_TRUNC is used only for a name in CreatedLogs. O_NOFOLLOW makes the open fail if a
      // symbolic link now stands at that name.
      int fd = ::open(actual.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
      if (fd >= 0) return fd;
      // A log deleted since it was created is forgotten and made anew below. Another error ends
      // the search, with errno left for the caller to report.
      if (errno != ENOENT) return -1;
      CreatedLogs().erase(actual);
    }
    // O_EXCL joins the existence test and the creation in one step, so a file that appears in
    // between gives EEXIST rather than being overwritten.
    int fd = ::open(actual.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      CreatedLogs().insert(actual);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  // Sets the reason explicitly, because the caller builds its error message from errno.
  errno = EEXIST;
  return -1;
}

// The debug log's text file: writes and flushes at once, raises EInOutError.
class TCheapTextFile {
public:
  explicit TCheapTextFile(const std::string& wanted) {
    FFd = OpenDebugLog(wanted, FFileName);
    // FFileName already holds the last name tried, so the exception names that file and not the
    // one first asked for.
    if (FFd < 0) Fail();
  }
  ~TCheapTextFile() {
    if (FFd >= 0) ::close(FFd);
  }
  void Write(const std::string& s) {
    size_t done = 0;
    // write may accept only part of the data, so the loop goes on from the first unwritten byte. A
    // call interrupted by a signal is repeated.
    while (done < s.size()) {
      ssize_t n = ::write(FFd, s.data() + done, s.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail();
      }
      done += static_cast<size_t>(n);
    }
  }
  const std::string& FileName() const { return FFileName; }

private:
  [[noreturn]] void Fail() {
    // Saved first, since building the message could change errno.
    int e = errno;
    throw rtl::EInOutError(std::string("I/O error: ") + std::strerror(e) + " (" + FFileName + ")", e);
  }
  int FFd = -1;
  std::string FFileName;
};

// One element of the debug log: the start tag on creation, the end tag on release.
class TCheapXMLWriter {
public:
  TCheapXMLWriter(TCheapTextFile& f, std::string name, const std::vector<std::pair<std::string, std::string>>& attrs)
      : FFile(f), FName(std::move(name)), FUncaught(std::uncaught_exceptions()) {
    std::string s = "<" + FName;
    // An attribute with an empty name is left out. WriteDebug relies on this to drop "base" for a
    // type without a base type.
    for (const auto& [n, v] : attrs)
      if (!n.empty()) s += " " + n + "=\"" + xml::EscapeAttribute(v) + "\"";
    FFile.Write(s + ">\r\n");
  }
  // An error already on its way out is not hidden by a second one.
  ~TCheapXMLWriter() noexcept(false) {
    // Compares the number of exceptions in flight with the number at construction. A higher count
    // means this scope is being unwound by an error, and a throw from Write would then end the
    // program. The destructor is marked noexcept(false) so that a write error in normal use still
    // reaches the caller.
    if (std::uncaught_exceptions() > FUncaught) return;
    FFile.Write("</" + FName + ">\r\n");
  }

private:
  TCheapTextFile& FFile;
  std::string FName;
  int FUncaught;
};

bool SameTextA(const std::string& a, const std::string& b) { return rtl::SameText(a, b); }

}  // namespace

// Optional replacement for the clock: when set, WriteWSDLInfo prints its result instead of
// LocalDateTime.
std::string (*TWSDLWriter::DateTimeText)() = nullptr;

// ---- free routines ----

std::string LineCommentText(const std::string& Text) {
  std::string r;
  r.reserve(Text.size());
  for (unsigned char c : Text) r += (c < 0x20 || c == 0x7f) ? ' ' : static_cast<char>(c);
  // In C++ a line comment that ends in a backslash takes in the next line, so a space is put after
  // it.
  if (!r.empty() && r.back() == '\\') r += ' ';
  return r;
}

std::string SetToStr(const std::vector<std::string>& Names, uint32_t Value, SetToStrOpts Options) {
  std::string r;
  bool first = true;
  for (int i = 0; i < 32; ++i) {
    if (!((Value >> i) & 1u)) continue;
    // A bit without a name is shown by its number. Names A and B with value 5 (bits 0 and 2) give
    // "A,2" under stsComma, and "[A,2]" with stsBrackets as well.
    std::string name = static_cast<size_t>(i) < Names.size() ? Names[static_cast<size_t>(i)] : std::to_string(i);
    if (Options.Contains(stsComma) && !first) r += ",";
    if (Options.Contains(stsInsertion)) r += "<< ";
    r += name;
    first = false;
  }
  if (Options.Contains(stsBrackets)) r = "[" + r + "]";
  return r;
}

std::string SetToStr(PTypeInfo TypeInfo, uint32_t Value, SetToStrOpts Options) {
  // Without type information every set bit is printed as a number.
  static const std::vector<std::string> none;
  return SetToStr(TypeInfo ? TypeInfo->EnumNames() : none, Value, Options);
}

std::string SetToStr(PTypeInfo TypeInfo, uint32_t Value, bool Brackets) {
  SetToStrOpts o{stsComma};
  if (Brackets) o += stsBrackets;
  return SetToStr(TypeInfo, Value, o);
}

// Server code and port types flagged pfAppServerSOAP get no factory. Otherwise service and port
// together win over a plain URL; if only one of the two is known, the choice falls through to the
// URL test.
FactProcType WriteFactory(const IPtr<IWSDLPortType>& PortType) {
  if (Flag(wfServer) || (PortType->GetFlags() & pfAppServerSOAP)) return ftNone;
  if (!PortType->GetService().empty() && !PortType->GetPort().empty()) return ftWSDLURL;
  if (!PortType->GetURL().empty()) return ftURL;
  return ftNoURL;
}

void AddHeadersForOperation(const IPtr<IWSDLOperation>& Operation, TRegTracker& Tracker) {
  for (const IPtr<IWSDLPart>& part : Operation->GetHeaders()) {
    const char* mt = nullptr;
    switch (part->GetPartType()) {
      case pIn: mt = "hmtRequest"; break;
      case pOut: mt = "hmtResponse"; break;
      case pInOut: mt = "hmtAll"; break;
      // Part types other than these leave mt null, and the part is skipped below, as is a part
      // without a data type.
      default: break;
    }
    IPtr<IWSDLType> type = part->GetDataType();
    if (!mt || !type) continue;
    Tracker.AddItem(type->GetLangName(), Operation->GetName(), type->GetNamespace(), mt, part->GetRequired());
  }
}

void AddFaultsForOperation(const IPtr<IWSDLOperation>& Operation, TRegTracker& Tracker) {
  // The part is named after the message part ("fault", "detail", ...); the
  // class to register is its data type.
  for (const IPtr<IWSDLPart>& part : Operation->GetFaults()) {
    IPtr<IWSDLType> type = part->GetDataType();
    // A fault without a data type is registered under the names of the part itself.
    Tracker.AddItem(type ? type->GetLangName() : part->GetLangName(), Operation->GetName(),
                    type ? type->GetNamespace() : part->GetNamespace(), "hmtAll", false);
  }
}

// ---- registration tracker ----

TMethodItem* TMethodList::Find(const std::string& MethodName) const {
  for (const auto& m : FItems)
    if (SameTextA(m->MethodName, MethodName)) return m.get();
  return nullptr;
}

TMethodItem* TMethodList::Add(const std::string& MethodName, const std::string& MethodType, bool Required) {
  // Each item has its own heap block, so pointers handed out earlier stay valid when the vector
  // grows.
  FItems.push_back(std::make_unique<TMethodItem>(TMethodItem{MethodName, MethodType, Required}));
  return FItems.back().get();
}

THeaderItem* TRegTracker::Find(const std::string& TypeName) const {
  for (const auto& h : FItems)
    if (SameTextA(h->TypeName, TypeName)) return h.get();
  return nullptr;
}

// Keeps one entry per class name, each with one entry per method name. The namespace comes from
// the first call for a class; later calls do not change it.
void TRegTracker::AddItem(const std::string& TypeName, const std::string& MethodName, const std::string& Namespace,
                          const std::string& MethodType, bool Required) {
  THeaderItem* h = Find(TypeName);
  if (!h) {
    FItems.push_back(std::make_unique<THeaderItem>());
    h = FItems.back().get();
    h->TypeName = TypeName;
    h->Namespace = Namespace;
    h->Methods.Add(MethodName, MethodType, Required);
    return;
  }
  if (TMethodItem* m = h->Methods.Find(MethodName)) {
    // A second report for the same class and method widens the entry to both directions. A header
    // seen as hmtRequest and then as hmtResponse for one operation ends as a single hmtAll entry,
    // and Required takes the value of the last call.
    m->MethodType = "hmtAll";
    m->Required = Required;
  } else {
    h->Methods.Add(MethodName, MethodType, Required);
  }
}

void TRegTracker::WriteRegistration(const std::string& InterfaceName, const IWSDLOperationArray& Operations,
                                    TWSDLWriter& Writer) {
  for (const auto& h : FItems) {
    const TMethodList& ms = h->Methods;
    // One line for the class is enough only when there are as many method entries as operations
    // and they agree in type and Required. With three operations, a required hmtRequest header on
    // all three gives one line; on two of them it gives the general line below and two method
    // lines.
    bool uniform = ms.Count() == static_cast<int>(Operations.size()) && ms.Count() > 0;
    for (int i = 1; uniform && i < ms.Count(); ++i)
      uniform = ms.Item(i)->MethodType == ms.Item(0)->MethodType && ms.Item(i)->Required == ms.Item(0)->Required;
    if (uniform) {
      Writer.WriteFmt(FClassFormat, {InterfaceName, h->TypeName, ms.Item(0)->MethodType,
                                     ms.Item(0)->Required ? "True" : "False"});
      continue;
    }
    // The general class line uses the widest type and no requirement; the method lines that follow
    // carry the details.
    Writer.WriteFmt(FClassFormat, {InterfaceName, h->TypeName, "hmtAll", "False"});
    for (int i = 0; i < ms.Count(); ++i) {
      const TMethodItem* m = ms.Item(i);
      // Only header registrations pass type and Required to the method format, so FMethodFormat
      // must match FTrackType in its arguments.
      if (FTrackType == rtHeader)
        Writer.WriteFmt(FMethodFormat, {InterfaceName, h->TypeName, Writer.Escape(m->MethodName), m->MethodType,
                                        m->Required ? "True" : "False"});
      else
        Writer.WriteFmt(FMethodFormat, {InterfaceName, h->TypeName, Writer.Escape(m->MethodName)});
    }
  }
}

// ---- the writer: text ----

TWSDLWriter::~TWSDLWriter() = default;

void TWSDLWriter::Write(const void* Buffer, size_t Count) {
  FData.append(static_cast<const char*>(Buffer), Count);
}

void TWSDLWriter::WriteStr(const std::string& Text) {
  if (!Text.empty()) FData += Text;
}

// Takes the text literally: a percent sign is not a format mark here, unlike in the overload with
// arguments. Lines end in CR LF whatever the platform.
void TWSDLWriter::WriteLn(const std::string& Text) {
  WriteStr(Text);
  FData += "\r\n";
}

void TWSDLWriter::AppendPadded(std::string& Out, std::string_view Text, size_t Width) {
  Out.append(Text);
  // The width is measured with Utf8Length and not in bytes, so columns line up for non-ASCII
  // names. Text that is already wide enough is neither padded nor cut.
  size_t len = rtl::Utf8Length(Text);
  if (len < Width) Out.append(Width - len, ' ');
}

// Does the work of LineCommentText directly in FData, without a temporary string. Only the part
// from start on is changed, and the size test keeps an empty Text from reacting to a backslash
// written earlier.
void TWSDLWriter::PutLineComment(std::string_view Text) {
  size_t start = FData.size();
  FData.append(Text);
  for (size_t i = start; i < FData.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(FData[i]);
    if (c < 0x20 || c == 0x7f) FData[i] = ' ';
  }
  if (FData.size() > start && FData.back() == '\\') FData += ' ';
}

void TWSDLWriter::WriteLn(const std::string& Fmt, const TFormatArgs& Args) { WriteLn(rtl::Format(Fmt, Args)); }

void TWSDLWriter::WriteFmt(const std::string& Fmt, const TFormatArgs& Args) { WriteStr(rtl::Format(Fmt, Args)); }

void TWSDLWriter::WriteFeedback(const std::string& Fmt, const TFormatArgs& Args) {
  // Does nothing when no feedback handler was set.
  if (FFeedback) FFeedback(Fmt, Args);
}

void TWSDLWriter::WriteToFile(const std::string& FileName) {
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  if (!out) throw rtl::EInOutError("Cannot create file \"" + FileName + "\"");
  bool high = false;
  for (unsigned char c : FData)
    if (c >= 0x80) {
      high = true;
      break;
    }
  // The UTF-8 byte order mark is written only if some byte is 0x80 or above; pure ASCII output
  // starts directly with its text.
  if (high) out.write("\xEF\xBB\xBF", 3);
  out.write(FData.data(), static_cast<std::streamsize>(FData.size()));
  // Closing before the test lets an error in the final flush, such as a full disk, raise the
  // exception too. The feedback line therefore appears only after a complete write.
  out.close();
  if (!out) throw rtl::EInOutError("Cannot write file \"" + FileName + "\"");
  if (!Flag(wfQuietMode)) WriteFeedback("Writing: %s\r\n", {FileName});
}

// ---- the writer: model queries ----

bool TWSDLWriter::GetDebugMode() const { return Flag(wfDebug); }
bool TWSDLWriter::GetVerboseMode() const { return Flag(wfVerbose); }

bool TWSDLWriter::SkipType(const IPtr<IWSDLType>& Type, bool ForRegistration) {
  return FImporter->SkipType(Type, ForRegistration);
}

int TWSDLWriter::TypeCount(TWSDLTypeKinds Kinds) {
  int n = 0;
  for (const IPtr<IWSDLType>& t : FImporter->GetTypes())
    if (Kinds.Contains(t->GetDataKind())) ++n;
  return n;
}

// A type is complex when it is a class in the document or its type information describes a class.
// An alias is judged by what it unwinds to, and a null type or an alias that unwinds to nothing
// gives false.
bool TWSDLWriter::IsComplex(const IPtr<IWSDLType>& Type) {
  if (!Type) return false;
  // Only an alias needs unwinding.
  IWSDLType* t = Type.get();
  IPtr<IWSDLType> unwound;
  if (t->GetDataKind() == wtAlias) {
    unwound = UnwindType(Type);
    t = unwound.get();
    if (!t) return false;
  }
  if (t->GetDataKind() == wtClass) return true;
  PTypeInfo ti = t->GetTypeInfo();
  return ti && ti->IsClass();
}

bool TWSDLWriter::IsComplexArray(const IPtr<IWSDLType>& Type) {
  if (!Type) return false;
  WSDLTypeKind k = Type->GetDataKind();
  if (k == wtAlias) {
    IPtr<IWSDLType> t = UnwindType(Type);
    if (!t || t->GetDataKind() != wtArray) return false;
    const IPtr<IWSDLType>& base = t->GetBaseType();
    return base && IsComplex(UnwindType(base));
  }
  if (k != wtArray) return false;
  const IPtr<IWSDLType>& base = Type->GetBaseType();
  // The base needs no unwinding here because IsComplex resolves an alias itself.
  return base && IsComplex(base);
}

bool TWSDLWriter::WriteOutSerialOpts(const IPtr<IWSDLType>& Type) {
  WSDLTypeFlag f = Type->GetTypeFlag();
  // Faults and headers are left out even when they have options.
  return !Type->GetSerializationOptions().Empty() && f != wfFault && f != wfHeader;
}

bool TWSDLWriter::HasIndexDecl(const IPtr<IWSDLPart>& Part) {
  TPartFlag flags;
  bool attr = false;
  return HasIndexDecl(Part, flags, attr);
}

// Tells whether a part needs an index in its declaration, and returns the flags to put there. With
// document style all part flags count. Without it only pfOptional survives: a part with pfOptional
// and another flag reports pfOptional alone, and one with only other flags reports none and gives
// false unless it is an attribute.
bool TWSDLWriter::HasIndexDecl(const IPtr<IWSDLPart>& Part, TPartFlag& Flags, bool& IsAttribute) {
  IsAttribute = Part->GetPartType() == pAttribute;
  TPartFlag pf = Part->GetPartFlags();
  if (FImporter->GetOptions().Contains(woHasDocumentStyle))
    Flags = pf;
  else
    Flags = pf.Contains(pfOptional) ? TPartFlag{pfOptional} : TPartFlag{};
  return IsAttribute || !Flags.Empty();
}

// Collects the importer options that need an index macro, following the same split as
// HasIndexDecl. Document style lets through every option except the two subtracted below, while
// otherwise only attributes and optional elements count. Document style alone leaves the set empty
// and gives false.
bool TWSDLWriter::EmitIndexMacros(TWSDLImporterOpts& Opts) {
  Opts = {};
  TWSDLImporterOpts doc = FImporter->GetOptions();
  if (doc.Contains(woHasAttribute)) Opts += woHasAttribute;
  if (doc.Contains(woHasDocumentStyle))
    Opts += doc - TWSDLImporterOpts{woHasSOAPDM, woHasDocumentStyle};
  else if (doc.Contains(woHasOptionalElem))
    Opts += woHasOptionalElem;
  return !Opts.Empty();
}

bool TWSDLWriter::GenSpecifiedSupport(const IPtr<IWSDLPart>& Part) {
  return HasIndexDecl(Part) && Flag(wfProcessOptionalNillable) && Part->GetPartFlags().Contains(pfOptional);
}

bool TWSDLWriter::GenIndexedSpecifiedSupport(const IPtr<IWSDLPart>& Part) {
  return HasIndexDecl(Part) && GenSpecifiedSupport(Part);
}

bool TWSDLWriter::HasInfoAboutMethod(const IPtr<IWSDLOperation>& Operation) {
  // Faults count here although GetMethodInfo writes nothing about them, so a true result can still
  // go with an empty text.
  return !Operation->GetHeaders().empty() || !Operation->GetFaults().empty() ||
         (!Operation->GetCannotUnwrap().Empty() && Flag(wfUnwindLiteralParameters));
}

std::string TWSDLWriter::GetMethodInfo(const IPtr<IWSDLOperation>& Operation) {
  std::string r;
  TCannotUnwrap reasons = Operation->GetCannotUnwrap();
  if (!reasons.Empty() && Flag(wfUnwindLiteralParameters)) {
    r += rtl::Format("    // %s: \r\n", {"Cannot unwrap"});
    for (int i = 0; i < CannotUnwrapCount; ++i)
      if (reasons.Contains(static_cast<CannotUnwrap>(i))) r += rtl::Format("    //     - %s\r\n", {CannotUnwrapStr[i]});
  }
  const auto& headers = Operation->GetHeaders();
  if (!headers.empty()) {
    r += rtl::Format("    // %s: ", {"Headers"});
    // Each header prints as name, colon and part type, with "!" after a required one.
    for (size_t i = 0; i < headers.size(); ++i)
      r += rtl::Format("%s%s:%s%s", {Commas[i > 0], LineCommentText(headers[i]->GetName()),
                                     PartTypeStr[headers[i]->GetPartType()], headers[i]->GetRequired() ? "!" : ""});
    r += "\r\n";
  }
  // The leading line break is added only when there is something to show, so callers can append
  // the result unconditionally.
  if (!r.empty()) r = "\r\n" + r;
  return r;
}

// ---- the writer: virtual steps ----

std::string TWSDLWriter::TypeSummary(const IPtr<IWSDLType>& Type) {
  std::string abbrev;
  TXMLItemInfo info = Type->GetXMLInfo();
  for (int i = 0; i < 10; ++i)
    if (info.Contains(static_cast<XMLItemInfo>(i))) abbrev += XMLItemInfoAbbrev[i];
  std::string r = "\"";
  r += Type->GetNamespace();
  r += '"';
  if (!Type->IsUsed()) r += "[!U]";
  r += WSDLTypeFlagMark[Type->GetTypeFlag()];
  r += '[';
  r += abbrev;
  r += ']';
  return r;
}

std::string TWSDLWriter::GetTypeInfo(const IPtr<IWSDLType>& Type) {
  return GetVerboseMode() ? TypeSummary(Type) : std::string();
}

std::string TWSDLWriter::GetBaseClassName(const IPtr<IWSDLType>& Type) {
  switch (Type->GetTypeFlag()) {
    case wfFault: return "ERemotableException";
    case wfHeader: return "TSOAPHeader";
    default: return "TRemotable";
  }
}

void TWSDLWriter::Init(const IPtr<IWSDLImporter>& Importer, const std::string& UnitName) {
  // The methods below use FImporter without a null test, so none that needs it may run before this
  // line.
  FImporter = Importer;
  FFeedback = Importer->GetOnWrite();
  FLocation = Importer->GetFileName();
  // Names are settled here, before any text is written, so that declarations and later references
  // agree.
  MapTypes(Importer->GetTypes());
  ValidateTypes(Importer->GetTypes());
  ValidatePortTypes(Importer->GetPortTypes());
  SetOutFile(UnitName);
}

// Works byte by byte: "a-b.c" becomes "a_b_c", and a two-byte UTF-8 letter becomes two
// underscores. A leading digit stays, so the result is not necessarily an identifier.
std::string TWSDLWriter::ReplaceSpecialChar(const std::string& Text) {
  std::string r = Text;
  for (char& c : r) {
    unsigned char u = static_cast<unsigned char>(c);
    bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!ok) c = '_';
  }
  return r;
}

std::string TWSDLWriter::TypeNameFromTypeInfo(PTypeInfo TypeInfo) { return TypeInfo ? TypeInfo->Name() : ""; }

// Selective generation leaves out header, forwards, implementations, registrations and footer, and
// writes only chosen types and interfaces. When HasSource is false, the implementation part goes
// into this same text, after the declarations.
void TWSDLWriter::WriteIntf() {
  bool selective = Flag(wfSelectiveCodeGen);
  // A type takes a few kilobytes of text: start near the final size rather
  // than doubling up to it from nothing.
  size_t guess = FData.size() + FImporter->GetTypes().size() * 2048 + 4096;
  // Ten types and an empty FData ask for 10 * 2048 + 4096 = 24576 bytes. The text may still grow
  // past this.
  if (FData.capacity() < guess) FData.reserve(guess);
  if (Flag(wfDebug)) WriteDebug();
  if (!selective) {
    WriteIntfHeader();
    WriteForwards();
  }
  WriteTypes();
  WriteInterfaces();
  if (!HasSource() && !selective) {
    WriteImplHeader();
    WriteImplementations();
    WriteRegCalls();
  }
  if (!selective) WriteIntfFooter();
}

void TWSDLWriter::WriteForwards() {
  std::string pad = GetTypeInfoPad();
  // Types that are undeclared or duplicates get no code; they are listed as comments, in verbose
  // mode only.
  if (GetVerboseMode() && TypeCount({wtNotDefined, wtDuplicate}) > 0) {
    WritePredefinedInfo();
    WriteTypes({ptForwardDecl}, {wtNotDefined, wtDuplicate}, {});
    WriteLn();
  }
  rtl::TStringList* warnings = FImporter->GetWarningList();
  if (Flag(wfGenerateWarnings) && warnings && warnings->Count() > 0) {
    WriteLn("%0:s// [WARNINGS]************************************************************** //", {pad});
    for (int i = 0; i < warnings->Count(); ++i)
      WriteLn("%0:s// %1:s", {pad, LineCommentText(warnings->Strings(i))});
    WriteLn("%0:s// ************************************************************************ //", {pad});
    WriteLn();
  }
  // The blank line follows only if at least one class passed the filters.
  if (WriteTypes({ptForwardDecl}, {wtClass}, {}) > 0) WriteLn();
}

void TWSDLWriter::WriteInterfaces() {
  const auto& pts = FImporter->GetPortTypes();
  // All interfaces are declared before the first factory, so a factory declaration can refer to
  // any of them.
  for (const auto& p : pts) WriteInterface(p, {ptTypeDecl});
  if (!Flag(wfServer))
    for (const auto& p : pts) WriteInterface(p, {ptTypeFactoryDecl});
}

void TWSDLWriter::WriteImplementations() {
  const auto& pts = FImporter->GetPortTypes();
  if (Flag(wfServer)) {
    // Two rounds for a server: the type part of every port type comes before the first method
    // body.
    for (const auto& p : pts) WriteInterface(p, {ptTypeImpl});
    for (const auto& p : pts) WriteInterface(p, {ptMethImpl});
  } else {
    for (const auto& p : pts) WriteInterface(p, {ptTypeFactoryImpl});
  }
  WriteTypes({ptTypeImpl}, {wtClass}, {});
}

void TWSDLWriter::WriteTypes() {
  // Enumerations come first, so that later declarations can use them regardless of their order in
  // the document.
  WriteTypes({ptTypeDecl}, {wtEnumeration}, {});
  WriteTypes({ptTypeDecl}, {}, {wtNotDefined, wtDuplicate, wtEnumeration});
}

void TWSDLWriter::WriteInterface(const IPtr<IWSDLPortType>& PortType, TPassWriterType Pass) {
  bool selective = Flag(wfSelectiveCodeGen);
  if (Pass.Contains(ptTypeDecl) && !selective) {
    if (GetVerboseMode())
      WriteInterfaceInfo(PortType);
    else
      WriteLn();
  }
  // In selective mode an operation can be chosen without its port type. Its method is then written
  // without the surrounding begin and end.
  bool whole = !selective || PortType->IsSelected();
  if (whole) WriteInterfaceBegin(PortType, Pass);
  for (const IPtr<IWSDLOperation>& op : PortType->GetOperations())
    if (!selective || op->IsSelected()) WriteMethod(op, PortType, Pass);
  if (whole) WriteInterfaceEnd(PortType, Pass);
}

// Runs one pass over the types and returns how many matched. An empty Kinds set means no
// restriction, and ExcludedKinds is applied after it.
int TWSDLWriter::WriteTypes(TPassWriterType Pass, TWSDLTypeKinds Kinds, TWSDLTypeKinds ExcludedKinds) {
  bool selective = Flag(wfSelectiveCodeGen);
  int n = 0;
  for (const IPtr<IWSDLType>& t : FImporter->GetTypes()) {
    WSDLTypeKind k = t->GetDataKind();
    if (selective && !t->IsSelected()) continue;
    if (!Kinds.Empty() && !Kinds.Contains(k)) continue;
    if (ExcludedKinds.Contains(k)) continue;
    // FInEnumeration outlives the call: neighbouring enumerations share one prologue, and the
    // epilogue is written when a type of another kind next passes the filters, possibly in a later
    // pass.
    if (k == wtEnumeration) {
      if (!FInEnumeration) {
        WriteEnumPrologue();
        FInEnumeration = true;
      }
    } else if (FInEnumeration) {
      WriteEnumEpilogue();
      FInEnumeration = false;
    }
    WriteTypeDecl(t, Pass);
    // Counts matches, including types that WriteTypeDecl then skips.
    ++n;
  }
  return n;
}

// Only the class step receives Pass. The other kinds write the same text on each call, so a caller
// must pick the kinds that belong in its pass, or a declaration would appear twice.
void TWSDLWriter::WriteTypeDecl(const IPtr<IWSDLType>& Type, TPassWriterType Pass) {
  if (SkipType(Type, false)) return;
  switch (Type->GetDataKind()) {
    case wtNotDefined:
    case wtDuplicate:
      WriteLn(GetTypeInfoPad() + rtl::Format(Type->GetDataKind() == wtNotDefined ? "// !:%-15s - %s" : "// @:%-15s - %s",
                                             {LineCommentText(Type->GetName()),
                                              LineCommentText(TWSDLWriter::GetTypeInfo(Type))}));
      break;
    case wtEnumeration: WriteEnum(Type); break;
    case wtAlias: WriteAliasDef(Type); break;
    case wtArray: WriteArray(Type); break;
    case wtClass: WriteComplexTypeClass(Type, Pass); break;
  }
}

// ---- shared comments ----

void TWSDLWriter::WriteWSDLInfo() {
  WriteFmt("// ************************************************************************ //\r\n"
           "// The types declared in this file were generated from data read from the\r\n"
           "// WSDL File described below:\r\n"
           "// WSDL     : %0:s\r\n",
           {LineCommentText(FLocation)});
  IPtr<IProcessedTracker> imports = FImporter->GetImportList();
  // Item 0 is left out, so a list with a single entry prints no import lines.
  if (imports && imports->GetCount() > 1)
    for (int i = 1; i < imports->GetCount(); ++i) WriteFmt("//  >Import : %s\r\n", {LineCommentText(imports->GetItem(i))});
  std::string enc = FImporter->GetEncoding();
  if (!enc.empty()) WriteFmt("// Encoding : %s\r\n", {LineCommentText(enc)});
  // Lists only the flags that differ from the defaults, with "+" for one switched on and "-" for
  // one switched off. With default settings the line is absent.
  if (Global_WSDLGenFlags != Default_WSDLGenFlags) {
    std::string items;
    for (int i = 0; i < 32; ++i) {
      WSDLGenFlags f = static_cast<WSDLGenFlags>(i);
      bool now = Global_WSDLGenFlags.Contains(f), def = Default_WSDLGenFlags.Contains(f);
      if (now == def) continue;
      if (!items.empty()) items += ", ";
      items += std::string(WSDLGenFlagsStr[i]) + (now ? "+" : "-");
    }
    WriteFmt("// Codegen  : %s\r\n", {"[" + items + "]"});
  }
  std::string ver = FImporter->GetVersion();
  if (!ver.empty()) WriteFmt("// Version  : %s\r\n", {LineCommentText(ver)});
  const char* closing = "// (%s - %s)\r\n// ************************************************************************ //\r\n\r\n";
  if (!NoDateStamp) {
    WriteFmt(closing, {DateTimeText ? DateTimeText() : LocalDateTime(), "- $Rev: 16699 $"});
  } else {
    uint64_t bits = FImporter->GetOptions().Bits();
    // With the bits for Opt and Attr set, the line reads "// ( - Opt, Attr)".
    WriteFmt(closing, {"", JoinNames(WSDLImporterOptsStr, 10, bits, ", ")});
  }
}

void TWSDLWriter::WritePredefinedInfo() {
  std::string pad = GetTypeInfoPad();
  WriteLn(pad + StarLine);
  WriteFmt("%0:s// The following types, referred to in the WSDL document are not being represented\r\n"
           "%0:s// in this file. They are either aliases[@] of other types represented or were referred\r\n"
           "%0:s// to but never[!] declared in the document. The types from the latter category\r\n"
           "%0:s// typically map to predefined/known XML or Varnel types; however, they could also \r\n"
           "%0:s// indicate incorrect WSDL documents that failed to declare or import a schema type.\r\n",
           {pad});
  WriteLn(pad + StarLine);
}

void TWSDLWriter::WriteComplexClassInfo(const IPtr<IWSDLType>& Type) {
  const std::string pad = GetTypeInfoPad();
  // Fixed text goes through Put, and text from the document through PutLineComment, which keeps a
  // line break in a name from ending the comment early.
  Put("\r\n\r\n", pad, StarLine, "\r\n", pad, "// XML       : ");
  PutLineComment(Type->GetName());
  TXMLItemInfo info = Type->GetXMLInfo();
  for (int i = 0; i < 10; ++i)
    if (info.Contains(static_cast<XMLItemInfo>(i))) Put(", ", XMLItemInfoComment[i]);
  Put("\r\n", pad, "// Namespace : ");
  PutLineComment(Type->GetNamespace());
  Put("\r\n");
  TSerializationOptions so = Type->GetSerializationOptions();
  if (!so.Empty())
    Put(pad, "// Serializtn: [",
        SetToStr(soap::SerializationOptionTypeInfo(), static_cast<uint32_t>(so.Bits()), false), "]\r\n");
  if (Type->GetTypeFlag() != wfNone) Put(pad, "// Info      : ", WSDLTypeFlagStr[Type->GetTypeFlag()], "\r\n");
  // One comment line per documentation entry; line breaks inside an entry become spaces.
  for (const std::string& doc : Type->GetDocumentation()) {
    Put(pad, "// ");
    PutLineComment(doc);
    Put("\r\n");
  }
  Put(pad, StarLine, "\r\n");
}

void TWSDLWriter::WriteInterfaceInfo(const IPtr<IWSDLPortType>& PortType) {
  std::string pad = GetTypeInfoPad();
  WriteLn();
  WriteLn(pad + StarLine);
  // Writes a line only for a value that is not empty, so missing details leave no bare labels.
  auto line = [&](const char* fmt, const std::string& value) {
    if (!value.empty()) WriteLn(pad + rtl::Format(fmt, {LineCommentText(value)}));
  };
  if (PortType->GetName() != PortType->GetLangName()) line("// Name      : %s", PortType->GetName());
  line("// Namespace : %s", PortType->GetNamespace());
  std::string action = PortType->GetSOAPAction();
  // A default action is written at any length, but an action list only up to 1022 bytes.
  if (PortType->HasDefaultSOAPAction() || (PortType->HasSOAPActionList() && action.size() < 1023))
    line("// soapAction: %s", action);
  line("// transport : %s", PortType->GetTransport());
  line("// style     : %s", PortType->GetStyle());
  line("// binding   : %s", PortType->GetBinding());
  line("// service   : %s", PortType->GetService());
  line("// port      : %s", PortType->GetPort());
  line("// URL       : %s", PortType->GetURL());
  WriteLn(pad + StarLine);
}

// ---- debug log ----

void TWSDLWriter::WriteDebug() {
  std::string unit = FUnitName;
  size_t dot = unit.find_last_of('.');
  size_t slash = unit.find_last_of("/\\");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) unit.resize(dot);
  std::string wanted = FDirectory + unit + ".xml";

  IWSDLTypeArray types = FImporter->GetTypes();
  // Without types no file is created and FDebugLogFileName keeps its value; only the wanted name
  // is reported.
  if (types.empty()) {
    WriteFeedback("(Debug): %s\r\n", {wanted});
    return;
  }
  // An exchange sort by name that compares every pair: 100 types take 4950 comparisons.
  for (size_t i = 0; i + 1 < types.size(); ++i)
    for (size_t j = i + 1; j < types.size(); ++j)
      if (rtl::CompareStr(types[i]->GetName(), types[j]->GetName()) > 0) std::swap(types[i], types[j]);

  TCheapTextFile file(wanted);
  // May differ from wanted when that name belongs to a file this process did not create.
  FDebugLogFileName = file.FileName();
  WriteFeedback("(Debug): %s\r\n", {FDebugLogFileName});
  std::vector<std::string> namespaces;
  // Numbers namespaces in order of first use, so the first one met is NS0, and returns the name
  // with that prefix.
  auto prefixed = [&](const IPtr<IWSDLType>& t) {
    std::string ns = t->GetNamespace();
    size_t k = 0;
    while (k < namespaces.size() && namespaces[k] != ns) ++k;
    if (k == namespaces.size()) namespaces.push_back(ns);
    return "NS" + std::to_string(k) + ":" + t->GetName();
  };
  {
    TCheapXMLWriter root(file, "WSDLImpLog", {{"file", FLocation}});
    {
      TCheapXMLWriter list(file, "types", {{"count", std::to_string(types.size())}});
      for (const IPtr<IWSDLType>& t : types) {
        IPtr<IWSDLType> base = t->GetBaseType();
        // Evaluated before the base name, so a type's own namespace is numbered first.
        std::string name = prefixed(t);
        std::string baseName = base ? prefixed(base) : std::string();
        TCheapXMLWriter item(file, "type",
                             {{"name", name},
                              {"kind", WSDLTypeKindStr[t->GetDataKind()]},
                              {base ? "base" : "", baseName},
                              {"used", t->IsUsed() ? "Yes" : "No"},
                              {"xml", JoinNames(XMLItemInfoStr, 10, t->GetXMLInfo().Bits(), ", ")}});
      }
    }
    // Written last because the list is filled while the types are written. Each element maps one
    // prefix to its namespace.
    for (size_t k = 0; k < namespaces.size(); ++k)
      TCheapXMLWriter ns(file, "namespace", {{"NS" + std::to_string(k), namespaces[k]}});
  }
}

}  // namespace svcdesign
