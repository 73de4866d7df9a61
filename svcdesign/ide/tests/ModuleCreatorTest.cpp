// The module creator as the host sees it: file names from the writer, one
// file for Pascal and a pair for C++, texts independent of the order the
// host asks for them in.
#include "svcdesign/ide/WSDLWizCpp.h"
#include "svcdesign/ide/tests/IdeTestSupport.h"

using namespace idetest;

namespace {

class ModuleCreatorTest : public THostTest {
protected:
  IPtr<IWSDLImporter> Import(bool pascal) {
    // Only the writer flags depend on the language; the WSDL and the name stay the same.
    return ImportWSDL(Fixture("Forecast.wsdl"), nullptr, nullptr,
                      pascal ? TImporterFlags{ifWriterHasOutParams} : TImporterFlags{ifWriterHasWeakAliases},
                      "Forecast", "", "", "", 30000, nullptr);
  }
};

TEST_F(ModuleCreatorTest, AnswersForEachLanguage) {
  // Pascal still answers with an interface file name, Forecast.xxx, though NewIntfSource gives no
  // file for it; HasIntf, not the name, tells whether one exists.
  struct {
    bool Pascal;
    const char* Impl;
    const char* Intf;
    bool HasIntf;
  } cases[] = {{true, "Forecast.pas", "Forecast.xxx", false}, {false, "Forecast.cpp", "Forecast.h", true}};
  for (auto& c : cases) {
    std::unique_ptr<TWSDLWriter> w = CreateImportWriter(Import(c.Pascal), c.Pascal, "");
    // The creator gets a bare pointer, so the writer is declared first and thus destroyed after
    // it.
    com::IPtr<TWSDLModuleCreator> creator(new TWSDLModuleCreator(w.get()));
    EXPECT_EQ(creator->GetCreatorType(), "Unit");
    EXPECT_EQ(creator->GetAncestorName(), "WSDLModule");
    EXPECT_FALSE(creator->GetShowForm());
    EXPECT_TRUE(creator->GetShowSource());
    EXPECT_FALSE(creator->NewFormFile());
    EXPECT_EQ(creator->GetImplFileName(), ProjectDir + "/" + c.Impl);
    EXPECT_EQ(creator->GetIntfFileName(), ProjectDir + "/" + c.Intf);
    EXPECT_EQ(static_cast<bool>(creator->NewIntfSource()), c.HasIntf);
    com::IPtr<host::IOTAFile> impl = creator->NewImplSource();
    // Asserted because the next line dereferences impl.
    ASSERT_TRUE(impl);
    EXPECT_FALSE(impl->GetSource().empty());
    EXPECT_EQ(w->GetSize(), 0u) << "the writer's text is emptied after each file";
  }
}

TEST_F(ModuleCreatorTest, CppTextsDoNotDependOnTheOrderAsked) {
  // Each call builds its own import, writer and creator, so a difference between the two runs
  // points to the order. The creator takes both texts from one writer, whose buffer must not carry
  // anything from one file into the other.
  auto texts = [&](bool implFirst) {
    std::unique_ptr<TWSDLWriter> w = CreateImportWriter(Import(false), false, "");
    com::IPtr<TWSDLModuleCreator> creator(new TWSDLModuleCreator(w.get()));
    std::string impl, intf;
    if (implFirst) {
      impl = creator->NewImplSource()->GetSource();
      intf = creator->NewIntfSource()->GetSource();
    } else {
      intf = creator->NewIntfSource()->GetSource();
      impl = creator->NewImplSource()->GetSource();
    }
    // The pair is implementation first whatever the order asked, so first is compared with first.
    return std::make_pair(impl, intf);
  };
  auto a = texts(true);
  auto b = texts(false);
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
  EXPECT_NE(a.second.find("#ifndef   ForecastH"), std::string::npos);
  EXPECT_NE(a.first.find("Forecast.h"), std::string::npos);
}

}  // namespace
