/*
 * Checks the C# editor services against a fake code model that records the calls it receives. The
 * fixture opens a source module and attaches a handler carrying fake symbols, which the regions
 * and designer tests reach through the module. The other tests pass a fake model to an edit view
 * or a fake project to the host. Most tests set the fake's answers, call a service, then compare
 * both the result and the call log. The log and several host lists are shared by the whole
 * process, so they are cleared before use.
 */
#include <gtest/gtest.h>
#include "platform/host/EnvironmentOptions.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/LanguageSupport.h"
#include "platform/rtl/SysUtils.h"
#include "sharplang/CSEditorServices.h"
#include "sharplang/CSModuleRegions.h"
#include "sharplang/CSharpModuleExplorer.h"
#include "stand-ins/csmodel/CsCodeModelFake.h"
#include "testsupport/TestHost.h"

namespace {

using namespace sharplang;
using csmodelfake::Calls;


// Symbols is the fake code model's view of Unit1.cs, and Module is the host's open module for that
// file. Module is a plain pointer and must not be used after the modules are closed.
class CsCodeModel : public testsupport::THostTest {
protected:
  void SetUp() override {
    THostTest::SetUp();
    // Open modules, the call log and the completions are global, so anything left from an earlier
    // test is removed first.
    host::TSourceModule::CloseAll();
    Calls().clear();
    host::BlockCompletions().clear();
    Symbols = new csmodelfake::TFakeFileSymbols;
    FileName = ProjectDir + "/Unit1.cs";
    Module = host::TSourceModule::OpenFile(FileName, false, false, nullptr);
    // The attached handler is the link through which the services find the fake symbols of this
    // module.
    Module->AddModuleHandler(com::IPtr<host::IOTANotifier>(new csmodelfake::TFakeSymbolsHandler(Symbols->AsInterface())).get());
  }
  void TearDown() override {
    // Modules are closed before the host itself is taken down.
    host::TSourceModule::CloseAll();
    // The option is global too and would otherwise carry over to the next test.
    host::EnvironmentOptions().BlockCompletion = 0;
    THostTest::TearDown();
  }
  // Writes the character index first and the line second, the reverse of the order in the fake's
  // data.
  static std::string Pos(const host::TOTACharPos& p) {
    return rtl::IntToStr(p.CharIndex) + "," + rtl::IntToStr(p.Line);
  }
  com::IPtr<csmodelfake::TFakeFileSymbols> Symbols;
  std::string FileName;
  host::TSourceModule* Module = nullptr;
};

TEST_F(CsCodeModel, ErrorsAndRegionsBecomeTheEditorsPositions) {
  // The code model gives line and column with columns counted from 1, while the editor's index
  // starts at 0. So {10, 5, 10, 9} becomes "4,10 8,10": the lines stay and the columns drop by
  // one.
  Symbols->Errors = {{10, 5, 10, 9, "; expected"}, {3, 0, 4, 1, "\xC3\xA4 unknown"}};
  // A region has its kind first, then start and end, name and flag. The flag -1 arrives as 1 and 0
  // stays 0.
  Symbols->Regions = {{2, 1, 1, 20, 2, "Methods", -1}, {1, 3, 7, 3, 8, "", 0}};
  com::IPtr<TCSModuleRegions> regions = TCSModuleRegions::Create(*Module);

  host::TOTAErrors errors = regions->GetErrors("a.cs");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].Text, "; expected");
  EXPECT_EQ(Pos(errors[0].Start) + " " + Pos(errors[0].Stop), "4,10 8,10");
  // A column of 0 gives index 0, not -1.
  EXPECT_EQ(Pos(errors[1].Start) + " " + Pos(errors[1].Stop), "0,3 0,4");
  EXPECT_EQ(errors[1].Text, "\xC3\xA4 unknown");

  host::TOTARegions r = regions->GetOTARegions("");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].RegionKind, 2);
  EXPECT_EQ(Pos(r[0].Start) + " " + Pos(r[0].Stop), "0,1 1,20");
  EXPECT_EQ(r[0].Name, "Methods");
  EXPECT_EQ(r[0].Flag, 1);
  EXPECT_EQ(r[1].Flag, 0);
  // The symbols are taken once; an empty name asks for the module's file.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Get_Errors", "GetErrors a.cs", "Get_Regions", "GetRegions " + FileName}));

  // The module answers for the providers it was given.
  auto provider = com::QueryIntf<host::IModuleErrorsProvider>(Module->GetModuleIntf());
  ASSERT_TRUE(provider);
  // The answer comes through the module's own interface, so creating the regions object has also
  // registered it there.
  EXPECT_EQ(provider->GetErrors("a.cs").size(), 2u);
}

