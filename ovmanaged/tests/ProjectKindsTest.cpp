/*
 * Checks how a kind text and a main source select a project class, and how registered factories
 * are found, removed and destroyed. The first test is a table run through plain functions. The
 * second works on the process-wide factory list, so it empties that list before it starts and
 * again at the end.
 */
#include <gtest/gtest.h>
#include "ovmanaged/OrvaneDotNetProject.h"

using namespace ovmanaged;

namespace {
class TCountingFactory : public TOrvaneDotNetProjectFactory {
public:
  // The counter belongs to the test and must outlive the list, because the destructor writes to
  // it. The tag tells apart two factories registered under the same name.
  TCountingFactory(int* freed, int tag) : Freed(freed), Tag(tag) {}
  ~TCountingFactory() override { ++*Freed; }
  com::IPtr<com::IInterface> OpenProject(const std::string&, const std::string&, const std::string&, com::IInterface*,
                                         bool, com::IInterface*) override {
    return {};
  }
  com::IPtr<com::IInterface> CreateProject(com::IInterface*, const std::string&) override { return {}; }
  int* Freed;
  int Tag;
};
}  // namespace

TEST(ProjectKindsTest, KindTableChoosesTheClass) {
  // XMLProgram is the class expected when an older project has a program as its main source.
  struct TCase {
    const char* Kind;
    const char* MainSource;
    TOrvaneDotNetProjectClass MSBuild;
    TOrvaneDotNetProjectClass XMLProgram;
  };
  const TCase cases[] = {
      {"Package", "P.opr", pcPackage, pcWinForm},  // an older package project with a program opens as WinForms
      {"PACKAGE", "", pcPackage, pcWinForm},
      {"vclapplication", "P.opr", pcVCLForm, pcVCLForm},
      {"VCLAPPLICATION", "", pcVCLForm, pcVCLForm},
      {"library", "", pcLibrary, pcLibrary},
      {"", "P.OPKW", pcPackage, pcWinForm},
      {"", "src\\P.opk", pcPackage, pcWinForm},
      {"", "P.opr", pcWinForm, pcWinForm},
      {"", "", pcWinForm, pcWinForm},
      {"Console", "P.opkx", pcWinForm, pcWinForm},
  };
  // A known kind wins over the main source, as in the first row. With an empty kind the extension
  // decides, ignoring case: P.OPKW gives a package, while P.opr gives WinForms.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + "/" + c.MainSource);
    EXPECT_EQ(MSBuildProjectClass(c.Kind, c.MainSource), c.MSBuild);
    EXPECT_EQ(XMLProjectClass(c.Kind, true), c.XMLProgram);
    // Without a program main source an older project is a package whatever its kind.
    EXPECT_EQ(XMLProjectClass(c.Kind, false), pcPackage);
  }
  EXPECT_EQ(ConstructorKindText("VCLApplication"), "VCLApplication");
  EXPECT_EQ(ConstructorKindText("Library"), "Library");
  EXPECT_EQ(ConstructorKindText("Package"), "");
  EXPECT_EQ(ConstructorKindText(""), "");
  // The version is matched as exact text, so neither 1.00 nor a leading space counts as old.
  for (const char* v : {"1.0", "2.0"}) EXPECT_TRUE(IsOldPersonalityVersion(v)) << v;
  for (const char* v : {"3.0", "", "1.00", " 2.0"}) EXPECT_FALSE(IsOldPersonalityVersion(v)) << v;
}

TEST(ProjectKindsTest, FactoriesAreFoundByFirstNameAndFreedWithTheList) {
  OrvaneDotNetProjectDone();
  EXPECT_EQ(LookupProjectFactory("Package"), nullptr);  // no list yet
  int freed = 0;
  auto& list = OrvaneDotNetProjectFactories();
  list.AddFactory("Package", std::make_unique<TCountingFactory>(&freed, 1));
  // Names that differ only in case are both kept, and lookup returns the earlier one, here tag 1.
  list.AddFactory("package", std::make_unique<TCountingFactory>(&freed, 2));
  list.AddFactory("Web", std::make_unique<TCountingFactory>(&freed, 3));
  EXPECT_EQ(LookupProjectFactory(""), nullptr);
  // A built-in kind registered here is served by the factory.
  auto* f = dynamic_cast<TCountingFactory*>(LookupProjectFactory("PACKAGE"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Tag, 1);
  // Removal takes out just the first match, so the second registration, tag 2, comes into view.
  list.RemoveFactory("Package");
  EXPECT_EQ(freed, 1);
  f = dynamic_cast<TCountingFactory*>(LookupProjectFactory("Package"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Tag, 2);
  list.RemoveFactory("Absent");
  EXPECT_EQ(list.Count(), 2);
  // Dropping the list destroys the two factories left in it, which brings the count from 1 to 3.
  OrvaneDotNetProjectDone();
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(LookupProjectFactory("Web"), nullptr);
}
