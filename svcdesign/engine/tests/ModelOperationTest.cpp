/*
 * Checks how an operation finds its return part, decides whether its request and response wrappers
 * can be unwrapped, and rewrites its part list in UnwrapParts and FixupParts. The wrapper tests
 * start from LiteralOp, which can be unwrapped in both directions, and change it to see what the
 * answer depends on. Resulting part lists are compared as text built by Describe, so order matters
 * as well as name and direction. Some outcomes hang on the process-wide Global_WSDLGenFlags, so
 * tests that change it hold a FlagsGuard.
 */
#include <gtest/gtest.h>
#include <functional>
#include "svcdesign/engine/WSDLImpModel.h"

using namespace svcdesign;

namespace {

struct FlagsGuard {
  // Takes its copy at construction, so the guard has to be declared before the test touches the
  // options.
  TWSDLGenFlags Saved = Global_WSDLGenFlags;
  ~FlagsGuard() { Global_WSDLGenFlags = Saved; }
};

// Gives for example "a:pIn,b:pOut", and an empty string for no parts.
std::string Describe(const IWSDLPartArray& Parts) {
  std::string S;
  for (const auto& P : Parts) {
    if (!S.empty()) S += ",";
    S += P->GetName() + ":" + PartTypeStr[P->GetPartType()];
  }
  return S;
}

// A document/literal operation: a wrapper element for the request named like
// the operation and one for the response.
struct LiteralOp {
  IPtr<IWSDLType> Str = NewWSDLType("string", "http://www.w3.org/2001/XMLSchema");
  IPtr<IWSDLType> InWrap = NewWSDLType("Get", "urn:a", wtClass, {xtiGlobal, xtiElement});
  IPtr<IWSDLType> OutWrap = NewWSDLType("GetResponse", "urn:a", wtClass, {xtiGlobal, xtiElement});
  IPtr<IWSDLOperation> Op = NewWSDLOperation("Get");

  LiteralOp() {
    Op->SetInputUse("literal");
    // Spelled with a capital, unlike the input use. The unchanged operation is still expected to
    // unwrap its output, so case must not matter here.
    Op->SetOutputUse("Literal");
    Op->SetStyle("document");
    InWrap->AddMember(NewWSDLPart("key", pUnknown, Str));
    OutWrap->AddMember(NewWSDLPart("value", pUnknown, Str));
    // Both parts are called "parameters"; only the direction tells request from response.
    Op->AddPart(NewWSDLPart("parameters", pIn, InWrap));
    Op->AddPart(NewWSDLPart("parameters", pOut, OutWrap));
  }
};

}  // namespace

TEST(ModelOperation, ReturnIndexIsFirstReturnPart) {
  IPtr<IWSDLOperation> Op = NewWSDLOperation("op");
  // Without a return part the index is -1. Later "r" and "s" both qualify at positions 1 and 2,
  // and the first is reported.
  EXPECT_EQ(Op->GetReturnIndex(), -1);
  Op->AddPart(NewWSDLPart("a", pIn));
  Op->AddPart(NewWSDLPart("r", pReturn));
  Op->AddPart(NewWSDLPart("s", pReturn));
  EXPECT_EQ(Op->GetReturnIndex(), 1);
}