TEST_F(CsCodeModel, EmptyAnswersFailuresAndAModuleThatWent) {
  com::IPtr<TCSModuleRegions> regions = TCSModuleRegions::Create(*Module);
  EXPECT_TRUE(regions->GetErrors("a.cs").empty());
  // An empty array in the answer is treated like no errors at all.
  Symbols->EmptyArrays = true;
  EXPECT_TRUE(regions->GetErrors("a.cs").empty());
  EXPECT_TRUE(regions->GetOTARegions("a.cs").empty());
  // A failing code model raises an exception, so a failure cannot be taken for an empty list.
  Symbols->FailErrors = true;
  EXPECT_THROW(regions->GetErrors("a.cs"), com::EOleSysError);
  Symbols->FailErrors = false;

  // The module closing while the code model answers: the lock is the
  // query's own, so the forgetting waits for nothing and the answer stands.
  Symbols->Errors = {{1, 1, 1, 2, "x"}};
  // The hook runs inside GetErrors, so the module goes away in the middle of the query.
  Symbols->DuringQuery = [] { host::TSourceModule::CloseAll(); };
  EXPECT_EQ(regions->GetErrors("a.cs").size(), 1u);
  Symbols->DuringQuery = nullptr;
  // Cleared here so that the log shows only what happens after the module has closed.
  Calls().clear();
  EXPECT_TRUE(regions->GetErrors("a.cs").empty());
  EXPECT_TRUE(regions->GetOTARegions("a.cs").empty());
  EXPECT_TRUE(Calls().empty()) << "the code model was asked after the module went";
}

TEST_F(CsCodeModel, TheStructureViewForwardsToTheContext) {
  com::IPtr<TCSharpModuleExplorer> explorer(new TCSharpModuleExplorer);
  com::WideString text;
  // Starts at -1, so the 0 below proves that the getter wrote its answer.
  int32_t n = -1;
  // Without symbols: success with empty answers.
  EXPECT_EQ(explorer->Get_ContextIdent(text.put()), com::S_OK);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(explorer->Get_RootNodeCount(&n), com::S_OK);
  EXPECT_EQ(n, 0);

  Symbols->Context = new csmodelfake::TFakeStructureContext;
  // A single root node, which the count and the node lookup below should both find.
  Symbols->Context->RootNodes = {new csmodelfake::TFakeStructureNode("Class1")};
  explorer->SetFileSymbols(Symbols->AsInterface());
  EXPECT_EQ(explorer->Get_ContextIdent(text.put()), com::S_OK);
  EXPECT_EQ(text.str(), "Fake.Context");
  EXPECT_EQ(explorer->Get_StructureType(text.put()), com::S_OK);
  EXPECT_EQ(text.str(), "Fake.Structure");
  EXPECT_EQ(explorer->Get_ViewOptions(&n), com::S_OK);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(explorer->Get_RootNodeCount(&n), com::S_OK);
  EXPECT_EQ(n, 1);
  com::IPtr<host::IOTAStructureNode> node;
  EXPECT_EQ(explorer->GetRootStructureNode(0, reinterpret_cast<host::IOTAStructureNode**>(node.put())), com::S_OK);
  // The node is handed on as it is, without a wrapper of the explorer's own.
  EXPECT_EQ(node.get(), Symbols->Context->RootNodes[0].get());
  // Starts as false, so the true below must come from the fake context.
  com::VARIANT_BOOL same = 0;
  EXPECT_EQ(explorer->SameContext(nullptr, &same), com::S_OK);
  EXPECT_EQ(same, com::VARIANT_TRUE);
  // These four operations have the same signature, so one loop calls them through member pointers.
  // The log is checked for the last of them only.
  for (auto op : {&TCSharpModuleExplorer::DefaultNodeAction, &TCSharpModuleExplorer::NodeEdited,
                  &TCSharpModuleExplorer::NodeFocused, &TCSharpModuleExplorer::NodeSelected})
    EXPECT_EQ((explorer.get()->*op)(node.get()), com::S_OK);
  EXPECT_EQ(Calls().back(), "NodeSelected");

  // A failure inside becomes the call's result.
  Symbols->Context->Fail = true;
  EXPECT_NE(explorer->Get_ViewOptions(&n), com::S_OK);
  EXPECT_NE(explorer->RemoveRootNode(node.get()), com::S_OK);
  EXPECT_EQ(explorer->GetTypeInfoCount(nullptr), com::E_NOTIMPL);
  EXPECT_EQ(explorer->Invoke(0, rtl::TGUID{}, 0, 0, nullptr, nullptr, nullptr, nullptr), com::E_NOTIMPL);

  // Modified and Parse reach the code model, the parser thread and the view.
  const int parsed = host::ParseThreadModifiedCount();
  explorer->Modified();
  explorer->Parse();
  EXPECT_EQ(host::ParseThreadModifiedCount(), parsed + 1);
  // Exactly one refresh, with argument 0, which comes from Parse.
  EXPECT_EQ(Services->StructureRefreshes, std::vector<int32_t>{0});
  // Compared as the same interface type, because with several base classes the pointers to one
  // object can differ.
  EXPECT_EQ(explorer->CreateExplorer().get(), static_cast<host::IModelExplorer*>(explorer.get()));
  EXPECT_FALSE(explorer->CanNew("x"));
}

