#include "OccFakeFixture.h"
#include "ProjectFixture.h"
#include "ovmanaged/CompilerAdapter.h"
#include "platform/host/CompileThread.h"
#include "platform/vcl/UIDriver.h"

using namespace ovmanaged;

namespace {

class Adapter : public OccFakeTest {
protected:
  // The base comes first because it provides Host. SymbolsUpToDate is global, so it is reset here
  // to keep one test's loaded symbols from changing the next.
  void SetUp() override {
    OccFakeTest::SetUp();
    Folder = Host->ProjectDir;
    Project = NewProject(Folder);
    Driver = Host->Driver;
    host::SetMainThread();
    host::SymbolsUpToDate = false;
    A = new TCompilerAdapter();
  }
  // The adapter is released before the base takes the fake environment down, so its destructor
  // still finds what it works with.
  void TearDown() override {
    A = nullptr;
    Driver = nullptr;
    OccFakeTest::TearDown();
  }
  bool Compile() { return A->Compile("", Project.get(), host::cmMake, false, false, nullptr); }
  // The calls since the last look, and forgets them.
  std::vector<std::string> Calls() {
    // Swapping with an empty vector hands over the record and empties it in one step.
    std::vector<std::string> c;
    c.swap(Fake->Calls);
    return c;
  }
  std::string Folder;
  com::IPtr<host::TBaseProject> Project;
  std::shared_ptr<vcl::TScriptedUIDriver> Driver;
  com::IPtr<TCompilerAdapter> A;
};

TEST_F(Adapter, AnswersBothCompilerFacesAndRegistersItsMSBuildRoutine) {
  EXPECT_TRUE(com::Supports(A->AsInterface(), host::ICompiler::IID));
  EXPECT_TRUE(com::Supports(A->AsInterface(), host::ICompilerEx::IID));
  EXPECT_TRUE(host::MSBuildCompileRegistered("OCCIL"));
  // Drops the last reference; the adapter's end must also take its routine out of the host's
  // table.
  A = nullptr;
  EXPECT_FALSE(host::MSBuildCompileRegistered("OCCIL"));
}

TEST_F(Adapter, CheckBackgroundCompileAsksOnlyWhileOneRunsAndWaitsForIt) {
  // With no compile running the answer is yes, and no question is shown.
  EXPECT_TRUE(A->CheckBackgroundCompile());
  EXPECT_TRUE(vcl::UIRecord().Messages.empty());

  // Cancel: the background compile is left alone.
  std::atomic<bool> release{false};
  // The body spins until released, so the compile is certain to be still running when the question
  // comes.
  auto blocked = host::StartBackgroundCompile([&] {
    while (!release) std::this_thread::yield();
  });
  // An arbitrary marker: finding 5 again afterwards proves that Cancel did not touch the flag.
  host::CancelPrepare = 5;
  Driver->AnswerMessage(vcl::mrCancel);
  EXPECT_FALSE(A->CheckBackgroundCompile());
  EXPECT_EQ(host::CancelPrepare.load(), 5);
  ASSERT_EQ(vcl::UIRecord().Messages.size(), 1u);
  EXPECT_EQ(vcl::UIRecord().Messages[0].Text, host::_sCancelBackgroundCompile);
  // Has to come before the handle is dropped, or the loop would not end.
  release = true;
  blocked.reset();

  // OK: messages the compile sends are delivered, each raises the cancel
  // flag, and the wait ends when the compile does.
  int delivered = 0;
  // Both sends need the main thread to take messages, which here happens inside the wait of
  // CheckBackgroundCompile.
  auto sending = host::StartBackgroundCompile([&] {
    host::SendToMainThread([&] { ++delivered; });
    host::SendToMainThread([&] { ++delivered; });
  });
  Driver->AnswerMessage(vcl::mrOk);
  EXPECT_TRUE(A->CheckBackgroundCompile());
  sending.reset();
  EXPECT_EQ(delivered, 2);
  EXPECT_EQ(host::CancelPrepare.load(), -1);
}

TEST_F(Adapter, ASuccessfulCompileAndResetMakesTheNextCompileClearBothCachesFirst) {
  EXPECT_TRUE(A->CompileAndResetCaches("", Project.get(), host::cmMake, false, false, nullptr));
  EXPECT_TRUE(A->CachesStale);
  // Forgets the first compile's calls, so the record starts with the next one.
  Calls();
  EXPECT_TRUE(Compile());
  auto calls = Calls();
  // Fatal, because the next check reads three entries and would run past a shorter record.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
            (std::vector<std::string>{"ClearUnitCache", "ClearPackageCache", "CompilerCompile"}));
  EXPECT_FALSE(A->CachesStale);
  // The caches stay after that.
  EXPECT_TRUE(Compile());
  EXPECT_EQ(Calls()[0], "CompilerCompile");

