// Pictures as the palette hands them around. There is no drawing: a bitmap
// is the handle it was made from (0: the host's own default picture) and
// whether it frees that handle with itself.
#pragma once
#include <cstdint>
#include <string>
#include "platform/rtl/System.h"

namespace vcl {

using HBITMAP = uint32_t;

class TBitmap : public rtl::TObject {
public:
  TBitmap() = default;
  // A bitmap over a handle someone made; it owns the handle from now on.
  explicit TBitmap(HBITMAP handle, std::string name = {}) : Handle(handle), Name(std::move(name)) {}
  HBITMAP Handle = 0;
  // What the picture shows, for listings ("default" for the host's own).
  std::string Name;
};

}  // namespace vcl