TEST_F(CsCodeModel, BlockCompletionAsksTheCodeModelOnlyForCSharpFiles) {
  // Option is the editor's block completion setting, Kind the block kind the fake reports, and
  // Offer whether the fake offers completion at all. In Text each "|" stands where the editor
  // breaks off to a new position. For "int x", option 0 gives "|}" and option 1 gives "||}" with
  // indent. Option 2 refuses "int x" but completes the line that ends in a brace. Kind 3 continues
  // a comment with "|///", and kinds 0 and 2 complete nothing.
  struct {
    const char* File;
    const char* Line;  // the cursor at its end
    int Option;
    int32_t Kind;
    bool Offer;
    bool Answer;
    const char* Text;
    bool Indent;
  } cases[] = {
      {"a.vb", "  if x {", 0, 1, true, false, "", false},
      {"a.cs", "  if (x) {", 0, 1, false, false, "", false},
      {"a.cs", "  if (x) {", 2, 1, true, true, "||}", true},
      {"a.cs", "  int x", 2, 1, true, false, "", false},
      {"a.cs", "  int x", 0, 1, true, true, "|}", false},
      {"a.cs", "  int x", 1, 1, true, true, "||}", true},
      {"a.cs", "  ///", 0, 3, true, true, "|///", true},
      {"a.cs", "  int x", 0, 0, true, false, "", false},
      {"a.cs", "  int x", 0, 2, true, false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + c.Line + " option " + rtl::IntToStr(c.Option));
    // Both global lists are emptied for each row, so the checks below see that row alone.
    Calls().clear();
    host::BlockCompletions().clear();
    host::EnvironmentOptions().BlockCompletion = c.Option;
    com::IPtr<csmodelfake::TFakeCodeModelObject> model(new csmodelfake::TFakeCodeModelObject);
    model->OfferCompletion = c.Offer;
    model->BlockKind = c.Kind;
    model->BlockLine = 1;
    model->BlockColumn = 3;
    com::IPtr<host::TEditView> view(new host::TEditView(ProjectDir + "/" + c.File, c.Line, model->AsInterface()));
    // Columns count from 1, so the end of the line is its length plus one: "  int x" has 7
    // characters and the cursor stands at column 8.
    view->Cursor = {static_cast<int16_t>(std::string(c.Line).size() + 1), 1};
    EXPECT_EQ(CSBlockCompletion::Complete(view.get(), view->Cursor), c.Answer);
    // The fake would offer a completion here, so the empty log shows that the file's extension
    // stops the request first.
    if (std::string(c.File) == "a.vb") {
      EXPECT_TRUE(Calls().empty());
    }
    if (!c.Answer) {
      EXPECT_TRUE(host::BlockCompletions().empty());
      continue;
    }
    // The model is asked once, with the file, the line and the cursor's column.
    EXPECT_EQ(Calls(), std::vector<std::string>{"Analyze " + ProjectDir + "/a.cs 1 " +
                                                rtl::IntToStr(std::string(c.Line).size() + 1)});
    ASSERT_EQ(host::BlockCompletions().size(), 1u);
    const host::TBlockCompletion& b = host::BlockCompletions()[0];
    EXPECT_EQ(b.Text, c.Text);
    EXPECT_EQ(b.Indent, c.Indent);
    // For kind 1 this is the opposite of Indent: "|}" has Indent false and NotIndent true. For the
    // comment kind it is false.
    EXPECT_EQ(b.NotIndent, c.Kind == 1 ? !c.Indent : false);
    // The block start the model reports is passed on unchanged, column first; nothing is
    // subtracted as it is for errors and regions.
    EXPECT_EQ(b.BlockStart, (host::TOTAEditPos{3, 1}));
    EXPECT_EQ(b.Count, 1);
  }
}

