#include <gtest/gtest.h>

#include "ServiceTestUtil.h"
#include "engine/services/desktop/DesktopLocalNotifications.h"
#include "engine/testing/Harness.h"

namespace {

using namespace std::chrono_literals;
using engine::DesktopLocalNotifications;

TEST(LocalNotifications, TheQueueOutlivesTheRunAndPastDueOnesAreDeliveredAtTheNextStart) {
  engine::testing::Harness h;
  platformtest::ScratchDir dir("notify");
  const std::string db = dir.Path("store.db");
  const auto t0 = engine::WallClock::time_point(1'800'000'000s);
  {
    DesktopLocalNotifications n(db, t0);
    n.RegisterChannel({"channel_id", "Notification Channel", "Reminder notifications", 3});
    n.RegisterChannel({"channel_id", "Notification Channel", "Reminder notifications", 3});  // harmless
    n.Send({"Soon", "a", t0 + 8h}, "channel_id");
    n.Send({"Later", "b", t0 + 24h}, "channel_id");
    n.Send({"Lost", "c", t0 + 1h}, "no_such_channel");  // a phone drops it
    ASSERT_EQ(n.Pending().size(), 2u);
  }
  {
    DesktopLocalNotifications n(db, t0 + 9h);
    EXPECT_TRUE(h.log().Contains("Notification delivered: Soon"));
    EXPECT_FALSE(h.log().Contains("Notification delivered: Later"));
    ASSERT_EQ(n.Pending().size(), 1u);
    EXPECT_EQ(n.Pending()[0].title, "Later");
    EXPECT_EQ(n.Pending()[0].fireTime, t0 + 24h);
    n.CancelAll();
    EXPECT_TRUE(n.Pending().empty());
  }
  DesktopLocalNotifications again(db, t0 + 48h);
  EXPECT_TRUE(again.Pending().empty());
  EXPECT_FALSE(h.log().Contains("Notification delivered: Later"));
}

}  // namespace
