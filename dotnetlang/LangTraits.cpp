/*
 * Registers a language with the host and answers the host's questions about it from the language's
 * data record. At startup, handlers on the main form's events run the language's own setup, and
 * when the form goes the personality is unregistered. One traits object serves both the
 * personality and its editor type. The compiler object made here tallies messages by kind and
 * finds the output name through the project it was given.
 */
#include "dotnetlang/LangTraits.h"
#include "platform/host/AppSettings.h"
#include "platform/host/ConsoleProcess.h"
#include "platform/host/IdeIntf.h"
#include "platform/host/Icons.h"
#include "platform/host/LanguageSupport.h"
#include "platform/host/Personalities.h"
#include "platform/host/PersonalityServices.h"
#include "platform/rtl/RegistrationScope.h"
#include "platform/rtl/SysUtils.h"

namespace dotnetlang {

namespace {

// The ANSI letters and digits with '@' and '_': the same for the whole
// package, computed once.
const host::TAnsiCharSet& AlphaNumerics() {
  // Membership comes from the Windows ANSI code page, so letters beyond ASCII can be in the set.
  // The flag is set last, after '@' and '_' have been added.
  static host::TAnsiCharSet set;
  static bool filled = false;
  if (!filled) {
    for (int c = 0; c < 256; ++c)
      if (rtl::IsCharAlphaNumericA(static_cast<unsigned char>(c))) set.set(c);
    set.set('@');
    set.set('_');
    filled = true;
  }
  return set;
}

// Both ends of a range belong to it. The casts keep characters above 127 from becoming negative
// indexes, and the int counter lets a range end at 255 without wrapping round.
host::TAnsiCharSet Chars(std::initializer_list<std::pair<char, char>> ranges) {
  host::TAnsiCharSet set;
  for (auto [lo, hi] : ranges)
    for (int c = static_cast<unsigned char>(lo); c <= static_cast<unsigned char>(hi); ++c) set.set(c);
  return set;
}

}  // namespace

// ---- TLangPersonalityTraits

host::HICON TLangPersonalityTraits::GetPersonalityBitmap() {
  // One that cannot be loaded is not kept: the next call tries again.
  if (!FBitmap) FBitmap = host::LoadPackageIcon(nullptr, Info.BitmapName);
  return FBitmap;
}

void TLangPersonalityTraits::BlockComment(com::IInterface* view) {
  host::BlockComment(view, Info.LineComment, Info.DocComment);
}

std::string TLangPersonalityTraits::GetCompilerCommandTemplate() {
  // Without a configured path the template starts with the blank before /target, and no program
  // name stands in it. A folder named "a%b" is written "a%%b", which formatting turns back into
  // "a%b"; the two "%s" added afterwards stay live for the output and input names.
  std::string compiler = host::AppIniFile()->ReadString(DotNetFrameworkSection, Info.CompilerKey, "");
  // The caller formats the template: a "%" of the path must stay itself,
  // and a path with blanks must stay one argument.
  if (!compiler.empty()) compiler = rtl::StringReplace(host::QuoteFileName(compiler), "%", "%%", {rtl::rfReplaceAll});
  return compiler + " /target:library /out:\"%s\" \"%s\"";
}

bool TLangPersonalityTraits::GetLanguageException(int index, host::TLanguageException& exception) {
  // The index must pass both the announced count and the real table size, since the two come from
  // different places.
  const auto& table = host::DotNetDefLangExceptions();
  // Refused rather than read past the host's table.
  if (index < 0 || index >= GetLanguageExceptionCount() || static_cast<size_t>(index) >= table.size()) return false;
  exception = table[static_cast<size_t>(index)];
  return true;
}

host::TAnsiCharSet TLangPersonalityTraits::GetQualifiedIdentChars() { return Chars({{'.', '.'}}) | GetIdentChars(); }
host::TAnsiCharSet TLangPersonalityTraits::GetIdentChars() { return AlphaNumerics(); }
// The sets build on each other: identifier characters, then the dot, then '-', ':' and the
// backslash. A change to GetIdentChars therefore reaches file names too.
host::TAnsiCharSet TLangPersonalityTraits::GetFileNameChars() {
  return Chars({{'-', '-'}, {':', ':'}, {'\\', '\\'}}) | GetQualifiedIdentChars();
}
host::TAnsiCharSet TLangPersonalityTraits::GetMemberSeparators() { return Chars({{'.', '.'}}); }
// Unlike GetIdentChars, this set and the three built from fixed ranges below hold ASCII only.
// Digits are left out here because they cannot begin an identifier.
host::TAnsiCharSet TLangPersonalityTraits::GetIdentStartChars() {
  return Chars({{'@', '@'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}});
}
host::TAnsiCharSet TLangPersonalityTraits::GetIdentBodyChars() {
  return Chars({{'0', '9'}, {'@', '@'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}});
}
host::TAnsiCharSet TLangPersonalityTraits::GetDottedIdentChars() {
  return Chars({{'.', '.'}, {'0', '9'}, {'@', '@'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}});
}
host::TAnsiCharSet TLangPersonalityTraits::GetTokenChars() {
  // The dotted-identifier set with tab and blank added.
  return Chars({{'\t', '\t'}, {' ', ' '}, {'.', '.'}, {'0', '9'}, {'@', '@'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}});
}

bool TLangPersonalityTraits::IsOwnProject(com::IInterface* project) {
  if (!project) return false;
  // A project of another personality may not tell its object: not ours.
  com::IPtr<host::IImplementingObject> impl;
  if (!com::Supports(project, impl)) return false;
  // The language's own class makes the final decision, through IsOwnProjectObject; a project that
  // gives no object is refused before that.
  rtl::TObject* object = impl->GetImplementingObject();
  return object && IsOwnProjectObject(object);
}

// ---- TCompilerInterface

TCompilerInterface::~TCompilerInterface() = default;

void TCompilerInterface::SetProject(host::IOTAProject* project) {
  FNotifierIndex = -1;
  FProject = project;
}

// Once the pointer is cleared, GetCompiledName answers an empty text instead of reaching a project
// that is gone.
void TCompilerInterface::Destroyed() {
  FProject = nullptr;
  FNotifierIndex = -1;
}

int TCompilerInterface::GetErrorCount(int kind) {
  // Kinds 0 to 3 are the slots of FCounts. Others read as 0 here and are ignored by IncErrorCount,
  // so neither indexes outside the array.
  if (kind < 0 || kind > 3) return 0;
  return static_cast<int>(FCounts[static_cast<size_t>(kind)]);
}

void TCompilerInterface::IncErrorCount(int kind) {
  if (kind < 0 || kind > 3) return;
  ++FCounts[static_cast<size_t>(kind)];
}

std::string TCompilerInterface::GetCompiledName() {
  com::IPtr<host::ICustomProjectGroupProject> files;
  if (FProject && com::Supports(FProject, files)) return files->GetOutputFile();
  return "";
}

com::IPtr<host::ICustomProject> TCompilerInterface::GetProject() {
  return com::QueryIntf<host::ICustomProject>(FProject);
}

// ---- TLangCompilerTrait

com::IPtr<host::ICompiler> TLangCompilerTrait::GetCompiler() {
  // Made on first request and kept, so later callers share one object and its counts.
  if (!FCompiler) FCompiler = new TCompilerInterface();
  return FCompiler;
}

// ---- registration

void RegisterLanguagePersonality(const TLanguageInfo& info, TLangPersonalityTraits* traits, bool basicOrder) {
  // The services must be set up before the next line asks for them, and the personality is
  // registered before traits are attached to its name.
  host::InitPersonalityServices();
  com::IPtr<host::IOTAPersonalityServices> services = host::PersonalityServices();
  services->RegisterPersonality(info.Personality);
  // The host's table: one-file modules, projects in MSBuild files.
  if (!host::FindPersonality(info.Personality))
    host::RegisterPersonality({info.Personality, info.SourceExt, "", "", host::pfkMSBuild});
  // The same object is handed over under every id, so the traits class has to implement all the
  // interfaces listed here, and the two editor traits below as well.
  com::IInterface* object = traits->AsInterface();
  for (const rtl::TGUID& id : {host::IDebuggerTrait::IID, host::IDebuggerLanguageTrait::IID,
                               host::IProjectLanguageTrait::IID, host::ICodeDomProviderSwitches::IID,
                               host::IPersonalityInfoTrait::IID})
    services->AddPersonalityTrait(info.Personality, id, object);
  // The editor type is entered under the default personality too, so it is also known outside the
  // language's own one.
  const char* both[] = {info.Personality, DefaultPersonality};
  for (const char* p : both) host::RegisterEditorType(info.EditorTypeId, p);
  // The two orders differ in more than sequence: in the Basic one the block-comment trait goes to
  // the language's personality alone, not to the default one.
  if (!basicOrder) {
    for (const char* p : both) host::AddEditorTrait(info.EditorTypeId, p, host::IEditorCharSetTrait::IID, object);
    for (const char* p : both) host::SetEditorFileExtensions(info.EditorTypeId, p, info.EditorExtensions);
    for (const char* p : both) host::AddEditorTrait(info.EditorTypeId, p, host::IBlockCommentTrait::IID, object);
  } else {
    for (const char* p : both) host::SetEditorFileExtensions(info.EditorTypeId, p, info.EditorExtensions);
    host::AddEditorTrait(info.EditorTypeId, info.Personality, host::IBlockCommentTrait::IID, object);
    for (const char* p : both) host::AddEditorTrait(info.EditorTypeId, p, host::IEditorCharSetTrait::IID, object);
  }
}

// ---- TProductStartup

TProductStartup::TProductStartup(const TLanguageInfo& info, std::function<void()> onCreated)
    : vcl::TComponent(nullptr), FInfo(info), FOnCreated(std::move(onCreated)), FPackage(rtl::RegisteringPackage()) {
  // Both handlers capture `this`, which is why the destructor has to remove them: an event fired
  // later would call into a destroyed object.
  FCreatedHandler = host::MainFormCreated().Add([this](rtl::TObject*) { MainFormCreated(); });
  FDestroyedHandler = host::MainFormDestroyed().Add([this](rtl::TObject*) { MainFormDestroyed(); });
}

TProductStartup::~TProductStartup() {
  if (FCreatedHandler) host::MainFormCreated().Remove(FCreatedHandler);
  if (FDestroyedHandler) host::MainFormDestroyed().Remove(FDestroyedHandler);
}

void TProductStartup::MainFormCreated() {
  // The events arrive after package registration is over. The scope brings back the package noted
  // in the constructor, so that registrations made in here are booked to it.
  rtl::TRegistrationScope scope(FPackage);
  // The callback is optional, and calling an empty std::function would throw. It runs before the
  // task host is registered.
  if (FOnCreated) FOnCreated();
  host::MSBuildRegisterTaskHost(FInfo.TaskHostName, host::TaskErrorCountHost().get());
}

void TProductStartup::MainFormDestroyed() {
  rtl::TRegistrationScope scope(FPackage);
  com::IPtr<host::IOTAPersonalityServices> services = host::PersonalityServices();
  // The services may already be gone at shutdown, in which case there is nothing to unregister
  // from.
  if (services) services->UnRegisterPersonality(FInfo.Personality);
}

}  // namespace dotnetlang
