// Port types, operations, unwrapping, headers, faults and attachments in the model.
#include <gtest/gtest.h>
#include "platform/soap/XSBuiltIns.h"
#include "svcdesign/engine/UDDIHlprDesign.h"
#include "svcdesign/engine/WSDLPortTypeImporter.h"
#include "svcdesign/engine/tests/ImportTestSupport.h"

using namespace importtest;

namespace {

// Reduces an operation to its parts' names and directions in order, so one comparison covers
// number, order and direction of the parameters.
std::vector<std::pair<std::string, PartType>> Signature(const IPtr<IWSDLOperation>& op) {
  std::vector<std::pair<std::string, PartType>> r;
  for (const auto& p : op->GetParts()) r.emplace_back(p->GetName(), p->GetPartType());
  return r;
}
using Sig = std::vector<std::pair<std::string, PartType>>;

TEST(ImportPortType, GuidIsTheDigestOfTheTemplateInMemoryOrder) {
  TGUID g = MakePortTypeGUID("StockQuote", "urn:stock", "StockQuoteBinding", "StockService", "StockPort");
  // This is the GUID that DigestMD5Test derives from the digest of the same five values, with the
  // first three fields low byte first. A change to the template text or to the order of its values
  // would change the GUID of every generated interface.
  EXPECT_EQ(g, rtl::MakeGUID("{84FF64A4-2600-88AD-8947-BE6822BF7E0C}"));
  // The first match alone is replaced: of the two "Op" segments the second stays. A text without a
  // match comes back unchanged.
  EXPECT_EQ(SubstituteStrings("urn:a/Op/Op", "Op", "%operationName%"), "urn:a/%operationName%/Op");
  EXPECT_EQ(SubstituteStrings("urn:a", "op", "x"), "urn:a");
}

TEST(ImportPortType, WrappedDocumentLiteralIsUnwrapped) {
  TFlagsGuard flags(Default_WSDLGenFlags);
  TImportRun run = RunImport(Fixture("ports/doclit.wsdl"));
  IPtr<IWSDLPortType> pt = PortTypeNamed(run.Imp, "StockPort");
  ASSERT_TRUE(pt);
  EXPECT_EQ(pt->GetBinding(), "StockBinding");
  EXPECT_EQ(pt->GetService(), "StockService");
  EXPECT_EQ(pt->GetPort(), "StockSoap");
  EXPECT_EQ(pt->GetURL(), "http://stock.example/svc");
  EXPECT_EQ(pt->GetStyle(), "document");
  // The GUID is built from the binding, service and port checked above, so choosing another port
  // for the same port type would give the interface another GUID.
  EXPECT_EQ(pt->GetGUID(), MakePortTypeGUID("StockPort", "urn:stock", "StockBinding", "StockService", "StockSoap"));
  EXPECT_TRUE(pt->GetPortTypeFlags().Contains(ptfWasUnwrapped));
  // After unwrapping, pfLiteralUse is not set; the next test gets it for the same document when
  // the wrappers stay. The default action flag goes with the single template below, in which the
  // operation's name is replaced by a placeholder.
  EXPECT_EQ(pt->GetFlags(), pfDocumentStyle | pfDefaultSOAPAction);
  EXPECT_EQ(pt->GetSOAPAction(), "urn:stock/%operationName%");
  EXPECT_TRUE(run.Imp->GetOptions().Contains(woHasDocumentStyle));

  IPtr<IWSDLOperation> quote = OperationNamed(pt, "GetQuote");
  // The members of the wrapper elements have taken the place of the parts: symbol comes from the
  // request, and GetQuoteResult from the response has become the return value.
  EXPECT_EQ(Signature(quote), (Sig{{"symbol", pIn}, {"GetQuoteResult", pReturn}}));
  // The input wrapper leaves the parameter list but stays reachable from the operation, and its
  // type is marked as a literal parameter.
  ASSERT_TRUE(quote->GetInputWrapper());
  EXPECT_EQ(quote->GetInputWrapper()->GetDataType()->GetTypeFlag(), wfLiteralParam);
  // Request and response share a member: one in/out parameter, nothing lost.
  EXPECT_EQ(Signature(OperationNamed(pt, "Echo")), (Sig{{"text", pInOut}}));
  // Also when the response member had become the return value first.
  EXPECT_EQ(Signature(OperationNamed(pt, "Twice")), (Sig{{"Result", pInOut}}));
}

TEST(ImportPortType, WithoutUnwindingTheWrappersStayAndUseIsLiteral) {
  // The document is the one of the test before, with one flag taken away, so the differences below
  // come from that flag.
  TFlagsGuard flags(Default_WSDLGenFlags - wfUnwindLiteralParameters);
  TImportRun run = RunImport(Fixture("ports/doclit.wsdl"));
  IPtr<IWSDLPortType> pt = PortTypeNamed(run.Imp, "StockPort");
  ASSERT_TRUE(pt);
  EXPECT_FALSE(pt->GetPortTypeFlags().Contains(ptfWasUnwrapped));
  EXPECT_EQ(pt->GetFlags(), pfDocumentStyle | pfLiteralUse | pfDefaultSOAPAction);
  // Both parts are named "parameters", so a part's name need not be unique within an operation;
  // the direction tells them apart.
  EXPECT_EQ(Signature(OperationNamed(pt, "GetQuote")), (Sig{{"parameters", pIn}, {"parameters", pReturn}}));
}

TEST(ImportPortType, OneWrapperThatCannotBeUnwrappedKeepsThemAll) {
  const struct {
    bool AllowOut;
    bool Reason7;
  } cases[] = {{false, true}, {true, false}};
  // Operation A cannot be unwrapped in either case, because its wrapper element is not named like
  // the operation. Operation C is held back just when out parameters are not allowed. One such
  // operation is enough to keep the wrappers for the whole port type, so allowing out parameters
  // does not change the outcome.
  for (const auto& c : cases) {
    TFlagsGuard flags(c.AllowOut ? Default_WSDLGenFlags + wfAllowOutParameters : Default_WSDLGenFlags);
    TImportRun run = RunImport(Fixture("ports/mixed.wsdl"));
    IPtr<IWSDLPortType> pt = PortTypeNamed(run.Imp, "MixedPort");
    ASSERT_TRUE(pt);
    EXPECT_FALSE(pt->GetPortTypeFlags().Contains(ptfWasUnwrapped));
    EXPECT_TRUE(pt->GetFlags() & pfLiteralUse);
    IPtr<IWSDLOperation> a = OperationNamed(pt, "A");
    EXPECT_TRUE(a->GetCannotUnwrap().Contains(cuInputWrapperElementNotSameAsOperationName));
    EXPECT_EQ(Signature(a), (Sig{{"parameters", pIn}, {"parameters", pReturn}}));
    IPtr<IWSDLType> wrapper = UnwindType(a->GetParts()[0]->GetDataType());
    // A wrapper that stays is serialized as the literal parameter itself, and the holder class
    // option must not be set beside it.
    EXPECT_TRUE(wrapper->GetSerializationOptions().Contains(soap::xoLiteralParam));
    EXPECT_FALSE(wrapper->GetSerializationOptions().Contains(soap::xoHolderClass));
    EXPECT_EQ(OperationNamed(pt, "C")->GetCannotUnwrap().Contains(cuMoreThanOneStrictlyOutMembersWereFound),
              c.Reason7);
  }
}

// One import of ports/rpc.wsdl serves the suite. Calc is a plain pointer that owns nothing: it
// points into the model held by Run and must not be used once Run is deleted.
class ImportRpcTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The flags have to be in place before the import and stay so for all tests of the suite,
    // hence the guard on the heap; it is created first and deleted last.
    Guard = new TFlagsGuard(Default_WSDLGenFlags);
    Run = new TImportRun(RunImport(Fixture("ports/rpc.wsdl")));
    // The smart pointer returned here ends with this statement, so Calc stays valid through the
    // importer's own reference to the port type.
    Calc = PortTypeNamed(Run->Imp, "Calc").get();
  }
  static void TearDownTestSuite() {
    Calc = nullptr;
    delete Run;
    delete Guard;
  }
  static TFlagsGuard* Guard;
  static TImportRun* Run;
  static IWSDLPortType* Calc;
};
TFlagsGuard* ImportRpcTest::Guard = nullptr;
TImportRun* ImportRpcTest::Run = nullptr;
IWSDLPortType* ImportRpcTest::Calc = nullptr;

