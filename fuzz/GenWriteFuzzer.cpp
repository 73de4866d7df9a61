// Builds a WSDL document from the input bytes and runs the schema walk and
// both writers over it.
//
// Random bytes seldom make a document that gets past the XML parser, so the
// bytes here are choices: how many types, of which kind, derived from which,
// named how (the pool holds names the units use themselves, reserved words,
// names that clash after cleaning, overlong ones), with which enumeration
// values, elements, port types and operations, and which import options.
// The document is imported twice (once for each writer's flags); the Pascal
// unit and the C++ header and source are written to memory. Only crashes,
// hangs and sanitizer reports count. The location is an http URL and every
// request goes through a "proxy" on a closed loopback port, so nothing leaves
// the machine and no local file is read.
#include <fuzzer/FuzzedDataProvider.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "fuzz/PrivateFolder.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/engine/WSDLPasWriter.h"

using namespace svcdesign;

namespace {

// Groups of names that collide once changed into identifiers ("a b", "a-b", "a_b") or compared
// without case ("dup", "DUP", "Dup") must stay together to be of use. The backslash in the entry
// made of two question marks and a slash keeps the compiler from seeing a trigraph. Entries are
// raw text, so "&amp;" is escaped again on its way into the document.
const char* const NamePool[] = {
    "IS_OPTN", "IS_UNBD", "IS_NLBL", "IS_UNQL", "IS_ATTR", "IS_TEXT", "IS_REF", "IS_QUAL",
    "TRemotable", "UnicodeString", "RemClassRegistry", "SOAP_REMOTABLE_CLASS", "GetP", "GetPort0",
    "InvRegistry", "TXSDateTime", "String", "string", "begin", "end", "class", "type", "Result",
    "Return", "operator", "int", "delete", "new", "a b", "a-b", "a_b", "", " ", "dup", "DUP", "Dup",
    "1abc", "_", "__", "x.y", "\xc3\x9cml\xc3\xa4ut", "\xe6\x97\xa5\xe6\x9c\xac", "Array", "ArrayOf",
    "Item", "item", "T0", "T1", "TT0", "E0", "Port0", "Op0", "Op0Response", "Create", "Destroy",
    "Free", "Self", "TObject", "TStrings", "Variant", "nil", "NULL", "*/", "}", "'", "\"", "\\",
    "?\?/", "&amp;", "Type", "Kind", "Name", "Fault", "Header", "Request", "Response", "in", "out",
};

// Valid schema types are mixed with references that cannot be resolved: an unknown xsd name, a
// type absent from tns, a prefix that is not declared, and an empty string. The first entry is
// also what an exhausted input selects.
const char* const Builtins[] = {
    "xsd:string", "xsd:int", "xsd:boolean", "xsd:dateTime", "xsd:decimal", "xsd:base64Binary",
    "xsd:anyType", "xsd:QName", "xsd:long", "xsd:double", "xsd:hexBinary", "xsd:anySimpleType",
    "soapenc:string", "soapenc:Array", "xsd:nonexistent", "tns:missing", "undeclared:x", "",
};

// Escapes text for a double-quoted attribute, so an apostrophe may stay as it is. A tab becomes
// "&#9;" and byte 0x01 a blank. The cast to unsigned char matters where char is signed: the bytes
// of a UTF-8 letter would be negative there and be taken for control bytes.
std::string Attr(const std::string& Text) {
  std::string R;
  for (char C : Text) {
    switch (C) {
      case '&': R += "&amp;"; break;
      case '<': R += "&lt;"; break;
      case '"': R += "&quot;"; break;
      default:
        // The document stays well-formed: control bytes become a character reference
        // where XML allows one, else a blank.
        if (static_cast<unsigned char>(C) < 0x20)
          R += (C == '\t' || C == '\n' || C == '\r') ? "&#" + std::to_string(C) + ";" : std::string(" ");
        else
          R += C;
    }
  }
  return R;
}

// Turns the provider's bytes into one document, and one instance serves one document. Names are
// stored raw and escaped where they are written. Once the input is used up, a draw from a range
// gives its lower bound, so counts that may be zero become zero and generation ends. Adding or
// moving a draw changes what existing inputs produce.
class TGen {
public:
  explicit TGen(FuzzedDataProvider& In) : P(In) {}

