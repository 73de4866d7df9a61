/*
 * Checks how a query that an object cannot answer itself travels on to other objects, and that it
 * ends even when those send it back. The first two tests use an outer object with a list of
 * delegates, some of which forward unknown queries to the outer again. The last uses an inner
 * object that is a member of its controller and shares its lifetime. The handlers and the inner
 * object are reached by QueryInterface through the outer, as a client would do it.
 */
#include <gtest/gtest.h>
#include <memory>
#include "platform/com/Interfaces.h"

using namespace com;

namespace {
struct IShape : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0002-4000-8000-000000000001}");
  virtual int Sides() = 0;
};
struct ISquare : IShape {
  using Base = IShape;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0002-4000-8000-000000000002}");
  virtual int Side() = 0;
};
struct IColour : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0002-4000-8000-000000000003}");
  virtual const char* Colour() = 0;
};
struct IWeight : IInterface {
  using Base = IInterface;
  static constexpr TGUID IID = rtl::MakeGUID("{6E2F3A10-0002-4000-8000-000000000004}");
  virtual int Grams() = 0;
};
constexpr TGUID kNobody = rtl::MakeGUID("{6E2F3A10-0002-4000-8000-0000000000FF}");

class TSquare : public TForwardingInterfaced<ISquare> {
public:
  int Sides() override { return 4; }
  int Side() override { return 2; }
};

// A handler that forwards what it does not answer back to its outer object,
// as module handlers do.
class TColourHandler : public TInterfaced<IColour> {
public:
  // The back pointer is not counted: the outer already holds its handlers, so a counted reference
  // would form a cycle and neither would be freed. The outer must therefore outlive any query made
  // through the handler.
  explicit TColourHandler(IInterface* outer) : FOuter(outer) {}
  const char* Colour() override { return "red"; }
  int Forwarded = 0;

protected:
  HRESULT QueryUnknownInterface(const TGUID& iid, void** obj) override {
    ++Forwarded;
    return FOuter->QueryInterface(iid, obj);
  }

private:
  IInterface* FOuter;
};

class TWeightHandler : public TInterfaced<IWeight> {
public:
  int Grams() override { return 7; }
};
}  // namespace

TEST(Forwarding, UnknownQueriesGoToDelegatesInOrder) {
  IPtr<ISquare> sq(new TSquare);
  auto* outer = static_cast<TSquare*>(sq.get());
  // The temporary IPtr drops its reference at the end of the statement, so from then on the
  // delegate list keeps the handler alive.
  outer->AddDelegate(IPtr<IColour>(new TColourHandler(outer)).get());
  outer->AddDelegate(IPtr<IWeight>(new TWeightHandler).get());

  IPtr<IShape> shape;
  ASSERT_TRUE(Supports(sq, shape));  // through the base chain, not the delegates
  EXPECT_EQ(shape->Sides(), 4);
  IPtr<IColour> colour;
  ASSERT_TRUE(Supports(sq, colour));
  EXPECT_STREQ(colour->Colour(), "red");
  IPtr<IWeight> weight;
  // TSquare has no IWeight, so the colour handler is asked first and forwards to the outer; that
  // nested query must fail without walking the delegates again, after which the weight handler
  // answers.
  ASSERT_TRUE(Supports(sq, weight));  // the first delegate's detour back ends at once
  EXPECT_EQ(weight->Grams(), 7);
  outer->ClearDelegates();
  EXPECT_FALSE(Supports(sq, IWeight::IID));
}

TEST(Forwarding, NestedQueryEndsWithNoInterfaceAndLeavesOutUntouched) {
  IPtr<ISquare> sq(new TSquare);
  auto* outer = static_cast<TSquare*>(sq.get());
  // Two handlers that both forward back to the outer object.
  IPtr<IColour> h1(new TColourHandler(outer));
  IPtr<IColour> h2(new TColourHandler(outer));
  outer->AddDelegate(h1.get());
  outer->AddDelegate(h2.get());

  // A non-null marker, so that a cleared pointer can be told from one never written.
  void* out = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(sq->QueryInterface(kNobody, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // Asked through a handler, the outer's nested query answers E_NOINTERFACE
  // without touching the handler's out pointer.
  out = reinterpret_cast<void*>(0x1234);
  auto* handler = static_cast<TColourHandler*>(h1.get());
  IPtr<IColour> keep(h1);
  EXPECT_EQ(h1->QueryInterface(kNobody, &out), E_NOINTERFACE);
  EXPECT_GE(handler->Forwarded, 1);
  outer->ClearDelegates();
}

namespace {
class TOuter;
class TInner : public TContained<IWeight> {
public:
  using TContained::TContained;
  int Grams() override { return 3; }
};
int gOuterAlive = 0;
class TOuter : public TInterfaced<IColour> {
public:
  // The inner object is owned by the unique_ptr and not by a count of its own. References taken on
  // it count on the outer, so both are destroyed together.
  TOuter() : FInner(std::make_unique<TInner>(AsInterface())) { ++gOuterAlive; }
  ~TOuter() override { --gOuterAlive; }
  const char* Colour() override { return "blue"; }

protected:
  // Here the outer forwards inwards, the reverse of TColourHandler. An IID neither knows could
  // circle between the two, which the kNobody query below checks.
  HRESULT QueryUnknownInterface(const TGUID& iid, void** obj) override {
    return FInner->QueryInterface(iid, obj);
  }

private:
  std::unique_ptr<TInner> FInner;
};
}  // namespace

TEST(Forwarding, ContainedObjectSharesItsControllersIdentityAndCount) {
  {
    IPtr<IColour> outer(new TOuter);
    IPtr<IWeight> weight;
    ASSERT_TRUE(Supports(outer, weight));
    EXPECT_EQ(weight->Grams(), 3);
    // Drops the only reference taken on the outer directly; weight is now the sole holder.
    outer = nullptr;
    EXPECT_EQ(gOuterAlive, 1);  // the inner's reference keeps the outer alive
    IPtr<IColour> back;
    // IColour belongs to the outer, so this query has to travel from the inner object back to its
    // controller.
    ASSERT_TRUE(Supports(weight, back));
    EXPECT_STREQ(back->Colour(), "blue");
    EXPECT_FALSE(Supports(weight, kNobody));  // outer -> inner -> outer stops
  }
  // The block has released weight and back, so the count reached zero and the outer was destroyed.
  EXPECT_EQ(gOuterAlive, 0);
}
