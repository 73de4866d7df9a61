/*
 * Describes the code model's records for use in safe arrays: each description pairs a record's
 * size with a function that frees its one BSTR. The descriptions are function-local statics, built
 * on the first call and shared by later callers.
 */
#include "platform/host/Varnel_studio_toolsapi_tlb.h"

namespace host {

namespace {
template <class TRecord>
void ClearText(void* record, BSTR TRecord::*field) {
  auto* r = static_cast<TRecord*>(record);
  com::SysFreeString(r->*field);
  // With the field null, clearing the record again frees nothing.
  r->*field = nullptr;
}
}  // namespace

const com::TRecordInfo& CodeModelErrorRecord() {
  static const com::TRecordInfo info{sizeof(TCodeModelError),
                                     [](void* r) { ClearText<TCodeModelError>(r, &TCodeModelError::Message); }};
  return info;
}

const com::TRecordInfo& CodeModelRegionRecord() {
  static const com::TRecordInfo info{sizeof(TCodeModelRegion),
                                     [](void* r) { ClearText<TCodeModelRegion>(r, &TCodeModelRegion::Name); }};
  return info;
}

const com::TRecordInfo& CodeModelToDoRecord() {
  static const com::TRecordInfo info{sizeof(TCodeModelToDo),
                                     [](void* r) { ClearText<TCodeModelToDo>(r, &TCodeModelToDo::Text); }};
  return info;
}

}  // namespace host