  // All type and element names are drawn before anything is declared, so a declaration can refer
  // to one that comes later or to itself.
  std::string Document() {
    const int Types = P.ConsumeIntegralInRange<int>(0, 40);
    const int Elements = P.ConsumeIntegralInRange<int>(0, 16);
    for (int I = 0; I < Types; ++I) TypeNames.push_back(Name("T", I));
    for (int I = 0; I < Elements; ++I) ElementNames.push_back(Name("E", I));

    std::string W =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<definitions name=\"" + Attr(Name("Svc", 0)) + "\" targetNamespace=\"urn:G\"\n"
        " xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"\n"
        " xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\"\n"
        " xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\"\n"
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"urn:G\" xmlns:o=\"urn:O\">\n<types>\n";
    const int Schemas = P.ConsumeIntegralInRange<int>(1, 2);
    for (int S = 0; S < Schemas; ++S) {
      W += "<xsd:schema targetNamespace=\"";
      W += S == 0 ? "urn:G" : "urn:O";
      W += "\"";
      if (P.ConsumeBool()) W += " elementFormDefault=\"qualified\"";
      W += ">\n";
      if (S == 1) W += "<xsd:import namespace=\"urn:G\"/>\n";
      // An exhausted input draws 0 here, which is below the limit, so short inputs get the include
      // as well.
      if (P.ConsumeProbability<float>() < 0.02f) W += "<xsd:include schemaLocation=\"inc.xsd\"/>\n";
      // With two schemas the even indexes go to urn:G and the odd ones to urn:O: of five types, 0,
      // 2 and 4 are in the first and 1 and 3 in the second. With a single schema everything is in
      // urn:G, and references with the o: prefix then match no declaration.
      for (int I = S; I < Types; I += Schemas) W += TypeDecl(I);
      for (int I = S; I < Elements; I += Schemas) W += ElementDecl(I);
      W += "</xsd:schema>\n";
    }
    W += "</types>\n";
    // Messages must come before PortTypes, because the operations choose from the names collected
    // here.
    W += Messages();
    W += PortTypes();
    W += "</definitions>\n";
    return W;
  }

private:
  FuzzedDataProvider& P;
  std::vector<std::string> TypeNames, ElementNames, MessageNames;

  // Three of the six outcomes give the plain form, such as "T4" for prefix T and index 4. The
  // others give a pool name, a run of 1 to 300 letters, or up to 24 raw bytes. Nothing keeps the
  // results unique, so two declarations may share a name. The result is not escaped.
  std::string Name(const char* Prefix, int Index) {
    switch (P.ConsumeIntegralInRange<int>(0, 5)) {
      case 0: return NamePool[P.ConsumeIntegralInRange<size_t>(0, std::size(NamePool) - 1)];
      case 1: return std::string(P.ConsumeIntegralInRange<size_t>(1, 300), 'N');
      case 2: return P.ConsumeRandomLengthString(24);
      default: return Prefix + std::to_string(Index);
    }
  }

  // Chooses a built-in, the type being declared, or any declared type. Self is that type's index,
  // or -1 where there is none, and then the second choice falls back to a random type. The prefix
  // follows the same odd and even split as the schemas, so index 3 gives "o:" and the name of type
  // 3. Callers must escape the result.
  std::string QType(int Self) {
    const int Pick = P.ConsumeIntegralInRange<int>(0, 3);
    if (Pick == 0 || TypeNames.empty()) return Builtins[P.ConsumeIntegralInRange<size_t>(0, std::size(Builtins) - 1)];
    size_t I = Pick == 1 && Self >= 0 ? static_cast<size_t>(Self) : P.ConsumeIntegralInRange<size_t>(0, TypeNames.size() - 1);
    return (I % 2 ? "o:" : "tns:") + TypeNames[I];
  }

  // Uses the same prefix rule as QType. Without any elements it names one that is not declared.
  std::string QElement() {
    if (ElementNames.empty()) return "tns:none";
    size_t I = P.ConsumeIntegralInRange<size_t>(0, ElementNames.size() - 1);
    return (I % 2 ? "o:" : "tns:") + ElementNames[I];
  }

  // The results start with a blank, so they can be added directly after a closing quote. Outcomes
  // 0 and 6 add nothing.
  std::string Occurs() {
    std::string R;
    switch (P.ConsumeIntegralInRange<int>(0, 6)) {
      case 1: R += " minOccurs=\"0\""; break;
      case 2: R += " maxOccurs=\"unbounded\""; break;
      case 3: R += " minOccurs=\"0\" maxOccurs=\"unbounded\""; break;
      case 4: R += " nillable=\"true\""; break;
      // Any int may come out, so the importer also meets negative and very large limits, such as
      // maxOccurs="-5".
      case 5: R += " maxOccurs=\"" + std::to_string(P.ConsumeIntegral<int>()) + "\""; break;
      default: break;
    }
    return R;
  }

