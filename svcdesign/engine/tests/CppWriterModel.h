// The writer test models, with the C++ tests' document ("Stock", version 1.0).
#pragma once
#include <memory>
#include <string>
#include "platform/soap/XSBuiltIns.h"
#include "svcdesign/engine/tests/WriterTestModel.h"

namespace cppwtest {
using namespace svcdesign;
using com::IPtr;
using writertest::XSNS;

class TModelImporter : public writertest::TModelImporter {
public:
  explicit TModelImporter(const std::string& Name = "Stock") : writertest::TModelImporter(Name, "1.0") {}
};
}  // namespace cppwtest
