/*
 * Tests the calls into the compiler library against a fake that counts starts and shutdowns, plays
 * back prepared texts and throws from a named function on request. The tests go from the library's
 * use count, through the options gathered from a project's references, to the browsing wrappers,
 * code insight and a compile that fails. The compiler lock and the active-check hook are global
 * state: guards hold the lock, and the test that sets the hook takes it out again.
 */
#include "OccFakeFixture.h"
#include "ProjectFixture.h"
#include "ovmanaged/DotNetComDebug.h"
#include "ovmanaged/DotNetCompiler.h"

using namespace ovmanaged;

namespace {

using Bridge = OccFakeTest;

TEST_F(Bridge, TheLibraryIsInitialisedByItsFirstUserAndShutDownByItsLast) {
  host::TCompilerLockGuard lock;
  dotnet::TCompOptions o;
  InitCompiler(o);
  InitCompiler(o);
  // Lowers the count from 2 to 1, so the library has to stay up; the next call takes it to 0 and
  // shuts it down.
  DoneCompiler();
  EXPECT_TRUE(Fake->Initialized);
  EXPECT_EQ(Fake->InitCount, 1);
  DoneCompiler();
  EXPECT_FALSE(Fake->Initialized);
  EXPECT_EQ(CompilerUseCount(), 0);
  // At 0 already: the count stays, the library is told again.
  DoneCompiler();
  EXPECT_EQ(CompilerUseCount(), 0);
  // The first of the three calls did not reach the library; the second and the third did.
  EXPECT_EQ(Fake->DoneCount, 2);
  // The count was held at 0 and not taken to -1, so this call brings it to 1 and starts the
  // library again.
  InitCompiler(o);
  EXPECT_EQ(Fake->InitCount, 2);
  DoneCompiler();
}

TEST_F(Bridge, CompilerAndPackageOptionsComeFromTheAssemblyReferences) {
  auto p = NewProject("/p");
  AddOrvaneRef(*p, "/lib/a/A.dll");
  AddOrvaneRef(*p, "/lib/b/B.dll").OrvanePackageName = "BPack";
  p->AddEntry(std::make_unique<host::TAssemblyFileEntry>("/gac/C.dll"));
  AddOrvaneRef(*p, "/lib/linked/L.dll", true);
  AddOrvaneRef(*p, "/lib/a/Foreign.dll", false, false);
  // An entry that is no assembly must leave no trace in the packages or the unit folders.
  p->AddEntry(std::make_unique<host::TCustomFileEntry>("/p/readme.txt", "File"));
  TPasDotNetCompiler c;
  host::TCompilerOptions o;
  o.SetUnitDir("/units;");
  dotnet::TCompOptions record{};
  // Taking the references in the order they were added, the expected list grows from A to BPack;A,
  // then BPack;A;/gac/C.dll, and last gets the foreign file in front.
  c.CopyCompOptions(o, record, host::cmMake, p.get());
  // Each own reference goes in front, a foreign one by its full name, plain
  // assemblies at the end; a linked-in reference gives no package.
  EXPECT_EQ(o.Packages, "/lib/a/Foreign.dll;BPack;A;/gac/C.dll");
  // The closing semicolon of /units; yields no empty item, and /lib/a appears once although two
  // references lie there. The linked reference gives its folder even though it gives no package.
  EXPECT_EQ(o.GetUnitDir(), "/units;/lib/a;/lib/b;/lib/linked");
  EXPECT_TRUE(o.UsePackages);
  EXPECT_TRUE(o.ImplicitBuild);
  EXPECT_STREQ(record.Packages, o.Packages.c_str());
  EXPECT_STREQ(record.UnitDirs, o.GetUnitDir().c_str());
  // The caller does not set Size; the copy has to fill it in.
  EXPECT_EQ(record.Size, sizeof record);
}

TEST_F(Bridge, UsePackagesAndImplicitBuildFollowTheKindAndMode) {
  struct {
    int Kind;
    host::TCompileMode Mode;
    bool UsePackages, ImplicitBuild;
  } cases[] = {{host::pkApplication, host::cmMake, true, true},
               {host::pkLibrary, host::cmMake, false, false},
               {host::pkLibrary, host::cmPackageMake, true, false},
               {host::pkPackage, host::cmBuild, true, true}};
  // The two library rows differ in the mode alone: a package make turns UsePackages on but leaves
  // ImplicitBuild off.
  for (const auto& k : cases) {
    auto p = NewProject("/p", k.Kind);
    TPasDotNetCompiler c;
    host::TCompilerOptions o;
    dotnet::TCompOptions record{};
    c.CopyCompOptions(o, record, k.Mode, p.get());
    EXPECT_EQ(o.UsePackages, k.UsePackages) << k.Kind << " " << k.Mode;
    EXPECT_EQ(o.ImplicitBuild, k.ImplicitBuild) << k.Kind << " " << k.Mode;
    // These projects have no references, so the list stays empty even where UsePackages is on.
    EXPECT_EQ(o.Packages, "");
  }
  // Without a project nothing is touched.
  TPasDotNetCompiler c;
  host::TCompilerOptions o;
  o.Packages = "kept";
  dotnet::TCompOptions record{};
  c.CopyCompOptions(o, record, host::cmMake, nullptr);
  EXPECT_EQ(o.Packages, "kept");
  EXPECT_FALSE(o.UsePackages);
}

// Gets the vector back from the untyped pointer. The returned length lets the test see what the
// caller does with a callback's result.
int CollectLine(void* data, const std::string& line) {
  static_cast<std::vector<std::string>*>(data)->push_back(line);
  return static_cast<int>(line.size());
}

int gActiveChecks = 0;
void CountActiveCheck() { ++gActiveChecks; }

TEST_F(Bridge, BrowsingWrappersDecodeTheBuffersAndCallTheHook) {
  host::TCompilerLockGuard lock;
  // Starts filled, so the empty text after the first call proves that the wrapper clears it.
  std::string text = "x";
  CompGetSymbolDocumentation(nullptr, text);
  EXPECT_EQ(text, "");
  Fake->SymbolDocumentation = "Größe in Bytes";
  // The symbol is a number dressed as a pointer, so nothing on the way may read through it.
  CompGetSymbolDocumentation(reinterpret_cast<TSymbol>(7), text);
  EXPECT_EQ(text, "Größe in Bytes");
  EXPECT_EQ(CompGetSymbolPath(nullptr), "");
  Fake->SymbolPath = std::string(1500, 'p');
  // 1500 characters come back as 1023, which is what 1024 bytes hold beside a closing zero.
  EXPECT_EQ(CompGetSymbolPath(nullptr), std::string(1023, 'p'));
  Fake->SymbolText = "procedure Täst";
  CompGetSymbolText(nullptr, text, 3);
  EXPECT_EQ(text, "procedure Täst");

  Fake->SourceLines = {"begin", "end."};
  std::vector<std::string> lines;
  // 4 is the callback's result for the last line, "end."; the line count would be 2 and the sum of
  // the lengths 9.
  EXPECT_EQ(CompilerGetSrcLines({1, 2, 3}, &CollectLine, &lines), 4);
  EXPECT_EQ(lines, (std::vector<std::string>{"begin", "end."}));

  gActiveChecks = 0;
  CheckCompilerActive = &CountActiveCheck;
  FindSymbol("TForm1", nullptr, 0);
  FindSymbolAt("TForm1", {0, 1, 2});
  GetTypeSymbol(nullptr);
  GetAncestor(nullptr);
  // The wrapper gets a bare pointer without a length, so the table must have its full size up
  // front, even for two results.
  std::vector<TSymbol> table(dotnet::ImplementedInterfacesSize);
  Fake->ImplementedInterfaceCount = 2;
  EXPECT_EQ(GetImplementedInterfaces(reinterpret_cast<TSymbol>(9), table.data()), 2);
  dotnet::TCompOptions o;
  CompilerGetUnit(o, "SysUtils");
  CheckCompilerActive = nullptr;
  // One check for each of the six calls made while the hook was set.
  EXPECT_EQ(gActiveChecks, 6);
}

TEST_F(Bridge, CodeInsightRaisesTheFlagOnlyWhileItRunsAlsoWhenItFails) {
  dotnet::TCompOptions o;
  dotnet::TKibitzResult r{};
  host::TFileCacheBracket bracket;
  Fake->DuringCompile = nullptr;
  CompilerKibitz(o, {{"Unit1", "/p/Unit1.pas"}}, "unit Unit1;", 3, 4, 0, r);
  EXPECT_EQ(r.Count, 3);
  EXPECT_FALSE(host::CompilerKibbitzing);
  Fake->ThrowFrom = "KibitzCompiler";
  // The exception has to reach the caller, and the flag has to come down on the way out.
  EXPECT_THROW(CompilerKibitz(o, {}, "", 1, 1, 0, r), rtl::Exception);
  EXPECT_FALSE(host::CompilerKibbitzing);
}

TEST_F(Bridge, AFailingCompileLeavesTheLockAndTheBracketBalanced) {
  auto p = NewProject(Host->ProjectDir);
  TPasDotNetCompiler c;
  Fake->ThrowFrom = "CompilerCompile";
  EXPECT_THROW(c.Compile("", p.get(), host::cmMake, false, false, false, nullptr), rtl::Exception);
  EXPECT_EQ(host::CompilerLockCount(), 0);
  EXPECT_EQ(host::FileCacheUpdateDepth(), 0);
  // Left set, it would make the second compile throw as well.
  Fake->ThrowFrom.clear();
  // The compile after it runs under both, with the project's record.
  Fake->DuringCompile = [&] {
    // At least 1 and not exactly 1, as nested holders may raise either depth further.
    EXPECT_GE(host::CompilerLockDepth(), 1);
    EXPECT_GE(host::FileCacheUpdateDepth(), 1);
  };
  EXPECT_TRUE(c.Compile("", p.get(), host::cmMake, false, false, false, nullptr));
  EXPECT_EQ(Fake->LastMainSource, p->MainSource);
  // Two compiles, one start: the failed compile does not cost a second initialisation.
  EXPECT_EQ(Fake->InitCount, 1);
  EXPECT_EQ(c.GetPersonality(), "OrvaneDotNet.Personality");
}

}  // namespace