TEST(ModelOperation, UnwrapStatusReasons) {
  FlagsGuard G;
  // With the option on, a second strictly out member would be accepted and its case below would
  // not give usCannot.
  Global_WSDLGenFlags -= wfAllowOutParameters;
  struct Case {
    const char* What;
    std::function<void(LiteralOp&)> Change;
    UnwrapStatus In, Out;
    TCannotUnwrap Reasons;
  };
  // Each case makes one change to a fresh operation. An encoded input affects only the input side,
  // whereas the RPC style makes unwrapping not required on both. The wrapper name is matched with
  // case, so "get" fails for operation "Get". In the last two, "more" joins "value" as a second
  // member unknown to the request, while "key" also occurs there and leaves "value" as the only
  // strictly out one.
  const Case Cases[] = {
      {"wrapped", [](LiteralOp&) {}, usCan, usCan, {}},
      {"encoded", [](LiteralOp& L) { L.Op->SetInputUse("encoded"); }, usNotReq, usCan, {}},
      {"rpc style", [](LiteralOp& L) { L.Op->SetStyle("RPC"); }, usNotReq, usNotReq, {}},
      {"other element name", [](LiteralOp& L) { L.InWrap->SetName("get"); }, usCannot, usCan,
       {cuInputWrapperElementNotSameAsOperationName}},
      {"type not element", [](LiteralOp& L) { L.OutWrap->SetXMLInfo({xtiGlobal, xtiComplex}); }, usCan, usCannot,
       {cuOutputPartRefersToTypeNotElement}},
      {"two input parts", [](LiteralOp& L) { L.Op->AddPart(NewWSDLPart("extra", pIn, L.Str)); }, usCannot, usCan,
       {cuInputMessageHasMoreThanOnePart}},
      {"special serialization",
       [](LiteralOp& L) { L.OutWrap->SetSerializationOptions({xoHolderClass}); }, usCan, usCannot,
       {cuTypeNeedsSpecialSerialization}},
      {"two strictly out members",
       [](LiteralOp& L) { L.OutWrap->AddMember(NewWSDLPart("more", pUnknown, L.Str)); }, usCan, usCannot,
       {cuMoreThanOneStrictlyOutMembersWereFound}},
      {"second out member echoes the input",
       [](LiteralOp& L) { L.OutWrap->AddMember(NewWSDLPart("key", pUnknown, L.Str)); }, usCan, usCan, {}},
  };
  for (const auto& C : Cases) {
    LiteralOp L;
    C.Change(L);
    EXPECT_EQ(L.Op->GetUnwrapStatus(true), C.In) << C.What;
    EXPECT_EQ(L.Op->GetUnwrapStatus(false), C.Out) << C.What;
    // One reason set serves both directions and is compared as a whole, so a case with usCan on
    // both sides must leave it empty.
    EXPECT_EQ(L.Op->GetCannotUnwrap(), C.Reasons) << C.What;
  }
}

// Same change as the "two strictly out members" case above, but with the option on the answer
// turns from usCannot to usCan.
TEST(ModelOperation, StrictlyOutMembersAllowedByOption) {
  FlagsGuard G;
  Global_WSDLGenFlags += wfAllowOutParameters;
  LiteralOp L;
  L.OutWrap->AddMember(NewWSDLPart("more", pUnknown, L.Str));
  EXPECT_EQ(L.Op->GetUnwrapStatus(false), usCan);
}

TEST(ModelOperation, UnwrapModeOneTakesWrapperMembers) {
  LiteralOp L;
  // An attribute of the wrapper does not become a parameter: the expected list below holds "key"
  // but no "attr".
  L.InWrap->AddMember(NewWSDLPart("attr", pAttribute, L.Str));
  // The request element is an alias of the wrapper class.
  IPtr<IWSDLType> Alias = NewWSDLType("Get", "urn:a", wtAlias, {xtiGlobal, xtiElement});
  Alias->SetBaseType(L.InWrap);
  // Fetched beforehand because unwrapping takes this part out of the list. The operation must then
  // return the same object as its input wrapper.
  IPtr<IWSDLPart> In = L.Op->GetParts()[0];
  In->SetDataType(Alias);

  L.Op->UnwrapParts(1, true);
  EXPECT_EQ(Describe(L.Op->GetParts()), "key:pIn,value:pOut");
  EXPECT_EQ(L.Op->GetInputWrapper(), In);
  EXPECT_EQ(L.Op->GetOutputWrapper()->GetDataType(), L.OutWrap);
  // The flag has to reach both the alias and the class behind it.
  EXPECT_EQ(Alias->GetTypeFlag(), wfLiteralParam);
  EXPECT_EQ(L.InWrap->GetTypeFlag(), wfLiteralParam);
  EXPECT_EQ(L.OutWrap->GetTypeFlag(), wfLiteralParam);
  // The members themselves are untouched copies' sources.
  EXPECT_EQ(L.InWrap->GetMembers()[0]->GetPartType(), pUnknown);
}

