// Type-name mapping and name validation as the writers' constructors apply
// them to the shared model.
#include <gtest/gtest.h>

#include <filesystem>

#include "PasWriterModel.h"
#include "platform/host/HostServices.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLImpTypeMap.h"
#include "svcdesign/engine/WSDLPasWriter.h"

using namespace paswtest;

namespace {

// Loads the fixture reserved-name file for one test.
class TSymFileGuard {
public:
  // The reserved names are global state read while a writer is constructed, so this guard has to
  // be made before the writer. Its destructor unloads them again for the next test.
  TSymFileGuard() { LoadReservedNameFile(std::string(SUITE_FIXTURES) + "/typemap/WSDLImp.sym"); }
  ~TSymFileGuard() { UnloadReservedNameFile(); }
};

// Looks a type up by its XML name alone, ignoring the namespace, and takes the first match. A
// missing type gives a marker text instead of failing here, so the comparison in the test shows
// what was absent.
std::string Lang(const IPtr<TModelImporter>& m, const std::string& xmlName) {
  for (const auto& t : m->GetTypes())
    if (t->GetName() == xmlName) return t->GetLangName();
  return "<no type " + xmlName + ">";
}

}  // namespace

TEST(TypeMapReserved, SymFileReplacementsAndNoRename) {
  TOptionGuard guard;
  TSymFileGuard sym;
  // NoRename lines are kept whole. The entry "END=x" is thus not equal to the name "end", which is
  // why that class is still renamed below.
  EXPECT_EQ((std::vector<std::string>{"begin", "END=x"}), ExcludedFromRenameList);
  IPtr<TModelImporter> m(new TModelImporter());
  for (const char* n : {"type", "array", "Widget", "Ping", "end", "Plain", "NAME"}) m->Class(n);
  m->Enum("Kinds", {"begin", "Begin2"});
  // Constructing the writer is the whole action: it stores the language names in the shared model,
  // and the writer object is not used afterwards.
  TWSDLPasWriter w(m);
  EXPECT_EQ("TypeRec", Lang(m, "type"));  // a keyword with a replacement
  EXPECT_EQ("array_", Lang(m, "array"));   // a keyword without one
  EXPECT_EQ("Gadget", Lang(m, "Widget"));  // a name the file reserves
  EXPECT_EQ("Pong_", Lang(m, "Ping"));     // Ping=Pong, Pong=Ping: the cycle ends
  EXPECT_EQ("end_", Lang(m, "end"));       // a NoRename line "END=x" protects nothing
  EXPECT_EQ("Plain", Lang(m, "Plain"));
  EXPECT_EQ("NAME_", Lang(m, "NAME"));     // directives are reserved too
  // Enumeration values go through the same rename rules as types, but "begin" is exempted by its
  // entry in the list.
  IWSDLItemArray values = m->FindType("Kinds", "urn:Sample", {}, {}, false)->GetEnumValues();
  EXPECT_EQ("begin", values[0]->GetLangName());  // listed in NoRename on a line of its own
  EXPECT_EQ("Begin2", values[1]->GetLangName());
}

TEST(TypeMapReserved, FileIsFoundBesideTheHostExecutable) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(SUITE_BINARY_DIR) / "typemap-exe";
  // Clears what an earlier run left behind, since the first lookup below needs a folder without
  // the file.
  fs::remove_all(dir);
  fs::create_directories(dir);
  IPtr<host::THostServices> s(new host::THostServices());
  s->ExeFolder = dir.string();
  host::SetIDEServices(s.get());
  // With no file beside the executable, the answer is the path in the neighbouring bin folder.
  EXPECT_EQ((dir / ".." / "bin" / "WSDLImp.sym").string(), FindReservedNameFile());
  // Copied under a different upper and lower case spelling. The lookup has to find it all the same
  // and return the name as it is on disk, also where file names are case sensitive.
  fs::copy_file(std::string(SUITE_FIXTURES) + "/typemap/WSDLImp.sym", dir / "wsdlimp.SYM");
  EXPECT_EQ((dir / "wsdlimp.SYM").string(), FindReservedNameFile());
  // Takes this test's host out of the global services, so that later lookups do not use its
  // folder.
  host::SetIDEServices(nullptr);
  UnloadReservedNameFile();
  std::string replacement;
  // Loading a file that does not exist is not an error; it just leaves no names reserved. The
  // lookup then returns false and hands the name back unchanged as its replacement.
  LoadReservedNameFile((dir / "missing.sym").string());
  EXPECT_FALSE(IsReservedNameInSymFile("type", SymLangPascal, replacement));
  EXPECT_EQ("type", replacement);
  UnloadReservedNameFile();
}

