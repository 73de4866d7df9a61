// The host's template filter: expands a source template with variables the
// caller sets. A filter is made with CoExpertFilter; Reset lets one filter
// serve several expansions.
//
// Template language. Everything outside "{{ ... }}" is copied byte for byte
// (line breaks included). Inside:
//
//   {{Name}}                 the variable's text (names are identifiers,
//                            case-insensitive); an unset variable is an error
//   {{Name?}}                the same, empty when the variable is unset
//   {{'text'}}               the text literally ('' for a quote), e.g. {{'{{'}}
//   {{! comment }}           nothing
//   {{#if COND}} ... {{#elif COND}} ... {{#else}} ... {{/if}}
//                            the first branch whose condition holds; nests
//   {{#include file}}        another template of the same folder, expanded
//                            with the same variables (nested at most 16 deep)
//
// A condition is one test, or tests joined by "and" / "or" ("and" binds
// tighter; parentheses group), each optionally preceded by "not"; the words
// ignore case:
//   Name                     set, not empty, and not "False" or "0"
//   Name = 'text'            equal to the text, case-insensitive
//   Name <> 'text'           not equal
//   defined(Name)            set at all, even to empty
//
// A tag whose only other text on its line is blanks ("{{#if ...}}",
// "{{#else}}", "{{/if}}", "{{! ...}}" and "{{#include ...}}") takes its whole
// line with it, line break included, so that templates can indent control
// lines freely.
//
// Errors (an unset variable, an unclosed "{{" or "#if", an unknown tag, a
// missing file) raise EExpertFilterError naming the file and line.
#pragma once
#include <string>
#include "platform/com/Interfaces.h"
#include "platform/host/ToolsAPI.h"

namespace host {

class EExpertFilterError : public EToolsAPIError {
public:
  using EToolsAPIError::EToolsAPIError;
};

struct IExpertFilter : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2B60}");
  // Setting a name again replaces its value.
  virtual void SetVariable(const std::string& name, const std::string& value) = 0;
  // Expands `file` (a name relative to `dir`, or a full name; `dir` may end
  // in a separator or not) and answers the text.
  virtual std::string ExpandTemplateFile(const std::string& file, const std::string& dir) = 0;
  // Expands a template held in memory; includes are looked up in `dir`.
  virtual std::string ExpandTemplate(const std::string& text, const std::string& dir = {},
                                     const std::string& origin = "template") = 0;
  // Forgets every variable.
  virtual void Reset() = 0;
};

// A new filter with no variables.
com::IPtr<IExpertFilter> CoExpertFilter();

}  // namespace host
