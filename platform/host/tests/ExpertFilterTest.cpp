/*
 * Tests the template language of the expert filter: tags, conditions, error messages and template
 * files. The text tests run tables of cases, taking a new filter for each case so that no state
 * carries over. The last test keeps one filter and changes its variables between expansions, which
 * shows what stays set and what Reset clears.
 */
#include <gtest/gtest.h>
#include "platform/host/ExpertFilter.h"

using namespace host;

namespace {
const std::string kTemplates = std::string(SUITE_FIXTURES) + "/templates";

// Empty, Off and Zero hold the three texts that the cases treat as false: an empty text, False and
// 0. Missing is deliberately not set, to tell an unset variable from an empty one.
com::IPtr<IExpertFilter> Filter() {
  com::IPtr<IExpertFilter> f = CoExpertFilter();
  f->SetVariable("Unit", "Weather");
  f->SetVariable("Empty", "");
  f->SetVariable("Off", "False");
  f->SetVariable("Zero", "0");
  f->SetVariable("Kind", "Server");
  return f;
}
}  // namespace

// Variable names and compared texts match without regard to case: {{ unit }} finds Unit, and Kind
// = 'server' holds for Server. A doubled quote inside a quoted text gives one quote, and a
// variable set to empty still counts as defined.
TEST(ExpertFilter, ExpandsTheLanguage) {
  struct TCase {
    const char* Template;
    const char* Expected;
  } cases[] = {
      {"unit {{Unit}};", "unit Weather;"},
      {"{{ unit }}/{{UNIT}}", "Weather/Weather"},
      {"[{{Missing?}}]", "[]"},
      {"{{'{{'}}x{{'it''s'}}", "{{xit's"},
      {"a{{! a comment }}b", "ab"},
      {"%s {not a tag} }}", "%s {not a tag} }}"},
      {"{{#if Unit}}yes{{#else}}no{{/if}}", "yes"},
      {"{{#if Empty}}1{{/if}}{{#if Off}}2{{/if}}{{#if Zero}}3{{/if}}{{#if Missing}}4{{/if}}", ""},
      {"{{#if defined(Empty)}}set{{/if}}{{#if not defined(Missing)}}, unset{{/if}}", "set, unset"},
      {"{{#if Kind = 'server'}}S{{#elif Kind = 'Client'}}C{{#else}}?{{/if}}", "S"},
      {"{{#if Kind <> 'Server'}}x{{#elif Unit and not Off}}y{{/if}}", "y"},
      {"{{#if Off or Zero and Unit}}x{{#else}}z{{/if}}", "z"},
      {"{{#if (Off or Unit) and Kind}}x{{/if}}", "x"},
      {"{{#if Unit}}{{#if Off}}a{{#else}}b{{/if}}{{/if}}", "b"},
      // Control lines vanish with their line break; text lines keep theirs.
      {"begin\r\n  {{#if Unit}}\r\n  x := 1;\r\n  {{/if}}\r\nend\r\n", "begin\r\n  x := 1;\r\nend\r\n"},
      {"a\n{{! note }}\nb {{#if Off}}c{{/if}}\n", "a\nb \n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Template);
    EXPECT_EQ(Filter()->ExpandTemplate(c.Template), c.Expected);
  }
}

// An unclosed condition is reported at the line where it opens, 3 in the third case, not where the
// text ends.
TEST(ExpertFilter, ErrorsNameTheLine) {
  struct TCase {
    const char* Template;
    const char* Message;
  } cases[] = {
      {"a\n{{Missing}}", "t(2): the variable Missing is not set"},
      {"{{Unit", "t(1): \"{{\" without \"}}\""},
      {"x\n\n{{#if Unit}}open", "t(3): \"{{#if Unit}}\" has no \"{{/if}}\""},
      {"{{/if}}", "t(1): \"{{/if}}\" without \"{{#if}}\""},
      {"{{#if Unit = Weather}}{{/if}}", "t(1): in the condition \"Unit = Weather\": a quoted text expected"},
      {"{{#frob}}", "t(1): unknown tag \"{{#frob}}\""},
      {"{{#else}}", "t(1): \"{{#else}}\" without \"{{#if}}\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Template);
    try {
      // The last argument is the name put before the line number in the message, as in t(2).
      Filter()->ExpandTemplate(c.Template, "", "t");
      // Without this a template that expands without an error would pass unnoticed.
      ADD_FAILURE() << "expanded";
    } catch (const EExpertFilterError& e) {
      EXPECT_EQ(e.Message, c.Message);
    }
  }
}

TEST(ExpertFilter, FilesIncludesAndReset) {
  com::IPtr<IExpertFilter> f = CoExpertFilter();
  f->SetVariable("UnitName", "Weather");
  f->SetVariable("Uses", "SysUtils");
  EXPECT_EQ(f->ExpandTemplateFile("Unit.pas.tmpl", kTemplates), "unit Weather;\r\nuses SysUtils;\r\nend.\r\n");
  // With Uses empty the whole uses line disappears, line break included.
  f->SetVariable("Uses", "");
  // The file is found although the case of its name differs and the folder ends in a slash.
  EXPECT_EQ(f->ExpandTemplateFile("unit.PAS.tmpl", kTemplates + "/"), "unit Weather;\r\nend.\r\n");
  f->Reset();
  // The same template expanded before; it fails now because Reset cleared the variables it needs.
  EXPECT_THROW(f->ExpandTemplateFile("Unit.pas.tmpl", kTemplates), EExpertFilterError);
  EXPECT_THROW(f->ExpandTemplateFile("None.tmpl", kTemplates), EExpertFilterError);
  try {
    f->ExpandTemplateFile("Loop.inc", kTemplates);
    ADD_FAILURE() << "expanded";
  } catch (const EExpertFilterError& e) {
    // The expansion ends with an error at a fixed nesting depth instead of recursing without end.
    EXPECT_NE(e.Message.find("nest deeper than 16"), std::string::npos) << e.Message;
  }
}