TEST(TypeMapReserved, KeywordListsPerLanguage) {
  // Pascal ignores case, so "END" counts like "end". The list goes beyond the language's keywords
  // and includes directives and a type name.
  for (const char* w : {"begin", "END", "Property", "published", "TStringDynArray", "on"})
    EXPECT_TRUE(IsPascalReservedWord(w)) << w;
  for (const char* w : {"Quote", "value", "integer"}) EXPECT_FALSE(IsPascalReservedWord(w)) << w;
  for (const char* w : {"class", "co_await", "char8_t", "concept", "requires", "xor_eq", "__property", "__fastcall",
                        "alignas", "thread_local", "nullptr", "consteval", "constinit"})
    EXPECT_TRUE(IsCppReservedWord(w)) << w;
  // C++ names are case sensitive, so "Class" is free. "override" has a meaning only in certain
  // places and may be used as a name.
  for (const char* w : {"Class", "begin", "override"}) EXPECT_FALSE(IsCppReservedWord(w)) << w;
}

TEST(TypeMapUnique, CaseClashesPerLanguage) {
  TOptionGuard guard;
  {
    IPtr<TModelImporter> m(new TModelImporter());
    m->Class("Item");
    // The other namespace does not keep the two apart, because both types end up in one scope of
    // the generated unit. In Pascal ITEM equals Item and gets a number; in C++ the two spellings
    // are different names.
    m->Class("ITEM", "urn:Other");
    TWSDLPasWriter w(m);
    EXPECT_EQ("Item", Lang(m, "Item"));
    EXPECT_EQ("ITEM2", Lang(m, "ITEM"));
  }
  {
    IPtr<TModelImporter> m(new TModelImporter());
    m->Class("Item");
    m->Class("ITEM", "urn:Other");
    TWSDLCppWriter w(m);
    EXPECT_EQ("Item", Lang(m, "Item"));
    EXPECT_EQ("ITEM", Lang(m, "ITEM"));
  }
}

TEST(TypeMapUnique, EnumerationValueEqualToATypeName) {
  for (bool scoped : {false, true}) {
    TOptionGuard guard;
    // Values of an unscoped enumeration share the scope of the type names, so the value gives way
    // to the class and becomes Circle2, although the enumeration was added first. A scoped
    // enumeration keeps its values to itself.
    TOptionGuard::Set(wfUseScopedEnumeration, scoped);
    IPtr<TModelImporter> m(new TModelImporter());
    m->Enum("Shape", {"Circle", "Square"});
    m->Class("Circle");
    TWSDLPasWriter w(m);
    EXPECT_EQ("Circle", Lang(m, "Circle"));
    EXPECT_EQ(scoped ? "Circle" : "Circle2", m->FindType("Shape", "urn:Sample", {}, {}, false)->GetEnumValues()[0]->GetLangName());
  }
}

TEST(TypeMapUnique, MembersAgainstEarlierMembersAndFields) {
  TOptionGuard guard;
  IPtr<TModelImporter> m(new TModelImporter());
  IPtr<IWSDLType> str = m->XS("string");
  IPtr<IWSDLType> c = m->Class("Holder");
  // Each member also takes up a field name, "F" plus its own name. x brings Fx; X clashes with x,
  // becomes X_ and brings FX_. The member Fx then meets field Fx, and Fx_ meets FX_ when case is
  // ignored, so it ends as Fx__.
  auto a = m->Member(c, "x", str);
  auto b = m->Member(c, "X", str);   // same name in another case
  auto f = m->Member(c, "Fx", str);  // the field of the first
  auto d = m->Member(c, "bad-name", str);
  TWSDLPasWriter w(m);
  EXPECT_EQ("x", a->GetLangName());
  EXPECT_EQ("X_", b->GetLangName());
  EXPECT_EQ("Fx__", f->GetLangName());  // "Fx" is the first field, "FX_" the second
  EXPECT_EQ("bad_name", d->GetLangName());
}

