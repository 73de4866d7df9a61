/*
 * Builds a WSDL document as one string, appended strictly in document order: schema types, wrapper
 * elements, messages, port types, bindings and the service. Nothing is looked up or stored on the
 * way; each section recomputes names from an index, so the sections must agree on their name
 * patterns and counts. Type references are taken modulo the number of declared types, which keeps
 * them resolvable. The same type count gives the same text, so runs on it can be compared.
 */
#include "bench/BenchDocument.h"
#include <algorithm>

namespace bench {

namespace {

std::string N(int i) { return std::to_string(i); }

// Extra is pasted in right after the type attribute, so it must begin with a space.
void Element(std::string& W, const std::string& Name, const std::string& Type, const char* Extra = "") {
  W += "          <xsd:element name=\"" + Name + "\" type=\"" + Type + "\"" + Extra + "/>\n";
}

}  // namespace

std::string MakeBenchWSDL(int Types) {
  // For 1000 types this gives 125 arrays, 875 records, 20 enumerations and 200 operations. The
  // lower bound of 1 keeps every later modulo from dividing by zero when Types is small.
  const int Arrays = std::max(1, Types / 8);
  const int Records = std::max(1, Types - Arrays);
  const int Enums = std::max(1, Types / 50);
  const int Ops = std::max(1, Types / 5);
  const int OpsPerPort = 100;
  // Rounds up, so a partly filled last port still counts: 250 operations give 349 / 100 = 3 ports.
  const int Ports = (Ops + OpsPerPort - 1) / OpsPerPort;
  // Wraps any index onto an existing record: with 875 records, index 1403 becomes Rec528. The long
  // long parameter lets callers multiply without overflowing int before the modulo.
  auto Rec = [&](long long i) { return "Rec" + N(static_cast<int>(i % Records)); };

  std::string W;
  // Reserves 1400 bytes per type up front, to spare the repeated growing and copying of a large
  // string.
  W.reserve(static_cast<size_t>(Types) * 1400);
  W += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
       "<definitions name=\"Bench\" targetNamespace=\"urn:Bench\"\n"
       "    xmlns=\"http://schemas.xmlsoap.org/wsdl/\"\n"
       "    xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"\n"
       "    xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"\n"
       "    xmlns:tns=\"urn:Bench\">\n"
       "  <types>\n"
       "    <xsd:schema targetNamespace=\"urn:Bench\" elementFormDefault=\"qualified\">\n";

  for (int e = 0; e < Enums; ++e) {
    W += "      <xsd:simpleType name=\"Status" + N(e) + "\">\n        <xsd:restriction base=\"xsd:string\">\n";
    // The enumeration's number is added to each value, so Status0 has active0 and Status1 has
    // active1, and no two enumerations share a value.
    for (const char* V : {"active", "pending", "closed", "archived", "deleted", "unknown"})
      W += std::string("          <xsd:enumeration value=\"") + V + N(e) + "\"/>\n";
    W += "        </xsd:restriction>\n      </xsd:simpleType>\n";
  }

  for (int i = 0; i < Records; ++i) {
    // Every tenth record extends the one at half its index: Rec9 extends Rec4, and Rec19 extends
    // Rec9, which is itself derived. The base index is lower than the record's own, so inheritance
    // cannot form a cycle.
    const bool Derived = i % 10 == 9;
    W += "      <xsd:complexType name=\"Rec" + N(i) + "\">\n";
    if (Derived)
      W += "        <xsd:complexContent><xsd:extension base=\"tns:" + Rec(i / 2) + "\">\n";
    W += "        <xsd:sequence>\n";
    Element(W, "id", "xsd:int");
    Element(W, "name", "xsd:string");
    Element(W, "status", "tns:Status" + N(i % Enums));
    Element(W, "created", "xsd:dateTime");
    Element(W, "amount", "xsd:decimal", " minOccurs=\"0\"");
    Element(W, "link", "tns:" + Rec(i * 7LL + 3));
    Element(W, "items", "tns:" + Rec(i * 31LL + 11), " minOccurs=\"0\" maxOccurs=\"unbounded\"");
    Element(W, "values", "xsd:double", " minOccurs=\"0\" maxOccurs=\"unbounded\"");
    // Every fourth record points to an array, in turn: with 125 arrays Rec4 gets ArrayOfRec1, and
    // Rec500 wraps round to ArrayOfRec0.
    if (i % 4 == 0) Element(W, "children", "tns:ArrayOfRec" + N((i / 4) % Arrays));
    W += "        </xsd:sequence>\n";
    if (i % 6 == 0) W += "        <xsd:attribute name=\"version\" type=\"xsd:int\"/>\n";
    if (Derived) W += "        </xsd:extension></xsd:complexContent>\n";
    W += "      </xsd:complexType>\n";
  }

  for (int a = 0; a < Arrays; ++a) {
    W += "      <xsd:complexType name=\"ArrayOfRec" + N(a) + "\">\n        <xsd:sequence>\n";
    Element(W, "item", "tns:" + Rec(a * 8LL + 5), " minOccurs=\"0\" maxOccurs=\"unbounded\"");
    W += "        </xsd:sequence>\n      </xsd:complexType>\n";
  }

  for (int k = 0; k < Ops; ++k) {
    const std::string Op = "GetRec" + N(k);
    W += "      <xsd:element name=\"" + Op + "\">\n        <xsd:complexType>\n          <xsd:sequence>\n";
    Element(W, "key", "xsd:string");
    Element(W, "status", "tns:Status" + N(k % Enums));
    Element(W, "filter", "tns:" + Rec(k * 5LL));
    W += "          </xsd:sequence>\n        </xsd:complexType>\n      </xsd:element>\n";
    W += "      <xsd:element name=\"" + Op + "Response\">\n        <xsd:complexType>\n          <xsd:sequence>\n";
    // Results come in two shapes. Every third operation returns a named array type; the others
    // repeat a record element directly, so GetRec1 takes Rec5 as its filter and returns a list of
    // Rec6.
    if (k % 3 == 0)
      Element(W, "result", "tns:ArrayOfRec" + N(k % Arrays));
    else
      Element(W, "result", "tns:" + Rec(k * 5LL + 1), " minOccurs=\"0\" maxOccurs=\"unbounded\"");
    Element(W, "count", "xsd:int");
    W += "          </xsd:sequence>\n        </xsd:complexType>\n      </xsd:element>\n";
  }
  W += "    </xsd:schema>\n  </types>\n";

  for (int k = 0; k < Ops; ++k) {
    const std::string Op = "GetRec" + N(k);
    W += "  <message name=\"" + Op + "In\"><part name=\"parameters\" element=\"tns:" + Op + "\"/></message>\n";
    W += "  <message name=\"" + Op + "Out\"><part name=\"parameters\" element=\"tns:" + Op + "Response\"/></message>\n";
  }
  for (int p = 0; p < Ports; ++p) {
    W += "  <portType name=\"Records" + N(p) + "Port\">\n";
    // Port p takes operations p * 100 up to the next hundred, cut at Ops: of 250, port 2 gets 200
    // to 249. The binding loop below uses the same range, as a binding must describe the
    // operations of its own port type.
    for (int k = p * OpsPerPort; k < std::min(Ops, (p + 1) * OpsPerPort); ++k) {
      const std::string Op = "GetRec" + N(k);
      W += "    <operation name=\"" + Op + "\">\n      <input message=\"tns:" + Op + "In\"/>\n      <output message=\"tns:" +
           Op + "Out\"/>\n    </operation>\n";
    }
    W += "  </portType>\n";
  }
  for (int p = 0; p < Ports; ++p) {
    W += "  <binding name=\"Records" + N(p) + "Binding\" type=\"tns:Records" + N(p) + "Port\">\n"
         "    <soap:binding style=\"document\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>\n";
    for (int k = p * OpsPerPort; k < std::min(Ops, (p + 1) * OpsPerPort); ++k)
      W += "    <operation name=\"GetRec" + N(k) + "\">\n      <soap:operation soapAction=\"urn:Bench#GetRec" + N(k) +
           "\"/>\n      <input><soap:body use=\"literal\"/></input>\n      <output><soap:body use=\"literal\"/></output>\n"
           "    </operation>\n";
    W += "  </binding>\n";
  }
  W += "  <service name=\"Bench\">\n";
  for (int p = 0; p < Ports; ++p)
    W += "    <port name=\"Records" + N(p) + "\" binding=\"tns:Records" + N(p) +
         "Binding\">\n      <soap:address location=\"http://localhost/bench/records" + N(p) + "\"/>\n    </port>\n";
  W += "  </service>\n</definitions>\n";
  return W;
}

}  // namespace bench