  // A particle list: elements by type, by reference, anonymous types, groups.
  std::string Particles(int Self, int Depth) {
    static const char* const Groups[] = {"sequence", "all", "choice"};
    const char* G = Groups[P.ConsumeIntegralInRange<int>(0, 2)];
    std::string W = std::string("<xsd:") + G + Occurs() + ">\n";
    // An exhausted input gives 0, an empty group, which ends the recursion below whatever the
    // depth.
    const int N = P.ConsumeIntegralInRange<int>(0, 12);
    for (int I = 0; I < N; ++I) {
      switch (P.ConsumeIntegralInRange<int>(0, 9)) {
        case 0: W += "<xsd:element ref=\"" + QElement() + "\"" + Occurs() + "/>\n"; break;
        case 1:
          if (Depth < 3) {
            // The anonymous type passes -1, since it has no name that its members could refer to.
            // A nested group, by contrast, still belongs to the named type and passes Self on.
            W += "<xsd:element name=\"" + Attr(Name("m", I)) + "\"" + Occurs() + "><xsd:complexType>" +
                 Particles(-1, Depth + 1) + "</xsd:complexType></xsd:element>\n";
            break;
          }
          // Nesting stops at depth 3: there, both this choice and the next fall through and write
          // a wildcard, which has no children.
          [[fallthrough]];
        case 2:
          if (Depth < 3) {
            W += Particles(Self, Depth + 1);
            break;
          }
          [[fallthrough]];
        case 3: W += "<xsd:any processContents=\"lax\"" + Occurs() + "/>\n"; break;
        default:
          W += "<xsd:element name=\"" + Attr(Name("m", I)) + "\" type=\"" + Attr(QType(Self)) + "\"" + Occurs() + "/>\n";
      }
    }
    return W + "</xsd:" + G + ">\n";
  }

  // The schema language wants attributes after the content model, so callers add this text behind
  // the particles.
  std::string Attributes(int Self) {
    std::string W;
    const int N = P.ConsumeIntegralInRange<int>(0, 3);
    for (int I = 0; I < N; ++I)
      W += "<xsd:attribute name=\"" + Attr(Name("a", I)) + "\" type=\"" + Attr(QType(Self)) + "\"" +
           (P.ConsumeBool() ? " use=\"required\"" : "") + "/>\n";
    return W;
  }

  // The values come from Name, so a list may be empty or hold blanks, repeats and values that
  // differ only in case.
  std::string Enumeration() {
    std::string W = "<xsd:restriction base=\"xsd:string\">\n";
    const int N = P.ConsumeIntegralInRange<int>(0, 10);
    for (int I = 0; I < N; ++I) W += "<xsd:enumeration value=\"" + Attr(Name("v", I)) + "\"/>\n";
    return W + "</xsd:restriction>\n";
  }

  // The type's own index goes to QType as Self, so a type can be its own base, item or member, and
  // longer cycles arise through other types. The name is escaped once at the top and must not be
  // escaped again.
  std::string TypeDecl(int I) {
    const std::string N = Attr(TypeNames[static_cast<size_t>(I)]);
    switch (P.ConsumeIntegralInRange<int>(0, 8)) {
      case 0: return "<xsd:simpleType name=\"" + N + "\">" + Enumeration() + "</xsd:simpleType>\n";
      case 1:
        return "<xsd:simpleType name=\"" + N + "\"><xsd:restriction base=\"" + Attr(QType(I)) +
               "\"/></xsd:simpleType>\n";
      case 2:
        return "<xsd:simpleType name=\"" + N + "\"><xsd:list itemType=\"" + Attr(QType(I)) + "\"/></xsd:simpleType>\n";
      case 3:
        return "<xsd:simpleType name=\"" + N + "\"><xsd:union memberTypes=\"" + Attr(QType(I)) + " " +
               Attr(QType(I)) + "\"/></xsd:simpleType>\n";
      // A SOAP-encoded array. The brackets follow the escaped type name, as in "tns:T0[]", or
      // "tns:T0[][]" for an array of arrays.
      case 4:
        return "<xsd:complexType name=\"" + N + "\"><xsd:complexContent><xsd:restriction base=\"soapenc:Array\">"
               "<xsd:attribute ref=\"soapenc:arrayType\" wsdl:arrayType=\"" + Attr(QType(I)) +
               (P.ConsumeBool() ? "[]" : "[][]") + "\"/></xsd:restriction></xsd:complexContent></xsd:complexType>\n";
      case 5:
      // Two of the nine outcomes lead here, so derived complex types come up twice as often as the
      // other single cases.
      case 6: {
        const char* How = P.ConsumeBool() ? "extension" : "restriction";
        return "<xsd:complexType name=\"" + N + "\"><xsd:complexContent><xsd:" + How + " base=\"" + Attr(QType(I)) +
               "\">" + Particles(I, 0) + Attributes(I) + "</xsd:" + How + "></xsd:complexContent></xsd:complexType>\n";
      }
      case 7:
        return "<xsd:complexType name=\"" + N + "\"><xsd:simpleContent><xsd:extension base=\"" + Attr(QType(I)) +
               "\">" + Attributes(I) + "</xsd:extension></xsd:simpleContent></xsd:complexType>\n";
      default:
        return "<xsd:complexType name=\"" + N + "\"" + (P.ConsumeBool() ? " mixed=\"true\"" : "") + ">" +
               Particles(I, 0) + Attributes(I) + "</xsd:complexType>\n";
    }
  }

