// Import + write benchmark, two roads over generated documents of several
// sizes. The engine road runs, each in a fresh process (so peak memory is per
// case), a bare libxml2 parse and the full import with the Pascal writer, and
// checks 3x the parse time, 2.5x its memory and linear growth. The host road
// (HostRoad.cpp) runs idehost through the gallery wizard beside xmllint.
// Both print time and peak memory with their ratios and how cost grows with
// size; the program exits 1 when the largest document misses a target.
#include <libxml/parser.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchDocument.h"
#include "bench/HostRoad.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/engine/WSDLCppWriter.h"
#include "svcdesign/engine/WSDLPasWriter.h"

extern char** environ;

namespace {

constexpr double MaxTimeRatio = 3.0;
constexpr double MaxMemRatio = 2.5;
// Per-type cost at the largest size against the size before it; above 1 is
// super-linear, and a little slack absorbs cache effects and noise.
constexpr double MaxGrowth = 1.35;

// Key must include the colon. For a line such as "VmHWM:   5120 kB", atol skips the blanks after
// the key and stops before the unit, giving 5120. A key that is not found gives 0.
long StatusKB(const char* Key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(Key);
  while (std::getline(f, line))
    if (line.compare(0, n, Key) == 0) return std::atol(line.c_str() + n);
  return 0;
}

// The steady clock does not jump when the system time is set, so differences between two calls are
// usable as durations.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// ---- the measured cases, each run in its own process ----

int ChildParse(const std::string& File) {
  // The resident size before the work is reported too, so that the driver can subtract what the
  // process itself takes up.
  const long Base = StatusKB("VmRSS:");
  const double T0 = Now();
  xmlDocPtr Doc = xmlReadFile(File.c_str(), nullptr, XML_PARSE_NONET);
  const double T = Now() - T0;
  if (!Doc) {
    std::cerr << "parse failed: " << File << "\n";
    return 2;
  }
  // VmHWM is the highest resident size so far, not the current one. It is read after T is taken,
  // so reading the status file adds nothing to the time.
  const long Hwm = StatusKB("VmHWM:");
  xmlFreeDoc(Doc);
  // This is the line that RunChild looks for: seconds, peak KB, KB before the work, and output
  // size, which is 0 for a parse. All children must keep this order.
  std::cout << "RESULT " << T << " " << Hwm << " " << Base << " 0" << std::endl;
  return 0;
}

// The import alone, for profiling it apart from the writer.
int ChildImportOnly(const std::string& File) {
  using namespace svcdesign;
  // Set-up comes before Base and T0, so neither its time nor its memory counts as import cost.
  InitializeWSDLImporter();
  const long Base = StatusKB("VmRSS:");
  const double T0 = Now();
  IPtr<IWSDLImporter> Imp =
      ImportWSDL(File, nullptr, {}, TImporterFlags{ifWriterHasOutParams}, "BenchUnit", "", "", "", 30000, nullptr);
  const double T = Now() - T0;
  // The last field here is the number of imported types, where ChildImport reports bytes of text.
  std::cout << "RESULT " << T << " " << StatusKB("VmHWM:") << " " << Base << " " << Imp->GetTypes().size()
            << std::endl;
  // _Exit runs no destructors and flushes no stdio buffers, so the flush has to come first.
  std::fflush(nullptr);
  std::_Exit(0);
}

// The reported time spans the import, the writer's construction, the writing and the fetching of
// the text. The phase figures go to stderr, which keeps them out of the pipe on which the driver
// reads the RESULT line.
int ChildImport(const std::string& File, const std::string& Out, bool Phases) {
  using namespace svcdesign;
  InitializeWSDLImporter();
  NoDateStamp = true;
  const long Base = StatusKB("VmRSS:");
  const double T0 = Now();
  {
    IPtr<IWSDLImporter> Imp = ImportWSDL(File, nullptr, {}, TImporterFlags{ifWriterHasOutParams}, "BenchUnit", "", "",
                                         "", 30000, nullptr);
    const double T1 = Now();
    // These reads come after T1, so their small cost shows up under writer set-up and not under
    // import.
    const long Rss1 = StatusKB("VmRSS:"), Hwm1 = StatusKB("VmHWM:");
    auto W = std::make_unique<TWSDLPasWriter>(Imp);
    const double T2 = Now();
    W->WriteIntf();
    const double T3 = Now();
    const std::string& Text = W->DataToString();
    const size_t Bytes = Text.size();
    const double T = Now() - T0;
    const long Hwm = StatusKB("VmHWM:");
    // Where the time and memory go, for profiling by hand.
    if (Phases)
      std::fprintf(stderr,
                 "import %.3fs (rss %ld MB, peak %ld MB), writer set-up %.3fs, write %.3fs, text %.3fs (peak %ld MB)\n",
                 T1 - T0, (Rss1 - Base) / 1024, (Hwm1 - Base) / 1024, T2 - T1, T3 - T2, T0 + T - T3,
                 (Hwm - Base) / 1024);
    std::cout << "RESULT " << T << " " << Hwm << " " << Base << " " << Bytes << std::endl;
    // Saved after the result is taken, so disk time is not measured, and before W is reset, as
    // Text may refer to the writer's own data.
    if (!Out.empty()) std::ofstream(Out, std::ios::binary) << Text;
    if (Phases) {
      // What the host pays after the unit is written: the writer, then the
      // model with its document.
      const double F0 = Now();
      // The writer was built from Imp and goes first: a reference it still held would keep the
      // model alive through Imp.reset() and make the second figure meaningless.
      W.reset();
      const double F1 = Now();
      Imp.reset();
      std::fprintf(stderr, "free: writer %.3fs, model and document %.3fs\n", F1 - F0, Now() - F1);
    }
    // The teardown is not measured; skipping it keeps profiles of the child
    // to the measured work.
    std::fflush(nullptr);
    std::_Exit(0);
  }
}

// Writes the Pascal unit (plain and with the server option) and the C++ pair
// of every WSDL document under Dir into Out, one file per document and
// variant, so that two builds' outputs can be compared with diff -r: speed
// work must not change a byte.
int DumpOutputs(const std::string& Dir, const std::string& Out) {
  namespace fs = std::filesystem;
  using namespace svcdesign;
  std::vector<fs::path> Files;
  for (const auto& E : fs::recursive_directory_iterator(Dir))
    if (E.is_regular_file() && E.path().extension() == ".wsdl") Files.push_back(E.path());
  // Directory iteration has no fixed order; sorting makes each run handle the documents in the
  // same sequence.
  std::sort(Files.begin(), Files.end());
  fs::create_directories(Out);
  const TWSDLGenFlags Flags = Default_WSDLGenFlags;
  int Written = 0;
  for (const fs::path& F : Files) {
    // Folders are flattened into the file name, so a/b.wsdl becomes a_b.wsdl.pas and Out needs no
    // subfolders.
    std::string Name = fs::relative(F, Dir).string();
    std::replace(Name.begin(), Name.end(), '/', '_');
    for (int Variant = 0; Variant < 3; ++Variant) {
      // The generator flags are global, so each pass sets them afresh. Without that, wfServer from
      // variant 1 would carry over into variant 2 and the next document.
      InitializeWSDLImporter();
      NoDateStamp = true;
      Global_WSDLGenFlags = Flags;
      if (Variant == 1) Global_WSDLGenFlags.Include(wfServer);
      std::string Text;
      try {
        IPtr<IWSDLImporter> Imp = ImportWSDL(F.string(), nullptr, {},
                                             TImporterFlags{Variant == 2 ? ifWriterHasWeakAliases : ifWriterHasOutParams},
                                             GetOutFileName(F.string()), "", "", "", 30000, nullptr);
        if (Variant < 2) {
          TWSDLPasWriter W(Imp);
          W.WriteIntf();
          Text = W.DataToString();
        } else {
          // One writer makes both halves: the first text is copied out before Clear, then the
          // source is written and appended below a divider.
          TWSDLCppWriter W(Imp);
          W.WriteIntf();
          Text = W.DataToString();
          W.Clear();
          W.WriteSource();
          Text += "\n// ---- source ----\n" + W.DataToString();
        }
        // Warnings are part of the output, so a change in them shows in the comparison even when
        // the code is the same.
        Text += "\n// warnings:\n" + Imp->GetWarningList()->Text();
      } catch (const std::exception& E) {
        // A failed import becomes the file's content in place of any partial text. The run goes
        // on, and a changed error shows up as a difference too.
        Text = std::string("error: ") + E.what() + "\n";
      }
      static const char* const Ext[] = {".pas", ".server.pas", ".cpp.txt"};
      std::ofstream(fs::path(Out) / (Name + Ext[Variant]), std::ios::binary) << Text;
      ++Written;
    }
  }
  // Puts back the flags that the loop changed.
  Global_WSDLGenFlags = Flags;
  std::printf("%d outputs of %zu documents written to %s\n", Written, Files.size(), Out.c_str());
  return 0;
}

// ---- the driver ----

struct TMeasure {
  double Seconds = 0;
  long PeakKB = 0;  // above the process's resident size before the work
  long OutBytes = 0;
};

// Runs this same program again with its stdout on a pipe and reads its RESULT line into M. It
// answers false when the child cannot start, does not exit with 0, or prints no complete result.
bool RunChild(const std::vector<std::string>& Args, TMeasure& M) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return false;
  posix_spawn_file_actions_t Fa;
  posix_spawn_file_actions_init(&Fa);
  // The child gets the pipe's write end as its stdout and closes the read end, which only the
  // parent uses.
  posix_spawn_file_actions_adddup2(&Fa, Pipe[1], 1);
  posix_spawn_file_actions_addclose(&Fa, Pipe[0]);
  std::vector<char*> Argv;
  // The pointers borrow the strings in Args, which outlive the spawn call; the array must end with
  // a null pointer.
  for (const auto& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  pid_t Pid = 0;
  const int Rc = posix_spawn(&Pid, "/proc/self/exe", &Fa, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Fa);
  // The parent must drop its own copy of the write end, or the read loop below would never see the
  // end of the output.
  close(Pipe[1]);
  if (Rc != 0) {
    close(Pipe[0]);
    return false;
  }
  std::string Output;
  char Buf[4096];
  // The output is drained before waiting. The other way round, a child that filled the pipe would
  // block while the parent waited for it to exit.
  for (ssize_t n; (n = read(Pipe[0], Buf, sizeof Buf)) > 0;) Output.append(Buf, static_cast<size_t>(n));
  close(Pipe[0]);
  int Status = 0;
  waitpid(Pid, &Status, 0);
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return false;
  const size_t P = Output.find("RESULT ");
  if (P == std::string::npos) return false;
  // Skips the seven characters of the marker. "RESULT 0.42 51200 8192 0" gives 0.42 seconds and a
  // peak of 51200 - 8192 = 43008 KB.
  std::istringstream In(Output.substr(P + 7));
  long Hwm = 0, Base = 0;
  In >> M.Seconds >> Hwm >> Base >> M.OutBytes;
  M.PeakKB = Hwm - Base;
  // The stream is in a failed state if any of the four numbers was missing or malformed.
  return static_cast<bool>(In);
}

// Best time of Repeat runs; the peak of the same runs (it hardly varies).
bool Measure(const std::vector<std::string>& Args, int Repeat, TMeasure& Best) {
  for (int r = 0; r < Repeat; ++r) {
    TMeasure M;
    if (!RunChild(Args, M)) return false;
    // The first run seeds both minima, as the zero in a fresh TMeasure would otherwise win. Time
    // and peak are minimized separately, so they may come from different runs.
    if (r == 0 || M.Seconds < Best.Seconds) Best.Seconds = M.Seconds;
    Best.PeakKB = r == 0 ? M.PeakKB : std::min(Best.PeakKB, M.PeakKB);
    Best.OutBytes = M.OutBytes;
  }
  return true;
}

// Items that are not positive numbers are dropped silently: "1000,abc,0,5" gives 1000 and 5. The
// result can be empty, which main answers with the usage text.
std::vector<int> ParseSizes(const std::string& Text) {
  std::vector<int> R;
  std::stringstream S(Text);
  for (std::string Item; std::getline(S, Item, ',');)
    if (int n = std::atoi(Item.c_str()); n > 0) R.push_back(n);
  return R;
}

int Usage() {
  std::cerr << "usage: wsdlbench [--sizes N,N,...] [--repeat R] [--keep DIR] [--phases] [--road engine|host|both]\n"
               "       wsdlbench --generate N FILE\n"
               "       wsdlbench --dump WSDL-FOLDER OUT-FOLDER\n"
               "       wsdlbench --child parse FILE | --child import FILE [--out OUT.pas] [--phases] | --child import-only FILE\n"
               "       wsdlbench --child host-road DIR REPEAT N...\n";
  return 2;
}

// Generates and measures each size, then prints the table and judges the last row. It returns 0
// when the targets are met, 1 when one is missed and 2 when a run failed. Sizes must be in
// ascending order, since growth compares neighbouring rows and the last one counts as the largest.
int Driver(const std::vector<int>& Sizes, int Repeat, const std::string& Dir, bool Phases) {

  struct TRow {
    int Size;
    double FileMB;
    TMeasure Parse, Import;
  };
  std::vector<TRow> Rows;
  bool Ok = true;
  for (int Size : Sizes) {
    const std::string File = Dir + "/bench" + std::to_string(Size) + ".wsdl";
    const std::string Doc = bench::MakeBenchWSDL(Size);
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before a child opens it.
    std::ofstream(File, std::ios::binary) << Doc;
    TRow Row{Size, Doc.size() / 1048576.0, {}, {}};
    // Serves only as the child's argv[0]; the program that runs is /proc/self/exe.
    const std::string Self = "wsdlbench";
    if (!Measure({Self, "--child", "parse", File}, Repeat, Row.Parse) ||
        !Measure(Phases ? std::vector<std::string>{Self, "--child", "import", File, "--phases"}
                        : std::vector<std::string>{Self, "--child", "import", File},
                 Repeat, Row.Import)) {
      std::cerr << "a measured run failed for " << Size << " types\n";
      Ok = false;
      break;
    }
    Rows.push_back(Row);
    std::fprintf(stderr, "  %d types done\n", Size);
  }
  if (!Ok || Rows.empty()) return 2;

  std::printf("%8s %8s | %9s %9s | %9s %9s %8s | %7s %7s | %8s %8s\n", "types", "file MB", "parse s", "parse MB",
              "import s", "import MB", "out KB", "time x", "mem x", "growth", "p.growth");
  // Each row overwrites these, so after the loop they describe the largest size. Growth stays 0
  // when there is only one row.
  double TimeRatio = 0, MemRatio = 0, Growth = 0;
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRow& R = Rows[i];
    TimeRatio = R.Import.Seconds / R.Parse.Seconds;
    // The lower bound of 1 KB avoids a division by zero when a tiny parse did not raise the peak.
    MemRatio = static_cast<double>(R.Import.PeakKB) / static_cast<double>(std::max(1L, R.Parse.PeakKB));
    char G[16] = "-", PG[16] = "-";
    if (i > 0) {
      const TRow& P = Rows[i - 1];
      const double Scale = static_cast<double>(R.Size) / P.Size;
      // From 10000 to 50000 types the scale is 5. If the import goes from 1.0 to 6.0 seconds,
      // growth is 6.0 / 1.0 / 5 = 1.2, which is within MaxGrowth.
      Growth = R.Import.Seconds / P.Import.Seconds / Scale;
      std::snprintf(G, sizeof G, "%.2f", Growth);
      std::snprintf(PG, sizeof PG, "%.2f", R.Parse.Seconds / P.Parse.Seconds / Scale);
    }
    std::printf("%8d %8.1f | %9.3f %9.1f | %9.3f %9.1f %8ld | %7.2f %7.2f | %8s %8s\n", R.Size, R.FileMB,
                R.Parse.Seconds, R.Parse.PeakKB / 1024.0, R.Import.Seconds, R.Import.PeakKB / 1024.0,
                R.Import.OutBytes / 1024, TimeRatio, MemRatio, G, PG);
  }
  std::printf("growth: per-type import time against the size before (1.00 = linear); p.growth: the same for the parse\n");
  bool Met = TimeRatio <= MaxTimeRatio && MemRatio <= MaxMemRatio && (Rows.size() < 2 || Growth <= MaxGrowth);
  char G[32] = "n/a with one size";
  if (Rows.size() >= 2) std::snprintf(G, sizeof G, "%.2f", Growth);
  std::printf("largest: time %.2fx (target <= %.1f), memory %.2fx (target <= %.1f), growth %s (target <= %.2f): %s\n",
              TimeRatio, MaxTimeRatio, MemRatio, MaxMemRatio, G, MaxGrowth, Met ? "met" : "MISSED");
  return Met ? 0 : 1;
}

