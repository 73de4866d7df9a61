// The type library of the VCL for .NET design assembly
// "Varnel.Studio.Vcl.Design.dll": its coclasses and the interfaces the
// bridge and the assembly call each other through.
//
// Methods are declared in slot order: the n-th method after the base is the
// interface's position n. Every method returns an HRESULT; out-parameters
// come last. Strings are BSTRs, Booleans COM Booleans, integers 32-bit
// signed; pointer-sized values (window handles, object keys, bitmap handles)
// cross as ids of com::Handles(), never as pointers. Positions whose purpose
// is the assembly's own carry the name MethodN.
#pragma once
#include <cstdint>
#include "platform/com/ActiveX.h"
#include "platform/com/OleAuto.h"
#include "platform/host/InteropIntf.h"

namespace formbridge {

using com::BSTR;
using com::HRESULT;
using com::IDispatch;
using com::IInterface;
using com::IStream;
using com::SAFEARRAY;
using com::VARIANT;
using com::VARIANT_BOOL;
using host::IInteropGetStr;
using host::IInteropProperty;
using host::IInteropStrings;
using rtl::MakeGUID;
using rtl::TGUID;

inline constexpr TGUID LIBID_Varnel_Studio_Vcl_Design = MakeGUID("{54469FEB-A89D-44E9-AE4F-CE62872994C4}");
inline constexpr const char* DesignAssemblyName = "Varnel.Studio.Vcl.Design.dll";
inline constexpr const char* MenuDesignerAssemblyName = "Varnel.Studio.Vcl.MenuDesigner.dll";

inline constexpr TGUID CLASS_TInteropComponentPaletteManager = MakeGUID("{B64A67A5-6B04-44CB-8A8E-A574FEA4A54F}");
inline constexpr TGUID CLASS_TInteropComponentDesigner = MakeGUID("{D3FDDAAA-52EB-4B03-99C1-AFBBCE6879CC}");
inline constexpr TGUID CLASS_TInteropTopLevelsHandler = MakeGUID("{BF1DDEEE-F09D-451E-9A61-136DC40A1A6A}");

struct IInteropComponentDesigner;
struct IInteropRoot;
struct IInteropFile;
struct IInteropGetRootProc;
struct IInteropDesignEnvironment;
struct IInteropDesignerModule;
struct IInteropCompInfo;
struct IInteropEventInfo;
struct IInteropDesignerSelections;
struct IInteropDesignObject;
struct IInteropClass;
struct IInteropPropertyFilter;
struct IInteropFormDesignerWrapper;
struct IInteropNativeVCLWinControl;
struct IInteropFormCreator;
struct IInteropComponentPaletteManager;
struct IInteropComponentPaletteItem;
struct IInteropFramePaletteItem;
struct IInteropComponentTemplateItem;
struct IInternalFormEditorNotifier;

// Declares an interface of the bridge's contracts: FORMBRIDGE_INTERFACE(Name,
// Base, "{IID}") methods... FORMBRIDGE_END(Name).
#define FORMBRIDGE_INTERFACE(Name, BaseIntf, Guid) \
  struct Name : BaseIntf {                         \
    using Base = BaseIntf;                         \
    static constexpr TGUID IID = MakeGUID(Guid);

#define FORMBRIDGE_END(Name) \
 protected:                  \
  ~Name() = default;         \
  }                          \
  ;

// The default interfaces of the two coclasses created by CLSID.
FORMBRIDGE_INTERFACE(_TInteropComponentDesigner, IDispatch, "{5FC2D908-5552-33E7-8D2D-13D606909B3D}")
FORMBRIDGE_END(_TInteropComponentDesigner)
FORMBRIDGE_INTERFACE(_TInteropTopLevelsHandler, IDispatch, "{363116AA-4A61-3090-AF2D-22F1D6FCC627}")
FORMBRIDGE_END(_TInteropTopLevelsHandler)

// The design-options record: ten 32-bit fields, three Booleans, two
// integers, five Booleans (Booleans as COM Booleans, -1 or 0).
struct TInteropDesignOptions {
  int32_t Fields[10];
};

// A rectangle as (left, top, width, height).
struct TInteropRect {
  int32_t Left, Top, Width, Height;
};

FORMBRIDGE_INTERFACE(IInteropComponentDesigner, IDispatch, "{8F316666-DB40-4278-BB48-DB4BBC490A70}")
  virtual HRESULT GetStreamStrings(IStream* stream, SAFEARRAY** strings) = 0;
  virtual HRESULT CreateNewRoot(IInteropDesignerModule* module, BSTR name, VARIANT_BOOL flag, BSTR s1, BSTR s2,
                                BSTR s3, IInteropRoot** root) = 0;
  virtual HRESULT CreateRootFromStream(IInteropDesignerModule* module, BSTR name1, BSTR name2, IStream* stream,
                                       IInteropRoot** root) = 0;
  virtual HRESULT CreateRootFromCreator(IInteropDesignerModule* module, BSTR name, IInteropFormCreator* creator,
                                        IInteropRoot** root) = 0;
  virtual HRESULT Method5() = 0;
  virtual HRESULT Method6() = 0;
  virtual HRESULT GetFile(BSTR fileName, IInteropFile** file) = 0;
  virtual HRESULT FindRoot(BSTR name, IInteropRoot** root) = 0;
  virtual HRESULT Method9(IInteropRoot** root) = 0;
  virtual HRESULT EnumNamesFor(BSTR name, IInteropGetStr* proc) = 0;
  virtual HRESULT Method11(BSTR* value) = 0;
  virtual HRESULT Method12(BSTR* value) = 0;
  virtual HRESULT EnumNames(IInteropGetStr* proc) = 0;
  virtual HRESULT Method14() = 0;
  virtual HRESULT Method15() = 0;
  virtual HRESULT GetProperties(SAFEARRAY** properties) = 0;
  virtual HRESULT GetSelectionProperties(IInteropDesignerSelections* selections, IInteropRoot* root,
                                         SAFEARRAY** properties) = 0;
  virtual HRESULT Method18(BSTR* value) = 0;
  virtual HRESULT Method19(BSTR* value) = 0;
  virtual HRESULT Method20() = 0;
  virtual HRESULT Method21() = 0;
  virtual HRESULT Method22(IInterface* activatable) = 0;
  virtual HRESULT Method23(BSTR name, IInteropRoot** root) = 0;
  virtual HRESULT Method24() = 0;
  virtual HRESULT Method25(VARIANT_BOOL* value) = 0;
  virtual HRESULT Method26(VARIANT_BOOL value) = 0;
  virtual HRESULT GetRoot(int32_t index, IInteropRoot** root) = 0;
  virtual HRESULT GetRootCount(int32_t* count) = 0;
  virtual HRESULT Method29(BSTR name, VARIANT_BOOL* value) = 0;
  virtual HRESULT GetDesignerName(BSTR* name) = 0;
  virtual HRESULT SetEnvironment(IInteropDesignEnvironment* environment) = 0;
  virtual HRESULT Method32() = 0;
  virtual HRESULT Method33(VARIANT_BOOL value) = 0;
  virtual HRESULT Method34() = 0;
  virtual HRESULT Method35(VARIANT_BOOL value) = 0;
  virtual HRESULT Method36() = 0;
FORMBRIDGE_END(IInteropComponentDesigner)

FORMBRIDGE_INTERFACE(IInteropEditHandler, IDispatch, "{C8B440A7-FAEB-495E-BA3F-D74775A57054}")
  virtual HRESULT EditAction(int32_t action, VARIANT_BOOL* done) = 0;
  // Bits 0-10 are the edit states.
  virtual HRESULT GetEditState(uint16_t* state) = 0;
FORMBRIDGE_END(IInteropEditHandler)

FORMBRIDGE_INTERFACE(IInteropRoot, IDispatch, "{CDD90E8E-3EA1-4B60-9B92-8A35B92E940D}")
  virtual HRESULT Method1() = 0;
  virtual HRESULT DropPaletteItem(IInteropComponentPaletteItem* item) = 0;
  virtual HRESULT DropPaletteItemAt(IInteropComponentPaletteItem* item, int32_t x, int32_t y) = 0;
  virtual HRESULT Method4(BSTR value, BSTR* result) = 0;
  virtual HRESULT Method5(BSTR* value) = 0;
  virtual HRESULT Method6(int32_t* value) = 0;
  virtual HRESULT Method7(IInteropGetRootProc* proc) = 0;
  virtual HRESULT Method8(BSTR* value) = 0;
  virtual HRESULT Method9(IInteropGetRootProc* proc) = 0;
  virtual HRESULT GetCompInfo(int32_t index, IInteropCompInfo** info) = 0;
  virtual HRESULT Method11(int32_t index, BSTR* value) = 0;
  virtual HRESULT Method12(int32_t index, BSTR* value) = 0;
  virtual HRESULT Method13(BSTR* value) = 0;
  virtual HRESULT GetComponentDesigner(IInteropComponentDesigner** designer) = 0;
  virtual HRESULT GetRootName(BSTR* name) = 0;
  virtual HRESULT Method16(IInteropGetStr* proc) = 0;
  virtual HRESULT Method17(int32_t* value) = 0;
  virtual HRESULT Method18() = 0;
  virtual HRESULT Method19() = 0;
  virtual HRESULT Method20(BSTR s1, BSTR s2) = 0;
  virtual HRESULT Method21(BSTR s1, BSTR s2, VARIANT_BOOL* result) = 0;
  virtual HRESULT Method22() = 0;
  virtual HRESULT Method23() = 0;
  virtual HRESULT Method24(IInteropDesignObject* object) = 0;
  virtual HRESULT Method25(BSTR value) = 0;
  virtual HRESULT Method26(BSTR value) = 0;
  virtual HRESULT Method27(BSTR value) = 0;
  virtual HRESULT Method28() = 0;
  virtual HRESULT Method29(int32_t value) = 0;
  virtual HRESULT Method30() = 0;
  virtual HRESULT Method31() = 0;
  // The managed form editor; it answers IInternalFormEditor.
  virtual HRESULT GetFormEditor(IInterface** formEditor) = 0;
  virtual HRESULT Method33(IInterface** value) = 0;
FORMBRIDGE_END(IInteropRoot)

FORMBRIDGE_INTERFACE(IInteropFile, IDispatch, "{969DC396-A411-4972-8F1F-8CA81D97AAEE}")
  virtual HRESULT GetStream(IStream** stream) = 0;
  virtual HRESULT GetFileName(BSTR* fileName) = 0;
  virtual HRESULT Method3(int32_t* value) = 0;
  virtual HRESULT GetModifyTime(int32_t* time) = 0;
  virtual HRESULT Method5(VARIANT_BOOL* value) = 0;
  virtual HRESULT Method6(BSTR value) = 0;
  virtual HRESULT Method7() = 0;
FORMBRIDGE_END(IInteropFile)

FORMBRIDGE_INTERFACE(IInteropFlipChildren, IDispatch, "{7CA3B283-3848-479F-B2F1-BB1E7BB531EC}")
  virtual HRESULT FlipChildren(VARIANT_BOOL all) = 0;
FORMBRIDGE_END(IInteropFlipChildren)

// Called once per root of an enumeration.
FORMBRIDGE_INTERFACE(IInteropGetRootProc, IDispatch, "{61A9BEFC-3711-4561-8459-9415E2ECC7C0}")
  virtual HRESULT GetRootProc(IInteropRoot* root) = 0;
FORMBRIDGE_END(IInteropGetRootProc)

FORMBRIDGE_INTERFACE(IInteropTopLevelsHandler, IDispatch, "{A73D066D-3936-436B-8272-C6B780C264BA}")
  virtual HRESULT GetTopLevel(int32_t index, IInterface** object) = 0;
  virtual HRESULT Method2(IInterface* object, VARIANT_BOOL* result) = 0;
  virtual HRESULT Method3(IInterface* object, BSTR* result) = 0;
  virtual HRESULT Method4(IInterface* object, VARIANT_BOOL* result) = 0;
FORMBRIDGE_END(IInteropTopLevelsHandler)

FORMBRIDGE_INTERFACE(IInteropDesignEnvironment, IDispatch, "{988DE14E-6A5D-481C-AACA-9ADF6613C63E}")
  virtual HRESULT Method1() = 0;
  virtual HRESULT Method2(BSTR s1, BSTR s2) = 0;
  virtual HRESULT Method3(int32_t value) = 0;
  virtual HRESULT Method4() = 0;
  virtual HRESULT Method5() = 0;
  virtual HRESULT Method6(BSTR* value) = 0;
  virtual HRESULT Method7(BSTR* value) = 0;
  virtual HRESULT Method8(VARIANT_BOOL flag, BSTR* value) = 0;
  virtual HRESULT Method9(BSTR* value) = 0;
  virtual HRESULT Method10(VARIANT_BOOL* value) = 0;
  virtual HRESULT GetSelectedPaletteItem(IInteropComponentPaletteItem** item) = 0;
  virtual HRESULT Method12(int32_t* value) = 0;
  virtual HRESULT GetDesignOptions(TInteropDesignOptions* options) = 0;
  virtual HRESULT Method14(TInteropRect* rect) = 0;
  virtual HRESULT Method15(int32_t* first, int32_t* second) = 0;
  virtual HRESULT Method16(uint8_t code, IInterface* object) = 0;
  virtual HRESULT Method17(BSTR value, VARIANT_BOOL flag) = 0;
  virtual HRESULT Method18() = 0;
  virtual HRESULT Method19() = 0;
  virtual HRESULT Method20(BSTR value) = 0;
  virtual HRESULT Method21(BSTR value, BSTR* result) = 0;
  virtual HRESULT Method22(VARIANT_BOOL* value) = 0;
  virtual HRESULT ItemDeleted(IInteropRoot* root, IInteropDesignObject* item) = 0;
  virtual HRESULT SelectionChanged(IInteropRoot* root, IInteropDesignerSelections* selections) = 0;
  virtual HRESULT DesignerOpened(IInteropRoot* root, VARIANT_BOOL resurrecting) = 0;
  virtual HRESULT DesignerClosed(IInteropRoot* root, VARIANT_BOOL goingDormant) = 0;
  virtual HRESULT ItemsModified(IInteropRoot* root) = 0;
  virtual HRESULT RegisterPropertyFilter(BSTR category, BSTR filterName, IInteropPropertyFilter* filter) = 0;
  virtual HRESULT CreateFormDesignerWrapper(IInteropFormDesignerWrapper* wrapper) = 0;
  // The key is the wrapper's id in com::Handles().
  virtual HRESULT DestroyFormDesignerWrapper(int32_t key) = 0;
  virtual HRESULT Method31(BSTR s1, BSTR s2, IStream* stream, IInteropStrings* strings) = 0;
  virtual HRESULT GetActiveFormHandle(int32_t* handle) = 0;
  virtual HRESULT GetMainFormHandle(int32_t* handle) = 0;
FORMBRIDGE_END(IInteropDesignEnvironment)

FORMBRIDGE_INTERFACE(IInteropComponentDesigners, IDispatch, "{35FA72FC-4138-4921-B8E5-7C3EC5EFD7D2}")
  // The designer is gone: the host's list removes it.
  virtual HRESULT RemoveDesigner(IInteropComponentDesigner* designer) = 0;
  virtual HRESULT DesignerChanged(IInteropComponentDesigner* designer) = 0;
  // The root was closed and destroyed.
  virtual HRESULT RootDestroyed(IInteropRoot* root) = 0;
  virtual HRESULT DesignersChanged() = 0;
FORMBRIDGE_END(IInteropComponentDesigners)

FORMBRIDGE_INTERFACE(IInteropDesignerModule, IDispatch, "{924B74E2-5B1F-4900-B788-5FE079733F31}")
  virtual HRESULT Method1(VARIANT_BOOL flag) = 0;
  virtual HRESULT Method2(BSTR value, IInteropEventInfo* info) = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT Method4(BSTR value, BSTR* result) = 0;
  virtual HRESULT Method5(IInteropEventInfo* info, IInteropGetStr* proc) = 0;
  virtual HRESULT Method6(VARIANT_BOOL* value) = 0;
  virtual HRESULT Method7() = 0;
  virtual HRESULT Method8(BSTR value, VARIANT_BOOL* result) = 0;
  virtual HRESULT Method9(IInteropCompInfo* info, BSTR s1, BSTR s2) = 0;
  // A component was renamed.
  virtual HRESULT ComponentRenamed(IInteropCompInfo* info, BSTR newName) = 0;
  virtual HRESULT Method11(BSTR s1, BSTR s2) = 0;
  virtual HRESULT Method12(BSTR value) = 0;
  virtual HRESULT Method13(IInteropGetStr* proc) = 0;
  virtual HRESULT Method14(BSTR value) = 0;
  virtual HRESULT Method15() = 0;
  virtual HRESULT Method16() = 0;
  virtual HRESULT Method17(BSTR value, BSTR* result) = 0;
  // (text array, string list, out string list)
  virtual HRESULT Method18(SAFEARRAY* text, SAFEARRAY* strings, SAFEARRAY** result) = 0;
  virtual HRESULT Method19(int32_t* value) = 0;
  virtual HRESULT Method20(VARIANT_BOOL* value) = 0;
  virtual HRESULT Method21(BSTR* value) = 0;
  virtual HRESULT Method22(BSTR s1, BSTR s2, BSTR s3, IInteropEventInfo* info) = 0;
  virtual HRESULT Method23(VARIANT_BOOL* value) = 0;
  virtual HRESULT Method24(VARIANT_BOOL* value) = 0;
  virtual HRESULT Method25() = 0;
  virtual HRESULT GetModule(IInterface** module) = 0;
FORMBRIDGE_END(IInteropDesignerModule)

FORMBRIDGE_INTERFACE(IInteropCompInfo, IDispatch, "{02692D71-E47E-4C92-B902-5A168967DBAE}")
  virtual HRESULT Method1(int32_t value) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT Method3(int32_t* value) = 0;
  virtual HRESULT GetEventInfo(int32_t index, IInteropEventInfo** info) = 0;
  virtual HRESULT Method5(int32_t index, BSTR* value) = 0;
  virtual HRESULT Method6(int32_t index, BSTR* value) = 0;
  virtual HRESULT GetDesignObject(IInteropDesignObject** object) = 0;
  // The component's name (the root-map key when it is a root).
  virtual HRESULT GetComponentName(BSTR* name) = 0;
  virtual HRESULT Method9(int32_t* value) = 0;
  virtual HRESULT GetChild(int32_t index, IInteropCompInfo** info) = 0;
FORMBRIDGE_END(IInteropCompInfo)

FORMBRIDGE_INTERFACE(IInteropEventInfo, IDispatch, "{D6198BC7-06C5-4DB3-A794-D5A0A9669EF0}")
  virtual HRESULT Method1(int32_t* value) = 0;
  virtual HRESULT Method2(int32_t* value) = 0;
  virtual HRESULT Method3(int32_t index, BSTR* value) = 0;
  virtual HRESULT Method4(int32_t index, BSTR* value) = 0;
  // Of the result, the low 6 bits are a set.
  virtual HRESULT Method5(int32_t index, int32_t* value) = 0;
  virtual HRESULT Method6(BSTR* value) = 0;
FORMBRIDGE_END(IInteropEventInfo)

FORMBRIDGE_INTERFACE(IInteropDesignerSelections, IDispatch, "{3CC31485-0669-4CBB-B5E1-9459281B1607}")
  virtual HRESULT Equals(IInteropDesignerSelections* other, VARIANT_BOOL* result) = 0;
  virtual HRESULT GetCount(int32_t* count) = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT GetItem(int32_t index, IInteropDesignObject** item) = 0;
  virtual HRESULT Method5() = 0;
  virtual HRESULT Method6() = 0;
FORMBRIDGE_END(IInteropDesignerSelections)

FORMBRIDGE_INTERFACE(IInteropDesignObject, IDispatch, "{050D981A-93B2-4124-85C2-96E5737FB483}")
  virtual HRESULT Equals(IInteropDesignObject* other, VARIANT_BOOL* result) = 0;
  virtual HRESULT GetClass(IInteropClass** cls) = 0;
  virtual HRESULT Method3(BSTR* value) = 0;
  virtual HRESULT Method4(int32_t* value) = 0;
  virtual HRESULT Method5(BSTR* value) = 0;
  virtual HRESULT Method6(VARIANT_BOOL* value) = 0;
  virtual HRESULT Method7(BSTR* value) = 0;
FORMBRIDGE_END(IInteropDesignObject)

FORMBRIDGE_INTERFACE(IInteropClass, IDispatch, "{A3BC237F-3CA5-42E2-A039-BF2AFD820ED3}")
  virtual HRESULT Method1(BSTR value, VARIANT_BOOL* result) = 0;
  virtual HRESULT GetClassName(BSTR* name) = 0;
  virtual HRESULT GetParentClass(IInteropClass** parent) = 0;
  virtual HRESULT Method4(BSTR* value) = 0;
FORMBRIDGE_END(IInteropClass)

FORMBRIDGE_INTERFACE(IInteropPropertyFilter, IDispatch, "{53EC6A0C-585F-4465-9D3D-D79BE267980F}")
  virtual HRESULT Filter(IInteropDesignObject* object, IInterface* property, VARIANT_BOOL* result) = 0;
FORMBRIDGE_END(IInteropPropertyFilter)

FORMBRIDGE_INTERFACE(IInteropFormDesignerWrapper, IDispatch, "{0E5FD129-7546-4B41-98ED-8CB5D6371DAA}")
  virtual HRESULT Method1(IInteropNativeVCLWinControl* control) = 0;
  virtual HRESULT Method2() = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT Method4(IInterface* module, VARIANT_BOOL* result) = 0;
  virtual HRESULT Method5(IInteropNativeVCLWinControl* control, VARIANT_BOOL* result) = 0;
  virtual HRESULT Method6(IInterface** value) = 0;
FORMBRIDGE_END(IInteropFormDesignerWrapper)

FORMBRIDGE_INTERFACE(IInteropNativeVCLWinControl, IDispatch, "{02CA44AC-9E85-4C9E-8559-22D3387A24B5}")
  virtual HRESULT Method1() = 0;
  virtual HRESULT GetDestroying(VARIANT_BOOL* destroying) = 0;
  virtual HRESULT GetHandle(int32_t* handle) = 0;
  // The control's id in com::Handles().
  virtual HRESULT GetControl(int32_t* control) = 0;
  virtual HRESULT GetParentFormHandle(int32_t* handle) = 0;
  virtual HRESULT Method6() = 0;
  virtual HRESULT SetActive() = 0;
  virtual HRESULT IsShortCut(int32_t message, int32_t keyData, VARIANT_BOOL* handled) = 0;
FORMBRIDGE_END(IInteropNativeVCLWinControl)

FORMBRIDGE_INTERFACE(IInteropFormCreator, IDispatch, "{D0B3D0F1-02D0-46B9-853A-7CBCDC96C501}")
  virtual HRESULT Method1(BSTR* value) = 0;
  virtual HRESULT Method2(VARIANT_BOOL* value) = 0;
  virtual HRESULT Method3(BSTR* value) = 0;
  virtual HRESULT Method4(BSTR* value) = 0;
  virtual HRESULT GetFormStream(IStream** stream) = 0;
  virtual HRESULT Method6(IStream** stream) = 0;
FORMBRIDGE_END(IInteropFormCreator)

FORMBRIDGE_INTERFACE(IInteropHandleHelp, IDispatch, "{0CE47480-70E6-43B4-A53E-ABF77D19D330}")
  virtual HRESULT HandleHelp(uint16_t command, int32_t data, VARIANT_BOOL* handled) = 0;
FORMBRIDGE_END(IInteropHandleHelp)

// A stream that carries the modification time of its file.
FORMBRIDGE_INTERFACE(IDatedStream, IInterface, "{938CD7A8-6ACB-4B9E-A953-5BE864F069E8}")
  virtual HRESULT GetModifyTime(int32_t* time) = 0;
  virtual HRESULT SetModifyTime(int32_t time) = 0;
FORMBRIDGE_END(IDatedStream)

FORMBRIDGE_INTERFACE(IInteropDotNetComponentPaletteManager, IDispatch, "{4888EFDD-1C7D-4842-8FEC-2DD0AB8050C3}")
  virtual HRESULT SetPaletteManager(IInteropComponentPaletteManager* manager) = 0;
  virtual HRESULT FindPaletteItem(BSTR name, IInteropComponentPaletteItem** item) = 0;
  virtual HRESULT RegisterFramePaletteItem(IInteropFramePaletteItem* frames, IInteropComponentPaletteItem** item) = 0;
  virtual HRESULT ItemFromTemplate(IInteropComponentTemplateItem* componentTemplate,
                                   IInteropComponentPaletteItem** item) = 0;
FORMBRIDGE_END(IInteropDotNetComponentPaletteManager)

FORMBRIDGE_INTERFACE(IInteropComponentPaletteManager, IDispatch, "{7A7A6BF3-1256-4654-916C-EEBE541078DC}")
  virtual HRESULT Method1(BSTR s1, BSTR s2, BSTR s3, BSTR s4, BSTR s5, VARIANT* result) = 0;
  virtual HRESULT ComponentRegistered(BSTR s1, BSTR s2, BSTR s3, BSTR s4, BSTR s5) = 0;
  virtual HRESULT ComponentUnregistered(BSTR s1, BSTR s2, BSTR s3) = 0;
FORMBRIDGE_END(IInteropComponentPaletteManager)

FORMBRIDGE_INTERFACE(IInteropComponentPaletteItem, IDispatch, "{21A41AB6-2745-44B3-A0F6-0D5A467E2E9F}")
  // The handle is an id in com::Handles() (0: none).
  virtual HRESULT GetBitmapHandle(int32_t size, int32_t* handle) = 0;
  // Whether the item is shown for the designer given by its managed object.
  virtual HRESULT Method2(IInterface* designer, VARIANT_BOOL* shown) = 0;
  virtual HRESULT Method3() = 0;
FORMBRIDGE_END(IInteropComponentPaletteItem)

FORMBRIDGE_INTERFACE(IInteropFramePaletteItem, IDispatch, "{724DD19B-D075-4CE9-BC85-1C394322D6BE}")
  virtual HRESULT CreateFrameTemplate(BSTR unitName, int32_t left, int32_t top, int32_t width, int32_t height,
                                      IStream** stream) = 0;
FORMBRIDGE_END(IInteropFramePaletteItem)

FORMBRIDGE_INTERFACE(IInteropComponentTemplateItem, IDispatch, "{E77C5F4D-F1B6-4DCA-8683-10FF4283128F}")
  virtual HRESULT GetTemplateStream(IStream** stream) = 0;
FORMBRIDGE_END(IInteropComponentTemplateItem)

FORMBRIDGE_INTERFACE(IInternalFormEditor, IDispatch, "{4F9F245D-72DF-4C58-9B42-D6D9C9F52C36}")
  virtual HRESULT SetFormEditorNotifier(IInternalFormEditorNotifier* notifier) = 0;
FORMBRIDGE_END(IInternalFormEditor)

FORMBRIDGE_INTERFACE(IInternalFormEditorNotifier, IDispatch, "{924E4716-11CA-46AB-AB6A-E5038B85EC4F}")
  virtual HRESULT Modified() = 0;
  virtual HRESULT FormSaving() = 0;
  virtual HRESULT FormActivated() = 0;
  virtual HRESULT Destroyed() = 0;
  virtual HRESULT ComponentRenamed(IInterface* component, BSTR oldName, BSTR newName) = 0;
FORMBRIDGE_END(IInternalFormEditorNotifier)

// Declared by the type library; nothing here calls them.
FORMBRIDGE_INTERFACE(IInteropCustomModule, IDispatch, "{CE82F149-9187-476E-BF46-2448A0FF57F5}")
FORMBRIDGE_END(IInteropCustomModule)

FORMBRIDGE_INTERFACE(IInteropDependencies, IDispatch, "{90A772BE-9E07-48D4-8162-EA4597E40D43}")
  virtual HRESULT Method1() = 0;
  virtual HRESULT Method2() = 0;
  virtual HRESULT Method3() = 0;
FORMBRIDGE_END(IInteropDependencies)

FORMBRIDGE_INTERFACE(IInteropVCLControlHost, IDispatch, "{27EDC5D0-79F8-48D8-9AA7-6814DC6013AB}")
  virtual HRESULT Method1() = 0;
  virtual HRESULT Method2() = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT Method4() = 0;
FORMBRIDGE_END(IInteropVCLControlHost)

FORMBRIDGE_INTERFACE(IInteropVCLControl, IDispatch, "{7C02BEED-CE7D-460B-A671-A00B36E116C9}")
  virtual HRESULT Method1() = 0;
  virtual HRESULT Method2() = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT Method4() = 0;
FORMBRIDGE_END(IInteropVCLControl)

FORMBRIDGE_INTERFACE(IActivatable, IDispatch, "{D978119C-FE9A-4831-AC5F-70B2260693B6}")
  virtual HRESULT Activate() = 0;
FORMBRIDGE_END(IActivatable)

FORMBRIDGE_INTERFACE(IShowReferenceProperty, IDispatch, "{67AA535C-E703-4C73-86BB-03FCCED9A55F}")
  virtual HRESULT Method1() = 0;
FORMBRIDGE_END(IShowReferenceProperty)

// Interfaces a root may also answer, asked for by IID (nil when it does
// not): the tab-order and creation-order services of the host's managed
// tools-API library, and the root's state, scaling and command queries.
FORMBRIDGE_INTERFACE(IManagedTabOrder, IDispatch, "{1C7AD430-314E-3588-A9F5-996EFFD05989}")
  virtual HRESULT GetTabCount(int32_t* count) = 0;
  virtual HRESULT GetTabItem(int32_t index, BSTR* name, BSTR* className, VARIANT* order, VARIANT_BOOL* found) = 0;
  virtual HRESULT SetTabOrder(VARIANT object, int32_t order) = 0;
FORMBRIDGE_END(IManagedTabOrder)

FORMBRIDGE_INTERFACE(IManagedCreationOrder, IDispatch, "{C92C0E94-A709-4708-8673-D26C35D0C749}")
  virtual HRESULT Method1() = 0;
  virtual HRESULT Method2() = 0;
  virtual HRESULT Method3() = 0;
  virtual HRESULT GetCreationOrder(int32_t index, VARIANT* order) = 0;
  virtual HRESULT SetCreationOrder(VARIANT object, int32_t order) = 0;
FORMBRIDGE_END(IManagedCreationOrder)

FORMBRIDGE_INTERFACE(IInteropDesignerState, IDispatch, "{BF5AE0B5-0715-4EC7-BFA5-3922E10EDF3C}")
  virtual HRESULT GetState(uint8_t code, int32_t* state) = 0;
  virtual HRESULT GetFlag(uint8_t code, uint8_t* flag) = 0;
FORMBRIDGE_END(IInteropDesignerState)

FORMBRIDGE_INTERFACE(IInteropScale, IDispatch, "{CBC39180-2D51-4E37-A019-E57866309C93}")
  virtual HRESULT ScaleBy(int32_t value) = 0;
FORMBRIDGE_END(IInteropScale)

FORMBRIDGE_INTERFACE(IInteropDesignerCommand, IDispatch, "{1664F3A1-00B8-4349-A96E-99C678F9BE96}")
  virtual HRESULT Execute(uint8_t code) = 0;
  virtual HRESULT ExecuteWith(uint8_t code, int32_t value) = 0;
FORMBRIDGE_END(IInteropDesignerCommand)

}  // namespace formbridge
