// A property value buffer of every layout the tools API's untyped buffers
// have (FormEditorIntf.h), with the value as text: for callers that do not
// know a property's kind before they read it.
#pragma once
#include <cstdint>
#include <string>
#include "platform/com/OleAuto.h"
#include "platform/rtl/RawTypes.h"

namespace host {

class TOTAValueBuffer {
public:
  TOTAValueBuffer() { com::VariantInit(&Var); }
  ~TOTAValueBuffer() { com::VariantClear(&Var); }
  TOTAValueBuffer(const TOTAValueBuffer&) = delete;
  TOTAValueBuffer& operator=(const TOTAValueBuffer&) = delete;

  // The buffer to pass for a property of that kind.
  void* For(int kind);
  // The value in the kind's layout as text.
  std::string Text(int kind) const;
  // Stores the text in the kind's layout; false when it is no value of the kind.
  bool SetText(int kind, const std::string& text);

  alignas(16) uint8_t Raw[rtl::ShortStringSize + 16];
  std::string Ansi;
  std::u16string Wide;
  com::VARIANT Var;
};

// The kind's name ("tkInteger", ...), the number for one without a name.
std::string TypeKindName(int kind);

}  // namespace host
