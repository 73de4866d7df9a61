// The open handler of a language's project files: it takes the language's
// project file extension (".csproj", ".vbproj") for a file the user opens or
// the host reopens, and reads the project with the language's class.
#pragma once
#include <string>
#include "dotnetlang/LangInfo.h"
#include "platform/host/CustomProject.h"
#include "platform/host/OpenHandlers.h"
#include "platform/rtl/SysUtils.h"

namespace dotnetlang {

template <class TProject>
class TLangProjectOpenHandler : public host::TFileOpenHandler {
public:
  explicit TLangProjectOpenHandler(const TLanguageInfo& info) : Info(info) {}
  const TLanguageInfo& Info;

  bool CanOpen(int requestKind, const std::string& fileName) override {
    return (requestKind == 0 || requestKind == -1) && rtl::SameFileName(rtl::ExtractFileExt(fileName), Info.ProjectExt);
  }
  com::IPtr<com::IInterface> Open(const std::string& fileName, bool) override {
    com::IPtr<TProject> project = TProject::Load(fileName);
    return com::IPtr<com::IInterface>(static_cast<host::ICustomProject*>(project.get()));
  }
  void GetFilters(rtl::TStrings& filters, bool) override { filters.Add(Info.ProjectFilter); }
};

}  // namespace dotnetlang
