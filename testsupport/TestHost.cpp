/*
 * Brings the process-wide IDE state to a known start for each test and takes it down again
 * afterwards. The TTestHost constructor empties the project group and registries, then installs
 * services and a UI driver that point into a fresh temporary folder. Its destructor goes the other
 * way: projects, packages, driver, services, registries. THostTest wraps one such host per test
 * and copies its parts into the fixture's own members.
 */
#include "testsupport/TestHost.h"
#include "platform/host/ProjectDocument.h"
#include "platform/host/ProjectGroup.h"
#include "platform/host/ProjectTree.h"
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/Forms.h"

namespace fs = std::filesystem;

namespace testsupport {

TTempFolder::TTempFolder(const std::string& prefix) {
  std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in this buffer, so tmpl holds the real folder name
  // afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder " + tmpl);
  FPath = tmpl;
}

TTempFolder::~TTempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(FPath, ec);
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& name, const std::string& text) {
  fs::path p(name);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(name, std::ios::binary);
  out << text;
}

bool Exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(name, ec);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    // getline splits at LF only, so the CR of a CR LF pair is cut here. "a\r\nb\n" gives "a" and
    // "b", with no empty last line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::string InstalledTemplates() { return std::string(SUITE_BINARY_DIR) + "/bin/templates/"; }

TTestHost::TTestHost() : Root("idetest") {
  // Nothing an earlier test registered or opened is left.
  host::ProjectGroup().Clear();
  host::ProjectManager().Refresh();
  host::UpgradeLog().Clear();
  rtl::ResetRegistries();
  ProjectDir = Root / "Proj";
  SettingsDir = Root / "settings";
  fs::create_directories(ProjectDir);
  fs::create_directories(SettingsDir);
  Services = new host::THostServices;
  Services->SettingsDirectory = SettingsDir;
  Services->ExeFolder = Root / "bin";
  Services->TemplateDirectory = InstalledTemplates();
  host::SetIDEServices(Services.get());
  Driver = std::make_shared<vcl::TScriptedUIDriver>();
  vcl::SetUIDriver(Driver);
  vcl::UIRecord().Clear();
  vcl::Screen->Cursor = vcl::crDefault;
}

TTestHost::~TTestHost() {
  try {
    // Projects first: their handlers' code goes with the packages.
    host::ProjectGroup().Clear();
    host::ProjectManager().Refresh();
    Loader.UnloadAll();
  } catch (const std::exception& e) {
    // An exception must not leave a destructor, so it is reported as a test failure and the
    // clean-up below still runs.
    ADD_FAILURE() << "unloading the test's packages: " << e.what();
  }
  vcl::SetUIDriver(nullptr);
  // Withdrawn before Services drops its reference below.
  host::SetIDEServices(nullptr);
  Project = nullptr;
  Services = nullptr;
  rtl::ResetRegistries();
}

com::IPtr<host::TProject> TTestHost::UsePersonality(const std::string& personality, const std::string& name) {
  std::string file = ProjectDir + "/" + name;
  std::error_code ec;
  // A file left by an earlier call with the same name is removed first; a missing one is no error.
  fs::remove(file, ec);
  Project = host::TProject::Create(file, personality);
  Services->ActiveProject = Project.get();
  Services->Personality = personality;
  return Project;
}

void THostTest::SetUp() {
  Host = std::make_unique<TTestHost>();
  Services = Host->Services.get();
  Driver = Host->Driver;
  ProjectDir = Host->ProjectDir;
  SettingsDir = Host->SettingsDir;
}

void THostTest::TearDown() {
  // The fixture's borrowed pointers go before the host that owns what they point to.
  Driver = nullptr;
  Services = nullptr;
  Host.reset();
}

}  // namespace testsupport