  // A failed one does not make them stale.
  Fake->CompileMessages = {{2, Folder + "/Project1.opr", 3, 1, "Undeclared identifier"}};
  EXPECT_FALSE(A->CompileAndResetCaches("", Project.get(), host::cmMake, false, false, nullptr));
  EXPECT_FALSE(A->CachesStale);
  Calls();
  EXPECT_FALSE(Compile());
  EXPECT_EQ(Calls()[0], "CompilerCompile");
  // The scripted message has severity 2, so exactly one is counted at that level.
  EXPECT_EQ(A->GetErrorCount(2), 1);
}

TEST_F(Adapter, ChangedPackagesClearThePackageCacheUnlessRuntimePackagesAreUsed) {
  // Each row differs in a single condition from the first, the one row that clears: an
  // application, changed packages, no runtime packages.
  struct {
    int Flags;
    int Kind;
    bool UsePackages;
    bool Cleared;
  } cases[] = {{host::pfPackagesChanged, host::pkApplication, false, true},
               {host::pfPackagesChanged, host::pkApplication, true, false},
               {host::pfPackagesChanged, host::pkLibrary, false, false},
               {0, host::pkApplication, false, false}};
  for (const auto& c : cases) {
    Project->Flags = c.Flags;
    Project->Kind = c.Kind;
    Project->Options.SetBool("UsePackages", c.UsePackages);
    Calls();
    EXPECT_TRUE(Compile());
    // Looks at the first call only, as clearing the cache has to come before the compile to have
    // an effect.
    EXPECT_EQ(Calls()[0] == "ClearPackageCache", c.Cleared) << c.Flags << " " << c.Kind << " " << c.UsePackages;
  }
}

TEST_F(Adapter, CacheClearedIsSentAfterTheLockIsReleased) {
  std::vector<int> depths;
  host::EvCacheCleared = [&](com::IInterface* sender) {
    EXPECT_EQ(sender, A->AsInterface());
    depths.push_back(host::CompilerLockDepth());
  };
  A->ClearUnitCache();
  A->ClearPackageCache();
  host::EvCacheCleared = nullptr;
  // One event per cleared cache, both at depth 0, so a handler could take the compiler lock
  // itself.
  EXPECT_EQ(depths, (std::vector<int>{0, 0}));
}

TEST_F(Adapter, SymbolStatesRaiseWithTheLockReleased) {
  // A nonzero result makes the load raise; the lock count afterwards shows that the exception path
  // releases the lock too.
  Fake->LoadCompStateResult = 3;
  EXPECT_THROW(A->LoadCompState("/p/App.osym", "/p/App.exe"), EReadingSymbols);
  EXPECT_EQ(host::CompilerLockCount(), 0);
  EXPECT_FALSE(host::SymbolsUpToDate);
  Fake->LoadCompStateResult = 0;
  int before = host::SymbolsLoadedNotifications;
  // The name with a non-ASCII letter checks that the path reaches the library unaltered.
  A->LoadCompState("/p/Äpp.osym", "/p/App.exe");
  EXPECT_EQ(Fake->LastStateFile, "/p/Äpp.osym");
  EXPECT_EQ(A->GetCompiledName(), "/p/App.exe");
  EXPECT_TRUE(host::SymbolsUpToDate);
  EXPECT_EQ(host::SymbolsLoadedNotifications, before + 1);

  // Up to date: nothing is written.
  Calls();
  A->SaveCompState("/p/other.osym");
  EXPECT_EQ(Fake->CallCount("SaveCompState"), 0);
  host::SymbolsUpToDate = false;
  Fake->SaveCompStateResult = 1;
  EXPECT_THROW(A->SaveCompState("/p/App.osym"), rtl::Exception);
  EXPECT_EQ(host::CompilerLockCount(), 0);
}

TEST_F(Adapter, PackagesUsedAreCountedThenFilledAndGetTheLibraryExtension) {
  Project->MainSource = Folder + "/App.opr";
  EXPECT_TRUE(Compile());
  rtl::TStringList list;
  list.Add("stale");
  A->GetPackagesUsed(list);
  // The old entry is gone even though there are no packages to list.
  EXPECT_EQ(list.Count(), 0);
  // With a count of zero, one counting call is enough and no filling call follows.
  EXPECT_EQ(Fake->CallCount("UIGetPackagesUsed"), 1);
  Fake->PackagesUsed = {"Varnel.Vcl.ocpil", "rtl"};
  A->GetPackagesUsed(list);
  ASSERT_EQ(list.Count(), 2);
  // An existing extension is replaced, while the bare "rtl" below has one appended.
  EXPECT_EQ(list[0], "Varnel.Vcl.dll");
  EXPECT_EQ(list[1], "rtl.dll");
  EXPECT_EQ(Fake->LastText, "App");
}