TEST_F(ImportRpcTest, InOutAndReturnParts) {
  ASSERT_TRUE(Calc);
  EXPECT_EQ(Signature(OperationNamed(Calc, "Swap")), (Sig{{"a", pInOut}, {"b", pReturn}}));
  // The return value is the last part and does not push out the other output: extra stays an out
  // parameter beside Result.
  EXPECT_EQ(Signature(OperationNamed(Calc, "Sum")), (Sig{{"x", pIn}, {"y", pIn}, {"extra", pOut}, {"Result", pReturn}}));
}

TEST_F(ImportRpcTest, BindingAttributesPerOverload) {
  // The last argument picks among operations of the same name, counted from 0. The two Ping
  // overloads have different actions, so a lookup in the binding by name alone would give both the
  // same one.
  EXPECT_EQ(OperationNamed(Calc, "Ping", 0)->GetSOAPAction(), "urn:ping1");
  EXPECT_EQ(OperationNamed(Calc, "Ping", 1)->GetSOAPAction(), "urn:ping2");
  IPtr<IWSDLOperation> swap = OperationNamed(Calc, "Swap");
  EXPECT_EQ(swap->GetInputUse(), "encoded");
  EXPECT_EQ(swap->GetInputNamespace(), "urn:calc-ns");
  // The port type takes over the namespace that the binding gives for the input body, seen on Swap
  // above.
  EXPECT_EQ(Calc->GetNamespace(), "urn:calc-ns");
  EXPECT_EQ(Calc->GetStyle(), "rpc");
  EXPECT_EQ(Calc->GetFlags(), pfSOAPActionList);
  // The actions fit no common template, so all are listed in the order of the operations, each
  // after a "|". Both overloads of Ping have an entry, which keeps an operation's position equal
  // to its place in the list.
  EXPECT_EQ(Calc->GetSOAPAction(), "|urn:calc:Swap|urn:calc-sum|urn:ping1|urn:ping2|urn:upload");
}