  std::string ElementDecl(int I) {
    const std::string N = Attr(ElementNames[static_cast<size_t>(I)]);
    switch (P.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: return "<xsd:element name=\"" + N + "\" type=\"" + Attr(QType(-1)) + "\"/>\n";
      // The reference is built by the same parity rule as in QElement, so element 3 refers to
      // "o:E3". N is already escaped, so it is used directly.
      case 1:
        // Anonymous type that may refer to its own element.
        return "<xsd:element name=\"" + N + "\"><xsd:complexType><xsd:sequence><xsd:element ref=\"" +
               ((I % 2 ? "o:" : "tns:") + N) + "\"" + Occurs() + "/>" + "</xsd:sequence></xsd:complexType></xsd:element>\n";
      case 2: return "<xsd:element name=\"" + N + "\"><xsd:simpleType>" + Enumeration() + "</xsd:simpleType></xsd:element>\n";
      default:
        return "<xsd:element name=\"" + N + "\"" + Occurs() + "><xsd:complexType>" + Particles(-1, 0) + Attributes(-1) +
               "</xsd:complexType></xsd:element>\n";
    }
  }

  std::string Messages() {
    std::string W;
    const int N = P.ConsumeIntegralInRange<int>(0, 12);
    for (int I = 0; I < N; ++I) {
      // Stored unescaped, like the other names; QMessage returns it raw and its callers escape it.
      MessageNames.push_back(Name("M", I));
      W += "<message name=\"" + Attr(MessageNames.back()) + "\">\n";
      const int Parts = P.ConsumeIntegralInRange<int>(0, 4);
      for (int J = 0; J < Parts; ++J) {
        // A plain name gives p0 for the first part, which is the part the SOAP headers in
        // PortTypes ask for.
        W += "<part name=\"" + Attr(Name("p", J)) + "\" ";
        W += P.ConsumeBool() ? "element=\"" + Attr(QElement()) + "\"" : "type=\"" + Attr(QType(-1)) + "\"";
        W += "/>\n";
      }
      W += "</message>\n";
    }
    return W;
  }

  // About one reference in twenty names a message that is not declared. An exhausted input draws 0
  // and therefore also ends up here.
  std::string QMessage() {
    if (MessageNames.empty() || P.ConsumeProbability<float>() < 0.05f) return "tns:nomessage";
    return "tns:" + MessageNames[P.ConsumeIntegralInRange<size_t>(0, MessageNames.size() - 1)];
  }

