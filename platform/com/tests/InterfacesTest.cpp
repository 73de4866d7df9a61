/*
 * Checks interface queries on an object with two separate interface chains, and that it is freed
 * with its last reference. One TDog is reached through IDog, IAnimal and IPet in turn, while
 * gAlive counts the living instances.
 */
#include <gtest/gtest.h>
#include "platform/com/Interfaces.h"

using namespace com;

namespace {
struct IAnimal : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0001-4000-8000-000000000001}");
  virtual int Legs() = 0;
};
struct IDog : IAnimal {
  using Base = IAnimal;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0001-4000-8000-000000000002}");
  virtual const char* Bark() = 0;
};
struct IPet : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0001-4000-8000-000000000003}");
  virtual const char* Name() = 0;
};
int gAlive = 0;
class TDog : public TInterfaced<IDog, IPet> {
public:
  TDog() { ++gAlive; }
  ~TDog() override { --gAlive; }
  int Legs() override { return 4; }
  const char* Bark() override { return "woof"; }
  const char* Name() override { return "rex"; }
};
}  // namespace

TEST(Interfaces, QueriesFollowBaseChainsAndFreeOnLastRelease) {
  {
    IPtr<IDog> dog(new TDog);
    EXPECT_EQ(gAlive, 1);
    IPtr<IAnimal> animal;
    ASSERT_TRUE(Supports(dog, animal));
    EXPECT_EQ(animal->Legs(), 4);
    IPtr<IPet> pet;
    // IPet is no relative of IAnimal, so the query must search the whole object and not just the
    // chain it was asked through.
    ASSERT_TRUE(Supports(animal, pet));
    EXPECT_STREQ(pet->Name(), "rex");
    EXPECT_TRUE(Supports(pet, IInterface::IID));
    EXPECT_FALSE(Supports(pet, rtl::MakeGUID("{6E2F3A10-0001-4000-8000-0000000000FF}")));
  }
  // Checked outside the block, once dog, animal and pet have all released their references.
  EXPECT_EQ(gAlive, 0);
}
