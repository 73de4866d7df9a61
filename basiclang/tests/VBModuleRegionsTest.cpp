/*
 * Checks that basiclang::TVBModuleRegions turns a code model's regions into host regions, and that
 * it answers with nothing once its module is closed. A fake code model, attached to the module as
 * a notifier, supplies the one region and records the calls made to it.
 */
#include <gtest/gtest.h>
#include "basiclang/VBModuleRegions.h"
#include "stand-ins/csmodel/CsCodeModelFake.h"
#include "testsupport/TestHost.h"

namespace {


class VbModuleRegions : public testsupport::THostTest {};

TEST_F(VbModuleRegions, RegionsComeFromTheCodeModelUntilTheModuleGoes) {
  host::TSourceModule::CloseAll();
  com::IPtr<csmodelfake::TFakeFileSymbols> symbols(new csmodelfake::TFakeFileSymbols);
  // The fourth and fifth numbers end the region: 14 comes back as Stop.CharIndex 13, while the
  // start column 0 stays 0.
  symbols->Regions = {{1, 2, 0, 9, 14, "Sub Main", 1}};
  auto* module = host::TSourceModule::OpenFile(ProjectDir + "/Module1.vb", false, false, nullptr);
  module->AddModuleHandler(com::IPtr<host::IOTANotifier>(new csmodelfake::TFakeSymbolsHandler(symbols->AsInterface())).get());
  com::IPtr<basiclang::TVBModuleRegions> regions = basiclang::TVBModuleRegions::Create(*module);
  EXPECT_EQ(module->NotifierCount(), 1);
  // The module going while the code model answers meets the same lock.
  symbols->DuringQuery = [] { host::TSourceModule::CloseAll(); };
  host::TOTARegions r = regions->GetOTARegions("");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Start.CharIndex, 0);
  EXPECT_EQ(r[0].Start.Line, 2);
  EXPECT_EQ(r[0].Stop.CharIndex, 13);
  EXPECT_EQ(r[0].Name, "Sub Main");
  // Emptying the call log first lets the last check prove that the second query never reached the
  // code model.
  csmodelfake::Calls().clear();
  EXPECT_TRUE(regions->GetOTARegions("").empty());
  EXPECT_TRUE(csmodelfake::Calls().empty());
}

}  // namespace