  // Builds three texts side by side, because WSDL groups port types, bindings and the ports of a
  // service separately while one pass decides all of them. The links are made by name: Port0 has
  // the binding Port0B and the port Port0P. Without any port types the service is still written,
  // but empty.
  std::string PortTypes() {
    std::string Ports, Bindings, Services;
    const int N = P.ConsumeIntegralInRange<int>(0, 4);
    for (int I = 0; I < N; ++I) {
      const std::string PT = Attr(Name("Port", I));
      const bool Rpc = P.ConsumeBool();
      const bool Encoded = P.ConsumeBool();
      // Made once for each port type, so its operations all share the same use and encoding for
      // input and output.
      const std::string Body = std::string("<soap:body use=\"") + (Encoded ? "encoded" : "literal") +
                               "\" namespace=\"urn:G\"" +
                               (Encoded ? " encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"" : "") + "/>";
      Ports += "<portType name=\"" + PT + "\">\n";
      Bindings += "<binding name=\"" + PT + "B\" type=\"tns:" + PT + "\"><soap:binding style=\"" +
                  (Rpc ? "rpc" : "document") + "\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>\n";
      const int Ops = P.ConsumeIntegralInRange<int>(0, 24);
      for (int J = 0; J < Ops; ++J) {
        const std::string Op = Attr(Name("Op", J));
        // Shape 0 has input and output, 1 adds a fault, 2 has input only and 3 output only.
        const int Shape = P.ConsumeIntegralInRange<int>(0, 3);
        Ports += "<operation name=\"" + Op + "\">";
        if (Shape != 3) Ports += "<input message=\"" + Attr(QMessage()) + "\"/>";
        if (Shape != 2) Ports += "<output message=\"" + Attr(QMessage()) + "\"/>";
        if (Shape == 1) Ports += "<fault name=\"f\" message=\"" + Attr(QMessage()) + "\"/>";
        Ports += "</operation>\n";
        Bindings += "<operation name=\"" + Op + "\"><soap:operation soapAction=\"" + Attr(P.ConsumeRandomLengthString(12)) +
                    "\"/><input>";
        if (P.ConsumeBool()) Bindings += "<soap:header message=\"" + Attr(QMessage()) + "\" part=\"p0\" use=\"literal\"/>";
        // The binding gets both directions whatever the shape, so for shapes 2 and 3 it describes
        // one that the port type does not have.
        Bindings += Body + "</input><output>" + Body + "</output>";
        if (Shape == 1) Bindings += "<fault name=\"f\"><soap:fault name=\"f\" use=\"literal\"/></fault>";
        Bindings += "</operation>\n";
      }
      Ports += "</portType>\n";
      Bindings += "</binding>\n";
      // The drawn bytes come after the slash that ends the host and port, so they can change only
      // the path.
      Services += "<port name=\"" + PT + "P\" binding=\"tns:" + PT + "B\"><soap:address location=\"http://127.0.0.1:9/" +
                  Attr(P.ConsumeRandomLengthString(8)) + "\"/></port>\n";
    }
    return Ports + Bindings + "<service name=\"S\">\n" + Services + "</service>\n";
  }
};

// The document is read from the stream, which ends with this call, so the importer must have taken
// what it needs by the time ImportWSDL returns.
IPtr<IWSDLImporter> Import(const std::string& Text, TImporterFlags Flags) {
  rtl::TStringStream Stream(Text);
  return ImportWSDL("http://127.0.0.1:9/fuzz/gen.wsdl", &Stream, nullptr, Flags, "Out", "http://127.0.0.1:9", "", "",
                    1000, nullptr);
}

}  // namespace

// libFuzzer calls this once, before the first input. Settings made here hold for the whole
// process, so anything that depends on the input belongs in the function below.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitializeWSDLImporter();
  NoDateStamp = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // The flags are drawn first and the generator uses the rest. The global is assigned anew for
  // each input, so no options carry over from the one before.
  FuzzedDataProvider P(Data, Size);
  // Every option but the never-set closing one; wfDebug adds the debug listing.
  Global_WSDLGenFlags = TWSDLGenFlags::FromBits(P.ConsumeIntegral<uint32_t>() & 0x7FFFFFFFu);
  // Generated once, so both writers work on the same document.
  const std::string Text = TGen(P).Document();
  try {
    IPtr<IWSDLImporter> Imp = Import(Text, {ifWriterHasOutParams});
    TWSDLPasWriter W(Imp);
    // With wfDebug the writer writes its log file.
    W.SetDirectory(fuzzsupport::PrivateFolder() + "/");
    W.WriteIntf();
    (void)W.DataToString();
  } catch (const rtl::Exception&) {
    // A refused document or unit is fine; only crashes, hangs and leaks count.
  }
  // A block of its own, so a document the Pascal side refuses still reaches the C++ writer. It is
  // imported afresh because the flags differ. Only the library's own exceptions are caught; any
  // other type escapes and counts as a crash.
  try {
    IPtr<IWSDLImporter> Imp = Import(Text, {ifWriterHasWeakAliases});
    TWSDLCppWriter W(Imp);
    // With wfDebug the writer writes its log file.
    W.SetDirectory(fuzzsupport::PrivateFolder() + "/");
    W.WriteIntf();
    (void)W.DataToString();
    // Header and source share one output buffer, so the header text is cleared before the source
    // is written.
    W.Clear();
    W.WriteSource();
    (void)W.DataToString();
  } catch (const rtl::Exception&) {
  }
  return 0;
}
