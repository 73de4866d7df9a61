/*
 * Builds, holds and takes down the process-wide state that links the host to the design assembly.
 * Start-up makes the two name maps and publishes hooks over them before it creates the designer
 * stub and adds it to the host's designer list. To get from a managed root or designer back to its
 * host stub, the maps ask the managed object its name and look that up. Tear-down consults the
 * flags and pointers that start-up left, so a start that stopped halfway is undone only as far as
 * it got.
 */
#include "formbridge/DotNetDesigner.h"
#include <algorithm>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#include <xmmintrin.h>
#endif
#include "formbridge/DesignerStub.h"
#include "formbridge/InteropHelpHandler.h"
#include "formbridge/BridgeMaps.h"
#include "formbridge/ComponentPaletteBridge.h"
#include "formbridge/DesignEnvironmentStub.h"
#include "formbridge/RootStub.h"
#include "platform/com/ComServ.h"
#include "platform/host/InteropApp.h"
#include "platform/vcl/Forms.h"

namespace formbridge {

// ---------------------------------------------------------------------------
// The maps

void TRootMap::Add(cd::IRoot* root) {
  if (!root) return;
  // The name is read once and kept as the key; a later rename reaches the map only through the
  // rename hook set in InitializeDesigner.
  std::string name = root->GetRootName();
  if (FindEntry(name)) return;
  auto e = std::make_unique<TRootMapEntry>();
  e->Name = name;
  e->Root = root;
  FEntries.push_back(std::move(e));
}

TRootMapEntry* TRootMap::FindEntry(const std::string& name) const {
  // Linear search in order of insertion; "Form1" and "FORM1" find the same entry. The pointer
  // returned belongs to the map and dies with the entry.
  for (const auto& e : FEntries)
    if (rtl::SameText(e->Name, name)) return e.get();
  return nullptr;
}

cd::IRoot* TRootMap::FindByName(const std::string& name) const {
  TRootMapEntry* e = FindEntry(name);
  // A borrowed pointer: the entry holds the reference, so a caller that may outlive the entry must
  // take its own, as FromManaged does.
  return e ? e->Root.get() : nullptr;
}

com::IPtr<cd::IRoot> TRootMap::FromManaged(IInteropRoot* managed) const {
  if (!managed) return nullptr;
  com::WideString name;
  com::OleCheck(managed->GetRootName(name.put()));
  return com::IPtr<cd::IRoot>(FindByName(name.str()));
}

void TRootMap::Remove(TRootMapEntry* entry) {
  // Matched by address, not by name, so a pointer that is not in the list changes nothing.
  auto it = std::find_if(FEntries.begin(), FEntries.end(), [&](const auto& e) { return e.get() == entry; });
  if (it == FEntries.end()) return;
  // The stub may be freed with the entry; the list is consistent first.
  std::unique_ptr<TRootMapEntry> gone = std::move(*it);
  FEntries.erase(it);
}

std::string TDesignerMap::Add(cd::IComponentDesigner* designer) {
  if (!designer) return {};
  std::string name = designer->GetDesignerName();
  // A null designer and a name already taken both answer an empty string and leave the map as it
  // was.
  for (const auto& e : FEntries)
    if (rtl::SameText(e->Name, name)) return {};
  auto e = std::make_unique<TDesignerMapEntry>();
  e->Name = name;
  e->Designer = designer;
  FEntries.push_back(std::move(e));
  return name;
}

com::IPtr<cd::IComponentDesigner> TDesignerMap::FromManaged(IInteropComponentDesigner* managed) const {
  if (!managed) return nullptr;
  com::WideString name;
  com::OleCheck(managed->GetDesignerName(name.put()));
  for (const auto& e : FEntries)
    if (rtl::SameText(e->Name, name.str())) return e->Designer;
  return nullptr;
}

void TDesignerMap::RemoveByName(const std::string& name) {
  auto it = std::find_if(FEntries.begin(), FEntries.end(), [&](const auto& e) { return rtl::SameText(e->Name, name); });
  if (it == FEntries.end()) return;
  // Taken out before the erase so that the designer's reference is dropped on return, when the
  // list no longer shows the entry.
  std::unique_ptr<TDesignerMapEntry> gone = std::move(*it);
  FEntries.erase(it);
}

void TDesignerMap::Remove(cd::IComponentDesigner* designer) {
  if (designer) RemoveByName(designer->GetDesignerName());
}

// ---------------------------------------------------------------------------
// The floating-point control word

TFPUControlScope::TFPUControlScope(uint16_t controlWord) {
#if defined(__x86_64__) || defined(__i386__)
  fpu_control_t cw;
  _FPU_GETCW(cw);
  FSavedX87 = uint16_t(cw);
  fpu_control_t wanted = controlWord;
  _FPU_SETCW(wanted);
  // Doubles are SSE arithmetic here: mask the same six exceptions there.
  FSavedMXCSR = _mm_getcsr();
  // MXCSR keeps its exception masks in bits 7 to 12, in the same order as bits 0 to 5 of the x87
  // word. For 0x133F the low six bits are 0x3F, which shifted by 7 give 0x1F80. They are OR-ed in,
  // so masks already set stay set and the rounding mode is left alone.
  _mm_setcsr(FSavedMXCSR | ((uint32_t(controlWord) & 0x3Fu) << 7));
#else
  (void)controlWord;
#endif
}

TFPUControlScope::~TFPUControlScope() {
#if defined(__x86_64__) || defined(__i386__)
  fpu_control_t cw = FSavedX87;
  _FPU_SETCW(cw);
  // Puts back the whole register, sticky exception flags included, so SSE exceptions raised inside
  // the scope leave no trace in it.
  _mm_setcsr(FSavedMXCSR);
#endif
}

uint16_t CurrentControlWord() {
#if defined(__x86_64__) || defined(__i386__)
  fpu_control_t cw;
  _FPU_GETCW(cw);
  return uint16_t(cw);
#else
  return 0;
#endif
}

// ---------------------------------------------------------------------------
// The bridge's state

namespace {

// The Registered and InDesignerList flags are set only after their calls return, so they tell
// FinalizeDesigner which registrations really happened.
struct TBridge {
  com::IPtr<TInteropComponentPaletteManager> PaletteManager;  // keeps it until unload
  com::IPtr<TInteropHelpHandler> HelpHandler;
  int HelpIndex = -1;
  std::unique_ptr<TRootMap> Roots;
  std::unique_ptr<TDesignerMap> Designers;
  std::unique_ptr<rtl::TStringList> Filters;
  com::IPtr<cd::IComponentDesigner> Designer;
  com::IPtr<TTopLevelsHandler> TopLevels;
  bool TopLevelsRegistered = false;
  bool InDesignerList = false;
  std::unique_ptr<std::vector<rtl::TObject*>> Wrappers;
};

TBridge& Bridge() {
  static TBridge b;
  return b;
}

}  // namespace

TRootMap* RootMap() { return Bridge().Roots.get(); }
TDesignerMap* DesignerMap() { return Bridge().Designers.get(); }
rtl::TStringList* FilterList() { return Bridge().Filters.get(); }
com::IPtr<IInterface> PaletteManager() {
  // With no manager the cast of a null pointer stays null, so the result is null too.
  return com::IPtr<IInterface>(static_cast<IInteropComponentPaletteManager*>(Bridge().PaletteManager.get()));
}
int HelpExtensionIndex() { return Bridge().HelpIndex; }
com::IPtr<cd::IComponentDesigner> Designer() { return Bridge().Designer; }

std::vector<rtl::TObject*>& WrapperList() {
  TBridge& b = Bridge();
  // Also makes a new list when called after FinalizeDesigner has dropped the old one. The elements
  // are plain pointers that the vector does not free.
  if (!b.Wrappers) b.Wrappers = std::make_unique<std::vector<rtl::TObject*>>();
  return *b.Wrappers;
}

void IDERegister() {
  cd::RegisterInitializeDesigner(&InitializeDesigner);
  host::RegisterIDEAddIn(MenuDesignerAssemblyName);
}

void InitializeDesigner(IInterface* environment) {
  // Declared outside the try, so the error dialog in the handler also runs under the masked
  // control word.
  TFPUControlScope fpu(BridgeControlWord);
  TBridge& b = Bridge();
  try {
    com::IPtr<cd::IDesignEnvironment> env;
    com::Supports(environment, env);
    b.PaletteManager = TInteropComponentPaletteManager::Create();
    SetActivePaletteBridge(b.PaletteManager.get());
    b.HelpHandler = new TInteropHelpHandler;
    b.HelpIndex = host::AddOTAExtension(static_cast<IInteropHandleHelp*>(b.HelpHandler.get()));
    b.Roots = std::make_unique<TRootMap>();
    b.Designers = std::make_unique<TDesignerMap>();
    // The hooks look the maps up at each call instead of capturing them, so one that runs while no
    // map exists answers null or does nothing.
    SetBridgeMaps({[](IInteropRoot* r) { return RootMap() ? RootMap()->FromManaged(r) : nullptr; },
                   [](IInteropComponentDesigner* d) { return DesignerMap() ? DesignerMap()->FromManaged(d) : nullptr; },
                   [](const std::string& name) {
                     com::IPtr<cd::IRoot> root;
                     if (TRootMapEntry* e = RootMap() ? RootMap()->FindEntry(name) : nullptr) {
                       // The reference is taken before the entry goes; otherwise removing the
                       // entry could free the root about to be returned.
                       root = e->Root;
                       RootMap()->Remove(e);
                     }
                     return root;
                   },
                   [](const std::string& oldName, const std::string& newName) {
                     // Only the key changes and the stub stays in its entry: after "Form1" becomes
                     // "Form2", FromManaged finds the same stub for a managed root that reports
                     // "Form2".
                     if (TRootMapEntry* e = RootMap() ? RootMap()->FindEntry(oldName) : nullptr) e->Name = newName;
                   }});
    b.Filters = std::make_unique<rtl::TStringList>();
    b.Designer = TVCLDotNetDesignerStub::Create(env.get());
    b.TopLevels = TTopLevelsHandler::Create();
    cd::RegisterTopLevelsHandler(b.TopLevels.get());
    b.TopLevelsRegistered = true;
    cd::Designers()->Add(b.Designer.get());
    b.InDesignerList = true;
    if (cd::ActiveDesigner().get() == b.Designer.get()) cd::Designers()->DesignersChanged();
  } catch (const rtl::Exception& e) {
    vcl::Application->ShowException(SFailedToInitialize + e.Message);
  }
}

void FinalizeDesigner() {
  TBridge& b = Bridge();
  if (b.HelpIndex != -1) host::RemoveOTAExtension(b.HelpIndex);
  b.HelpIndex = -1;
  // Must come before the wrapper-independent filter list is dropped on the next line, while the
  // list still exists.
  ReleasePropertyFilters();
  b.Filters.reset();
  // The assembly's manager holds this one: unloaded before the main form
  // went, the pair is parted here, or neither would ever be freed.
  SetActivePaletteBridge(nullptr);
  if (b.PaletteManager) b.PaletteManager->ShutDown();
  b.PaletteManager = nullptr;
  ClearBridgeMaps();
  // reset() nulls the pointer before it deletes the map, so a stub destroyed along with its entry
  // already sees RootMap() as null.
  b.Roots.reset();
  b.Designers.reset();
  if (b.TopLevelsRegistered && b.TopLevels) cd::UnregisterTopLevelsHandler(b.TopLevels.get());
  b.TopLevelsRegistered = false;
  if (b.InDesignerList && b.Designer) cd::Designers()->Remove(b.Designer.get());
  b.InDesignerList = false;
  // Runs before the wrapper list is dropped, since dropping the list alone would not free what it
  // points to.
  ReleaseFormDesignerWrappers();
  b.Wrappers.reset();
  b.TopLevels = nullptr;
  b.HelpHandler = nullptr;
  // Released only after the designer has left the host's list, because that removal needs the
  // pointer.
  b.Designer = nullptr;
  // The assembly goes once nothing of it is held any more, so that a new
  // load starts it afresh.
  com::CoFreeUnusedLibraries();
}

}  // namespace formbridge