TEST_F(CsCodeModel, NavigationPassesTypesZeroToThree) {
  com::IPtr<csmodelfake::TFakeCodeModelObject> model(new csmodelfake::TFakeCodeModelObject);
  com::IPtr<host::TEditView> view(new host::TEditView(ProjectDir + "/a.cs", "class A {}", model->AsInterface()));
  // Without a view the answer is false and nothing is logged.
  EXPECT_FALSE(CSMethodNavigate::Navigate(nullptr, 0, true));
  // Tries both ends of the accepted range. The flag is true for type 0 and reaches the model as
  // -1; for type 3 it is false and arrives as 0.
  for (int type : {0, 3}) EXPECT_TRUE(CSMethodNavigate::Navigate(view.get(), type, type == 0));
  EXPECT_FALSE(CSMethodNavigate::Navigate(view.get(), 5, true));
  EXPECT_FALSE(CSMethodNavigate::Navigate(view.get(), -1, true));
  // Only two calls are logged, so types 5 and -1 were turned down before the model was asked.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Navigate view " + ProjectDir + "/a.cs 0 -1",
                                               "Navigate view " + ProjectDir + "/a.cs 3 0"}));
  // The model is asked but declines, and its answer becomes the result.
  model->NavigateResult = false;
  EXPECT_FALSE(CSMethodNavigate::Navigate(view.get(), 1, false));
  // Without the navigation interface the result is false as well, but this time no call is made.
  model->OfferNavigation = false;
  Calls().clear();
  EXPECT_FALSE(CSMethodNavigate::Navigate(view.get(), 1, false));
  EXPECT_TRUE(Calls().empty());
}

// A C# project with a managed face.
class TManagedProject : public host::TBaseProject {
public:
  // The personality name marks the project as C#; the managed project is held for as long as this
  // object lives.
  TManagedProject(const std::string& fileName, csmodelfake::TFakeManagedProject* managed)
      : TBaseProject(fileName, "CSharp.Personality"), FManaged(managed) {}

protected:
  // Only the managed project interface is answered by the fake. Other requests go on to the base
  // class, so the object still behaves as an ordinary host project.
  com::HRESULT QueryUnknownInterface(const rtl::TGUID& iid, void** obj) override {
    if (iid == host::IProject::IID) return FManaged->QueryInterface(iid, obj);
    return TBaseProject::QueryUnknownInterface(iid, obj);
  }

private:
  com::IPtr<csmodelfake::TFakeManagedProject> FManaged;
};

