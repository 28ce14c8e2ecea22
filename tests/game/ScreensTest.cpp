// The game's screens on the game scene: the gold counter, the stage HUD, the options menu with
// its settings buttons, the panels of a stage's turns and the score pop-ups.
#include <gtest/gtest.h>

#include "character/PlayerCollision.h"
#include "character/PlayerController.h"
#include "engine/audio/AudioListener.h"
#include "engine/reflect/JsonUtility.h"
#include "transition/SceneHandler.h"
#include "helper/StringHelper.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "effects/PopUpTMP.h"
#include "pool/SpawnablePool.h"
#include "setting/OptionSelection.h"
#include "setting/SettingHandler.h"
#include "setting/TextureChange.h"
#include "GameFixture.h"
#include "ui/EmojiHandler.h"
#include "ui/ProgressBar.h"
#include "effects/ScoreSet.h"
#include "goal/RouletteStop.h"
#include "shop/SilhouetteHandler.h"
#include "goal/NormalButton_FlowOfCoins.h"
#include "ui/UIFromPoolToEndRandom.h"
#include "ui/UIHandler.h"

namespace gametest {
namespace {

using Tavo::HyperCasualGame::UI::UIHandler;

// Checks the screens as the player meets them: tests tap screen spots or call the UI handler, step
// the clock, and read texts, sprites, colours and active flags from scene objects found by path.
// This first test needs no scene, because the gold text comes from a static function. The others
// share a fixture with short ways to the labels, the handler and the spots of the options menu.
// Timed changes are checked shortly before and after they should end, and settings are followed on
// into the store, the audio listener and the reloaded scene.
TEST(GoldText, GroupsDigitsInThreesFromTheRightAndKeepsTheSignWithThem) {
  // The cases sit at the edge of a group: 999 needs no blank and 1000 needs the first. With -123 a
  // count that took the sign for a digit would give "- 123".
  struct Case {
    int gold;
    const char* text;
  } cases[] = {{0, "0"},      {999, "999"},       {1000, "1 000"},       {1234567, "1 234 567"},
               {-123, "-123"}, {-1234, "-1 234"}, {-1234567, "-1 234 567"}};
  for (auto& c : cases) EXPECT_EQ(UIHandler::GoldText(c.gold), c.text) << c.gold;
}

class ScreensTest : public GameSceneTest {
 protected:
  // The audio pause is process-wide: the next test starts unmuted.
  ~ScreensTest() override { engine::AudioListener::SetPause(false); }
  engine::TextLabel& Label(const std::string& path) { return *Find(path).GetComponent<engine::TextLabel>(); }
  UIHandler& Ui() { return *Find("UI").GetComponent<UIHandler>(); }
  std::string Gold() { return Label("GoldCounter/Gold/Amount").text(); }
  // Screen spots (top-left pixels) of the options menu: the gear, then each option below it.
  static constexpr float kMenuX = 965, kGearY = 115;
  static float OptionY(int step) { return kGearY + 150.0f * step; }  // Music 2, Sound 3, Vibration 4, shop 5
  void TapAt(float x, float y) {
    H().Tap(x, y);
    H().Step();
  }
};

TEST_F(ScreensTest, TheCounterShowsTheSavedGoldAndRollsFromWhatItShows) {
  engine::PlayerPrefs::SetInt("Gold", 1234);
  LoadToStageStart();
  EXPECT_EQ(Gold(), "1 234");

  Ui().SetGold(2234, 1.0f);
  H().StepSeconds(0.5);
  const int halfway = std::stoi(Tavo::Helper::StringHelper::RemoveAllWhiteSpaces(Gold()));
  EXPECT_NEAR(halfway, 1734, 30);
  // A second change mid-roll starts from the value shown, not from the old target.
  Ui().SetGold(0, 1.0f);
  H().Step();
  const int next = std::stoi(Tavo::Helper::StringHelper::RemoveAllWhiteSpaces(Gold()));
  EXPECT_LT(next, halfway);
  EXPECT_GT(next, halfway - 100);
  H().StepSeconds(1.1);
  EXPECT_EQ(Gold(), "0");

  // What the label shows is read back without its blanks; text that is no number counts as 0.
  Label("GoldCounter/Gold/Amount").SetText("12 345");
  Ui().SetGold(12345, 0.0f);
  EXPECT_EQ(Gold(), "12 345");
  Label("GoldCounter/Gold/Amount").SetText("lots");
  Ui().SetGold(100, 10.0f);
  H().Step();
  EXPECT_LT(std::stoi(Gold()), 5);
}

TEST_F(ScreensTest, TheProgressBarReadsTheStagesAndMovesItsIconTowardsTheGoal) {
  engine::PlayerPrefs::SetInt("Stage", 0);
  LoadToStageStart();
  // Gives the bar time to set itself up, which IsInitialized confirms below.
  H().StepSeconds(0.6);
  EXPECT_EQ(Label("UI/ProgressBarPanel/Bar/Current/Label").text(), "1");
  EXPECT_EQ(Label("UI/ProgressBarPanel/Bar/Next/Label").text(), "2");
  auto& bar = *Find("UI/ProgressBarPanel").GetComponent<Tavo::HyperCasualGame::UI::ProgressBar>();
  EXPECT_TRUE(bar.IsInitialized());

  // From 100 away: at the start, half way, at and past the goal, pushed back beyond the start;
  // the bar's disregarded height never counts.
  engine::Transform& icon = Find("UI/ProgressBarPanel/Bar/PlayerIcon").transform();
  const engine::Vector3 from(-100, 0, 0), to(100, 0, 0), goal(0, 0, 100);
  struct Case {
    engine::Vector3 player;
    float x;
  } cases[] = {{{0, 0, 0}, -100}, {{0, 0, 50}, 0}, {{0, 0, 100}, 100}, {{0, 0, 130}, 40},
               {{0, 0, -40}, -100}, {{0, 30, 50}, 0}};
  for (auto& c : cases) {
    // The share of the way is 1 - distance / 100, kept from going below 0. At z = 50 this is 0.5,
    // so x = 0. At z = 130 the goal is 30 away again, the share is 0.7 and x = -100 + 0.7 * 200 =
    // 40. At z = -40 the share would be -0.4 and is held at 0. Counting the height of 30 in the
    // last case would put the icon at about -17.
    bar.MoveIcon(icon, c.player, goal, 100.0f, from, to);
    EXPECT_NEAR(icon.localPosition().x, c.x, 1e-3f) << c.player.y << "," << c.player.z;
  }
}

TEST_F(ScreensTest, ThePlayerIconSlidesAlongTheBarAsTheStageIsPlayed) {
  LoadToStageStart();
  H().StepSeconds(0.6);
  engine::Transform& icon = Find("UI/ProgressBarPanel/Bar/PlayerIcon").transform();
  const float start = icon.localPosition().x, end = Find("UI/ProgressBarPanel/Bar/GoalIcon").transform().localPosition().x;
  // This first tap starts the stage; those in the loop keep the player moving.
  H().Tap(540, 1400);
  float last = start;
  for (int hop = 0; hop < 6; ++hop) {
    H().StepSeconds(0.5);
    H().Tap(540, 1400);
    // The icon may stand still during a hop but must not slide back.
    EXPECT_GE(icon.localPosition().x, last) << "hop " << hop;
    last = icon.localPosition().x;
  }
  EXPECT_GT(last, start + 0.05f * (end - start)) << "the icon moved on with the player";
  EXPECT_LT(last, end);
}

TEST_F(ScreensTest, TheGearOpensTheMenuAndTheSoundButtonStoresItsSetting) {
  LoadToStageStart();
  auto& menu = *Find("UI/OptionPanel/Menu").GetComponent<Tavo::HyperCasualGame::Setting::OptionSelection>();
  auto& soundIcon = *Find("UI/OptionPanel/Menu/Sound/Icon").GetComponent<engine::Image>();
  // Collapsed and invisible under the gear.
  EXPECT_FLOAT_EQ(soundIcon.color().a, 0.0f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsSFX"));

  TapAt(kMenuX, kGearY);
  EXPECT_TRUE(menu.IsExpanded());
  H().StepSeconds(0.6);
  EXPECT_FLOAT_EQ(soundIcon.color().a, 1.0f);
  EXPECT_TRUE(Find("UI/OptionPanel/Background").activeSelf());
  const engine::Vector3 gear = Find("UI/OptionPanel/Menu/MainButton").transform().localPosition();
  // Sound is the third row below the gear, and 3 * 150 = 450.
  EXPECT_NEAR(Find("UI/OptionPanel/Menu/Sound").transform().localPosition().y, gear.y - 450.0f, 0.5f);
  EXPECT_EQ(Gm().GameState(), GameState::StageStart) << "presses on the menu do not start the stage";

  TapAt(kMenuX, OptionY(3));
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSFX", -1), 0);
  EXPECT_FALSE(Gm().SettingHandler()->IsSFX());
  // Switching the sound off pauses the audio listener, which is shared by the whole process; the
  // fixture's destructor therefore lifts the pause.
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(soundIcon.sprite(), engine::Sprite::Find("SoundOff"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsBGM")) << "only the pressed setting is written";

  // Pressed twice within one frame: off, then on again.
  auto& change = *Find("UI/OptionPanel/Menu/Sound").GetComponent<Tavo::HyperCasualGame::Setting::TextureChange>();
  // The tap above left the setting off, so these two calls switch it on and off again and leave 0.
  // The third call leaves 1. No frame is stepped between them, so each call must take effect at
  // once.
  change.ToggleSprite();
  change.ToggleSprite();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSFX", -1), 0);
  change.ToggleSprite();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSFX", -1), 1);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(soundIcon.sprite(), engine::Sprite::Find("Sound"));

  // Closing slides the options back under the gear and fades them out.
  TapAt(kMenuX, kGearY);
  H().StepSeconds(0.6);
  EXPECT_FALSE(menu.IsExpanded());
  EXPECT_FLOAT_EQ(soundIcon.color().a, 0.0f);
  EXPECT_NEAR(Find("UI/OptionPanel/Menu/Sound").transform().localPosition().y, gear.y, 0.5f);
  EXPECT_FALSE(Find("UI/OptionPanel/Background").activeSelf());
}

TEST_F(ScreensTest, ASettingSwitchedOffIsOffAfterARestart) {
  // "IsSFX" is left out on purpose of this store, and the check below shows that a missing setting
  // reads as on.
  engine::PlayerPrefs::SetInt("IsBGM", 0);
  engine::PlayerPrefs::SetInt("IsVibration", 7);  // anything but 1 reads as off
  LoadToStageStart();
  auto* settings = Gm().SettingHandler();
  EXPECT_FALSE(settings->IsBGM());
  EXPECT_TRUE(settings->IsSFX());
  EXPECT_FALSE(settings->IsVibration());
  H().Step(2);
  EXPECT_EQ(Find("UI/OptionPanel/Menu/Music/Icon").GetComponent<engine::Image>()->sprite(), engine::Sprite::Find("MusicOff"));
  EXPECT_EQ(Find("UI/OptionPanel/Menu/Sound/Icon").GetComponent<engine::Image>()->sprite(), engine::Sprite::Find("Sound"));

  // Now the sound goes off through its button, so the restart has to bring back a value written
  // during play.
  Find("UI/OptionPanel/Menu/Sound").GetComponent<Tavo::HyperCasualGame::Setting::TextureChange>()->ToggleSprite();
  Ui().Restart();
  // The limit of 400 frames leaves room for the restart delay and for the title screen's second
  // after it.
  ASSERT_TRUE(H().StepUntil([this] { return Gm().GameState() == GameState::StageStart; }, 400));
  H().Step(2);
  // Asked for again through Gm(), because the reload has replaced the manager.
  EXPECT_FALSE(Gm().SettingHandler()->IsSFX());
  EXPECT_EQ(Find("UI/OptionPanel/Menu/Sound/Icon").GetComponent<engine::Image>()->sprite(), engine::Sprite::Find("SoundOff"));
}

TEST_F(ScreensTest, TheGuideShowsUntilPlayAndTheGoalBannerHidesItselfAfterTwoSeconds) {
  LoadToStageStart();
  EXPECT_TRUE(Find("UI/GuidePanel").activeSelf());
  EXPECT_EQ(Label("UI/GuidePanel/Plate/Label").text(), "TAP TO PLAY");
  H().Tap(540, 1200);
  H().Step();
  EXPECT_FALSE(Find("UI/GuidePanel").activeSelf());

  // Called on the UI handler directly, so only the panels react and the manager's state plays no
  // part.
  Ui().GoalScreen();
  EXPECT_TRUE(Find("UI/GoalPanel").activeSelf());
  EXPECT_FALSE(Find("UI/OptionPanel").activeSelf());
  EXPECT_FALSE(Find("UI/ProgressBarPanel").activeSelf());
  // The checks at 1.9 s and 2.1 s enclose the two seconds of the banner.
  H().StepSeconds(1.9);
  EXPECT_TRUE(Find("UI/GoalPanel").activeSelf());
  H().StepSeconds(0.2);
  EXPECT_FALSE(Find("UI/GoalPanel").activeSelf());
}

TEST_F(ScreensTest, TheGameOverPanelsRestartButtonReloadsTheSameStage) {
  engine::PlayerPrefs::SetInt("Stage", 2);
  LoadToPlaying();
  // Going past the manager shows the panel without the one-second delay that its own GameOver
  // adds.
  Ui().GameOver();
  H().Step();
  int restarts = 0;
  // Subscribed on the handler of the present scene, before the tap that leads to its replacement.
  Gm().SceneHandler()->OnRestartGame().Subscribe([&] { ++restarts; });
  // The restart button lies 220 pixels below the spot (540, 960).
  TapAt(540, 960 + 220);
  EXPECT_EQ(restarts, 1);
  ASSERT_TRUE(H().StepUntil([this] { return Gm().GameState() == GameState::StageStart; }, 400));
  EXPECT_EQ(Gm().Stage(), 2);
  EXPECT_FALSE(Find("UI/GameOverPanel").activeSelf());
}

TEST_F(ScreensTest, AnEmojiCalledAgainDuringItsFlashEndsOneSecondAfterTheSecondCall) {
  LoadToStageStart();
  auto& image = *Find("UI/Emoji").GetComponent<engine::Image>();
  Ui().EmojiFace(true);
  EXPECT_EQ(image.sprite(), engine::Sprite::Find("Smile"));
  H().StepSeconds(0.3);
  Ui().EmojiFace(false);
  EXPECT_EQ(image.sprite(), engine::Sprite::Find("Sad"));
  // This is 1.2 s after the first call but only 0.9 s after the second. If the first flash still
  // ran to its own end, the image would be gone by now.
  H().StepSeconds(0.9);
  EXPECT_GT(image.color().a, 0.0f);
  H().StepSeconds(0.15);
  EXPECT_FLOAT_EQ(image.color().a, 0.0f);
}

TEST_F(ScreensTest, APickupPopsItsScoreAndAnEmptyScorePopsNothing) {
  LoadToPlaying();
  auto* pool = Tavo::HyperCasualGame::Pool::SpawnablePool::GetPool(Tavo::HyperCasualGame::Pool::PoolType::UI_Score);
  ASSERT_NE(pool, nullptr);
  auto active = [&] {
    int n = 0;
    for (auto* p : pool->GetComponentsInChildren<Tavo::HyperCasualGame::Effects::PopUpTMP>()) n += p->gameObject().activeSelf();
    return n;
  };
  auto& player = *Gm().Player1();
  engine::GameObject& with = H().Create("Pickup");
  with.AddComponent<Tavo::HyperCasualGame::Effects::ScoreSet>();
  engine::GameObject& none = H().Create("Plain");
  none.AddComponent<Tavo::HyperCasualGame::Effects::ScoreSet>();
  engine::JsonUtility::FromJsonOverwrite(R"({"score": "+1"})", *with.GetComponent<Tavo::HyperCasualGame::Effects::ScoreSet>());
  auto* collision = player.GetComponentInParent<engine::Transform>()->GetComponentInChildren<Tavo::HyperCasualGame::Character::PlayerCollision>();
  ASSERT_NE(collision, nullptr);
  collision->GetPickupable(&none.transform());
  EXPECT_EQ(active(), 0);
  collision->GetPickupable(&with.transform());
  ASSERT_EQ(active(), 1);
  for (auto* p : pool->GetComponentsInChildren<Tavo::HyperCasualGame::Effects::PopUpTMP>()) {
    if (p->gameObject().activeSelf()) {
      EXPECT_EQ(p->TmpUI()->text(), "+1");
    }
  }
  H().StepSeconds(1.2);
  EXPECT_EQ(active(), 0) << "the pop-up rises, fades and goes home";
}

}  // namespace
}  // namespace gametest