TEST(TypeMapUnique, MemberNamedLikeItsTypeBeforeAnotherOfThatType) {
  for (bool cpp : {false, true}) {
    TOptionGuard guard;
    IPtr<TModelImporter> m(new TModelImporter());
    IPtr<IWSDLType> tag = m->Class("Tag");
    IPtr<IWSDLType> c = m->Class("Holder");
    // In C++ a member called Tag hides the class Tag for the declarations after it, so the next
    // member could not name its type. The member is renamed there, while Pascal keeps it.
    auto first = m->Member(c, "Tag", tag);
    auto second = m->Member(c, "other", tag);
    if (cpp) {
      TWSDLCppWriter w(m);
      EXPECT_EQ("Tag_", first->GetLangName());
    } else {
      TWSDLPasWriter w(m);
      EXPECT_EQ("Tag", first->GetLangName());
    }
    EXPECT_EQ("other", second->GetLangName());
  }
}

TEST(TypeMapPortTypes, OverloadsAndUniqueNames) {
  TOptionGuard guard;
  IPtr<TModelImporter> m(new TModelImporter());
  IPtr<IWSDLType> i = m->XS("int");
  auto pt = m->PortType("Svc", "{5A1B2C3D-0030-4E5F-8A9B-0C1D2E3F4A5B}");
  auto over1 = m->Operation(pt, "Get");
  auto over2 = m->Operation(pt, "Get");
  // Takes the name "do_" before the keyword "do" is handled. The usual underscore then leads to a
  // name in use, and a number is appended to give "do_1".
  auto plain = m->Operation(pt, "do_");
  auto renamed = m->Operation(pt, "do");  // becomes "do_", which is taken
  auto p1 = m->Param(plain, "a-b", pIn, i);
  auto p2 = m->Param(plain, "a_b", pIn, i);
  // The first two parameters clean up to a_b and a_b1. A_B equals the first when case is ignored
  // and A_B1 equals the second, so the third becomes A_B2.
  auto p3 = m->Param(plain, "A_B", pIn, i);
  TWSDLPasWriter w(m);
  EXPECT_TRUE(over1->IsOverloaded());
  EXPECT_TRUE(over2->IsOverloaded());
  EXPECT_EQ("Get", over1->GetLangName());
  EXPECT_EQ("Get", over2->GetLangName());
  EXPECT_FALSE(plain->IsOverloaded());
  EXPECT_EQ("do_", plain->GetLangName());
  EXPECT_EQ("do_1", renamed->GetLangName());
  EXPECT_EQ("a_b", p1->GetLangName());
  EXPECT_EQ("a_b1", p2->GetLangName());
  EXPECT_EQ("A_B2", p3->GetLangName());
}

TEST(TypeMapMapping, PredefinedTypesAndDuplicates) {
  for (bool wide : {false, true}) {
    TOptionGuard guard;
    TOptionGuard::Set(wfMapStringsToWideStrings, wide);
    IPtr<TModelImporter> m(new TModelImporter());
    m->XS("string");
    m->XS("int");
    m->XS("dateTime");
    // A schema type without a mapping must come through with its XML name rather than an empty
    // one.
    m->XS("noSuchType");
    IPtr<IWSDLType> att = m->FindType("TSOAPAttachment", std::string(soap::SOAPRuntimeTypesNamespace), {}, {}, true);
    att->SetUsed(true);
    att->SetDataKind(wtClass);
    IPtr<IWSDLType> real = m->Class("Real");
    // A duplicate entry stands for the type in its base. The alias is pointed at the duplicate on
    // purpose, and building the writer has to rebase it on Real.
    IPtr<IWSDLType> dup = m->Type("RealDup", wtDuplicate);
    dup->SetBaseType(real);
    IPtr<IWSDLType> alias = m->Alias("Nick", dup);
    TWSDLPasWriter w(m);
    EXPECT_EQ(wide ? "WideString" : "string", Lang(m, "string"));
    EXPECT_EQ("Integer", Lang(m, "int"));
    EXPECT_EQ("TXSDateTime", Lang(m, "dateTime"));
    EXPECT_EQ("noSuchType", Lang(m, "noSuchType"));
    EXPECT_EQ(real, alias->GetBaseType());  // a duplicate entry is skipped over
    EXPECT_EQ(wtClass, att->GetDataKind());  // the runtime's name is its XML name: still declared
  }
}

