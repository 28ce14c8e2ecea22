// Vibration through the vibrator port: the switch, the default duration, the restart.
#include <memory>

#include "../game/GameFixture.h"
#include "engine/platform/FakeVibrator.h"
#include "engine/store/PlayerPrefs.h"
#include "transition/SceneHandler.h"
#include "audio/VibrationHandler.h"

namespace {

using Tavo::HyperCasualGame::Audio::VibrationHandler;

class VibrationTest : public gametest::GameSceneTest {
 protected:
  VibrationTest() : vibrator(std::make_shared<engine::FakeVibrator>()) { engine::Vibrator::SetCurrent(vibrator); }
  void LoadWith(int isVibration) {
    engine::PlayerPrefs::SetInt("IsVibration", isVibration);
    Load();
    H().Step();
  }
  VibrationHandler& Handler() { return *Gm().VibrationHandler(); }
  std::shared_ptr<engine::FakeVibrator> vibrator;
};

TEST_F(VibrationTest, SwitchedOffNothingReachesTheVibrator) {
  LoadWith(0);
  Handler().Vibrate(0, 120);
  Handler().Vibrate(1);
  EXPECT_TRUE(vibrator->durations.empty());
}

TEST_F(VibrationTest, OnItVibratesForTheDurationOrFourHundredMilliseconds) {
  LoadWith(1);
  Handler().Vibrate(0, 120);
  Handler().Vibrate(3);
  EXPECT_EQ(vibrator->durations, (std::vector<std::int64_t>{120, 400}));
}

TEST_F(VibrationTest, TheSteeringTapVibratesForThePickupDuration) {
  engine::PlayerPrefs::SetInt("IsVibration", 1);
  LoadToStageStart();
  H().Tap(540, 1400);
  H().Step();
  ASSERT_EQ(vibrator->durations.size(), 1u);
  EXPECT_GT(vibrator->durations[0], 0);
}

TEST_F(VibrationTest, RestartingTheStageCancelsARunningVibration) {
  LoadWith(1);
  Handler().Vibrate(0, 10000);
  ASSERT_TRUE(vibrator->running);
  Gm().SceneHandler()->RestartGame();
  EXPECT_FALSE(vibrator->running);
  EXPECT_EQ(vibrator->cancelCount, 1);
}

TEST(DesktopVibrator, WritesEachRequestToTheLogAtDebugLevel) {
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(capture);
  engine::DesktopVibrator desktop;
  desktop.Vibrate(250);
  desktop.Cancel();
  engine::Log::RemoveSink(capture);
  auto lines = capture->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Debug);
  EXPECT_EQ(lines[0].text, "vibrator: vibrate 250 ms");
  EXPECT_FALSE(desktop.HasVibrator());
}

}  // namespace
