// Every WSDL document of the shared corpus that the importer reads gives a
// Pascal unit that Free Pascal compiles against the stub runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <sstream>

#include "CorpusFaults.h"
#include "PasWriterCompile.h"
#include "PasWriterModel.h"
#include "platform/rtl/Classes.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/engine/WSDLPasWriter.h"

using namespace paswtest;
namespace fs = std::filesystem;

namespace {

// Imports, writes and compiles each document in turn and collects the failures, so one bad unit
// does not hide the rest. The skips only leave this function, so a calling test should do nothing
// after it.
void CompileCorpus(const std::vector<std::pair<WSDLGenFlags, bool>>& flags, const std::string& tag) {
  const fs::path corpus = corpusfaults::CorpusFolder();
  if (corpus.empty()) GTEST_SKIP() << "no corpus folder beside the project";
  std::string fpc = FindFpc();
  if (fpc.empty()) GTEST_SKIP() << "Free Pascal (fpc) is not installed; generated units not compiled";
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(corpus))
    if (e.is_regular_file() && e.path().extension() == ".wsdl") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting keeps the report and the numbering of kept
  // units the same between runs.
  std::sort(files.begin(), files.end());
  std::vector<std::string> failed, listedButCompiles;
  int compiled = 0, listed = 0;
  // Units that fail stay here for a look.
  fs::path keep = fs::path(SUITE_BINARY_DIR) / "paswriter-fpc" / ("corpus-failed-" + tag);
  // Clears what an earlier run with the same tag left, so the folder shows only the present
  // failures.
  fs::remove_all(keep);
  for (const fs::path& f : files) {
    // One guard for each document, so the options are put back even when the import throws and the
    // loop continues.
    TOptionGuard guard;
    // Resets the options, so it has to run before the defaults and this run's flags are set.
    InitializeWSDLImporter();
    Global_WSDLGenFlags = Default_WSDLGenFlags;
    for (auto [f, on] : flags) TOptionGuard::Set(f, on);
    NoDateStamp = true;
    std::string rel = fs::relative(f, corpus).string();
    std::string text, unit;
    try {
      IPtr<IWSDLImporter> imp = ImportWSDL(f.string(), nullptr, {}, TImporterFlags{ifWriterHasOutParams},
                                           GetOutFileName(f.string()), "", "", "", 30000, nullptr);
      TWSDLPasWriter w(imp);
      w.WriteIntf();
      text = w.DataToString();
      unit = w.UnitName();
    } catch (const std::exception&) {
      continue;  // documents the importer refuses are its own tests' business
    }
    // Null means the document is not listed as faulty. Listed ones are compiled all the same, to
    // notice when an entry has become outdated.
    const char* fault = corpusfaults::FaultOf(rel, true);
    std::string log;
    const bool ok = CompilePascalUnit(fpc, unit, text, "corpus-" + tag, log);
    ++compiled;
    if (fault) {
      ++listed;
      if (ok) listedButCompiles.push_back(rel);
      continue;
    }
    if (!ok) {
      std::string errors;
      std::stringstream ss(log);
      for (std::string line; std::getline(ss, line);)
        if (line.find("Error:") != std::string::npos || line.find("Fatal:") != std::string::npos) errors += "  " + line + "\n";
      fs::create_directories(keep);
      // The number keeps units of the same name apart: the first failure is saved with the prefix
      // "0_", the next with "1_".
      fs::path copy = keep / (std::to_string(failed.size()) + "_" + unit + ".pas");
      std::ofstream(copy, std::ios::binary) << text;
      failed.push_back(rel + " (" + copy.string() + "):\n" + errors);
    }
  }
  // Without this the test would pass even if every import had failed.
  EXPECT_GT(compiled, 0);
  std::cout << compiled << " units compiled, " << listed << " of them from documents with faults of their own\n";
  EXPECT_TRUE(failed.empty()) << failed.size() << " of " << compiled << " units do not compile:\n" << [&] {
    std::string r;
    for (const auto& s : failed) r += s;
    return r;
  }();
  // A listed document that compiles no longer belongs on the list.
  EXPECT_TRUE(listedButCompiles.empty()) << "listed as faulty, yet the unit compiles: " << [&] {
    std::string r;
    for (const auto& s : listedButCompiles) r += s + " ";
    return r;
  }();
}

}  // namespace

TEST(PasWriterCorpus, ImportedDocumentsCompile) { CompileCorpus({}, "default"); }

// The options that add code, all at once, with enumerations unscoped.
TEST(PasWriterCorpus, ImportedDocumentsCompileWithCodeOptions) {
  // The tag also names the folder for failed units, so this run does not delete those of the
  // default run.
  CompileCorpus({{wfServer, true},
                 {wfAutoInitMembers, true},
                 {wfMapArraysToClasses, true},
                 {wfUseSettersAndGetters, true},
                 {wfUseXSTypeForSimpleNillable, true},
                 {wfUseScopedEnumeration, false},
                 {wfVerbose, false}},
                "options");
}
