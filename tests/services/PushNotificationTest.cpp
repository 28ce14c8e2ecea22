// Local reminders: queued when the app goes to the background, cancelled when it comes back.
#include <chrono>

#include "ServicesFixture.h"
#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/TextLabel.h"
#include "services/PushNoticeUI.h"
#include "services/PushNotificationHandler.h"

namespace {

using namespace std::chrono_literals;
using Tavo::HyperCasualGame::PushNotification::PushNotificationHandler;

// Follows local reminders from the remote definition, through pausing and resuming the app, to a
// fake notification service whose channels, pending list and cancel count are read. UseReminders
// merely places JSON among the remote values; a load or reload has to follow before the handler
// uses it. A pause queues the list with fire times counted from that moment, and a resume cancels
// what was queued. The later tests cover which list applies and how the debug label prints it.
class PushNotificationTest : public servicestest::ServicesTest {
 protected:
  PushNotificationHandler& Handler() { return *Gm().PushNotificationHandler(); }
  void UseReminders(const std::string& json) {
    // Assigns the whole map, so any remote value set earlier in the same test is dropped.
    remote->active = {{"PushNotificationDefinition", json}};
  }
  // Units left out of a timer count as zero, so the first delay is 8 hours. The second adds up to
  // 2 x 3600 + 1 x 60 + 30 = 7290 seconds.
  static constexpr const char* kTwo =
      R"({"notificationInfoList":[{"timer":{"hours":8},"title":"Eight","body":"b1"},)"
      R"({"timer":{"seconds":30,"minutes":1,"hours":2},"title":"Mixed","body":"b2"}]})";
};

TEST_F(PushNotificationTest, PauseQueuesEveryReminderFromThatMomentAndResumeCancelsThem) {
  UseReminders(kTwo);
  LoadChecked();
  ASSERT_EQ(notifications->channels.size(), 1u);
  EXPECT_EQ(notifications->channels[0].id, "channel_id");
  EXPECT_EQ(notifications->channels[0].name, "Notification Channel");
  EXPECT_EQ(notifications->channels[0].description, "Reminder notifications");
  EXPECT_EQ(notifications->channels[0].importance, 3);

  H().log().Clear();
  // The handler reads the clock itself at some point during the pause. Taking the time on both
  // sides gives bounds for the fire time, which could not be matched exactly.
  const auto before = engine::WallClock::now();
  engine::Application::SetPaused(true);
  const auto after = engine::WallClock::now();
  ASSERT_EQ(notifications->pending.size(), 2u);
  const auto& eight = notifications->pending[0];
  EXPECT_EQ(eight.channel, "channel_id");
  EXPECT_EQ(eight.notification.title, "Eight");
  EXPECT_EQ(eight.notification.text, "b1");
  EXPECT_GE(eight.notification.fireTime, before + 8h);
  EXPECT_LE(eight.notification.fireTime, after + 8h);
  EXPECT_GE(notifications->pending[1].notification.fireTime, before + 7290s);
  EXPECT_EQ(H().log().Count("Start notification queued."), 2u);

  engine::Application::SetPaused(false);
  EXPECT_TRUE(notifications->pending.empty());
  EXPECT_EQ(H().log().Count("Start notification cancelled."), 2u);
}

TEST_F(PushNotificationTest, PauseAndResumeWithinOneFrameLeaveNothingQueued) {
  UseReminders(kTwo);
  LoadChecked();
  // Both events carry time 0, so one step handles them in line order, the pause first and then the
  // resume.
  H().runtime().GetSubsystem<engine::ScriptedInput>().Add(
      engine::ScriptedInput::Parse("{\"t\":0,\"pause\":true}\n{\"t\":0,\"pause\":false}\n", "life"));
  H().log().Clear();
  H().Step();
  // The two queued lines prove that the pause was handled, so the empty list below is the work of
  // the resume.
  EXPECT_EQ(H().log().Count("Start notification queued."), 2u);
  EXPECT_TRUE(notifications->pending.empty());
  EXPECT_FALSE(engine::Application::isPaused());
}

TEST_F(PushNotificationTest, SwitchedOffOrEmptyListsScheduleAndCancelNothing) {
  for (const char* values : {"off", "empty"}) {
    SCOPED_TRACE(values);
    const bool off = std::string(values) == "off";
    // The first case turns the switch off and leaves the scene's own list in place; the second
    // leaves the switch alone and supplies a list with no entries.
    remote->active = off ? std::map<std::string, std::string>{{"IsLocalPushNotification", "0"}}
                         : std::map<std::string, std::string>{{"PushNotificationDefinition", R"({"notificationInfoList":[]})"}};
    if (off) LoadChecked();
    else Reload();
    // An entry the handler did not queue itself. A resume that cancelled everything without
    // checking would remove it.
    notifications->pending.push_back({{"Earlier", "x", engine::WallClock::now()}, "channel_id"});
    const int cancels = notifications->cancelCount;
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(notifications->pending.size(), 1u) << "what was queued before stays";
    EXPECT_EQ(notifications->cancelCount, cancels);
    // The next round pushes its own entry and again expects exactly one.
    notifications->pending.clear();
  }
}

TEST_F(PushNotificationTest, TheRemoteListReplacesTheScenesAndAWrongShapeKeepsIt) {
  LoadChecked();
  auto* scene = Handler().PushNotificationDefinition();
  ASSERT_NE(scene, nullptr);
  ASSERT_FALSE(scene->NotificationInfoList().empty()) << "the scene has its own reminders";

  UseReminders(kTwo);
  Reload();
  ASSERT_EQ(Handler().PushNotificationDefinition()->NotificationInfoList().size(), 2u);
  EXPECT_EQ(Handler().PushNotificationDefinition()->NotificationInfoList()[1].Seconds(), 7290);

  // The list is an object here where an array is expected.
  UseReminders(R"({"notificationInfoList":{"title":"x"}})");
  H().log().Clear();
  Reload();
  // Comparing addresses shows that the handler is back on the scene's definition and has not kept
  // the two reminders from the reload before.
  EXPECT_EQ(Handler().PushNotificationDefinition(), scene);
  EXPECT_EQ(H().log().Count("notification list not replaced"), 1u);
}

TEST_F(PushNotificationTest, TheDebugLabelListsTheSwitchThenEachDelayWithItsTitle) {
  UseReminders(R"({"notificationInfoList":[{"timer":{"seconds":60},"title":"Daily","body":"b"}]})");
  LoadChecked();
  auto& go = engine::GameObject::Create("Notice");
  auto& label = go.AddComponent<engine::TextLabel>();
  go.AddComponent<Tavo::HyperCasualGame::PushNoticeUI>();
  H().Step();
  // The delay is printed in seconds and joined to the title without a space, on a line below the
  // switch.
  EXPECT_EQ(label.text(), "True\n60Daily");
}

}  // namespace
