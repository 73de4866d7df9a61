#include <gtest/gtest.h>
#include <vector>
#include "platform/host/ModuleHandler.h"

using namespace host;

namespace {
struct IFirstFace : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0B5E7D10-1111-4A2B-9C3D-000000000001}");
  virtual int First() = 0;
};
struct ISecondFace : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0B5E7D10-1111-4A2B-9C3D-000000000002}");
  virtual int Second() = 0;
};
struct INobodyFace : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{0B5E7D10-1111-4A2B-9C3D-000000000003}");
};

// A project whose module interface answers IOTAProject and asks its handlers.
class TTestProject : public com::TForwardingInterfaced<IOTAProject>, public TModuleHandlerProject {
public:
  std::string GetFileName() override { return "/p/Project1.oproj"; }
  int GetModuleCount() override { return 0; }
  com::IPtr<IOTAModuleInfo> GetModule(int) override { return {}; }
  std::string GetPersonality() override { return "Test.Personality"; }
  com::IInterface* GetModuleIntf() override { return AsInterface(); }
  void AddModuleHandler(IOTANotifier* h) override { AddDelegate(h); }
  void RemoveModuleHandler(IOTANotifier* h) override { RemoveDelegate(h); }
};

class TFirstHandler : public TProjectModuleHandler<IFirstFace, IOTANotifier> {
public:
  using TProjectModuleHandler::TProjectModuleHandler;
  int First() override { return 1; }
};

class TSecondHandler : public TProjectModuleHandler<ISecondFace, IOTANotifier> {
public:
  using TProjectModuleHandler::TProjectModuleHandler;
  int Second() override { return 2; }
};
}  // namespace

TEST(ModuleHandlerTest, QueriesRouteBetweenProjectAndHandlers) {
  com::IPtr<TTestProject> project(new TTestProject);
  com::IPtr<TFirstHandler> h1(new TFirstHandler(project.get()));
  com::IPtr<TSecondHandler> h2(new TSecondHandler(project.get()));
  project->AddModuleHandler(h1.get());
  project->AddModuleHandler(h2.get());

  // The module interface answers both handlers' faces.
  com::IPtr<IFirstFace> f;
  ASSERT_TRUE(com::Supports(project->GetModuleIntf(), f));
  EXPECT_EQ(f->First(), 1);
  com::IPtr<ISecondFace> s;
  ASSERT_TRUE(com::Supports(project->GetModuleIntf(), s));
  EXPECT_EQ(s->Second(), 2);
  // A handler answers the project's face and the other handler's by way of
  // the module interface.
  com::IPtr<IOTAProject> p;
  ASSERT_TRUE(com::Supports(h1->AsInterface(), p));
  EXPECT_EQ(p->GetPersonality(), "Test.Personality");
  ASSERT_TRUE(com::Supports(h1->AsInterface(), s));
  EXPECT_EQ(s->Second(), 2);
  // Nobody answers: every path ends, with no recursion between the two.
  com::IPtr<INobodyFace> n;
  EXPECT_FALSE(com::Supports(h1->AsInterface(), n));
  EXPECT_FALSE(com::Supports(h2->AsInterface(), n));
  EXPECT_FALSE(com::Supports(project->GetModuleIntf(), n));

  project->ClearDelegates();
}

namespace {
// A module interface with no guard of its own: it asks the handler back for
// everything, as a host object that routes queries to its handler does.
class TEchoProject : public com::TInterfaced<IOTANotifier>, public TModuleHandlerProject {
public:
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override {}
  void Modified() override {}
  com::IInterface* GetModuleIntf() override { return AsInterface(); }
  void AddModuleHandler(IOTANotifier* h) override { Handler = h; }
  void RemoveModuleHandler(IOTANotifier*) override { Handler = nullptr; }
  IOTANotifier* Handler = nullptr;
  std::vector<std::pair<com::HRESULT, bool>> Nested;

protected:
  com::HRESULT QueryUnknownInterface(const rtl::TGUID& iid, void** obj) override {
    void* p = reinterpret_cast<void*>(0x1);
    com::HRESULT r = Handler ? Handler->QueryInterface(iid, &p) : com::E_NOINTERFACE;
    Nested.emplace_back(r, p == reinterpret_cast<void*>(0x1));
    if (r == com::S_OK) {
      *obj = p;
      return r;
    }
    *obj = nullptr;
    return com::E_NOINTERFACE;
  }
};
}  // namespace

TEST(ModuleHandlerTest, NestedQueryOnTheSameHandlerIsRefused) {
  com::IPtr<TEchoProject> project(new TEchoProject);
  com::IPtr<TFirstHandler> h(new TFirstHandler(project.get()));
  project->AddModuleHandler(h.get());
  // The handler asks the project, which asks the handler again: the nested
  // query is refused with the out value untouched, and the first one ends.
  com::IPtr<INobodyFace> n;
  EXPECT_FALSE(com::Supports(h->AsInterface(), n));
  ASSERT_EQ(project->Nested.size(), 1u);
  EXPECT_EQ(project->Nested[0].first, com::E_NOINTERFACE);
  EXPECT_TRUE(project->Nested[0].second);
  // Outside a query the handler answers the project again.
  com::IPtr<IFirstFace> f;
  ASSERT_TRUE(com::Supports(project->AsInterface(), f));
  EXPECT_EQ(project->Nested.back().first, com::S_OK);
  project->RemoveModuleHandler(h.get());
}
