/*
 * Exercises adding and updating web references in a project, from the discovery run to the files
 * on disk and the project's entries. An add runs disco, picks the service description from its
 * results file, runs wsdl to generate the proxy and then lists the files in the project; an update
 * does the same in the existing folder. One test uses the real tools against a loopback server,
 * while others use fake tools whose documents Discover prepares, and the creator tests go in
 * through TWebRefCreator, one of them with the dialog. TTestDotNetProject stands for the host's
 * project, so its Entries can be inspected afterwards.
 */
#include <gtest/gtest.h>
#include "platform/host/PersonalityServices.h"
#include "platform/vcl/UIDriver.h"
#include "svcbrowse/SoapProject.h"
#include "svcbrowse/SvcbrowseConst.h"
#include "svcbrowse/WebRefEntries.h"
#include "svcbrowse/tests/WebRefFixture.h"
#include "svcbrowse/tests/WebRefProject.h"
#include "testsupport/LoopbackHttpServer.h"
#include "testsupport/RunProgram.h"

extern "C" const host::TPackageInfo* IdePackageInfo();

namespace svcbrowse::test {
namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// The quotes belong to the value, and they are gone from the /l: argument that the tool finally
// logs.
const char* const PascalProvider = "\"Varnel.Orvane.OrvaneCodeProvider,Stand-in\"";

// Builds the text of a results file with the entries in the given order, which matters because the
// engine takes the first usable contract. File names go in unescaped, so they must not contain
// characters special to XML.
std::string Results(const std::vector<std::pair<const char*, std::string>>& results) {
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DiscoveryClientResultsFile>\n  <Results>\n";
  for (const auto& [type, file] : results)
    s += std::string("    <DiscoveryClientResult referenceType=\"System.Web.Services.Discovery.") + type +
         "\" url=\"http://127.0.0.1/x\" filename=\"" + file + "\" />\n";
  return s + "  </Results>\n</DiscoveryClientResultsFile>\n";
}

class WebRefEngineTest : public TWebRefTest {
protected:
  void SetUp() override {
    TWebRefTest::SetUp();
    // The project's personality decides the language and the naming: C# projects get Reference.map
    // and Reference.cs, while Orvane projects get files named after the service, such as Calc.map
    // and cdefg2.Calc.pas.
    Services->RegisterPersonality("CSharp.Personality");
    Services->AddPersonalityTrait("CSharp.Personality", host::ICodeDomProviderSwitches::IID,
                                  com::IPtr<com::IInterface>(new TTestCodeProvider("CS", ".cs", false)).get());
    Services->RegisterPersonality("OrvaneDotNet.Personality");
    Services->AddPersonalityTrait("OrvaneDotNet.Personality", host::ICodeDomProviderSwitches::IID,
                                  com::IPtr<com::IInterface>(new TTestCodeProvider(PascalProvider, ".pas", true)).get());
    Copy = Host->Root / "served";
  }
  com::IPtr<TTestDotNetProject> NewProject(const std::string& name = "Shop.csproj",
                                           const std::string& personality = "CSharp.Personality") {
    return com::IPtr<TTestDotNetProject>(new TTestDotNetProject(ProjectDir + "/" + name, personality));
  }
  // What the fake disco "downloads": the results file and the documents it names.
  void Discover(const std::string& results, const std::vector<std::string>& files) {
    // Starts from an empty folder, so that a document from an earlier discovery, such as Old.xsd,
    // is not delivered again. The file list is separate from the results text, which lets a test
    // name files in the results that are never written.
    std::filesystem::remove_all(Copy);
    WriteFile(Copy + "/results.discomap", results);
    for (const auto& f : files) WriteFile(Copy + "/" + f, "<definitions/>");
    ::setenv("DISCO_WEBREF_FAKE_COPY", Copy.c_str(), 1);
  }
  std::string RefDir(const std::string& folder) { return ProjectDir + "/Web References/" + folder; }
  // File names without their folders, in the order in which the project lists them.
  std::vector<std::string> EntryNames(host::TBaseProject& p) {
    std::vector<std::string> r;
    for (const auto& e : p.Entries) r.push_back(rtl::ExtractFileName(e->FileName));
    return r;
  }
  std::string Copy;
};

TEST_F(WebRefEngineTest, CSharpReferenceThroughMonoToolsBuildsAndUpdatesInPlace) {
  soaptest::LoopbackHttpServer server;
  std::string wsdl = ReadFile(SUITE_FIXTURES "/calc/Calc.wsdl");
  server.Serve("/Calc.wsdl", wsdl);
  server.Serve("/CalcTypes.xsd", ReadFile(SUITE_FIXTURES "/calc/CalcTypes.xsd"));
  server.Start();
  auto project = NewProject();
  // The last argument tells a new reference (true) from an update of the one in that folder
  // (false).
  TWebRef ref(project, server.URL("/Calc.wsdl"), "WebReference", true);
  ref.Add();
  std::string dir = RefDir("WebReference");
  for (const char* f : {"Calc.wsdl", "CalcTypes.xsd", "Reference.map", "Reference.cs"})
    EXPECT_TRUE(rtl::FileExists(dir + "/" + f)) << f;
  // The results file is only needed between the two tool runs and must not stay in the user's
  // project.
  EXPECT_FALSE(rtl::FileExists(dir + "/results.discomap"));
  // The order is checked too: the assembly reference comes first, then the contract, map and
  // proxy, and the schema last.
  EXPECT_EQ(EntryNames(*project), (std::vector<std::string>{"System.Web.Services.dll", "Calc.wsdl", "Reference.map",
                                                            "Reference.cs", "CalcTypes.xsd"}));
  auto* map = dynamic_cast<TWebReferenceFolderEntry*>(FindFileEntry(project.get(), dir + "/Reference.map"));
  ASSERT_NE(map, nullptr);
  // The map entry keeps the service's URL, which ties the folder to its service.
  EXPECT_EQ(map->WebReferenceUrl, server.URL("/Calc.wsdl"));
  EXPECT_EQ(ChildFiles(project.get(), dir + "/Reference.map"), (std::vector<std::string>{dir + "/Reference.cs"}));
  std::string proxy = ReadFile(dir + "/Reference.cs");
  // The namespace is taken from the project's file name, Shop.csproj.
  EXPECT_NE(proxy.find("namespace Shop"), std::string::npos);
  // Compiles the generated proxy, since its mere existence would not show that the code is usable.
  auto build = testsupport::RunProgram({"mcs", "-target:library", "-r:System.Web.Services.dll", "-out:" + Host->Root / "Shop.dll",
                                        dir + "/Reference.cs"});
  EXPECT_EQ(build.Status, 0) << build.Out << build.Err;

  // The service gains an operation: Update regenerates the proxy in place.
  std::string changed = wsdl;
  // A length of zero makes this an insertion in front of the Add operation. The new operation has
  // to go into the port type here and into the binding below, or the two parts of the description
  // would not match.
  changed.replace(changed.find("<operation name=\"Add\"><input"), 0,
                  "<operation name=\"Twice\"><input message=\"tns:AddIn\"/><output message=\"tns:AddOut\"/></operation>\n    ");
  changed.replace(changed.find("<operation name=\"Add\"><soap:operation"), 0,
                  "<operation name=\"Twice\"><soap:operation soapAction=\"urn:calc#Twice\"/><input><soap:body use=\"literal\"/></input>"
                  "<output><soap:body use=\"literal\"/></output></operation>\n    ");
  server.Serve("/Calc.wsdl", changed);
  TWebRef update(project, server.URL("/Calc.wsdl"), "WebReference", false);
  update.Update();
  EXPECT_NE(ReadFile(dir + "/Reference.cs").find("Twice"), std::string::npos);
  EXPECT_FALSE(rtl::DirectoryExists(RefDir("WebReference1")));
  // The update must add nothing twice: the assembly reference was added once in all, and the five
  // entries are still five.
  EXPECT_EQ(project->ReferencesAdded, 1);
  EXPECT_EQ(EntryNames(*project).size(), 5u);
}

TEST_F(WebRefEngineTest, AnUnreachableServiceLeavesNoFolderBehind) {
  soaptest::TSilentPort none;  // nobody answers there
  auto project = NewProject();
  TWebRef ref(project, "http://127.0.0.1:" + std::to_string(none.Port) + "/Calc.wsdl", "WebReference", true);
  try {
    ref.Add();
    ADD_FAILURE() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, sUnableToParseDiscoMap);
  }
  // The parent folder was made for this add as well, so it has to go too, and not even the
  // assembly reference may remain in the project.
  EXPECT_FALSE(rtl::DirectoryExists(ProjectDir + "/Web References"));
  EXPECT_TRUE(project->Entries.empty());
}

