// The VCL for .NET form designer bridge: its package entry points, its
// start-up and tear-down, the two name maps that keep the identity of roots
// and designers across the boundary to the design assembly, and the
// marshalling helpers every stub uses.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "formbridge/BridgeIntf.h"
#include "formbridge/Varnel_Studio_Vcl_Design_TLB.h"
#include "platform/host/ComponentDesigner.h"
#include "platform/rtl/Classes.h"

namespace formbridge {

namespace cd = host::ComponentDesigner;

inline constexpr const char* SFailedToInitialize = "Failed to initialize the VCL for .NET Form Designer.\r\n\r\n";

// ---- the maps

struct TRootMapEntry {
  std::string Name;
  com::IPtr<cd::IRoot> Root;
};

// Root stubs by root name (without regard to case); an entry is added only
// when no entry of its name exists, so of two roots reporting one name the
// first keeps the entry.
class TRootMap {
public:
  // Asks the root its name; adds it when the name is new.
  void Add(cd::IRoot* root);
  cd::IRoot* FindByName(const std::string& name) const;
  TRootMapEntry* FindEntry(const std::string& name) const;
  // The host stub of a managed root: nil for nil, else by the name the
  // managed root reports (position 15); nil when it has no entry.
  com::IPtr<cd::IRoot> FromManaged(IInteropRoot* managed) const;
  void Remove(TRootMapEntry* entry);
  size_t Count() const { return FEntries.size(); }
  const std::vector<std::unique_ptr<TRootMapEntry>>& Entries() const { return FEntries; }

private:
  std::vector<std::unique_ptr<TRootMapEntry>> FEntries;
};

struct TDesignerMapEntry {
  std::string Name;
  com::IPtr<cd::IComponentDesigner> Designer;
};

// Designer stubs by designer name (without regard to case).
class TDesignerMap {
public:
  // Answers the name it keys the designer under.
  std::string Add(cd::IComponentDesigner* designer);
  com::IPtr<cd::IComponentDesigner> FromManaged(IInteropComponentDesigner* managed) const;
  // Removes the entry found under the designer's name.
  void Remove(cd::IComponentDesigner* designer);
  void RemoveByName(const std::string& name);
  size_t Count() const { return FEntries.size(); }
  const std::vector<std::unique_ptr<TDesignerMapEntry>>& Entries() const { return FEntries; }

private:
  std::vector<std::unique_ptr<TDesignerMapEntry>> FEntries;
};

// ---- the bridge's state, from InitializeDesigner to unload

// The maps; nil before InitializeDesigner made them and after unload.
TRootMap* RootMap();
TDesignerMap* DesignerMap();
// The filter list: category name -> the property filters registered under it.
rtl::TStringList* FilterList();
// The live form-designer wrappers (made on first use).
std::vector<rtl::TObject*>& WrapperList();
// The palette manager (as the interface that keeps it alive), nil when none.
com::IPtr<IInterface> PaletteManager();
// The help handler's extension index (-1 when none).
int HelpExtensionIndex();

// ---- entry points

// Hands InitializeDesigner to the host's designer framework and registers
// the menu designer add-in. Nothing else.
void IDERegister();
// Builds the bridge over the host's design environment. A failure is shown
// with the application's exception dialog ("Failed to initialize ...") and
// what was built so far stays.
void InitializeDesigner(IInterface* environment);
// The designer stub; nil before InitializeDesigner ran.
com::IPtr<cd::IComponentDesigner> Designer();
// The unit finalization: undoes InitializeDesigner, each step only when it
// was done.
void FinalizeDesigner();

// ---- marshalling

// The managed object the stub forwards to, raising the class library's
// exception when it was never made (a failed start).
template <class T>
T* Managed(const com::IPtr<T>& p, const char* what) {
  if (!p) throw rtl::Exception(std::string("The VCL for .NET ") + what + " is not available");
  return p.get();
}

// Sets a callback for the length of one enumeration and puts back what was
// there before, so that a nested enumeration leaves the outer one working.
template <class T>
class TCallbackScope {
public:
  TCallbackScope(T& slot, T value) : FSlot(slot), FSaved(std::move(slot)) { FSlot = std::move(value); }
  ~TCallbackScope() { FSlot = std::move(FSaved); }
  TCallbackScope(const TCallbackScope&) = delete;
  TCallbackScope& operator=(const TCallbackScope&) = delete;

private:
  T& FSlot;
  T FSaved;
};

// A COM Boolean out of a call.
inline bool Bool(com::VARIANT_BOOL b) { return com::FromVariantBool(b); }

// Saves the floating-point control word, sets it for the scope and restores
// it after (x87 and SSE both).
class TFPUControlScope {
public:
  explicit TFPUControlScope(uint16_t controlWord);
  ~TFPUControlScope();
  TFPUControlScope(const TFPUControlScope&) = delete;
  TFPUControlScope& operator=(const TFPUControlScope&) = delete;

private:
  uint16_t FSavedX87 = 0;
  uint32_t FSavedMXCSR = 0;
};
// The control word the bridge runs its start-up under: all six exceptions
// masked, 64-bit precision.
inline constexpr uint16_t BridgeControlWord = 0x133F;
// The current x87 control word (0 where there is none).
uint16_t CurrentControlWord();

}  // namespace formbridge