// The documents go to KeepDir (kept) or to a temporary folder (removed).
int Roads(std::vector<int> Sizes, int Repeat, const std::string& KeepDir, bool Phases, const std::string& Road) {
  namespace fs = std::filesystem;
  std::string Dir = KeepDir;
  if (Dir.empty()) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
    // holds the folder's real name.
    std::string Tmpl = (fs::temp_directory_path() / "wsdlbench-XXXXXX").string();
    if (!mkdtemp(Tmpl.data())) {
      std::cerr << "cannot create a temporary folder\n";
      return 2;
    }
    Dir = Tmpl;
  } else {
    fs::create_directories(Dir);
  }
  // Both roads read the last size as the largest and compare each with the one before it.
  std::sort(Sizes.begin(), Sizes.end());
  int Rc = 0;
  if (Road != "host") Rc = Driver(Sizes, Repeat, Dir, Phases);
  // A missed target (1) still lets the host road run; a failed run (2) skips it. With both roads,
  // the host road finds the engine road's documents in Dir and does not generate them again.
  if (Road != "engine" && Rc != 2) {
    // In a fresh process: a child's peak memory counts its parent's, and
    // this one has held whole documents.
    std::fflush(nullptr);  // the engine road's table first
    std::vector<std::string> Args{"wsdlbench", "--child", "host-road", Dir, std::to_string(Repeat)};
    for (int Size : Sizes) Args.push_back(std::to_string(Size));
    std::vector<char*> Argv;
    for (auto& A : Args) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    pid_t Pid = 0;
    int Status = 0;
    // Failing to start, failing to be waited for and ending by a signal all count as a failed run.
    // Otherwise the worse of the two roads' codes is kept, so engine 1 and host 0 give 1.
    if (posix_spawn(&Pid, "/proc/self/exe", nullptr, nullptr, Argv.data(), environ) != 0 ||
        waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status))
      Rc = 2;
    else
      Rc = std::max(Rc, WEXITSTATUS(Status));
  }
  if (KeepDir.empty()) fs::remove_all(Dir);
  return Rc;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> A(argv + 1, argv + argc);
  // Child requests are handled before the ordinary options and never fall through to them: an
  // unknown or incomplete one ends in the usage text.
  if (A.size() >= 3 && A[0] == "--child") {
    try {
      if (A[1] == "parse") return ChildParse(A[2]);
      if (A[1] == "import") {
        std::string Out;
        bool Phases = false;
        for (size_t i = 3; i < A.size(); ++i) {
          if (A[i] == "--phases")
            Phases = true;
          else if (A[i] == "--out" && i + 1 < A.size())
            Out = A[++i];
          else
            return Usage();
        }
        return ChildImport(A[2], Out, Phases);
      }
      if (A[1] == "import-only") return ChildImportOnly(A[2]);
      if (A[1] == "host-road" && A.size() >= 5) {
        std::vector<int> Sizes;
        for (size_t i = 4; i < A.size(); ++i) Sizes.push_back(std::atoi(A[i].c_str()));
        // The arguments come in the order that Roads passes them: folder, repeat count, then the
        // sizes.
        return bench::RunHostRoad(Sizes, std::max(1, std::atoi(A[3].c_str())), A[2]);
      }
    } catch (const std::exception& E) {
      std::cerr << "wsdlbench: " << E.what() << "\n";
      return 2;
    }
    return Usage();
  }
  if (A.size() == 3 && A[0] == "--dump") {
    try {
      return DumpOutputs(A[1], A[2]);
    } catch (const std::exception& E) {
      std::cerr << "wsdlbench: " << E.what() << "\n";
      return 2;
    }
  }
  if (A.size() == 3 && A[0] == "--generate") {
    // The host road calls this mode in a child, so that the whole document is never held in its
    // own process.
    std::ofstream(A[2], std::ios::binary) << bench::MakeBenchWSDL(std::atoi(A[1].c_str()));
    return 0;
  }
  std::vector<int> Sizes{1000, 10000, 50000};
  int Repeat = 3;
  std::string Keep;
  bool Phases = false;
  std::string Road = "both";
  // An option whose value is missing matches no branch and ends in the usage text, as does an
  // unknown road. A repeat count below 1 is raised to 1.
  for (size_t i = 0; i < A.size(); ++i) {
    if (A[i] == "--road" && i + 1 < A.size() && (A[i + 1] == "engine" || A[i + 1] == "host" || A[i + 1] == "both"))
      Road = A[++i];
    else if (A[i] == "--sizes" && i + 1 < A.size())
      Sizes = ParseSizes(A[++i]);
    else if (A[i] == "--repeat" && i + 1 < A.size())
      Repeat = std::max(1, std::atoi(A[++i].c_str()));
    else if (A[i] == "--keep" && i + 1 < A.size())
      Keep = A[++i];
    else if (A[i] == "--phases")
      Phases = true;
    else
      return Usage();
  }
  // Reached with a list such as "0,abc", from which ParseSizes keeps nothing.
  if (Sizes.empty()) return Usage();
  try {
    return Roads(Sizes, Repeat, Keep, Phases, Road);
  } catch (const std::exception& E) {
    // Exceptions, such as a folder that cannot be created, exit with 2 like a failed run, so 1
    // keeps its meaning of a missed target.
    std::cerr << "wsdlbench: " << E.what() << "\n";
    return 2;
  }
}