TEST(TypeMapUnique, UnvalidatedEnumerationValuesAreStillIdentifiers) {
  TOptionGuard guard;
  TOptionGuard::Set(wfValidateEnumMembers, false);
  IPtr<TModelImporter> m(new TModelImporter());
  // Every character that cannot be part of an identifier turns into one underscore: ");" gives
  // two, "(" one and ");(" three, hence x__Halt_1___y. A leading digit gets an underscore in
  // front.
  m->Enum("Evil", {"ok", "x);Halt(1);(y", "2nd", "begin"});
  TWSDLPasWriter w(m);
  IWSDLItemArray values = m->FindType("Evil", "urn:Sample", {}, {}, false)->GetEnumValues();
  EXPECT_EQ("ok", values[0]->GetLangName());
  EXPECT_EQ("x__Halt_1___y", values[1]->GetLangName());
  EXPECT_EQ("_2nd", values[2]->GetLangName());
  EXPECT_EQ("begin", values[3]->GetLangName());  // validation is off: only identifiers are made
}

TEST(TypeMapMapping, DuplicateRingUnderAnAliasEnds) {
  TOptionGuard guard;
  IPtr<TModelImporter> m(new TModelImporter());
  IPtr<IWSDLType> d1 = m->Type("D1", wtDuplicate);
  IPtr<IWSDLType> d2 = m->Type("D2", wtDuplicate);
  d1->SetBaseType(d2);
  d2->SetBaseType(d1);
  IPtr<IWSDLType> alias = m->Alias("A", d1);
  // The main check is that this constructor returns. The duplicates refer to each other, so
  // skipping over them finds no real type, and the alias is left on a duplicate.
  TWSDLPasWriter w(m);
  EXPECT_EQ(wtDuplicate, alias->GetBaseType()->GetDataKind());
  d1->SetBaseType(nullptr);  // let the ring go
}

// The wizard previews with one writer after another over the same model.
TEST(TypeMapMapping, StringTypesFollowTheOptionOfEachWriter) {
  TOptionGuard guard;
  IPtr<TModelImporter> m(new TModelImporter());
  m->XS("string");
  m->XS("token");
  TOptionGuard::Set(wfMapStringsToWideStrings, true);
  { TWSDLPasWriter w(m); }
  EXPECT_EQ("WideString", Lang(m, "string"));
  // The language names stay in the model after the first writer is gone. The second writer has to
  // overwrite "WideString", not take a name that is already set as final.
  TOptionGuard::Set(wfMapStringsToWideStrings, false);
  { TWSDLPasWriter w(m); }
  EXPECT_EQ("string", Lang(m, "string"));
  EXPECT_EQ("string", Lang(m, "token"));
}

// Scopes of thousands of names are looked up by hash; the rules stay those of
// the small cases above.
TEST(TypeMapUnique, LargeScopesFollowTheSameRules) {
  TOptionGuard guard;
  IPtr<TModelImporter> m(new TModelImporter());
  IPtr<IWSDLType> i = m->XS("int");
  IPtr<IWSDLType> c = m->Class("Wide");
  // Makes members m0 to m3999, and with them the fields Fm0 to Fm3999. The three added after them
  // clash with m17 twice and with the field of m5.
  for (int k = 0; k < 4000; ++k) m->Member(c, "m" + std::to_string(k), i);
  auto again = m->Member(c, "m17", i);
  auto otherCase = m->Member(c, "M17", i);
  auto field = m->Member(c, "Fm5", i);
  auto pt = m->PortType("Svc", "{5A1B2C3D-0031-4E5F-8A9B-0C1D2E3F4A5B}");
  for (int k = 0; k < 4000; ++k) m->Operation(pt, "Op" + std::to_string(k));
  // Differs from Op7 only in case, which makes the two overloads in Pascal. Both must be marked,
  // the earlier one included, and the neighbour Op8 must not be.
  auto over = m->Operation(pt, "op7");
  std::vector<IPtr<IWSDLOperation>> cleaned;
  // Three different XML names that clean up to the same Op_x. Numbers keep them apart, since
  // operations made equal by cleaning are not overloads.
  for (const char* n : {"Op-x", "Op.x", "Op?x"}) cleaned.push_back(m->Operation(pt, n));
  TWSDLPasWriter w(m);
  EXPECT_EQ("m17_", again->GetLangName());
  EXPECT_EQ("M17__", otherCase->GetLangName());
  EXPECT_EQ("Fm5_", field->GetLangName());
  EXPECT_TRUE(over->IsOverloaded());
  EXPECT_TRUE(pt->GetOperations()[7]->IsOverloaded());
  EXPECT_FALSE(pt->GetOperations()[8]->IsOverloaded());
  EXPECT_EQ("Op_x", cleaned[0]->GetLangName());
  EXPECT_EQ("Op_x1", cleaned[1]->GetLangName());
  EXPECT_EQ("Op_x2", cleaned[2]->GetLangName());
}

