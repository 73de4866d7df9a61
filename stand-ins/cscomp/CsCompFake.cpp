// The stand-in C# compiler library (see CsCompFake.h).
#include "stand-ins/cscomp/CsCompFake.h"
#include <memory>
#include "platform/rtl/SysUtils.h"
#include "sharplang/CSComp.h"

using namespace sharplang;

namespace {

// The record is built on first use and shared by every object of the library. CsCompFakeControl
// gives out its address, so what a test sets there takes effect at the next call.
cscompfake::TControl& Control() {
  static cscompfake::TControl control;
  return control;
}

void Log(std::string call) { Control().Calls.push_back(std::move(call)); }

// Counts itself among the library's live objects.
template <class... Intfs>
class TFakeObject : public com::TInterfaced<Intfs...> {
public:
  // The constructor and destructor keep the count in step, so a count that does not fall back
  // after a test shows a reference still held somewhere.
  TFakeObject() { ++Control().LiveObjects; }
  ~TFakeObject() override { --Control().LiveObjects; }
};

struct TLocation {
  std::u16string File;
  TPosData Start, End;
};

class TError : public TFakeObject<ICSError> {
public:
  TError(ErrorKind kind, std::u16string text, std::vector<TLocation> locations)
      : FKind(kind), FText(std::move(text)), FLocations(std::move(locations)) {}
  // Each out pointer may be null and is then skipped. The text points into this object, so it is
  // valid only while the error is held. The id is 1000 plus the kind, so errors of one kind share
  // an id.
  HRESULT GetErrorInfo(int32_t* id, ErrorKind* kind, LPCWSTR* text) override {
    if (id) *id = 1000 + static_cast<int32_t>(FKind);
    if (kind) *kind = FKind;
    if (text) *text = FText.c_str();
    return com::S_OK;
  }
  HRESULT GetLocationCount(int32_t* count) override {
    if (!count) return com::E_POINTER;
    *count = static_cast<int32_t>(FLocations.size());
    return com::S_OK;
  }
  // The file name is lent in the same way as the error text, and an index outside the list leaves
  // the out values untouched.
  HRESULT GetLocationAt(int32_t index, LPCWSTR* fileName, TPosData* start, TPosData* end) override {
    if (index < 0 || index >= static_cast<int32_t>(FLocations.size())) return com::E_INVALIDARG;
    const TLocation& l = FLocations[static_cast<size_t>(index)];
    if (fileName) *fileName = l.File.c_str();
    if (start) *start = l.Start;
    if (end) *end = l.End;
    return com::S_OK;
  }
  ErrorKind Kind() const { return FKind; }

private:
  ErrorKind FKind;
  std::u16string FText;
  std::vector<TLocation> FLocations;
};

class TErrorContainer : public TFakeObject<ICSErrorContainer> {
public:
  std::vector<com::IPtr<TError>> Errors;
  HRESULT GetContainerInfo(ErrorCategory* category, uint32_t* cookie) override {
    if (category) *category = EC_CompileError;
    if (cookie) *cookie = 0;
    return com::S_OK;
  }
  HRESULT GetErrorCount(int32_t* warnings, int32_t* errors, int32_t* fatals, int32_t* total) override {
    int32_t w = 0, e = 0, f = 0;
    // Whatever is neither a warning nor fatal counts as an error. One warning, two errors and one
    // fatal give 1, 2 and 1, with a total of 4.
    for (const auto& x : Errors) (x->Kind() == Error_Warning ? w : x->Kind() == Error_Fatal ? f : e)++;
    if (warnings) *warnings = w;
    if (errors) *errors = e;
    if (fatals) *fatals = f;
    if (total) *total = w + e + f;
    return com::S_OK;
  }
  // The caller gets a reference of its own and must release it. A bad index answers null together
  // with E_INVALIDARG.
  HRESULT GetErrorAt(int32_t index, ICSError** error) override {
    if (!error) return com::E_POINTER;
    *error = nullptr;
    if (index < 0 || index >= static_cast<int32_t>(Errors.size())) return com::E_INVALIDARG;
    *error = Errors[static_cast<size_t>(index)].get();
    (*error)->AddRef();
    return com::S_OK;
  }
};

class TSourceModule : public TFakeObject<ICSSourceModule> {
public:
  // A null text is accepted and later answered as null with S_OK, which is why Compile tests the
  // pointer as well as the result.
  explicit TSourceModule(ICSSourceText* text) : FText(text) {}
  HRESULT GetSourceText(ICSSourceText** text) override {
    if (!text) return com::E_POINTER;
    *text = FText.get();
    if (*text) (*text)->AddRef();
    return com::S_OK;
  }

private:
  com::IPtr<ICSSourceText> FText;
};

class TCompiler;

// Compile uses nothing but Files. The output type and the main class search are only logged.
class TInputSet : public TFakeObject<ICSInputSet> {
public:
  std::vector<std::u16string> Files;
  HRESULT SetOutputFileType(int32_t value) override {
    Log("SetOutputFileType " + rtl::IntToStr(value));
    return com::S_OK;
  }
  HRESULT SetMainClassSearch(int32_t value) override {
    Log("SetMainClassSearch " + rtl::IntToStr(value));
    return com::S_OK;
  }
  HRESULT AddSourceFile(LPCWSTR fileName) override {
    if (!fileName) return com::E_POINTER;
    Log("AddSourceFile " + rtl::Utf16ToUtf8(fileName));
    Files.emplace_back(fileName);
    return com::S_OK;
  }
};

class TConfig : public TFakeObject<ICSCompilerConfig> {
public:
  explicit TConfig(ICSCompiler* compiler) : FCompiler(compiler) {}
  HRESULT GetOptionCount(int32_t* count) override {
    Log("GetOptionCount");
    if (!count) return com::E_POINTER;
    *count = 42;
    return com::S_OK;
  }
  HRESULT GetCompiler(ICSCompiler** compiler) override {
    Log("GetCompiler");
    if (!compiler) return com::E_POINTER;
    *compiler = FCompiler;
    FCompiler->AddRef();
    return com::S_OK;
  }

private:
  // GetCompiler may be called only while the compiler is alive.
  ICSCompiler* FCompiler;  // the owner; not held, so that no cycle forms
};

// The compiler holds its host from creation until Shutdown, which drops the host, the
// configuration and the input set. A Compile after that answers E_UNEXPECTED.
class TCompiler : public TFakeObject<ICSCompiler> {
public:
  explicit TCompiler(ICSCompilerHost* host) : FHost(host) {}
  HRESULT CreateSourceModule(ICSSourceText* text, ICSSourceModule** module) override {
    if (!module) return com::E_POINTER;
    *module = new TSourceModule(text);
    (*module)->AddRef();
    return com::S_OK;
  }
  HRESULT GetConfiguration(ICSCompilerConfig** config) override {
    Log("GetConfiguration");
    if (!config) return com::E_POINTER;
    // The configuration is made at the first request, and later requests get the same object until
    // Shutdown.
    if (!FConfig) FConfig = new TConfig(this);
    *config = FConfig.get();
    (*config)->AddRef();
    return com::S_OK;
  }
  // A new set replaces the former one, and Compile reads only the latest. A scripted failure
  // leaves the former set in place.
  HRESULT CreateInputSet(ICSInputSet** inputSet) override {
    Log("CreateInputSet");
    if (!inputSet) return com::E_POINTER;
    *inputSet = nullptr;
    if (Control().NoInputSet) return com::E_FAIL;
    FInputSet = new TInputSet;
    *inputSet = FInputSet.get();
    (*inputSet)->AddRef();
    return com::S_OK;
  }
  // The host first hears of the scripted option change and crash, then is asked for each file, and
  // last gets all errors in one report. A scripted crash does not end the compilation. With no
  // input set, and no fatal text, there is nothing to report and the answer is S_OK.
  HRESULT Compile(ICSCompileProgress* progress) override {
    Log(std::string("Compile progress=") + (progress ? "given" : "none"));
    if (!FHost) return com::E_UNEXPECTED;
    cscompfake::TControl& c = Control();
    // Option 0 counts as a change, since only a negative number means none. The value's characters
    // last only for this call.
    if (c.ConfigOption >= 0) FHost->OnConfigChange(c.ConfigOption, rtl::Utf8ToUtf16(c.ConfigValue).c_str());
    if (c.CrashCode) FHost->OnCompilerCrash(c.CrashCode, reinterpret_cast<const void*>(uintptr_t{0x1234}));
    com::IPtr<TErrorContainer> errors(new TErrorContainer);
    bool failed = false;
    // Warnings are added without marking the compilation as failed. The scripted second location,
    // when there is one, goes on every entry, warnings and fatal errors included.
    auto add = [&](ErrorKind kind, const std::string& text, const std::u16string& file, int32_t line) {
      std::vector<TLocation> locations{{file, {line, 0}, {line, 0}}};
      if (!c.SecondLocation.empty()) locations.push_back({rtl::Utf8ToUtf16(c.SecondLocation), {0, 0}, {0, 0}});
      errors->Errors.push_back(new TError(kind, rtl::Utf8ToUtf16(text), std::move(locations)));
      failed = failed || kind != Error_Warning;
    };
    if (!c.FatalText.empty()) add(Error_Fatal, c.FatalText, u"", 0);
    // The conditional yields a copy of the list, so files added by the host during the loop do not
    // disturb it.
    for (const std::u16string& file : FInputSet ? FInputSet->Files : std::vector<std::u16string>{}) {
      com::IPtr<ICSSourceModule> module;
      // A file the host cannot supply becomes an error of its own and the loop goes on, so one bad
      // file does not hide the messages of the others.
      if (FHost->GetSourceModule(file.c_str(), reinterpret_cast<ICSSourceModule**>(module.put())) < 0 || !module) {
        add(Error_Error, "Source file '" + rtl::Utf16ToUtf8(file) + "' could not be opened", file, 0);
        continue;
      }
      com::IPtr<ICSSourceText> text;
      LPCWSTR chars = nullptr;
      TPosData end;
      // The order of the tests matters: the text must be there before it is asked for its
      // characters.
      if (module->GetSourceText(reinterpret_cast<ICSSourceText**>(text.put())) < 0 || !text ||
          text->GetText(&chars, &end) < 0 || !chars) {
        add(Error_Error, "Source file '" + rtl::Utf16ToUtf8(file) + "' could not be read", file, 0);
        continue;
      }
      const std::string source = rtl::Utf16ToUtf8(chars);
      c.Texts.push_back(source);
      int32_t line = 0;
      for (const std::string& l : rtl::SplitString(source, "\n")) {
        std::string t = rtl::Trim(l);
        if (t.starts_with("#error ")) add(Error_Error, rtl::Trim(t.substr(7)), file, line);
        if (t.starts_with("#warning ")) add(Error_Warning, rtl::Trim(t.substr(9)), file, line);
        ++line;
      }
    }
    if (!errors->Errors.empty()) FHost->ReportErrors(errors.get());
    return failed ? com::E_FAIL : com::S_OK;
  }
  HRESULT Shutdown() override {
    Log("Shutdown");
    FHost = nullptr;
    FInputSet = nullptr;
    FConfig = nullptr;
    return com::S_OK;
  }

private:
  com::IPtr<ICSCompilerHost> FHost;
  com::IPtr<TConfig> FConfig;
  com::IPtr<TInputSet> FInputSet;
};

class TFactory : public TFakeObject<ICSCompilerFactory> {
public:
  // The request is logged before anything is checked, so refused ones show in the record too. A
  // host is required; a name table is only noted.
  HRESULT CreateCompiler(uint32_t flags, ICSCompilerHost* host, ICSNameTable* nameTable,
                         ICSCompiler** compiler) override {
    Log("CreateCompiler flags=" + rtl::IntToStr(flags) + (host ? " host" : " nohost") +
        (nameTable ? " nametable=given" : " nametable=none"));
    if (!compiler) return com::E_POINTER;
    *compiler = nullptr;
    if (Control().NoCompiler || !host) return com::E_FAIL;
    *compiler = new TCompiler(host);
    (*compiler)->AddRef();
    return com::S_OK;
  }
};

}  // namespace

// C linkage and default visibility keep the plain name in the library's exports, so it can be
// looked up at run time.
extern "C" __attribute__((visibility("default"))) HRESULT CreateCompilerFactory(ICSCompilerFactory** factory) {
  Log("CreateCompilerFactory");
  if (!factory) return com::E_POINTER;
  *factory = nullptr;
  if (Control().NoFactory) return com::E_FAIL;
  *factory = new TFactory;
  (*factory)->AddRef();
  return com::S_OK;
}

// The name must stay equal to ControlEntryName in the header.
extern "C" __attribute__((visibility("default"))) cscompfake::TControl* CsCompFakeControl() { return &Control(); }