TEST_F(WebRefEngineTest, DiscoveryResultsDecideTheFiles) {
  UseFakeTools();
  struct {
    const char* Name;
    std::string Results;
    std::vector<std::string> Files;
    // When set, Add must raise and leave neither a folder nor entries behind.
    bool Fails;
    std::vector<std::string> Entries;
  } cases[] = {
      {"first contract wins",
       Results({{"ContractReference", "A.wsdl"}, {"ContractReference", "B.wsdl"}, {"DiscoveryDocumentReference", "A.disco"}}),
       {"A.wsdl", "B.wsdl", "A.disco"}, false,
       {"System.Web.Services.dll", "A.wsdl", "Reference.map", "Reference.cs", "A.disco"}},
      {"no contract", Results({{"SchemaReference", "T.xsd"}}), {"T.xsd"}, true, {}},
      {"empty results", Results({}), {}, true, {}},
      // names that leave the folder are never used
      {"hostile names",
       Results({{"ContractReference", "../../x.wsdl"}, {"SchemaReference", "/etc/y.xsd"}, {"ContractReference", "C.wsdl"}}),
       {"C.wsdl"}, false, {"System.Web.Services.dll", "C.wsdl", "Reference.map", "Reference.cs"}},
  };
  // From Web References/WebReference, the name "../../x.wsdl" in the last case leads exactly to
  // this file. Its unchanged text after each case shows that nothing was written or removed there.
  WriteFile(ProjectDir + "/x.wsdl", "keep");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // With the folder gone, each case gets the plain name WebReference and no numbered one.
    std::filesystem::remove_all(ProjectDir + "/Web References");
    Discover(c.Results, c.Files);
    auto project = NewProject();
    TWebRef ref(project, "http://127.0.0.1/Calc.asmx?wsdl", "WebReference", true);
    if (c.Fails) {
      EXPECT_THROW(ref.Add(), rtl::Exception);
      EXPECT_FALSE(rtl::DirectoryExists(RefDir("WebReference")));
    } else {
      ref.Add();
      EXPECT_TRUE(rtl::FileExists(RefDir("WebReference") + "/Reference.map"));
    }
    // B.wsdl in the first case was delivered as well, but only the first contract gets an entry.
    // In the last case the two names that lead out of the folder are skipped, and C.wsdl becomes
    // the contract.
    EXPECT_EQ(EntryNames(*project), c.Entries);
    EXPECT_EQ(ReadFile(ProjectDir + "/x.wsdl"), "keep");
  }
}