TEST_F(ImportRpcTest, SimpleHeadersAndFaultsAreWrapped) {
  IPtr<IWSDLOperation> swap = OperationNamed(Calc, "Swap");
  ASSERT_EQ(swap->GetHeaders().size(), 1u);
  IPtr<IWSDLPart> h = swap->GetHeaders()[0];
  EXPECT_EQ(h->GetName(), "session");
  EXPECT_TRUE(h->GetRequired());
  EXPECT_EQ(h->GetNamespace(), "urn:hdr");
  // A header must be a class, so the string gets a class around it with one member, "Value". The
  // option xoSimpleTypeWrapper marks that class as made for this purpose.
  IPtr<IWSDLType> wrapper = h->GetDataType();
  EXPECT_EQ(wrapper->GetDataKind(), wtClass);
  EXPECT_EQ(wrapper->GetTypeFlag(), wfHeader);
  EXPECT_TRUE(wrapper->GetSerializationOptions().Contains(soap::xoSimpleTypeWrapper));
  ASSERT_EQ(wrapper->GetMembers().size(), 1u);
  EXPECT_EQ(wrapper->GetMembers()[0]->GetName(), "Value");
  EXPECT_EQ(wrapper->GetMembers()[0]->GetDataType()->GetName(), "string");

  IPtr<IWSDLOperation> sum = OperationNamed(Calc, "Sum");
  ASSERT_EQ(sum->GetFaults().size(), 2u);
  // The fault is looked up by name, so the order of the two faults is not part of the test.
  IPtr<IWSDLPart> reason = PartNamed(sum->GetFaults(), "reason");
  EXPECT_EQ(reason->GetDataType()->GetTypeFlag(), wfFault);
  EXPECT_EQ(reason->GetDataType()->GetMembers()[0]->GetName(), "Value");
  // A fault part of the same name but another simple type gets a wrapper of its own.
  IPtr<IWSDLPart> swapReason = PartNamed(OperationNamed(Calc, "Swap")->GetFaults(), "reason");
  ASSERT_TRUE(swapReason);
  // This compares addresses, not contents: the two faults must have separate wrapper objects. With
  // a shared one, Swap's int would be read as the type of the other fault, or the reverse.
  EXPECT_NE(swapReason->GetDataType().get(), reason->GetDataType().get());
  EXPECT_EQ(swapReason->GetDataType()->GetMembers()[0]->GetDataType()->GetName(), "int");
  IPtr<IWSDLPart> detail = PartNamed(sum->GetFaults(), "detail");
  // This fault part keeps the type it refers to, Oops, and no wrapper with a "Value" member is put
  // around it; it is just marked as a fault.
  EXPECT_EQ(detail->GetDataType()->GetName(), "Oops");
  EXPECT_EQ(detail->GetDataType()->GetTypeFlag(), wfFault);
}

