#include "platform/made_current.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct State : platform::detail::MadeCurrent<State> {};
// A second kind keeps a chain of its own.
struct Other : platform::detail::MadeCurrent<Other> {};

TEST(MadeCurrent, NestedStatesEndInReverseOrder) {
  ASSERT_EQ(State::Current(), nullptr);
  {
    State outer;
    EXPECT_EQ(State::Current(), &outer);
    {
      State inner;
      EXPECT_EQ(State::Current(), &inner);
      Other other;
      EXPECT_EQ(Other::Current(), &other);
      EXPECT_EQ(State::Current(), &inner);
    }
    EXPECT_EQ(State::Current(), &outer);
    EXPECT_EQ(Other::Current(), nullptr);
    // A state made after one has ended takes the live one as its previous.
    {
      auto again = std::make_unique<State>();
      EXPECT_EQ(State::Current(), again.get());
    }
    EXPECT_EQ(State::Current(), &outer);
  }
  EXPECT_EQ(State::Current(), nullptr);
}

TEST(MadeCurrentDeathTest, DestroyingAStateThatIsNotCurrentEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first of two states destroyed while the second is current.
  EXPECT_DEATH(
      {
        auto first = std::make_unique<State>();
        auto second = std::make_unique<State>();
        first.reset();
      },
      "destroyed out of order");
  // Out of order within its own kind, whatever the other kind's chain holds.
  EXPECT_DEATH(
      {
        auto state = std::make_unique<State>();
        auto other = std::make_unique<Other>();
        auto later = std::make_unique<State>();
        state.reset();
      },
      "destroyed out of order");
}

}  // namespace
