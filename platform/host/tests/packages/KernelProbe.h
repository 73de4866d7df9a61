// The service the kernel test package offers through the host's services object.
#pragma once
#include <string>
#include "platform/com/Interfaces.h"

struct IKernelProbe : com::IInterface {
  static constexpr rtl::TGUID IID = rtl::MakeGUID("{6B1C8E0A-3F41-4B8E-9E2C-1A7D5C0F2BF0}");
  virtual std::string Greeting() = 0;
};