TEST_F(WebRefEngineTest, ServiceNamedProxiesKeepTheFolderSuffixOnUpdate) {
  UseFakeTools();
  // This name and the one ending in 1 are both taken, so the add moves on to ab.cdefg.hi2.
  std::filesystem::create_directories(RefDir("ab.cdefg.hi"));
  std::filesystem::create_directories(RefDir("ab.cdefg.hi1"));
  Discover(Results({{"ContractReference", "Calc.wsdl"}, {"SchemaReference", "Old.xsd"}}), {"Calc.wsdl", "Old.xsd"});
  auto project = NewProject("Shop.oproj", "OrvaneDotNet.Personality");
  TWebRef ref(project, "http://www.example.com/Calc.asmx?wsdl", "ab.cdefg.hi", true);
  ref.Add();
  EXPECT_EQ(ref.FolderName, "ab.cdefg.hi2");
  EXPECT_EQ(ref.MapFile, "Calc.map");
  // The proxy's name combines the folder's middle label, the folder's number and the service:
  // cdefg, 2 and Calc. The same text without the extension is the namespace passed to wsdl.
  EXPECT_EQ(ref.ProxyFile, "cdefg2.Calc.pas");
  auto runs = Runs();
  // One run of disco, then one of wsdl, whose arguments are at index 1.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1], (std::vector<std::string>{"wsdl.exe", RefDir("ab.cdefg.hi2"), "http://www.example.com/Calc.asmx?wsdl",
                                               "/n:cdefg2.Calc", "/o:cdefg2.Calc.pas",
                                               "/l:Varnel.Orvane.OrvaneCodeProvider,Stand-in"}));
  // The service dropped its schema: Update takes it out of the project and the folder.
  std::filesystem::remove(LogFile);
  Discover(Results({{"ContractReference", "Calc.wsdl"}, {"SchemaReference", "New.xsd"}}), {"Calc.wsdl", "New.xsd"});
  // Names the numbered folder directly, so the update works there and does not look for a free
  // name.
  TWebRef update(project, ref.Url, "ab.cdefg.hi2", false);
  update.Update();
  runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  // Namespace and file name must be those of the first add, although the number now comes from the
  // folder's name. Otherwise project code that uses cdefg2.Calc would no longer compile.
  EXPECT_EQ(runs[1].at(3), "/n:cdefg2.Calc");
  EXPECT_EQ(runs[1].at(4), "/o:cdefg2.Calc.pas");
  std::vector<std::string> names = EntryNames(*project);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Old.xsd"), 0);
  // Exactly one: the new schema is listed, and not twice.
  EXPECT_EQ(std::count(names.begin(), names.end(), "New.xsd"), 1);
  EXPECT_FALSE(rtl::FileExists(RefDir("ab.cdefg.hi2") + "/Old.xsd"));
}

