/*
 * Turns the code model's error and region arrays into editor records, and holds a module's link to
 * that model. A query takes the lock, checks that the module is still there, fetches the file
 * symbols, resolves the file name and asks for an array, which the two conversion functions read
 * through one shared, checked loop. Forget empties the link, and queries after it answer with
 * empty lists. The private helpers take no lock of their own and rely on the query that calls
 * them.
 */
#include "dotnetlang/LangModuleRegions.h"
#include <algorithm>
#include "platform/com/ComObj.h"

namespace dotnetlang {

namespace {

// The records of the array, accessed and released around `read`.
template <class TRecord, class TRead>
void ReadRecords(com::SAFEARRAY* psa, const com::TRecordInfo& info, TRead read) {
  if (!psa) return;
  // The record description is compared by address, not by content. This must come before the cast
  // below, which would otherwise read foreign memory as TRecord.
  if (com::SafeArrayGetDim(psa) != 1 || com::SafeArrayGetRecordInfo(psa) != &info)
    throw com::EOleSysError("The code model answered an array of another kind", com::DISP_E_TYPEMISMATCH);
  void* data = nullptr;
  if (com::SafeArrayAccessData(psa, &data) != com::S_OK) rtl::RaiseLastOSError();
  // Declared only after the access succeeded, so a failed access is not released, while an
  // exception from `read` still releases the array.
  struct TUnaccess {
    com::SAFEARRAY* A;
    ~TUnaccess() { com::SafeArrayUnaccessData(A); }
  } unaccess{psa};
  const auto* records = static_cast<const TRecord*>(data);
  // The index counts from 0 over the number of elements; the array's lower bound plays no part.
  for (uint32_t i = 0; i < psa->rgsabound[0].cElements; ++i) read(records[i]);
}

}  // namespace

// Column 1 gives 0 and column 5 gives 4. Column 40000 stops at 32767, where a plain cast would
// turn negative.
int16_t CharIndexOf(int32_t column) { return static_cast<int16_t>(std::clamp<int32_t>(column - 1, 0, INT16_MAX)); }

host::TOTAErrors ErrorsFromArray(com::SAFEARRAY* psa) {
  host::TOTAErrors r;
  ReadRecords<host::TCodeModelError>(psa, host::CodeModelErrorRecord(), [&](const host::TCodeModelError& e) {
    r.push_back({com::OleStrToString(e.Message), {CharIndexOf(e.StartColumn), e.StartLine},
                 {CharIndexOf(e.EndColumn), e.EndLine}});
  });
  return r;
}

host::TOTARegions RegionsFromArray(com::SAFEARRAY* psa) {
  host::TOTARegions r;
  ReadRecords<host::TCodeModelRegion>(psa, host::CodeModelRegionRecord(), [&](const host::TCodeModelRegion& e) {
    // Flag is reduced to 0 or 1, whatever nonzero value the record holds.
    r.push_back({e.Kind, {CharIndexOf(e.StartColumn), e.StartLine}, {CharIndexOf(e.EndColumn), e.EndLine},
                 com::OleStrToString(e.Name), static_cast<uint8_t>(e.Flag != 0)});
  });
  return r;
}

TCodeModelLink::TCodeModelLink(host::TSourceModule& module)
    : FSourceModule(&module), FModule(com::QueryIntf<host::IOTAModule>(module.GetModuleIntf())) {}

// The symbols go together with the module: with FModule null, Symbols cannot fetch them again.
void TCodeModelLink::Forget() {
  std::lock_guard<std::recursive_mutex> lock(FLock);
  FSourceModule = nullptr;
  FModule = nullptr;
  FSymbols = nullptr;
}

com::IPtr<host::IOTAModule> TCodeModelLink::Module() {
  std::lock_guard<std::recursive_mutex> lock(FLock);
  return FModule;
}

com::IPtr<host::IFileSymbols> TCodeModelLink::Symbols() {
  // Only a success is kept. While FSymbols is null, the next call asks the module again.
  if (!FSymbols && FModule) com::Supports(FModule.get(), FSymbols);
  return FSymbols;
}

// A given name wins, then the primary editor's, then the module's. FModule is used unchecked, so
// callers must have tested it under the lock.
std::string TCodeModelLink::FileNameFor(const std::string& fileName) {
  if (!fileName.empty()) return fileName;
  if (com::IPtr<host::IOTAEditor> editor = FModule->PrimaryEditor()) return editor->GetFileName();
  return FModule->GetFileName();
}

host::TOTAErrors TCodeModelLink::Errors(const std::string& fileName, bool askModule) {
  std::lock_guard<std::recursive_mutex> lock(FLock);
  if (!FModule) return {};
  if (askModule) {
    com::IPtr<host::IOTAModuleErrors> own;
    host::TOTAErrors errors;
    // A true answer ends the search even when its list is empty; only a false one falls through to
    // the code model.
    if (com::Supports(FModule.get(), own) && own->GetErrors(fileName, errors)) return errors;
  }
  com::IPtr<host::IFileSymbols> symbols = Symbols();
  if (!symbols) return {};
  com::IPtr<host::ICodeModelErrors> errors;
  com::OleCheck(symbols->Get_Errors(reinterpret_cast<host::ICodeModelErrors**>(errors.put())));
  if (!errors) return {};
  com::WideString file(FileNameFor(fileName));
  com::TSafeArrayHolder array;
  com::OleCheck(errors->GetErrors(file.c_bstr(), array.put()));
  return ErrorsFromArray(array.get());
}

host::TOTARegions TCodeModelLink::Regions(const std::string& fileName) {
  std::lock_guard<std::recursive_mutex> lock(FLock);
  if (!FModule) return {};
  com::IPtr<host::IFileSymbols> symbols = Symbols();
  if (!symbols) return {};
  com::IPtr<host::ICodeModelRegions> regions;
  com::OleCheck(symbols->Get_Regions(reinterpret_cast<host::ICodeModelRegions**>(regions.put())));
  if (!regions) return {};
  com::WideString file(FileNameFor(fileName));
  com::TSafeArrayHolder array;
  com::OleCheck(regions->GetRegions(file.c_bstr(), array.put()));
  return RegionsFromArray(array.get());
}

}  // namespace dotnetlang