TEST_F(CsCodeModel, ToDoItemsComeFromTheManagedProjectThatHoldsTheFile) {
  com::IPtr<csmodelfake::TFakeManagedProject> managed(new csmodelfake::TFakeManagedProject);
  // Each item is a position and a text; the accented letter shows that UTF-8 text comes through
  // unharmed.
  managed->Items = {{120, "TODO: r\xC3\xA9vise"}, {7, "TODO -oMe: later"}};
  com::IPtr<TManagedProject> project(new TManagedProject(ProjectDir + "/App.csproj", managed.get()));
  // The file must belong to the project, since the handler looks for the project that holds it.
  project->AddFile(FileName, true);
  Services->ActiveProject = project.get();

  CSharpCFileHandler::RegisterHandler();
  // The handler is chosen by file name: Unit1.cs gets one, while a.vb gets none.
  std::unique_ptr<host::TCFileHandler> handler = host::CreateCFileHandler(FileName);
  ASSERT_TRUE(handler);
  EXPECT_EQ(handler->CommentType(), 4);
  EXPECT_FALSE(host::CreateCFileHandler(ProjectDir + "/a.vb"));
  std::vector<std::string> items;
  // The callback receives the text first and the position second; the test joins them with the
  // position in front.
  handler->ParseItems([&](const std::string& text, int32_t pos) { items.push_back(rtl::IntToStr(pos) + " " + text); });
  EXPECT_EQ(items, (std::vector<std::string>{"120 TODO: r\xC3\xA9vise", "7 TODO -oMe: later"}));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Get_ItemsProvider", "GetItems " + FileName}));

  // A file no project holds has none.
  items.clear();
  TCSharpCFileHandler(ProjectDir + "/Other.cs").ParseItems([&](const std::string& t, int32_t) { items.push_back(t); });
  EXPECT_TRUE(items.empty());
  // Takes the registered handler away again, which the count of 0 confirms.
  CSharpCFileHandler::Finalization();
  EXPECT_EQ(host::CFileHandlerCount(), 0u);
}

// Stands in for the template editor and records each value SetTemplateDone receives.
class TTemplateEditor : public com::TInterfaced<host::IOTACodeTemplateEditor> {
public:
  std::vector<bool> Done;
  void SetTemplateDone(bool done) override { Done.push_back(done); }
};

TEST_F(CsCodeModel, TheTemplateEngineJoinsOnceTheMainFormExists) {
  // Registering alone adds no engine. It is added when the host announces its main form, so the
  // count goes from 0 to 1.
  CSharpTemplateScript::IDERegister();
  EXPECT_EQ(Services->GetScriptEngineCount(), 0);
  host::RaiseMainFormCreated();
  ASSERT_EQ(Services->GetScriptEngineCount(), 1);
  com::IPtr<host::IOTACodeTemplateScriptEngine> engine = Services->GetScriptEngine(0);
  EXPECT_EQ(engine->GetIDString(), "Varnel.TemplateScriptEngine.C#.Default");
  EXPECT_EQ(engine->GetLanguage(), "CSharp");
  com::IPtr<TTemplateEditor> editor(new TTemplateEditor);
  engine->Execute(nullptr, nullptr, nullptr);  // no editor object: nothing to tell
  Services->EditorObject = editor->AsInterface();
  // Only this second call finds an editor object, so exactly one true is recorded.
  engine->Execute(nullptr, nullptr, nullptr);
  EXPECT_EQ(editor->Done, std::vector<bool>{true});
  CSharpTemplateScript::Finalization();
}

TEST_F(CsCodeModel, TheDesignerHandlerFindsTheSourceAndTheExplorer) {
  TCsDesignerHandler handler;
  EXPECT_TRUE(handler.IsCaseSensitive());
  EXPECT_EQ(handler.GetSaveFilter(), "C# Files (*.cs)|*.cs");
  EXPECT_EQ(handler.GetSourceEditor(*Module), FileName);
  // Without a module there is nothing to explore, and the handler answers false.
  EXPECT_FALSE(handler.GetExplorerController(nullptr));
  // No controller of its own: the package's explorer, given the module's symbols.
  EXPECT_FALSE(handler.GetExplorerController(Module->GetModuleIntf().get()));
  com::IPtr<TCSharpModuleExplorer> explorer(new TCSharpModuleExplorer);
  // Assigned through the returned reference, which makes this the explorer of the whole package.
  CSharpModuleExplorer::CSModuleExplorer() = explorer;
  Symbols->Context = new csmodelfake::TFakeStructureContext;
  EXPECT_TRUE(handler.GetExplorerController(Module->GetModuleIntf().get()));
  com::WideString ident;
  // The explorer was given no symbols by the test itself, so this answer proves that the handler
  // passed on those of the module.
  EXPECT_EQ(explorer->Get_ContextIdent(ident.put()), com::S_OK);
  EXPECT_EQ(ident.str(), "Fake.Context");
  // Releases the package's reference only; the local variable keeps the explorer alive until the
  // test ends.
  CSharpModuleExplorer::Finalization();
  EXPECT_FALSE(CSharpModuleExplorer::CSModuleExplorer());
}

}  // namespace
