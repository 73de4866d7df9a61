// Compile-check stand-in for the invocation and remotable-class registries.
#pragma once
#include <System.hpp>
#include <initializer_list>

// Defined by Recorder.cpp for a run of the registration routine; the
// syntax-only check never needs it.
void __stub_record(const char* call, std::initializer_list<const wchar_t*> args);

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
  void RegisterInterface(PTypeInfo, const wchar_t* ns, const wchar_t* enc) {
    __stub_record("RegisterInterface", {ns, enc});
  }
  void RegisterInterface(PTypeInfo, const wchar_t* ns, const wchar_t* enc, const char* doc, const wchar_t* ext) {
    (void)doc;
    __stub_record("RegisterInterface", {ns, enc, ext});
  }
  void RegisterDefaultSOAPAction(PTypeInfo, const wchar_t* a) { __stub_record("RegisterDefaultSOAPAction", {a}); }
  void RegisterAllSOAPActions(PTypeInfo, const wchar_t* a) { __stub_record("RegisterAllSOAPActions", {a}); }
  void RegisterReturnParamNames(PTypeInfo, const wchar_t* a) { __stub_record("RegisterReturnParamNames", {a}); }
  void RegisterInvokeOptions(PTypeInfo, TInvokeOption) { __stub_record("RegisterInvokeOptions", {}); }
  void RegisterExternalMethName(PTypeInfo, const wchar_t* a, const wchar_t* b) {
    __stub_record("RegisterExternalMethName", {a, b});
  }
  void RegisterExternalParamName(PTypeInfo, const wchar_t* a, const wchar_t* b, const wchar_t* c) {
    __stub_record("RegisterExternalParamName", {a, b, c});
  }
  void RegisterInvokableClass(TMetaClass*) { __stub_record("RegisterInvokableClass", {}); }
};

class TRemotableClassRegistry {
public:
  void RegisterXSClass(TMetaClass*, const wchar_t* ns, const wchar_t* name) {
    __stub_record("RegisterXSClass", {ns, name});
  }
  void RegisterXSClass(TMetaClass*, const wchar_t* ns, const wchar_t* name, const wchar_t* ext) {
    __stub_record("RegisterXSClass", {ns, name, ext});
  }
  void RegisterXSInfo(PTypeInfo, const wchar_t* ns, const wchar_t* name) { __stub_record("RegisterXSInfo", {ns, name}); }
  void RegisterXSInfo(PTypeInfo, const wchar_t* ns, const wchar_t* name, const wchar_t* ext) {
    __stub_record("RegisterXSInfo", {ns, name, ext});
  }
  void RegisterExternalPropName(PTypeInfo, const wchar_t* a, const wchar_t* b) {
    __stub_record("RegisterExternalPropName", {a, b});
  }
  void RegisterSerializeOptions(TMetaClass*, TSerializationOptions) { __stub_record("RegisterSerializeOptions", {}); }
  void RegisterSerializeOptions(PTypeInfo, TSerializationOptions) { __stub_record("RegisterSerializeOptions", {}); }
};

TInvokableClassRegistry* InvRegistry();
TRemotableClassRegistry* RemClassRegistry();
PTypeInfo GetClsMemberTypeInfo(PTypeInfo holder);
