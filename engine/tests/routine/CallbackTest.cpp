#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Callback.h"

namespace {

using engine::Callback;

// Small targets live in the callback, large ones in a pool block: either way the target is the
// one that is called, moves along with the callback, and is destroyed exactly once.
template <std::size_t Padding>
struct Counter {
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  std::array<char, Padding> padding{};
  int operator()(int add) const { return *calls += add; }
};

template <class T>
class CallbackTargets : public ::testing::Test {};
using Targets = ::testing::Types<Counter<8>, Counter<200>>;
TYPED_TEST_SUITE(CallbackTargets, Targets);

TYPED_TEST(CallbackTargets, CallsMovesAndDestroysItsTargetOnce) {
  TypeParam target;
  const std::weak_ptr<int> alive = target.calls;
  {
    Callback<int(int)> a = target;
    target = TypeParam{};  // the callback holds its own copy
    EXPECT_EQ(a(2), 2);
    Callback<int(int)> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(b(3), 5);
    Callback<int(int)> c;
    c = std::move(b);
    EXPECT_EQ(c(1), 6);
    EXPECT_FALSE(alive.expired());
  }
  EXPECT_TRUE(alive.expired());
}

TEST(Callback, EmptyFormsStayEmptyAndCallingOneThrows) {
  Callback<void()> none;
  Callback<void()> null = nullptr;
  Callback<void()> emptyFunction = std::function<void()>();
  void (*emptyPointer)() = nullptr;
  Callback<void()> fromPointer = emptyPointer;
  EXPECT_FALSE(none);
  EXPECT_FALSE(null);
  EXPECT_FALSE(emptyFunction);
  EXPECT_FALSE(fromPointer);
  EXPECT_THROW(none(), std::bad_function_call);
}

TEST(Callback, ResultsConvertAndAResultIsDroppedForVoid) {
  Callback<bool()> predicate = [] { return 1; };
  EXPECT_TRUE(predicate());
  int calls = 0;
  Callback<void(float)> dropsResult = [&calls](float v) {
    ++calls;
    return std::to_string(v);
  };
  dropsResult(1.5f);
  EXPECT_EQ(calls, 1);

  // A mutable target keeps its state between calls.
  Callback<int()> counter = [n = 0]() mutable { return ++n; };
  counter();
  EXPECT_EQ(counter(), 2);
}

}  // namespace
