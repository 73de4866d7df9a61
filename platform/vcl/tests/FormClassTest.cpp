/*
 * Checks how form resources use component classes and properties that a package registers at run
 * time. Registrations made while a TRegistrationScope is alive belong to the package it names;
 * they outlast the scope and end with ReleasePackageRegistrations. Each test registers, reads a
 * form text, releases, and reads again to see what is left. The registry is shared by the process,
 * so a test must release its packages before it ends.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/rtl/RegistrationScope.h"
#include "platform/vcl/FormResource.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

// A package's control: a panel with properties of its own.
class TGauge : public TPanel {
public:
  using TPanel::TPanel;
  std::string ClassName() const override { return "TGauge"; }
  int Level = 0;
  int Mode = 0;
  std::vector<std::string> Marks;
  TNotifyEvent OnFull;
  // Set to another component of the form; the gauge does not own it.
  TComponent* Buddy = nullptr;
};

// Call it inside a TRegistrationScope, or the release by package name would not take the class
// away. The setters cast without a check, relying on the factory here making the component they
// are given.
void RegisterGauge() {
  RegisterComponentClass("TGauge", [](TComponent* o) -> TComponent* { return new TGauge(o); },
                         {
                             {"Level", [](TComponent& c, const TFormValue& v) { static_cast<TGauge&>(c).Level = v.AsInteger(); }},
                             {"Mode", [](TComponent& c, const TFormValue& v) {
                                // The value is the name's place in the list, so gmRound gives 1.
                                static_cast<TGauge&>(c).Mode = v.AsEnum({"gmLinear", "gmRound"});
                              }},
                             {"Marks.Strings", [](TComponent& c, const TFormValue& v) { static_cast<TGauge&>(c).Marks = v.AsStrings(); }},
                             {"OnFull", [](TComponent& c, const TFormValue& v) { static_cast<TGauge&>(c).OnFull = v.Handler; }},
                             {"Buddy", [](TComponent& c, const TFormValue& v) { static_cast<TGauge&>(c).Buddy = v.Component; }, true},
                         });
}

// Meter names Note as its Buddy before Note is declared, so the reference cannot be resolved at
// the point where it is read. Caption and Left are not registered for TGauge and must come from
// what it inherits.
const char* const kForm =
    "object Dlg: TForm\n"
    "  object Meter: TGauge\n"
    "    Caption = 'Fuel'\n"
    "    Left = 8\n"
    "    Level = 42\n"
    "    Mode = gmRound\n"
    "    Marks.Strings = (\n"
    "      'low'\n"
    "      'high')\n"
    "    OnFull = MeterFull\n"
    "    Buddy = Note\n"
    "  end\n"
    "  object Note: TLabel\n"
    "  end\n"
    "end\n";

}  // namespace

TEST(FormClasses, ARegisteredClassSetsItsOwnPropertiesAndGoesWithItsPackage) {
  int full = 0;
  {
    // The scope closes before any form is read, which shows that the class stays registered
    // without it.
    rtl::TRegistrationScope scope("gauges");
    RegisterGauge();
  }
  {
    TForm form(nullptr);
    ReadFormResource(form, kForm, {{"MeterFull", [&](rtl::TObject*) { ++full; }}}, "Dlg.frm");
    auto* g = dynamic_cast<TGauge*>(form.FindComponent("Meter"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Caption, "Fuel");  // what it inherits is read as before
    EXPECT_EQ(g->Left, 8);
    EXPECT_EQ(g->Level, 42);
    EXPECT_EQ(g->Mode, 1);
    EXPECT_EQ(g->Marks, (std::vector<std::string>{"low", "high"}));
    EXPECT_EQ(g->Buddy, form.FindComponent("Note"));
    ASSERT_TRUE(g->OnFull);
    // Calls through the property to prove that the handler found by name is the one supplied.
    g->OnFull(g);
    EXPECT_EQ(full, 1);
  }
  // A value of the wrong shape names the text and line.
  struct Case {
    std::string Property, Message;
  };
  // Each property is put on the third line of a small form text, after the two object lines, hence
  // the (3) in every message.
  const Case bad[] = {
      {"Level = 'x'", "Dlg.frm(3): number expected"},
      {"Mode = gmSquare", "Dlg.frm(3): unknown value gmSquare"},
      {"Buddy = Nobody", "Dlg.frm(3): unknown component Nobody for Buddy"},
      {"OnFull = Missing", "Dlg.frm(3): the form has no handler Missing for OnFull"},
  };
  for (const Case& c : bad) {
    TForm form(nullptr);
    try {
      // The handler list is empty, so the name Missing cannot be found.
      ReadFormResource(form, "object Dlg: TForm\n  object Meter: TGauge\n    " + c.Property + "\n  end\nend\n", {},
                       "Dlg.frm");
      // Reached only when the bad value was accepted.
      ADD_FAILURE() << c.Property;
    } catch (const EFormResourceError& e) {
      EXPECT_EQ(e.Message, c.Message);
    }
  }

  rtl::ReleasePackageRegistrations("gauges");
  TForm form(nullptr);
  EXPECT_THROW(ReadFormResource(form, kForm, {}, "Dlg.frm"), EFormResourceError);
  // Loaded again, the class is back.
  {
    // A second registration after the release must work like the first, as when a package is
    // loaded again.
    rtl::TRegistrationScope scope("gauges");
    RegisterGauge();
  }
  TForm again(nullptr);
  ReadFormResource(again, kForm, {{"MeterFull", [](rtl::TObject*) {}}}, "Dlg.frm");
  EXPECT_NE(dynamic_cast<TGauge*>(again.FindComponent("Meter")), nullptr);
  rtl::ReleasePackageRegistrations("gauges");
}

// Registers a class under a name the reader already knows, and properties for the root form's own
// class, then checks that both end with the package.
TEST(FormClasses, ARegistrationHidesAKnownClassWhileItLastsAndTheRootFormTakesRegisteredProperties) {
  struct TFancyButton : TButton {
    using TButton::TButton;
  };
  std::string rootNote;
  {
    rtl::TRegistrationScope scope("fancy");
    // No properties are listed, yet the form text sets Caption: a registered class still takes
    // those of the button it derives from.
    RegisterComponentClass("TButton", [](TComponent* o) -> TComponent* { return new TFancyButton(o); });
    // The setter keeps a reference to rootNote, so the package must be released before that
    // variable goes.
    RegisterFormProperties("TNoteForm", {{"Note", [&](TComponent&, const TFormValue& v) { rootNote = v.AsString(); }}});
  }
  const std::string text = "object F: TNoteForm\n  Note = 'hi'\n  object B: TButton\n    Caption = 'OK'\n  end\nend\n";
  {
    TForm form(nullptr);
    ReadFormResource(form, text, {});
    EXPECT_NE(dynamic_cast<TFancyButton*>(form.FindComponent("B")), nullptr);
    EXPECT_EQ(rootNote, "hi");
  }
  rtl::ReleasePackageRegistrations("fancy");
  TForm form(nullptr);
  EXPECT_THROW(ReadFormResource(form, text, {}), EFormResourceError);  // Note is nobody's property now
  TForm plain(nullptr);
  // Has no Note line, so it can be read without the package and shows which class now answers to
  // TButton.
  ReadFormResource(plain, "object F: TForm\n  object B: TButton\n  end\nend\n", {});
  auto* b = plain.FindComponent("B");
  EXPECT_NE(dynamic_cast<TButton*>(b), nullptr);
  // The cast tells the two apart: a fancy button would also have passed the TButton check above.
  EXPECT_EQ(dynamic_cast<TFancyButton*>(b), nullptr);
}
