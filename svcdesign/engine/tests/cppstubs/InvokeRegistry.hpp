// Compile-check stand-in for the invocation and remotable-class registries.
#pragma once
#include <System.hpp>

// Declares just enough classes, option sets and registry calls for generated C++ units to be
// type-checked. The registration methods have empty bodies and record nothing, so what counts is
// which argument types they accept. The accessors at the end are only declared, which is enough to
// compile a call but not to link it.
class TPersistent : public TObject {};
class TRemotable : public TPersistent {
public:
  TRemotable() {}
};
class TRemotableXS : public TRemotable {};
class TSOAPHeader : public TRemotable {};
class ERemotableException : public TRemotable {};
class TInvokableClass : public TInterfacedObject {};

enum TSerializationOption { xoHolderClass, xoAttributeOnLastMember, xoInlineArrays, xoLiteralParam, xoSimpleTypeWrapper };
class TSerializationOptions {
public:
  // Returns a changed copy and leaves the operand alone, so calls can be chained from a temporary.
  // An empty set << xoHolderClass << xoLiteralParam gives 1 | 8 = 9.
  TSerializationOptions operator<<(TSerializationOption o) const {
    TSerializationOptions r(*this);
    r.FBits |= 1u << o;
    return r;
  }
private:
  unsigned FBits = 0;
};

enum TInvokeOption { ioDefault, ioDocument, ioLiteral, ioHasDefaultSOAPAction, ioHasReturnParamNames, ioHasNamespace };

class TInvokableClassRegistry {
public:
  void RegisterInterface(PTypeInfo, const wchar_t* ns, const wchar_t* enc) { (void)ns; (void)enc; }
  // Only doc is a narrow string. A wide literal in its place, or a narrow one in the others,
  // doesn't compile.
  void RegisterInterface(PTypeInfo, const wchar_t* ns, const wchar_t* enc, const char* doc, const wchar_t* ext) {
    (void)ns; (void)enc; (void)doc; (void)ext;
  }
  void RegisterDefaultSOAPAction(PTypeInfo, const wchar_t*) {}
  void RegisterAllSOAPActions(PTypeInfo, const wchar_t*) {}
  void RegisterReturnParamNames(PTypeInfo, const wchar_t*) {}
  void RegisterInvokeOptions(PTypeInfo, TInvokeOption) {}
  void RegisterExternalMethName(PTypeInfo, const wchar_t*, const wchar_t*) {}
  void RegisterExternalParamName(PTypeInfo, const wchar_t*, const wchar_t*, const wchar_t*) {}
  void RegisterInvokableClass(TMetaClass*) {}
};

class TRemotableClassRegistry {
public:
  void RegisterXSClass(TMetaClass*, const wchar_t* ns, const wchar_t* name) { (void)ns; (void)name; }
  void RegisterXSClass(TMetaClass*, const wchar_t* ns, const wchar_t* name, const wchar_t* ext) {
    (void)ns; (void)name; (void)ext;
  }
  void RegisterXSInfo(PTypeInfo, const wchar_t* ns, const wchar_t* name) { (void)ns; (void)name; }
  void RegisterXSInfo(PTypeInfo, const wchar_t* ns, const wchar_t* name, const wchar_t* ext) {
    (void)ns; (void)name; (void)ext;
  }
  void RegisterExternalPropName(PTypeInfo, const wchar_t*, const wchar_t*) {}
  // Classes are registered by metaclass and other types by type information, hence the two
  // overloads.
  void RegisterSerializeOptions(TMetaClass*, TSerializationOptions) {}
  void RegisterSerializeOptions(PTypeInfo, TSerializationOptions) {}
};

TInvokableClassRegistry* InvRegistry();
TRemotableClassRegistry* RemClassRegistry();
PTypeInfo GetClsMemberTypeInfo(PTypeInfo holder);
