#include <gtest/gtest.h>
#include "platform/com/ComObj.h"
#include "platform/com/ComServ.h"

using namespace com;

namespace {
struct IGreeter : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0005-4000-8000-000000000001}");
  virtual const char* Hello() = 0;
};
struct IOther : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0005-4000-8000-000000000002}");
};
class TGreeter : public TInterfaced<IGreeter> {
public:
  const char* Hello() override { return "hi"; }
};
constexpr TGUID kClass = rtl::MakeGUID("{6E2F3A10-0005-4000-8000-0000000000C1}");
constexpr TGUID kFailing = rtl::MakeGUID("{6E2F3A10-0005-4000-8000-0000000000C2}");
}  // namespace

TEST(ComServ, CreatesRegisteredClassesAndAnswersTheUsualFailures) {
  RegisterComClass(kClass, [] { return IPtr<IInterface>(IPtr<IGreeter>(new TGreeter)); });
  RegisterComClass(kFailing, []() -> IPtr<IInterface> { throw rtl::Exception("no licence"); });
  EXPECT_STREQ(CreateComObject<IGreeter>(kClass)->Hello(), "hi");
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, IOther::IID, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  try {
    CreateComObject<IGreeter>(kFailing);
    ADD_FAILURE();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message, "no licence");
  }
  UnregisterComClass(kClass);
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, IGreeter::IID, &p), REGDB_E_CLASSNOTREG);
  UnregisterComClass(kFailing);
}
