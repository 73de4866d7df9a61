#include "bench/HostRoad.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>


extern char** environ;

namespace bench {

namespace {

namespace fs = std::filesystem;

// At the largest size, Pascal: the host's time and peak memory against the
// bare parse's, with default options and with every type written; and the
// growth of the host's time from the size before, for both languages.
constexpr double MaxTimeDefault = 2.0, MaxTimeAll = 4.0;
constexpr double MaxMemDefault = 1.2, MaxMemAll = 2.5;
constexpr double MaxGrowth = 5.2;

struct TRun {
  double Seconds = 0;  // wall time
  double CPU = 0;      // user and system time
  double PeakMB = 0;   // the process's own peak resident size
};

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs a program without a shell, its output (and with Quiet its errors)
// dropped; false when it could not start or did not exit 0. Linux counts the
// peak of the process that spawns into its child's peak, so the road runs
// in a process of its own that stays small (see RunHostRoad).
bool Spawn(const std::vector<std::string>& Args, TRun& Out, bool Quiet = false) {
  posix_spawn_file_actions_t Fa;
  posix_spawn_file_actions_init(&Fa);
  posix_spawn_file_actions_addopen(&Fa, 1, "/dev/null", O_WRONLY, 0);
  if (Quiet) posix_spawn_file_actions_addopen(&Fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> Argv;
  for (const auto& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  pid_t Pid = 0;
  const double T0 = Now();
  const int Rc = posix_spawnp(&Pid, Argv[0], &Fa, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Fa);
  if (Rc != 0) return false;
  int Status = 0;
  rusage Use{};
  if (wait4(Pid, &Status, 0, &Use) != Pid) return false;
  Out.Seconds = Now() - T0;
  Out.CPU = static_cast<double>(Use.ru_utime.tv_sec + Use.ru_stime.tv_sec) +
            static_cast<double>(Use.ru_utime.tv_usec + Use.ru_stime.tv_usec) / 1e6;
  Out.PeakMB = static_cast<double>(Use.ru_maxrss) / 1024.0;
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  const size_t n = V.size();
  return n % 2 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

struct TVariant {
  const char* Name;
  const char* Personality;
  bool EveryType;
};
const TVariant Variants[] = {
    {"Pascal, default", "Orvane.Personality", false},
    {"Pascal, every type", "Orvane.Personality", true},
    {"C++, default", "NimbrelPlusPlus.Personality", false},
    {"C++, every type", "NimbrelPlusPlus.Personality", true},
};
constexpr int VariantCount = sizeof Variants / sizeof Variants[0];

// The dialog's answers: the location, Next, Finish; with every type the
// options dialog first turns "Do not emit unused types" off.
std::string Answers(const std::string& File, bool EveryType) {
  std::string A = "form TWSDLBindingDlg\n  set WSDLSource = " + File + "\n";
  if (EveryType) A += "  action ShowOptions\n";
  A += "  action NextPage\n  action NextPage\nend\n";
  if (EveryType)
    A += "form TImportOptDlg\n  set CheckListBox1[Do not emit unused types] = False\n  press OKBtn\nend\n";
  return A;
}

uintmax_t FolderBytes(const std::string& Dir, const char* Ext) {
  uintmax_t n = 0;
  for (const auto& E : fs::directory_iterator(Dir))
    if (E.path().extension() == Ext || (std::string(Ext) == ".cpp" && E.path().extension() == ".h"))
      n += E.file_size();
  return n;
}

// One run of the host: a fresh project and settings folder each time, so
// that no run sees another's unit or options.
bool RunHost(const std::string& Dir, const std::string& File, const TVariant& V, TRun& Out, double& UnitMB) {
  const std::string Work = Dir + "/host";
  fs::remove_all(Work);
  fs::create_directories(Work + "/project");
  fs::create_directories(Work + "/settings");
  std::ofstream(Work + "/answers.txt") << Answers(File, V.EveryType);
  const std::string Bin = SUITE_BINARY_DIR;
  bool Ok = Spawn({Bin + "/bin/idehost", "--packages", Bin + "/packages", "--run-gallery", "WSDL Importer",
                   "--personality", V.Personality, "--project", Work + "/project/Bench.idproj", "--settings",
                   Work + "/settings", "--answers", Work + "/answers.txt"},
                  Out);
  const bool Pascal = std::string(V.Personality) == "Orvane.Personality";
  UnitMB = static_cast<double>(FolderBytes(Work + "/project", Pascal ? ".pas" : ".cpp")) / 1048576.0;
  return Ok && UnitMB > 0;
}

// The bare parse: xmllint --noout when it is there, else the same libxml2
// parse inside a child of this program.
bool RunParse(const std::string& File, TRun& Out, bool& UsedXmllint) {
  static const bool HaveXmllint = [] {
    TRun R;
    return Spawn({"xmllint", "--version"}, R, true);
  }();
  UsedXmllint = HaveXmllint;
  if (HaveXmllint) return Spawn({"xmllint", "--noout", "--nonet", File}, Out);
  return Spawn({"/proc/self/exe", "--child", "parse", File}, Out);
}

}  // namespace

int RunHostRoad(const std::vector<int>& Sizes, int Repeat, const std::string& Dir) {
  struct TRow {
    int Size;
    double FileMB;
    double Parse[3];               // seconds, MB, CPU seconds
    double Host[VariantCount][4];  // seconds, MB, unit MB, CPU seconds
  };
  std::vector<TRow> Rows;
  bool Xmllint = false;
  for (int Size : Sizes) {
    const std::string File = Dir + "/bench" + std::to_string(Size) + ".wsdl";
    // Made by a child, so that this process stays small.
    TRun Gen;
    if (!fs::exists(File) && !Spawn({"/proc/self/exe", "--generate", std::to_string(Size), File}, Gen)) {
      std::cerr << "cannot generate " << File << "\n";
      return 2;
    }
    TRow Row{Size, static_cast<double>(fs::file_size(File)) / 1048576.0, {}, {}};
    std::vector<double> PT, PM, PC;
    std::vector<double> HT[VariantCount], HM[VariantCount], HC[VariantCount];
    double Unit[VariantCount] = {};
    // Paired: each round runs the parse and every variant once, so that the
    // machine's load hits all of them alike.
    for (int r = 0; r < Repeat; ++r) {
      TRun P;
      if (!RunParse(File, P, Xmllint)) {
        std::cerr << "the bare parse failed for " << File << "\n";
        return 2;
      }
      PT.push_back(P.Seconds);
      PM.push_back(P.PeakMB);
      PC.push_back(P.CPU);
      for (int v = 0; v < VariantCount; ++v) {
        TRun H;
        if (!RunHost(Dir, File, Variants[v], H, Unit[v])) {
          std::cerr << "idehost failed for " << Size << " types (" << Variants[v].Name << "); see " << Dir
                    << "/host\n";
          return 2;
        }
        HT[v].push_back(H.Seconds);
        HM[v].push_back(H.PeakMB);
        HC[v].push_back(H.CPU);
      }
    }
    Row.Parse[0] = Median(PT);
    Row.Parse[1] = Median(PM);
    Row.Parse[2] = Median(PC);
    for (int v = 0; v < VariantCount; ++v) {
      Row.Host[v][0] = Median(HT[v]);
      Row.Host[v][1] = Median(HM[v]);
      Row.Host[v][2] = Unit[v];
      Row.Host[v][3] = Median(HC[v]);
    }
    Rows.push_back(Row);
    std::fprintf(stderr, "  host road: %d types done\n", Size);
  }
  fs::remove_all(Dir + "/host");

  std::printf("\nThe host road: idehost, \"WSDL Importer\" gallery wizard, Finish, unit on disk; against %s\n"
              "(medians of %d paired runs; s is wall time, cpu user and system time, MB the process's peak\n"
              "resident size; the ratios are against the parse, growth against the size before)\n",
              Xmllint ? "xmllint --noout (libxml2 DOM parse)" : "a libxml2 DOM parse (xmlReadFile)", Repeat);
  std::printf("%6s %5s|%6s %6s %6s|%-18s %6s %6s %6s %6s|%6s %6s %6s|%6s %6s %6s\n", "types", "MB", "parse",
              "cpu", "MB", "road", "s", "cpu", "MB", "unit", "time x", "cpu x", "mem x", "growth", "cpu g",
              "parse g");
  for (size_t i = 0; i < Rows.size(); ++i) {
    const TRow& R = Rows[i];
    for (int v = 0; v < VariantCount; ++v) {
      char G[16] = "-", CG[16] = "-", PG[16] = "-";
      if (i > 0) {
        const TRow& P = Rows[i - 1];
        std::snprintf(G, sizeof G, "%.2f", R.Host[v][0] / P.Host[v][0]);
        std::snprintf(CG, sizeof CG, "%.2f", R.Host[v][3] / P.Host[v][3]);
        std::snprintf(PG, sizeof PG, "%.2f", R.Parse[0] / P.Parse[0]);
      }
      std::printf("%6d %5.1f|%6.2f %6.2f %6.0f|%-18s %6.2f %6.2f %6.0f %6.1f|%6.2f %6.2f %6.2f|%6s %6s %6s\n", R.Size,
                  R.FileMB, R.Parse[0], R.Parse[2], R.Parse[1], Variants[v].Name, R.Host[v][0], R.Host[v][3],
                  R.Host[v][1], R.Host[v][2], R.Host[v][0] / R.Parse[0], R.Host[v][3] / R.Parse[2],
                  R.Host[v][1] / R.Parse[1], G, CG, PG);
    }
  }

  const TRow& L = Rows.back();
  bool Met = true;
  auto Check = [&](const char* What, double Value, double Max) {
    const bool Ok = Value <= Max;
    Met = Met && Ok;
    std::printf("  %-48s %6.2f  (target <= %.1f) %s\n", What, Value, Max, Ok ? "met" : "MISSED");
  };
  std::printf("targets at %d types (wall time):\n", L.Size);
  Check("Pascal, default options: time x parse", L.Host[0][0] / L.Parse[0], MaxTimeDefault);
  Check("Pascal, every type written: time x parse", L.Host[1][0] / L.Parse[0], MaxTimeAll);
  Check("Pascal, default options: peak memory x parse", L.Host[0][1] / L.Parse[1], MaxMemDefault);
  Check("Pascal, every type written: peak memory x parse", L.Host[1][1] / L.Parse[1], MaxMemAll);
  if (Rows.size() >= 2) {
    const TRow& P = Rows[Rows.size() - 2];
    char What[96];
    std::snprintf(What, sizeof What, "Pascal, default options: t(%d)/t(%d)", L.Size, P.Size);
    Check(What, L.Host[0][0] / P.Host[0][0], MaxGrowth);
    std::snprintf(What, sizeof What, "C++, default options: t(%d)/t(%d)", L.Size, P.Size);
    Check(What, L.Host[2][0] / P.Host[2][0], MaxGrowth);
  } else {
    std::printf("  growth: n/a with one size\n");
  }
  std::printf("host road: %s\n", Met ? "met" : "MISSED");
  return Met ? 0 : 1;
}

}  // namespace bench
