// A private temporary folder for one fuzzing process, removed when it ends:
// whatever a target writes goes there, never into the current folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport {

inline const std::string& PrivateFolder() {
  struct TFolder {
    std::string Path;
    TFolder() {
      char templ[] = "/tmp/import-fuzz-XXXXXX";
      const char* d = mkdtemp(templ);
      if (!d) std::abort();
      Path = d;
    }
    ~TFolder() {
      std::error_code ec;
      std::filesystem::remove_all(Path, ec);
    }
  };
  static const TFolder folder;
  return folder.Path;
}

}  // namespace fuzzsupport