// Mode 2 keeps the two wrapper parts and only marks their types. Without unwinding, the types are
// additionally marked as holder classes.
TEST(ModelOperation, UnwrapModeTwoMarksWrapperTypes) {
  for (bool Unwind : {true, false}) {
    LiteralOp L;
    L.Op->UnwrapParts(2, Unwind);
    TSerializationOptions Expected{xoLiteralParam};
    if (!Unwind) Expected += xoHolderClass;
    EXPECT_EQ(L.InWrap->GetSerializationOptions(), Expected);
    EXPECT_EQ(L.OutWrap->GetSerializationOptions(), Expected);
    EXPECT_EQ(L.InWrap->GetTypeFlag(), wfLiteralParam);
    EXPECT_EQ(L.Op->GetParts().size(), 2u);
  }
}

TEST(ModelOperation, FixupPartsChoosesReturnAndMerges) {
  FlagsGuard G;
  IPtr<IWSDLType> Int = NewWSDLType("int", "http://www.w3.org/2001/XMLSchema");
  IPtr<IWSDLType> Str = NewWSDLType("string", "http://www.w3.org/2001/XMLSchema");
  struct Part {
    const char* Name;
    PartType Kind;
    // Selects one of the two shared type objects, so parts with equal IsInt have the identical
    // type.
    bool IsInt;
  };
  struct Case {
    const char* What;
    std::vector<Part> Parts;
    bool OneOutIsReturn;
    TTweakPartOpts Opts;
    const char* Expected;
  };
  // In the merge case the two "a" parts become one pInOut, which leaves "b" as the lone out part
  // and thus the return. With differing types nothing merges, and the out "a" itself becomes the
  // return. "RESULT" is chosen by name, whatever its case, although two out parts are present.
  const Case Cases[] = {
      {"named result first", {{"a", pOut, true}, {"RESULT", pOut, true}}, true, {}, "a:pOut,RESULT:pReturn"},
      {"lone out", {{"a", pIn, true}, {"b", pOut, true}}, true, {}, "a:pIn,b:pReturn"},
      {"lone out, option off", {{"a", pIn, true}, {"b", pOut, true}}, false, {}, "a:pIn,b:pOut"},
      {"merge in/out", {{"a", pIn, true}, {"a", pOut, true}, {"b", pOut, true}}, true, {tpUnwrapped},
       "a:pInOut,b:pReturn"},
      {"same name, other type", {{"a", pIn, true}, {"a", pOut, false}}, true, {tpUnwrapped}, "a:pIn,a:pReturn"},
      {"no merge without unwrapping", {{"a", pIn, true}, {"a", pOut, true}}, false, {}, "a:pIn,a:pOut"},
      // A shared member that became the return merges as an out part, so the
      // response value is kept.
      {"return echoes input", {{"Result", pIn, true}, {"Result", pOut, true}}, true, {tpUnwrapped},
       "Result:pInOut"},
  };
  for (const auto& C : Cases) {
    // Set or cleared for each case, so that none inherits the option from the one before.
    if (C.OneOutIsReturn)
      Global_WSDLGenFlags += wfOneOutIsReturn;
    else
      Global_WSDLGenFlags -= wfOneOutIsReturn;
    IPtr<IWSDLOperation> Op = NewWSDLOperation("op");
    for (const auto& P : C.Parts) Op->AddPart(NewWSDLPart(P.Name, P.Kind, P.IsInt ? Int : Str));
    Op->FixupParts(nullptr, C.Opts);
    EXPECT_EQ(Describe(Op->GetParts()), C.Expected) << C.What;
  }
}
