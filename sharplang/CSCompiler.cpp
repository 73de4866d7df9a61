/*
 * Runs a C# compile inside the process: Compile finds the library, gets a compiler with a host
 * object attached, fills an input set and starts the run. The compiler calls back into that host
 * object, which turns errors into message-view lines and file names into source modules backed by
 * TSourceText. Host and compiler refer to each other, so SetCompiler has to run before a source
 * module is asked for and has to be cleared at the end. The host's callbacks answer with result
 * codes, while Compile itself can also throw through OleCheck.
 */
#include "sharplang/CSCompiler.h"
#include <fcntl.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/com/ComObj.h"
#include "platform/host/AppSettings.h"
#include "platform/host/FindCompiler.h"
#include "platform/host/MessageServices.h"
#include "platform/rtl/SysUtils.h"

namespace sharplang {

namespace {

const char* const SCompilerSection = "CSharpCompiler";
const char* const SLocationKey = "Location";
const char* const SCompilerLibrary = "cscomp.dll";

// A null pointer becomes an empty string, so the texts the compiler hands over need no check at
// the call.
std::string Narrow(LPCWSTR s) { return s ? rtl::Utf16ToUtf8(s) : std::string(); }

// When the host offers no message services the text is dropped, and the caller is not told.
void AddToolMessage(const std::string& fileName, const std::string& text, const std::string& prefix) {
  com::IPtr<host::IOTAMessageServices> messages;
  if (!com::Supports(host::VarnelIDEServices, messages)) return;
  host::TMessageRef ref = 0;
  messages->AddToolMessage(fileName, text, prefix, 0, 0, 0, ref, nullptr);
}

// A kind other than fatal or warning, even a value the enum does not name, reads as a plain error.
const char* ErrorPrefix(ErrorKind kind) {
  switch (kind) {
    case Error_Fatal:
      return "C# Fatal Error";
    case Error_Warning:
      return "C# Warning";
    default:
      return "C# Error";
  }
}

// The whole file through one descriptor, closed on every path.
bool ReadWholeFile(const std::string& fileName, std::string& bytes) {
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = false;
  struct stat st {};
  // Type and size are taken from the open descriptor, so they describe the very file that is read.
  // Folders and devices are refused, because their size says nothing about how much can be read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    ok = true;
    // One read may return less than was asked for: a file of 10000 bytes can arrive as 4096 and
    // then 5904. An interrupted call is repeated, but an end of file before the expected size
    // counts as failure. An empty file skips the loop and succeeds.
    while (done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

HRESULT TCsCompilerHost::ReportErrors(ICSErrorContainer* errors) {
  if (!errors) return com::S_OK;
  // SafeCall turns a throw from OleCheck into the returned result, so no exception crosses into
  // the compiler that called.
  return com::SafeCall([&] {
    int32_t warnings = 0, errs = 0, fatals = 0, total = 0;
    com::OleCheck(errors->GetErrorCount(&warnings, &errs, &fatals, &total));
    for (int32_t i = 0; i < total; ++i) {
      com::IPtr<ICSError> error;
      com::OleCheck(errors->GetErrorAt(i, reinterpret_cast<ICSError**>(error.put())));
      if (!error) continue;
      int32_t id = 0;
      ErrorKind kind = Error_Error;
      LPCWSTR text = nullptr;
      com::OleCheck(error->GetErrorInfo(&id, &kind, &text));
      const std::string message = Narrow(text);
      int32_t locations = 0;
      com::OleCheck(error->GetLocationCount(&locations));
      // Each location gets its own line: an error with three locations shows the same text three
      // times, each under its own file.
      for (int32_t l = 0; l < locations; ++l) {
        LPCWSTR file = nullptr;
        TPosData start, end;
        com::OleCheck(error->GetLocationAt(l, &file, &start, &end));
        AddToolMessage(Narrow(file), message, ErrorPrefix(kind));
      }
    }
  });
}

HRESULT TCsCompilerHost::GetSourceModule(LPCWSTR fileName, ICSSourceModule** module) {
  if (!module) return com::E_POINTER;
  *module = nullptr;
  // This is the answer before SetCompiler has run and again after Compile's shutdown has cleared
  // the pointer.
  if (!FCompiler) return com::E_FAIL;
  // The local reference ends on return; from then on the text object lives only as long as someone
  // else holds it.
  com::IPtr<ICSSourceText> text(new TSourceText(fileName ? fileName : u""));
  return FCompiler->CreateSourceModule(text.get(), module);
}

HRESULT TCsCompilerHost::OnConfigChange(int32_t option, LPCWSTR value) {
  return com::SafeCall(
      [&] { AddToolMessage("", rtl::Format("Option %D has change with new value of %s", {option, Narrow(value)}), ""); });
}

HRESULT TCsCompilerHost::OnCompilerCrash(uint32_t code, const void* address) {
  return com::SafeCall([&] {
    AddToolMessage("", rtl::Format("Internal compiler exception %d at address %p", {code, address}), "C# Fatal Error");
  });
}

HRESULT TSourceText::GetText(LPCWSTR* text, TPosData* end) {
  if (!text) return com::E_POINTER;
  *text = nullptr;
  if (end) *end = {};
  // FRead is set only after a complete read, so a failed read is tried again on the next call.
  // After a success FText is not touched again, which keeps the pointers already given out valid.
  if (!FRead) {
    std::string bytes;
    if (!ReadWholeFile(rtl::Utf16ToUtf8(FFileName), bytes)) return com::E_FAIL;
    std::string utf8 = rtl::DecodeExternalText(bytes);
    // The byte order mark goes before the conversion; otherwise it would stay as a first character
    // in the UTF-16 text.
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.erase(0, 3);
    FText = rtl::Utf8ToUtf16(utf8);
    FRead = true;
  }
  *text = FText.c_str();
  return com::S_OK;
}

// The name is not changed after construction, so this pointer holds for the object's whole life.
HRESULT TSourceText::GetName(LPCWSTR* name) {
  if (!name) return com::E_POINTER;
  *name = FFileName.c_str();
  return com::S_OK;
}

std::string LocateCompilerLibrary() {
  std::unique_ptr<rtl::TMemIniFile> ini = host::AppIniFile();
  std::string lastTried = ini->ReadString(SCompilerSection, SLocationKey, "");
  // A stored path whose file has gone is not an error; it falls through to the search.
  if (!lastTried.empty() && rtl::FileExists(lastTried)) return lastTried;
  for (const std::string& dir : rtl::SplitString(rtl::GetEnvironmentVariable("PATH"), std::string(1, rtl::PathSep))) {
    // By convention an empty PATH entry means the current folder, which is not searched here.
    if (dir.empty()) continue;
    std::string candidate = rtl::IncludeTrailingPathDelimiter(dir) + SCompilerLibrary;
    // The last candidate is remembered as the dialog's proposal: with folders A and B and no hit,
    // the dialog opens on the one in B. If PATH gave no candidate, the stale setting is proposed,
    // and without that the bare library name.
    lastTried = candidate;
    if (rtl::FileExists(candidate)) {
      ini->WriteString(SCompilerSection, SLocationKey, candidate);
      ini->UpdateFile();
      return candidate;
    }
  }
  std::string path = lastTried.empty() ? std::string(SCompilerLibrary) : lastTried;
  // Cancel loads nothing: the last path tried was not there, and a bare
  // name would be looked up in the current folder.
  if (!host::ExecuteFindCompiler("Could not find cscomp.dll", "cscomp.dll location:", path)) return {};
  ini->WriteString(SCompilerSection, SLocationKey, path);
  ini->UpdateFile();
  return path;
}

bool Compile(const std::string& /*name*/, const std::vector<std::string>& files) {
  com::IPtr<TCsCompilerHost> host(new TCsCompilerHost);
  com::IPtr<ICSCompiler> compiler = GetCompilerFrom(LocateCompilerLibrary(), host.get());
  if (!compiler) return false;
  host->SetCompiler(compiler.get());
  // The compiler holds the host and the host the compiler: on every way
  // out the compiler is shut down and the cycle broken.
  struct TShutdown {
    TCsCompilerHost* Host;
    ~TShutdown() {
      // Shutdown has to come before the pointer is cleared, since the compiler is reached through
      // the host. As a later local, this guard is destroyed before the two references it works on,
      // while the configuration and input set declared below it are released first.
      if (ICSCompiler* c = Host->Compiler()) c->Shutdown();
      Host->SetCompiler(nullptr);
    }
  } shutdown{host.get()};
  com::IPtr<ICSCompilerConfig> config;
  com::IPtr<ICSInputSet> inputSet;
  // Up to here a failure gives false; the OleCheck calls further down throw instead, so a caller
  // must expect both.
  if (compiler->GetConfiguration(reinterpret_cast<ICSCompilerConfig**>(config.put())) < 0 || !config) return false;
  if (compiler->CreateInputSet(reinterpret_cast<ICSInputSet**>(inputSet.put())) < 0 || !inputSet) return false;
  com::OleCheck(inputSet->SetOutputFileType(1));
  com::OleCheck(inputSet->SetMainClassSearch(1));
  for (const std::string& f : files) com::OleCheck(inputSet->AddSourceFile(rtl::Utf8ToUtf16(f).c_str()));
  int32_t optionCount = 0;
  com::IPtr<ICSCompiler> configCompiler;
  com::OleCheck(config->GetOptionCount(&optionCount));
  com::OleCheck(config->GetCompiler(reinterpret_cast<ICSCompiler**>(configCompiler.put())));
  // S_OK alone counts as success; S_FALSE, though not an error code in COM, gives false.
  return compiler->Compile(nullptr) == com::S_OK;
}

}  // namespace sharplang