// The members' scope is reused from class to class: a wide class that made
// it grow must leave nothing taken for the next one, and names that come
// back in a later class keep their spelling there.
TEST(TypeMapUnique, EachClassStartsWithAnEmptyScope) {
  TOptionGuard guard;
  IPtr<TModelImporter> m(new TModelImporter());
  IPtr<IWSDLType> i = m->XS("int");
  IPtr<IWSDLType> wide = m->Class("Wide");
  for (int k = 0; k < 3000; ++k) m->Member(wide, "m" + std::to_string(k), i);
  auto clash = m->Member(wide, "M2999", i);
  IPtr<IWSDLType> next = m->Class("Next");
  std::vector<IPtr<IWSDLPart>> later;
  // The first four would clash with members or fields of Wide if its scope were still filled. Only
  // the second m1500 repeats a name within Next itself, so it alone gets an underscore.
  for (const char* n : {"m0", "m1500", "M2999", "Fm7", "m1500"}) later.push_back(m->Member(next, n, i));
  TWSDLPasWriter w(m);
  EXPECT_EQ("M2999_", clash->GetLangName());
  const char* const want[] = {"m0", "m1500", "M2999", "Fm7", "m1500_"};
  for (size_t k = 0; k < later.size(); ++k) EXPECT_EQ(want[k], later[k]->GetLangName()) << k;
}

// What an alias stands for, through long chains and rings, also after the
// model changed.
TEST(TypeMapMapping, UnwindingLongChainsAndRings) {
  IPtr<TModelImporter> m(new TModelImporter());
  IPtr<IWSDLType> end = m->Class("End"), other = m->Class("Other");
  std::vector<IPtr<IWSDLType>> chain(3000);
  chain.back() = m->Alias("A2999", end);
  // Built from the far end, because an alias needs its base to exist: chain[k] stands for chain[k
  // + 1], and the last one for End. At 3000 links the walk has to manage great depth.
  for (int k = 2998; k >= 0; --k) chain[k] = m->Alias("A" + std::to_string(k), chain[k + 1]);
  EXPECT_EQ(UnwindType(chain[1500]), end);
  EXPECT_EQ(UnwindType(chain[0]), end);
  // Changes a link in the middle after answers were already given across it. chain[0] runs through
  // it and now ends at Other; chain[2500] lies beyond it and still ends at End.
  chain[2000]->SetBaseType(other);
  EXPECT_EQ(UnwindType(chain[0]), other);
  EXPECT_EQ(UnwindType(chain[2500]), end);

  // A ring: from a type in it the walk ends at that type, from before it at its entry.
  IPtr<IWSDLType> r0 = m->Alias("R0", nullptr), r1 = m->Alias("R1", r0), tail = m->Alias("Tail", r1);
  r0->SetBaseType(r1);
  EXPECT_EQ(UnwindType(tail), r1);
  EXPECT_EQ(UnwindType(r0), r0);
  EXPECT_EQ(UnwindType(r1), r1);
  // Asked a second time, after r0 and r1 were resolved from inside the ring. The answer must not
  // depend on which questions came before.
  EXPECT_EQ(UnwindType(tail), r1);
}