TEST_F(ImportRpcTest, MimePartsBecomeAttachments) {
  IPtr<IWSDLOperation> up = OperationNamed(Calc, "Upload");
  IPtr<IWSDLPart> file = PartNamed(up->GetParts(), "file");
  ASSERT_TRUE(file);
  // The attachment type replaces whatever type the part had and lives in the namespace of the
  // runtime's own types. The part "name" of the same operation keeps its string type, so the
  // change is made part by part.
  EXPECT_EQ(file->GetDataType()->GetName(), "TSOAPAttachment");
  EXPECT_EQ(file->GetDataType()->GetNamespace(), std::string(soap::SOAPRuntimeTypesNamespace));
  EXPECT_EQ(PartNamed(up->GetParts(), "name")->GetDataType()->GetName(), "string");
}

TEST_F(ImportRpcTest, MultiTierServerPortTypesDeriveFromTheServerInterface) {
  IPtr<IWSDLPortType> pt = PortTypeNamed(Run->Imp, "IMyServer");
  ASSERT_TRUE(pt);
  EXPECT_EQ(pt->GetAncestor(), "IAppServerSOAP");
  EXPECT_TRUE(pt->GetFlags() & pfAppServerSOAP);
  // Extra is the one operation left for the port type to declare itself; the rest of its interface
  // comes from the ancestor.
  ASSERT_EQ(pt->GetOperationCount(), 1);
  EXPECT_EQ(pt->GetOperations()[0]->GetName(), "Extra");
  EXPECT_TRUE(Run->Imp->GetOptions().Contains(woHasSOAPDM));
  // Calc comes from the same document and keeps the usual ancestor, so the choice is made for each
  // port type and not for the whole import.
  EXPECT_EQ(Calc->GetAncestor(), "IInvokable");
}

TEST(ImportPortType, RegistryRecordMarksThePortTypeAndGivesTheAddress) {
  IPtr<IImportBindingInfo> info = GetImportBindingInfo();
  // The access point is set before the import starts, because the port type's URL is taken from
  // this record during the import.
  info->SetAccessPoint("http://registry.example/endpoint");
  IPtr<IWSDLImporter> imp = ImportWSDL(Fixture("ports/mixed.wsdl"), nullptr, nullptr, {ifWriterHasOutParams}, "Out",
                                       "", "", "", 30000, info);
  IPtr<IWSDLPortType> pt = PortTypeNamed(imp, "MixedPort");
  EXPECT_TRUE(pt->GetFlags() & pfUDDIBinding);
  EXPECT_EQ(pt->GetURL(), "http://registry.example/endpoint");
  // The importer must hand back the very object it was given, not a copy with the same values.
  EXPECT_EQ(imp->GetUDDIImportInfo().get(), info.get());
}

TEST(ImportPortType, PortTypesOfAnImportedDocumentFindTheirBindingInTheImporter) {
  TFlagsGuard flags(Default_WSDLGenFlags);
  TImportRun run = RunImport(Fixture("ports/concrete.wsdl"));
  IPtr<IWSDLPortType> pt = PortTypeNamed(run.Imp, "Pinger");
  ASSERT_TRUE(pt);
  // The port type arrives with an imported document, so its binding, service and address have to
  // be found among everything the importer has collected, not just in the document that declares
  // the port type.
  EXPECT_EQ(pt->GetBinding(), "PingerBinding");
  EXPECT_EQ(pt->GetService(), "PingService");
  EXPECT_EQ(pt->GetURL(), "http://ping.example/soap");
  EXPECT_EQ(pt->GetStyle(), "rpc");
  EXPECT_EQ(pt->GetNamespace(), "urn:ping-ns");
  IPtr<IWSDLOperation> ping = OperationNamed(pt, "Ping");
  ASSERT_TRUE(ping);
  EXPECT_EQ(ping->GetSOAPAction(), "urn:ping");
  EXPECT_EQ(Signature(ping), (Sig{{"n", pIn}, {"r", pReturn}}));
  // The GUID uses urn:abs, the namespace the port type is declared in, although GetNamespace
  // reports the one taken from the binding. Mixing up the two would change the GUID.
  EXPECT_EQ(pt->GetGUID(), MakePortTypeGUID("Pinger", "urn:abs", "PingerBinding", "PingService", "PingPort"));
}

}  // namespace
