// Tests of the compile road against the contract-checking fake library, in
// the suite's test host.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include "platform/dotnet/ManagedCompiler.h"
#include "platform/host/CompilerLock.h"
#include "stand-ins/occ120il-fake/OccFake.h"
#include "testsupport/TestHost.h"

class OccFakeTest : public ::testing::Test {
protected:
  void SetUp() override {
    Host = std::make_unique<testsupport::TTestHost>();
    dotnet::LoadCompilerLibrary(std::string(SUITE_BINARY_DIR) + "/stand-ins/occ120il-fake.so");
    auto state = reinterpret_cast<occfake::TOccFakeStateProc>(dotnet::CompilerLibrarySymbol(occfake::OccFakeStateName));
    ASSERT_TRUE(state);
    Fake = state();
  }
  void TearDown() override {
    // Whatever a test did, the lock and the bracket balance and no promise was broken.
    EXPECT_EQ(host::CompilerLockCount(), 0);
    EXPECT_EQ(host::FileCacheUpdateDepth(), 0);
    EXPECT_FALSE(host::CompilerKibbitzing);
    EXPECT_TRUE(Fake->Violations.empty()) << ::testing::PrintToString(Fake->Violations);
    Host.reset();
    dotnet::UnloadCompilerLibrary();
  }
  std::unique_ptr<testsupport::TTestHost> Host;
  occfake::TOccFakeState* Fake = nullptr;
};
