// The designer's component model on its own: editor and node lookup by
// nearest class, the designer's reach across roots, the structure view's
// placement, captions and property editors from published properties.
#include <gtest/gtest.h>
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/host/DBDesign.h"
#include "platform/host/FormDesigner.h"
#include "platform/host/TreeIntf.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Offers one verb and counts its runs. The count is static because the test calls Edit on a
// temporary editor and has no object left to ask afterwards.
class TVerbEditor : public host::TComponentEditor {
public:
  using host::TComponentEditor::TComponentEditor;
  int GetVerbCount() override { return 1; }
  std::string GetVerb(int) override { return "Poke"; }
  void ExecuteVerb(int) override { ++Runs; }
  static inline int Runs = 0;
};

// Names the property whose component the node should hang under, here the provider's dataset.
class TUnderOwnerSprig : public host::TComponentSprig {
public:
  using host::TComponentSprig::TComponentSprig;
  std::string ParentProperty() override { return "DataSet"; }
};

// Two open forms, A and B, in one design environment. Registrations are global, so they are reset
// before and after; otherwise an editor or node class registered by one test would change what the
// next one finds.
struct Roots {
  host::TDesignEnvironment Env;
  vcl::TCustomForm* A;
  vcl::TCustomForm* B;
  Roots() {
    rtl::ResetRegistries();
    A = Add("A");
    B = Add("B");
  }
  ~Roots() { rtl::ResetRegistries(); }
  vcl::TCustomForm* Add(const char* name) {
    auto f = std::make_unique<vcl::TForm>(nullptr);
    f->Name = name;
    // The environment owns the form; A and B are plain pointers, good for as long as Env lives.
    return Env.AddRoot(std::move(f)).Root.get();
  }
  // Index 0 is A's designer and 1 is B's, after the order in which the constructor adds them.
  host::TFormDesigner& Designer(size_t i) { return *Env.Roots()[i]->Designer; }
};

// The component belongs to its owner, which frees it, so tests never delete what they get.
template <class T>
T* Make(vcl::TComponent& owner, const char* name) {
  auto* c = new T(&owner);
  c->Name = name;
  return c;
}

}  // namespace

TEST(DesignModel, EditorsAndNodesComeFromTheNearestRegisteredClass) {
  Roots r;
  auto* cds = Make<db::TClientDataSet>(*r.A, "CDS");
  auto* prov = Make<db::TDataSetProvider>(*r.A, "Prov");
  auto* edit = Make<vcl::TEdit>(*r.A, "Edit");
  // The host's own: datasets have the fields editor, other components none.
  EXPECT_EQ(host::ComponentEditorClassName(*cds), "TDataSetEditor");
  EXPECT_EQ(host::ComponentEditorClassName(*edit), "TDefaultEditor");
  EXPECT_EQ(host::GetComponentEditor(edit, nullptr)->GetVerbCount(), 0);
  // TComponent is an ancestor of both the edit and the dataset. The edit had nothing nearer and
  // changes editor; the dataset keeps its own, though this registration came later.
  host::RegisterComponentEditor("TComponent", "TVerbEditor", host::ComponentEditorClass<TVerbEditor>());
  EXPECT_EQ(host::ComponentEditorClassName(*edit), "TVerbEditor");
  EXPECT_EQ(host::ComponentEditorClassName(*cds), "TDataSetEditor");  // nearer
  host::GetComponentEditor(edit, nullptr)->Edit();
  EXPECT_EQ(TVerbEditor::Runs, 1);
  EXPECT_EQ(host::SprigClassName(*prov), "TComponentSprig");
  // Registered for an ancestor of TDataSetProvider, so the lookup must climb the class chain to
  // find it.
  host::RegisterSprigType("TCustomProvider", "TUnderOwnerSprig", host::SprigClass<TUnderOwnerSprig>());
  EXPECT_EQ(host::SprigClassName(*prov), "TUnderOwnerSprig");
}

