// Every WSDL document of the shared corpus that the importer reads gives a C++
// header and source that compile against the stub runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "CorpusFaults.h"
#include "testsupport/CppCompile.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLImpWriter.h"
#include "svcdesign/engine/WSDLImporter.h"

using namespace svcdesign;

// Works in two phases. The proxies are generated one after another, because settings such as
// NoDateStamp are shared by the whole process; the finished texts are then compiled by several
// threads.
TEST(CppWriterCorpus, ImportedDocumentsCompile) {
  namespace fs = std::filesystem;
  const fs::path corpus = corpusfaults::CorpusFolder();
  if (corpus.empty()) GTEST_SKIP() << "no shared corpus beside the project";
  if (!testsupport::HaveCxx()) {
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
    bool Listed;
  };
  std::vector<TJob> jobs;
  int unreadable = 0;
  for (const auto& f : files) {
    InitializeWSDLImporter();
    NoDateStamp = true;
    try {
      IPtr<IWSDLImporter> imp = ImportWSDL(f.string(), nullptr, {}, TImporterFlags{ifWriterHasWeakAliases},
                                           GetOutFileName(f.string()), "", "", "", 30000, nullptr);
      TWSDLCppWriter w(imp);
      TJob j;
      // The path relative to the corpus folder is the key of the fault table.
      j.Name = fs::relative(f, corpus).string();
      j.Listed = corpusfaults::FaultOf(j.Name, false) != nullptr;
      j.Unit = w.UnitName();
      w.WriteIntf();
      // Header and source come out of the same writer, so the header's text is taken before Clear
      // and the source is written after it.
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

  std::vector<std::string> failed, listedButCompiles;
  std::mutex lock;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // next++ gives each index to one thread. With three jobs the indices 0, 1 and 2 are shared
    // out, and a thread that draws 3 or more stops. The job list no longer changes here, so it is
    // read without the lock.
    for (size_t i; (i = next++) < jobs.size();) {
      // Runs before the lock is taken, so that the slow g++ runs can overlap; the lock guards the
      // two result lists.
      testsupport::TRunResult r = testsupport::CompileProxy(jobs[i].Unit, jobs[i].Header, jobs[i].Source);
      std::lock_guard<std::mutex> g(lock);
      if (jobs[i].Listed) {
        if (r.Status == 0) listedButCompiles.push_back(jobs[i].Name);
      } else if (r.Status != 0) {
        failed.push_back(jobs[i].Name + ":\n" + r.Out.substr(0, 2000));
      }
    }
  };
  std::vector<std::thread> pool;
  // hardware_concurrency may return 0 when the number is unknown, hence the lower bound: 0 gives 2
  // threads, 4 gives 4, 16 gives 8.
  for (unsigned n = 0; n < std::max(2u, std::min(8u, std::thread::hardware_concurrency())); ++n) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  // The threads finish in varying order; sorting keeps the report the same from run to run.
  std::sort(failed.begin(), failed.end());
  std::sort(listedButCompiles.begin(), listedButCompiles.end());
  std::string list, stale;
  for (const auto& f : failed) list += f + "\n";
  for (const auto& f : listedButCompiles) stale += f + " ";
  // Without this check a run in which no document could be imported would pass with two empty
  // lists.
  EXPECT_GT(jobs.size(), 0u);
  EXPECT_TRUE(failed.empty()) << failed.size() << " of " << jobs.size() << " documents give C++ that does not compile ("
                              << unreadable << " not read):\n"
                              << list;
  // A listed document that compiles no longer belongs on the list.
  EXPECT_TRUE(listedButCompiles.empty()) << "listed as faulty, yet the C++ compiles: " << stale;
}
