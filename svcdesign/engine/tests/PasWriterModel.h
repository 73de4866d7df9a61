// The writer test models, with the Pascal tests' document ("Sample").
#pragma once
#include "svcdesign/engine/tests/WriterTestModel.h"

namespace paswtest {
using namespace writertest;
}  // namespace paswtest
