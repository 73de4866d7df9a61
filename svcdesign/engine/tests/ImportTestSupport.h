// Helpers of the importer tests: run an import on a fixture and look at the model.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/rtl/SysUtils.h"
#include "svcdesign/engine/WSDLImporter.h"
#include "svcdesign/engine/WSDLModelIntf.h"

namespace importtest {

using namespace svcdesign;

// SUITE_FIXTURES must be supplied by the build. The path is only put together here; whether the
// file exists shows up in the import.
inline std::string Fixture(const std::string& name) { return std::string(SUITE_FIXTURES) + "/import/" + name; }

// Restores the package's option set when a test changed it.
struct TFlagsGuard {
  // Initialized before either constructor body runs, so it holds the old options even when the
  // second constructor replaces them at once.
  TWSDLGenFlags Saved = Global_WSDLGenFlags;
  TFlagsGuard() = default;
  explicit TFlagsGuard(TWSDLGenFlags flags) { Global_WSDLGenFlags = flags; }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early.
  ~TFlagsGuard() { Global_WSDLGenFlags = Saved; }
};

struct TImportRun {
  IPtr<IWSDLImporter> Imp;
  std::vector<std::string> Lines;  // the feedback, one formatted write each
  std::vector<std::string> Warnings() const { return Imp->GetWarningList()->ToVector(); }
};

inline TImportRun RunImport(const std::string& location, TImporterFlags flags = {ifWriterHasOutParams},
                            const std::string& user = {}, const std::string& password = {}) {
  TImportRun run;
  // The callback writes through this pointer, so feedback lands directly in run.Lines while
  // ImportWSDL is working.
  auto* lines = &run.Lines;
  TWriteCallback cb = [lines](const std::string& fmt, const TFormatArgs& args) {
    lines->push_back(rtl::Format(fmt, args));
  };
  run.Imp = ImportWSDL(location, nullptr, cb, flags, "Out", "", user, password, 30000, nullptr);
  return run;
}

// An empty ns matches any namespace. The first match in list order wins, and null means there is
// none.
inline IPtr<IWSDLType> TypeNamed(const IPtr<IWSDLImporter>& imp, const std::string& name,
                                 const std::string& ns = {}) {
  for (const auto& t : imp->GetTypes())
    if (t->GetName() == name && (ns.empty() || t->GetNamespace() == ns)) return t;
  return nullptr;
}

// Namespaces are ignored, so equal names in two namespaces count as 2.
inline int CountTypesNamed(const IPtr<IWSDLImporter>& imp, const std::string& name) {
  int n = 0;
  for (const auto& t : imp->GetTypes())
    if (t->GetName() == name) ++n;
  return n;
}

inline IPtr<IWSDLPart> MemberNamed(const IPtr<IWSDLType>& t, const std::string& name) {
  // Passing null through lets a test nest the lookups, as in MemberNamed(TypeNamed(...), "names"),
  // and check only the final result.
  if (!t) return nullptr;
  for (const auto& m : t->GetMembers())
    if (m->GetName() == name) return m;
  return nullptr;
}

inline IPtr<IWSDLPortType> PortTypeNamed(const IPtr<IWSDLImporter>& imp, const std::string& name) {
  for (const auto& p : imp->GetPortTypes())
    if (p->GetName() == name) return p;
  return nullptr;
}

// For overloads, nth counts from 0 among operations of that name. With operations A, B, A and nth
// 1, the first A lowers it to 0, B leaves it alone because the name is tested first, and the
// second A is returned.
inline IPtr<IWSDLOperation> OperationNamed(const IPtr<IWSDLPortType>& pt, const std::string& name, int nth = 0) {
  if (!pt) return nullptr;
  for (const auto& o : pt->GetOperations())
    if (o->GetName() == name && nth-- == 0) return o;
  return nullptr;
}

// Direction is not looked at: if an in and an out part share the name, the earlier one is
// returned.
inline IPtr<IWSDLPart> PartNamed(const IWSDLPartArray& parts, const std::string& name) {
  for (const auto& p : parts)
    if (p->GetName() == name) return p;
  return nullptr;
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// One feedback line, exactly (each ends with a line break).
inline bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l == text + "\r\n") return true;
  return false;
}

// Counts lines, not occurrences: a line that holds the text twice adds 1.
inline int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

inline const char* const XS = "http://www.w3.org/2001/XMLSchema";

}  // namespace importtest
