// Every WSDL document of the shared corpus that the importer reads gives a C++
// header and source that compile against the stub runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "CppWriterCompile.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLImpWriter.h"
#include "svcdesign/engine/WSDLImporter.h"

using namespace svcdesign;

TEST(CppWriterCorpus, ImportedDocumentsCompile) {
  namespace fs = std::filesystem;
  const fs::path corpus = fs::path(SUITE_SOURCE_DIR) / ".." / "shared" / "corpus";
  if (!fs::is_directory(corpus)) {
    GTEST_SKIP() << "no shared corpus beside the project (" << corpus.string() << ")";
  }
  if (!cppcheck::HaveCompiler()) {
    GTEST_SKIP() << "g++ is not available";
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(corpus))
    if (e.is_regular_file() && e.path().extension() == ".wsdl") files.push_back(e.path());
  std::sort(files.begin(), files.end());

  const TWSDLGenFlags flags = Global_WSDLGenFlags;
  const bool noDate = NoDateStamp;
  struct TJob {
    std::string Name, Unit, Header, Source;
  };
  std::vector<TJob> jobs;
  int unreadable = 0, incomplete = 0;
  for (const auto& f : files) {
    InitializeWSDLImporter();
    NoDateStamp = true;
    try {
      IPtr<IWSDLImporter> imp = ImportWSDL(f.string(), nullptr, {}, TImporterFlags{ifWriterHasWeakAliases},
                                           GetOutFileName(f.string()), "", "", "", 30000, nullptr);
      TWSDLCppWriter w(imp);
      // A document that refers to types it never declares (or whose schema
      // the importer could not read) cannot give compilable C++: the header
      // lists those types as undeclared, and that is what the user sees.
      bool undeclared = false;
      for (const auto& t : imp->GetTypes())
        if (t->GetDataKind() == wtNotDefined && !t->GetTypeInfo() && t->IsUsed()) undeclared = true;
      if (undeclared) {
        ++incomplete;
        continue;
      }
      TJob j;
      j.Name = fs::relative(f, corpus).string();
      j.Unit = w.UnitName();
      w.WriteIntf();
      j.Header = w.DataToString();
      w.Clear();
      w.WriteSource();
      j.Source = w.DataToString();
      jobs.push_back(std::move(j));
    } catch (const std::exception&) {
      ++unreadable;  // the importer's own tests cover what it refuses
    }
  }
  Global_WSDLGenFlags = flags;
  NoDateStamp = noDate;

  std::vector<std::string> failed;
  std::mutex lock;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      cppcheck::TRunResult r = cppcheck::CompileProxy(jobs[i].Unit, jobs[i].Header, jobs[i].Source);
      if (r.Status != 0) {
        std::lock_guard<std::mutex> g(lock);
        failed.push_back(jobs[i].Name + ":\n" + r.Out.substr(0, 2000));
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned n = 0; n < std::max(2u, std::min(8u, std::thread::hardware_concurrency())); ++n) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  std::sort(failed.begin(), failed.end());
  std::string list;
  for (const auto& f : failed) list += f + "\n";
  EXPECT_TRUE(failed.empty()) << failed.size() << " of " << jobs.size() << " documents give C++ that does not compile ("
                              << unreadable << " not read, " << incomplete << " with undeclared types):\n"
                              << list;
}
