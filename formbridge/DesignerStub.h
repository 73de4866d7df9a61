// The host's component designer for VCL for .NET forms: every request goes
// to the design assembly's component designer, and the managed roots that
// come back are the host stubs of the root map.
#pragma once
#include <memory>
#include "formbridge/DotNetDesigner.h"
#include "platform/host/DotNetPropInsp.h"
#include "platform/host/StubIDispatch.h"

namespace formbridge {

inline constexpr const char* SDesignerInitFailed = "Designer initialization failed.\r\n\r\n";

// A class-library stream handed to the assembly as an IStream that also
// answers IDatedStream with the time it was made with; it owns the stream.
class TInteropDatedStreamAdapter : public com::TInterfaced<IStream, IDatedStream> {
public:
  TInteropDatedStreamAdapter(std::unique_ptr<rtl::TStream> stream, int32_t modifyTime);
  HRESULT Read(void* b, uint32_t c, uint32_t* d) override { return FAdapter->Read(b, c, d); }
  HRESULT Write(const void* b, uint32_t c, uint32_t* d) override { return FAdapter->Write(b, c, d); }
  HRESULT Seek(int64_t m, uint32_t o, uint64_t* p) override { return FAdapter->Seek(m, o, p); }
  HRESULT SetSize(uint64_t s) override { return FAdapter->SetSize(s); }
  HRESULT CopyTo(IStream* d, uint64_t c, uint64_t* r, uint64_t* w) override { return FAdapter->CopyTo(d, c, r, w); }
  HRESULT Commit(uint32_t f) override { return FAdapter->Commit(f); }
  HRESULT Revert() override { return FAdapter->Revert(); }
  HRESULT LockRegion(uint64_t o, uint64_t c, uint32_t t) override { return FAdapter->LockRegion(o, c, t); }
  HRESULT UnlockRegion(uint64_t o, uint64_t c, uint32_t t) override { return FAdapter->UnlockRegion(o, c, t); }
  HRESULT Stat(com::STATSTG* s, uint32_t f) override { return FAdapter->Stat(s, f); }
  HRESULT Clone(IStream** s) override { return FAdapter->Clone(s); }
  HRESULT GetModifyTime(int32_t* time) override;
  HRESULT SetModifyTime(int32_t time) override;

private:
  std::unique_ptr<rtl::TStream> FStream;
  com::IPtr<IStream> FAdapter;
  int32_t FTime;
};

class TVCLDotNetDesignerStub
    : public host::TStubIDispatch<cd::IEditHandler, host::IInteropGetProp, IInteropGetStr, cd::IComponentDesignerEx> {
public:
  // Makes the stub over the host's environment. A failure of the start is
  // shown ("Designer initialization failed.") and the stub is returned all
  // the same; its operations then raise the class library's exception.
  static com::IPtr<cd::IComponentDesigner> Create(cd::IDesignEnvironment* environment);
  ~TVCLDotNetDesignerStub() override;

  IInteropComponentDesigner* ManagedDesigner() const { return FManaged.get(); }

  // IComponentDesigner
  com::IPtr<cd::IRoot> CreateNewRoot(IInterface* module, const std::string& name, bool flag, const std::string& s1,
                                     const std::string& s2, const std::string& s3) override;
  com::IPtr<cd::IRoot> CreateRootFromStream(IInterface* module, const std::string& name1, const std::string& name2,
                                            IStream* stream) override;
  com::IPtr<cd::IRoot> CreateRootFromCreator(IInterface* module, const std::string& name, IInterface* creator) override;
  std::string GetDesignerName() override;
  void GetStreamStrings(rtl::TStream& stream, rtl::TStrings& strings) override;
  int32_t GetDesignerFlags() override { return 0; }
  void ReloadDesigner() override;
  bool EditAction(int32_t action) override;
  com::IPtr<cd::IRootFile> GetFile(const std::string& fileName) override;
  void GetExtension(int32_t, com::IPtr<IInterface>& extension) override { extension = nullptr; }
  com::IPtr<cd::IRoot> FindRoot(const std::string& name) override;
  com::IPtr<cd::IRoot> GetActiveRoot() override;
  void EnumNamesFor(const std::string& name, const cd::TGetStrProc& proc) override;
  cd::TEditStates GetEditState() override;
  std::string GetFileFilter() override;
  std::string GetFileExtensions() override;
  void EnumNames(const cd::TGetStrProc& proc) override;
  void GetProperties(const cd::TGetPropProc& proc) override;
  void GetSelectionProperties(IInterface* selections, IInterface* root, const cd::TGetPropProc& proc) override;
  std::string GetProductName() override;
  std::string GetFrameworkName() override;
  void BeginDesign() override;
  void EndDesign() override;
  void Activate(IInterface* activatable) override;
  com::IPtr<cd::IRoot> OpenRoot(const std::string& name) override;
  void ComponentRegistered(IInterface*) override {}
  void ClearPalette() override {}
  void ComponentUnregistered(IInterface*) override {}
  void Idle() override;
  bool GetBusy() override;
  void SetBusy(bool busy) override;
  com::IPtr<cd::IRoot> GetRoot(int32_t index) override;
  int32_t GetRootCount() override;
  int32_t GetDesignerVersion() override { return 0; }
  bool IsKnownClass(const std::string& name) override;
  com::IPtr<cd::IDesignEnvironment> GetEnvironment() override { return FEnvironment; }
  int32_t GetPersonalityFlags() override { return 0; }

  // IComponentDesignerEx
  void BeginCompile() override {}
  void EndCompile() override {}
  void ProjectChanged() override {}
  void ProjectClosed() override {}
  void DesktopLoaded() override {}
  void DesktopSaved() override {}
  void ThemeChanged() override {}
  void OptionsChanged() override {}
  int32_t GetRootIndex(IInterface*) override { return 0; }
  int32_t GetDefaultPage() override { return -1; }
  int32_t GetToolbarCount() override { return 0; }
  int32_t GetImageIndex(IInterface*) override { return 0; }
  void GetPlatformName(std::string& name) override { name.clear(); }
  void GetFormKind(std::string& kind) override { kind.clear(); }
  int32_t GetViewCount() override { return 0; }
  void ResetViews() override {}
  void SetHost(IInterface*) override {}
  void GetPackageName(std::string& name) override { name.clear(); }
  int32_t GetStatus() override { return 0; }
  int32_t GetErrorCount() override { return 0; }
  int32_t GetWarningCount() override { return 0; }

  // The callbacks the assembly calls during an enumeration or a delivery.
  HRESULT GetStr(BSTR value) override;
  HRESULT GetProp(IInteropProperty* property) override;

  // Sends the two environment options the assembly follows.
  void OptionsHandler();

protected:
  com::HRESULT QueryUnknownInterface(const rtl::TGUID& iid, void** obj) override;

private:
  TVCLDotNetDesignerStub() = default;
  void Construct(cd::IDesignEnvironment* environment);
  IInteropComponentDesigner* Designer() const { return Managed(FManaged, "designer"); }
  com::IPtr<cd::IRoot> NewRootStub(IInterface* module, const com::IPtr<IInteropRoot>& managed);
  com::IPtr<cd::IRoot> Mapped(const com::IPtr<IInteropRoot>& managed) const;
  std::string Text(HRESULT (IInteropComponentDesigner::*get)(BSTR*));
  void Deliver(SAFEARRAY* properties, const cd::TGetPropProc& proc);

  com::IPtr<IInteropComponentDesigner> FManaged;
  com::IPtr<cd::IDesignEnvironment> FEnvironment;
  com::IPtr<IInterface> FEnvironmentStub;
  cd::TGetStrProc FStrProc;
  cd::TGetPropProc FPropProc;
  std::string FMapName;  // the name it is in the designer map under; empty when not
  int FOptionsHandler = 0;
};

}  // namespace formbridge
