/*
 * Covers the two ways of reaching a class: a factory registered in the process, and an assembly
 * loaded from disk. The first test walks one class through unregistered, registered and revoked.
 * The second feeds the loader names and folders it must refuse and compares the error codes.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include "platform/com/ComServ.h"

using namespace com;

namespace {
constexpr TGUID kClass = rtl::MakeGUID("{6E2F3A10-0005-4000-8000-000000000001}");
struct IThing : IInterface {
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0005-4000-8000-000000000002}");
  virtual int Value() = 0;
};
class TThing : public TInterfaced<IThing> {
public:
  int Value() override { return 7; }
};
}  // namespace

TEST(ClassRegistry, CreatesRegisteredClassesUntilRevoked) {
  IPtr<IThing> thing;
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, IThing::IID, thing.put()), REGDB_E_CLASSNOTREG);
  int cookie = CoRegisterClassObject(kClass, new TComClassFactory<TThing>);
  ASSERT_EQ(CoCreateInstance(kClass, nullptr, IThing::IID, thing.put()), S_OK);
  EXPECT_EQ(thing->Value(), 7);
  IPtr<IThing> none;
  // A non-null outer asks for aggregation, which is refused although the class is registered.
  EXPECT_EQ(CoCreateInstance(kClass, thing.get(), IThing::IID, none.put()), CLASS_E_NOAGGREGATION);
  CoRevokeClassObject(cookie);
  // After the revoke the lookup fails again; CreateComObject reports that by raising rather than
  // by a result code.
  EXPECT_THROW(CreateComObject(kClass), EOleSysError);
}

TEST(ClassRegistry, AssembliesLoadOnlyByBareNameFromTheFoldersGiven) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char dir[] = "/tmp/comservXXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::string folder = dir;
  // The temporary stream closes at the end of the statement, so the text is on disk before any
  // load is tried.
  std::ofstream(folder + "/NotALibrary.dll") << "text, not a shared object";
  struct Case {
    const char* name;
    std::string assembly;
    std::vector<std::string> folders;
    HRESULT code;
  };
  // The code shows how far a load got: CO_E_BADPATH for the name itself, CO_E_DLLNOTFOUND for the
  // search, CO_E_ERRORINDLL for a file that was found but does not load. The last row also shows
  // that a nonexistent folder is passed over and the next one tried.
  const Case cases[] = {
      {"folder in the name", "../NotALibrary.dll", {folder}, CO_E_BADPATH},
      {"absolute name", folder + "/NotALibrary.dll", {"/"}, CO_E_BADPATH},
      {"backslash folder", "sub\\NotALibrary.dll", {folder}, CO_E_BADPATH},
      {"missing", "Missing.dll", {folder}, CO_E_DLLNOTFOUND},
      {"relative folder is never searched", "NotALibrary.dll", {"."}, CO_E_DLLNOTFOUND},
      {"a folder is not a file", "sub", {"/tmp"}, CO_E_DLLNOTFOUND},
      {"not loadable", "NotALibrary.dll", {"/nonexistent", folder}, CO_E_ERRORINDLL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      LoadAssembly(c.assembly, c.folders);
      ADD_FAILURE() << "loaded";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode, c.code) << e.Message;
    }
  }
  EXPECT_TRUE(LoadedAssemblies().empty());
  ::unlink((folder + "/NotALibrary.dll").c_str());
  ::rmdir(dir);
}