TEST_F(Adapter, BackgroundCompilingCounterStaysAtZeroOrAbove) {
  A->EnableBackgroundCompiling();
  A->DisableBackgroundCompiling();
  A->DisableBackgroundCompiling();
  // The first Enable found the counter at 0 and left it there; had it gone to -1, two Disables
  // would give only 1.
  EXPECT_EQ(host::DisableBackgroundCompiling, 2);
  for (int i = 0; i < 4; ++i) A->EnableBackgroundCompiling();
  // Four Enables against a count of 2 stop at 0 instead of reaching -2.
  EXPECT_EQ(host::DisableBackgroundCompiling, 0);
}

TEST_F(Adapter, TheMSBuildRoutineFailsOnAnErrorOrFatalOnly) {
  struct {
    std::vector<occfake::TScriptedMessage> Messages;
    bool Ok;
  } cases[] = {{{{0, "", 0, 0, "Hint"}, {1, "a.pas", 2, 3, "Warning"}}, true},
               {{{2, "a.pas", 1, 1, "Error"}}, false},
               {{{3, "", 0, 0, "Fatal"}}, false}};
  for (auto& c : cases) {
    Fake->CompileMessages = c.Messages;
    // Set anew in each round, since the routine clears the callback when it is done.
    host::MessageCallBack = [](const host::TCompilerMessage&) {};
    // Registered as "OCCIL" but asked for as "occil", so the lookup ignores case.
    EXPECT_EQ(host::MSBuildCompile("occil", "-B", "/p/App.opr", true), c.Ok);
    EXPECT_FALSE(host::MessageCallBack);
    EXPECT_EQ(Fake->CmdLineArgs, (std::vector<std::string>{"-B", "/p/App.opr", "1"}));
  }
}

TEST_F(Adapter, BrowsingCallsTakeTheLockAndPassTheirValuesThrough) {
  EXPECT_EQ(A->FindDeclaration(1, 2, 3), 312);  // the third value first
  // The fake packs its arguments into decimal digits, so 1234 shows that four values arrived in
  // order and a swapped pair would change the number.
  EXPECT_EQ(A->KibitzGetValidSymbols(1, 2, 3, 4), 1234);
  EXPECT_EQ(A->KibitzGetOverloads(1, 2, 3), 123);
  EXPECT_EQ(A->GetSymbols(4, 5, 6), 456);
  EXPECT_EQ(A->GetOverloads(7, 8, 9), 789);
  EXPECT_EQ(A->GetReferences(1, 2), 12);
  EXPECT_EQ(A->GetSymbolNameOffset(), 5);
  EXPECT_EQ(A->GetCallingConvention(nullptr), 3);
  EXPECT_EQ(A->GetSymbolFlags(nullptr), 0x10);
  EXPECT_EQ(A->FindSymSource("X", {0, 42, 1}), 42);
  Fake->DefaultValue = std::string(300, 'v');
  std::string text = "old";
  A->GetDefaultValue(nullptr, 0, text);
  // Of 300 characters 255 remain, and the old text is replaced.
  EXPECT_EQ(text, std::string(255, 'v'));
  Fake->SymbolPath = "/src/Unit1.pas";
  EXPECT_EQ(A->GetSymbolPath(nullptr), "/src/Unit1.pas");
  Fake->Files = {"/p/App.opr", "/p/Unit1.pas"};
  EXPECT_EQ(A->GetFileCount(), 2);
  EXPECT_EQ(A->GetFileIndex("/p/Unit1.pas"), 1);
  A->GetFileName(1, text);
  EXPECT_EQ(text, "/p/Unit1.pas");
  // Index 5 is past the two files; the text must become empty rather than keep the previous name.
  A->GetFileName(5, text);
  EXPECT_EQ(text, "");
  dotnet::TCompOptions o;
  host::TKibitzResult r{};
  A->Kibitz(o, {}, "begin", 1, 2, 0, r);
  EXPECT_EQ(A->GetFloatValue(), 0.0);
  // No compile state is changed while a background compile runs.
  std::atomic<bool> release{false};
  auto t = host::StartBackgroundCompile([&] {
    while (!release) std::this_thread::yield();
  });
  EXPECT_TRUE(A->IsCompiling());
  // Ignored without an error while the compile runs; the same call goes through once it has ended.
  A->SetCompState(2);
  EXPECT_EQ(Fake->CallCount("SetCompState"), 0);
  release = true;
  t.reset();
  A->SetCompState(2);
  EXPECT_EQ(Fake->CallCount("SetCompState"), 1);
}

TEST_F(Adapter, AFreedCompilerRaisesInsteadOfCrashing) {
  // The adapter itself stays alive, as it does when the main form is destroyed; calls that need
  // the compiler must then raise.
  A->FreeCompiler();
  EXPECT_EQ(A->Compiler(), nullptr);
  EXPECT_THROW(A->GetErrorCount(2), rtl::EInvalidOperation);
}

}  // namespace