TEST_F(WebRefEngineTest, ProjectNameNamespaceIsOneValidArgument) {
  UseFakeTools();
  Discover(Results({{"ContractReference", "Calc.wsdl"}}), {"Calc.wsdl"});
  auto project = NewProject("My Shop.csproj");
  TWebRef ref(project, "http://127.0.0.1/Calc.wsdl", "WebReference", true);
  ref.Add();
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  // The extension is dropped and the blank becomes an underscore, because a namespace cannot
  // contain a blank.
  EXPECT_EQ(runs[1].at(3), "/n:My_Shop");
  EXPECT_EQ(runs[1].at(5), "/l:CS");
}

TEST_F(WebRefEngineTest, TheSameServiceAgainUpdatesTheExistingFolder) {
  UseFakeTools();
  // The tools are fake, but the dialog's probe still downloads the description itself and offers
  // the add only when it finds one.
  soaptest::LoopbackHttpServer server;
  server.Serve("/Calc.wsdl", ReadFile(SUITE_FIXTURES "/calc/Calc.wsdl"));
  server.Start();
  Discover(Results({{"ContractReference", "Calc.wsdl"}}), {"Calc.wsdl"});
  LoadLinked(IdePackageInfo());
  auto project = NewProject();
  TWebRefCreator creator;
  // The dialog: browse to the service, accept the proposed folder, add.
  auto browse = [&](const std::string& url) {
    Driver->OnForm("TUDDIBrowser", std::vector<vcl::TFormStep>{
                                       [url](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "set UrlComboBox = " + url); },
                                       [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "action WebBrowserGo"); },
                                       [](vcl::TCustomForm& f) { vcl::RunFormCommand(f, "press Add Reference"); },
                                   });
  };
  // Queues the steps for the next dialog, so it has to come before the call that opens it.
  browse(server.URL("/Calc.wsdl"));
  creator.AddWebReference(project.get());
  EXPECT_TRUE(rtl::FileExists(RefDir("WebReference") + "/Reference.map"));
  EXPECT_EQ(Runs().size(), 2u);
  // The same URL in other letters: asked, then updated where it is.
  std::filesystem::remove(LogFile);
  // Only the letter case of the scheme differs, which must still count as the same service.
  std::string upper = "HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/Calc.wsdl";
  browse(upper);
  Driver->AnswerMessage(vcl::mrYes);
  creator.AddWebReference(project.get());
  ASSERT_FALSE(vcl::UIRecord().Messages.empty());
  // The question names the folder of the existing reference, not the one that the dialog proposed.
  EXPECT_EQ(vcl::UIRecord().Messages.back().Text,
            "The project already contains a Web reference to this service in \"WebReference\"\r\n"
            "Do you want to update the existing reference?");
  EXPECT_FALSE(rtl::DirectoryExists(RefDir("WebReference1")));
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  // The tools work in the old folder but get the URL as it was typed this time.
  EXPECT_EQ(runs[0].at(1), RefDir("WebReference"));
  EXPECT_EQ(runs[0].at(2), upper);
  // No scripted step or answer is left over, so the dialog and the question both really appeared.
  EXPECT_TRUE(Driver->Finished());
}

TEST_F(WebRefEngineTest, AnUpdateWithoutAUrlDoesNothingAndSaysSo) {
  UseFakeTools();
  auto project = NewProject();
  TWebRefCreator creator;
  // A single blank, not an empty text: a URL made of blanks counts as missing too.
  creator.UpdateWebReference(project.get(), " ", "WebReference");
  // The check comes before any work, so no tool was started and no folder was made; the message
  // line is the only trace.
  EXPECT_TRUE(Runs().empty());
  EXPECT_FALSE(rtl::DirectoryExists(ProjectDir + "/Web References"));
  ASSERT_FALSE(Services->Lines.empty());
  EXPECT_EQ(Services->Lines.back().Text, "The web reference in \"WebReference\" has no service URL; nothing was updated");
}

}  // namespace
}  // namespace svcbrowse::test