TEST(DesignModel, TheDesignerReachesEveryOpenRoot) {
  Roots r;
  Make<db::TClientDataSet>(*r.A, "One");
  Make<db::TDataSetProvider>(*r.A, "P");
  Make<db::TClientDataSet>(*r.B, "Two");
  std::vector<std::string> names;
  r.Designer(0).GetComponentNames("TDataSet", [&](const std::string& n) { names.push_back(n); });
  // Names from the designer's own root are bare and those from another root carry its name as a
  // prefix; P is left out, being no dataset.
  EXPECT_EQ(names, (std::vector<std::string>{"One", "B.Two"}));
  EXPECT_EQ(r.Designer(0).GetComponent("B.Two"), r.B->FindComponent("Two"));
  EXPECT_EQ(r.Designer(0).GetComponent("B.Nothing"), nullptr);
  // The component One sits in A, and a bare name is looked up in B alone when B's designer is
  // asked.
  EXPECT_EQ(r.Designer(1).GetComponent("One"), nullptr);
  int calls = 0;
  r.Designer(1).OnModified.push_back([&] { ++calls; });
  r.Designer(1).Modified();
  EXPECT_EQ(calls, 1);
  // Modified marks the designer it is called on, so A stays unmodified.
  EXPECT_FALSE(r.Designer(0).IsModified());
}

TEST(DesignModel, NodesNeverHangUnderThemselves) {
  Roots r;
  host::RegisterSprigType("TCustomProvider", "TUnderOwnerSprig", host::SprigClass<TUnderOwnerSprig>());
  // A provider under its dataset, that dataset under the provider: a loop.
  class TUnderProviderSprig : public host::TComponentSprig {
  public:
    using host::TComponentSprig::TComponentSprig;
    // Asks for the component P by name and falls back to the inherited placement when there is
    // none.
    void FigureParent() override {
      if (!SeekParent(std::string("P"))) host::TComponentSprig::FigureParent();
    }
  };
  host::RegisterSprigType("TCustomClientDataSet", "TUnderProviderSprig", host::SprigClass<TUnderProviderSprig>());
  auto* cds = Make<db::TClientDataSet>(*r.A, "CDS");
  // This reference closes the loop: P now wants to sit under CDS while CDS wants to sit under P.
  Make<db::TDataSetProvider>(*r.A, "P")->DataSet = cds;
  host::TStructureView view(r.Designer(0));
  // One of the two wishes has to give way: CDS stays under P, and P goes to the root, so both are
  // still printed once.
  EXPECT_EQ(view.Print(), "A\n  P\n    CDS\n");
}

TEST(DesignModel, CaptionsAndPublishedPropertyEditors) {
  // The name follows the caption in brackets. An empty caption leaves the name alone, equal ones
  // are shown once, and a third text goes in braces.
  EXPECT_EQ(host::CaptionFor("Prov", "CDS"), "Prov (CDS)");
  EXPECT_EQ(host::CaptionFor("", "CDS"), "CDS");
  EXPECT_EQ(host::CaptionFor("Same", "Same", "x"), "Same {x}");
  Roots r;
  auto* cds = Make<db::TClientDataSet>(*r.A, "CDS");
  auto* remote = Make<db::TClientDataSet>(*r.B, "Remote");
  auto editor = host::GetPropertyEditor(*cds, "PacketRecords", &r.Designer(0));
  ASSERT_NE(editor, nullptr);
  editor->SetValue("12");
  EXPECT_EQ(cds->PacketRecords, 12);
  EXPECT_THROW(editor->SetValue("twelve"), rtl::EConvertError);
  // An unknown property gives a null editor, not an exception.
  EXPECT_EQ(host::GetPropertyEditor(*cds, "NoSuch", &r.Designer(0)), nullptr);
  // A reference names a component of another root as Root.Name and checks its class.
  auto* src = Make<db::TDataSource>(*r.A, "Src");
  auto ref = host::GetPropertyEditor(*src, "DataSet", &r.Designer(0));
  ref->SetValue("B.Remote");
  EXPECT_EQ(src->DataSet, remote);
  EXPECT_EQ(ref->GetValue(), "B.Remote");
  // Src exists but is a data source, not a dataset, so the class check refuses it.
  EXPECT_THROW(ref->SetValue("Src"), db::EDatabaseError);
  // The two accepted values, "12" and "B.Remote", count as changes; the two calls that threw do
  // not.
  EXPECT_EQ(r.Designer(0).ModifiedCount(), 2);
}
