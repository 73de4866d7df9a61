/*
 * Tests the link flag of an assembly reference at three levels: the metadata of its project item,
 * the setters with the object inspector's wrapper, and the command on its node in the project
 * tree. The first test works on bare entries; the other two put references into a project made by
 * the shared fixture. The tree test also changes the global project group and the registered
 * assembly support, and undoes both at its end.
 */
#include <gtest/gtest.h>
#include "ovmanaged/OrvaneDotNetAssemblyCompiler.h"
#include "ovmanaged/tests/ProjectFixture.h"
#include "platform/host/ProjectGroup.h"
#include "platform/host/ProjectTree.h"
#include "testsupport/TestHost.h"

using namespace ovmanaged;

namespace {
class AssemblyReferenceTest : public testsupport::THostTest {};

// Records the metadata an entry writes into its item.
class TItemRecorder : public host::TMSProjectFile {
public:
  // Appends in call order, so one string comparison checks the order, the values and that no name
  // is written twice.
  void AddItemMetadata(const std::string& name, const std::string& value) override { Log += name + "=" + value + ";"; }
  std::string Log;
};
}  // namespace

TEST_F(AssemblyReferenceTest, LinkUnitsMetadataReadsTrueInAnyCaseAndIsAlwaysWritten) {
  struct {
    const char* Value;  // nullptr: no metadata
    bool LinkUnits;
  } cases[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"False", false}, {"yes", false}, {"", false},
               {nullptr, false}};
  for (const auto& c : cases) {
    TOrvaneAssemblyFileEntry e("/p/Lib.dll");
    // With metadata the read must turn the flag over; without, it stays False.
    e.LinkUnits = c.Value && !c.LinkUnits;
    if (c.Value) e.Metadata.AddMetadata("LinkUnits", c.Value);
    // For "yes" the flag starts True and must end False, so a read that merely ignored unknown
    // text would fail.
    e.ReadMSB();
    EXPECT_EQ(e.LinkUnits, c.LinkUnits) << (c.Value ? c.Value : "(none)");
  }
  TOrvaneAssemblyFileEntry e("/p/Lib.dll");
  e.Metadata.AddMetadata("LinkUnits", "True");  // read before, written once only
  // The field now contradicts the metadata left from before, so the log shows which of the two is
  // written.
  e.LinkUnits = false;
  com::IPtr<TItemRecorder> file(new TItemRecorder);
  e.WriteMSB(*file, "Reference");
  EXPECT_EQ(file->Log, "CopyLocal=False;LinkUnits=False;");
}

TEST_F(AssemblyReferenceTest, LinkUnitsChangesMarkTheProjectAndRuleCopyLocal) {
  com::IPtr<host::TBaseProject> p = NewProject(ProjectDir);
  TOrvaneAssemblyFileEntry& e = AddOrvaneRef(*p, ProjectDir + "/Lib.dll", false, true);
  e.CopyLocal = true;
  // Drops whatever mark the set-up left, so the checks below see the setter alone.
  p->SetIsModified(false);
  e.SetLinkUnits(false);  // its value already: nothing changes
  EXPECT_FALSE(p->GetIsModified());
  e.SetLinkUnits(true);
  EXPECT_TRUE(p->GetIsModified());
  // CopyLocal was set to True above, yet it reads False as long as the reference is linked in.
  EXPECT_FALSE(e.GetCopyLocal());
  auto copy = e.Clone();
  // Clone hands back a base type; the cast proves that the copy is still of the derived kind.
  auto* c = dynamic_cast<TOrvaneAssemblyFileEntry*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->LinkUnits && c->IsOrvaneAssembly);

  // The object inspector's wrapper writes only with an owner, and a change only.
  auto w = e.CreateObjectInspectorWrapper();
  EXPECT_EQ(w->GetPropertyValue("LinkUnits"), "True");
  w->SetPropertyValue("LinkUnits", "False");
  EXPECT_FALSE(e.LinkUnits);
  // Nothing set CopyLocal in between, so the earlier True shows again once linking is off.
  EXPECT_TRUE(e.GetCopyLocal());
  EXPECT_THROW(w->SetPropertyValue("LinkUnits", "maybe"), host::EToolsAPIError);
}

TEST_F(AssemblyReferenceTest, TheToolMakesReferenceNodesWithTheLinkUnitsCommand) {
  RegisterAssemblyProjectSupport();
  com::IPtr<host::TBaseProject> p = NewProject(ProjectDir);
  AddOrvaneRef(*p, ProjectDir + "/Own.dll", false, true).CreatorId = OrvaneAssemblyContainerId;
  // The last argument, False here and True for Own.dll, is what makes the link command disabled in
  // the tree below.
  AddOrvaneRef(*p, ProjectDir + "/Other.dll", false, false).CreatorId = OrvaneAssemblyContainerId;
  host::ProjectGroup().AddProject(p);
  host::TProjectTreeModel& tree = host::ProjectManager();
  tree.Refresh();
  EXPECT_EQ(tree.Print(),
            "Project1.oproj\n"
            "  References\n"
            "    Own.dll  [Copy Local:  ]  [Link in Orvane Units:  ]\n"
            "    Other.dll  [Copy Local:  ]  [Link in Orvane Units:  , disabled]\n");
  tree.RunCommand(tree.FindNode("Project1.oproj/References/Own.dll"), sLinkUnitsCommand);
  EXPECT_NE(tree.Print().find("Own.dll  [Copy Local:  ]  [Link in Orvane Units: x]"), std::string::npos);
  EXPECT_THROW(tree.RunCommand(tree.FindNode("Project1.oproj/References/Other.dll"), sLinkUnitsCommand),
               host::EToolsAPIError);
  // The group is global, so the project must leave it before another test uses it.
  host::ProjectGroup().Clear();
  UnRegisterAssemblyProjectSupport();
}
