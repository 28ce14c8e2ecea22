// The stage state machine on the game scene, run headless.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/reflect/JsonUtility.h"
#include "transition/SceneHandler.h"
#include "services/AdServiceInit.h"
#include "shop/SilhouetteHandler.h"
#include "shop/SkinSelect.h"
#include "shop/ShopHandler.h"
#include "stage/StageCollidableDefinitionData.h"
#include "ui/UIFromPoolToEndRandom.h"
#include "ui/UIHandler.h"

namespace {

using engine::ProgressionStatus;
using Event = engine::FakeProgressionAnalytics::Event;
using gametest::GameManager;
using gametest::GameState;
using Tavo::HyperCasualGame::SaveInfo;
using Tavo::HyperCasualGame::Character::Skin::SkinType;
using Tavo::HyperCasualGame::Stage::StageCollidableDefinitionData;

// Drives the game manager through its stage states on the real scene and checks what shows outside
// it: state, panels, analytics events, stored keys and log lines. A test brings the scene to a
// known state with the base fixture's load methods, then steps the manual clock, since delays pass
// only in stepped frames. The helpers here put a chosen stage in place and build stage lists whose
// entries can be told apart. Gm() looks the singleton up at each call and so follows a scene
// reload, while a pointer taken earlier keeps naming the old manager.
class GameManagerTest : public gametest::GameSceneTest {
 protected:
  // Replaces the whole save record in the manager, so gold falls to 0 unless it is passed and the
  // skins and reward flags are reset as well.
  void SetStage(int stage, int gold = 0) {
    Gm().Load(SaveInfo(stage, gold, false, SkinType::Default, false, SkinType::ColaA));
  }
  // A stage list of `n` stages whose one item sits at x = the stage's list index.
  static StageCollidableDefinitionData* StageList(int n) {
    // For n = 2 the text holds two entries with x 0 and x 1. The comma goes in front of each entry
    // but the first, and n = 0 gives an empty list.
    std::string json = R"({"stageCollidableList":[)";
    for (int i = 0; i < n; ++i)
      json += std::string(i ? "," : "") + R"({"savedTransformInfoList":[{"collidableType":1,"position":{"x":)" +
              std::to_string(i) + R"(,"y":0,"z":0}}]})";
    json += "]}";
    return StageCollidableDefinitionData::CreateFromJson(json);
  }
  // Reads back the x that StageList wrote, which is the list index. The result -1 covers both a
  // null and an empty item list, so neither can pass for stage 0.
  static int EntryOf(const std::vector<Tavo::HyperCasualGame::Stage::SavedTransfromInfo>* items) {
    return items && !items->empty() ? static_cast<int>(items->front().Position().x) : -1;
  }
};

TEST_F(GameManagerTest, FreshStoreWaitsOneSecondThenWaitsForTheFirstTap) {
  Load();
  std::vector<std::pair<int, float>> gold;
  // Subscribes between Load and the first frame, because the loaded gold is announced when Start
  // runs and a later subscriber would miss it.
  Gm().OnGetGoldEvent().Subscribe([&](int total, float duration) { gold.emplace_back(total, duration); });
  // The two waits lie on either side of the one-second mark: 0.95 s is still the title screen,
  // 1.05 s is past it.
  H().StepSeconds(0.95);
  EXPECT_EQ(Gm().GameState(), GameState::TitleScreen);
  EXPECT_EQ(Gm().Stage(), 0);
  EXPECT_EQ(Gm().Gold(), 0);
  EXPECT_EQ(Gm().EquippedColaSkinType(), SkinType::ColaA);
  EXPECT_EQ(gold, (std::vector<std::pair<int, float>>{{0, 0.0f}})) << "the counter shows the loaded gold at once";
  EXPECT_FALSE(Find("UI/GuidePanel").activeSelf());
  H().StepSeconds(0.1);
  EXPECT_EQ(Gm().GameState(), GameState::StageStart);
  EXPECT_TRUE(Find("UI/GuidePanel").activeSelf());
  EXPECT_TRUE(Gm().AdServiceInit()->IsBannerShowing());
  EXPECT_EQ(analytics->initializeCount, 1);
  // Events name the stage by its number, not its index: index 0 becomes "Stage001", one added and
  // padded to three digits.
  EXPECT_EQ(analytics->events, (std::vector<Event>{{ProgressionStatus::Start, "Stage001"}}));
  H().StepSeconds(2.0);
  EXPECT_EQ(Gm().GameState(), GameState::StageStart) << "nothing starts without a tap";
}

TEST_F(GameManagerTest, AFingerHeldThroughTheWaitStartsPlayingInTheFirstFrameOfStageStart) {
  Load();
  int started = 0;
  Gm().OnStartPlayingEvent().Subscribe([&] { ++started; });
  // Pressed and not released, so the finger stays down through the whole test.
  H().Press(540, 960);
  H().StepSeconds(0.5);
  EXPECT_EQ(Gm().GameState(), GameState::TitleScreen) << "taps are ignored in the first second";
  // Stops in the first frame that has left the title screen, so the next check proves that
  // StageStart is entered even with the finger already down.
  ASSERT_TRUE(H().StepUntil([&] { return Gm().GameState() != GameState::TitleScreen; }, 60));
  EXPECT_EQ(Gm().GameState(), GameState::StageStart);
  H().Step();
  EXPECT_EQ(Gm().GameState(), GameState::Playing);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(Find("UI/GuidePanel").activeSelf());
  // The finger is still down for these ten frames; the start event must not fire again.
  H().Step(10);
  EXPECT_EQ(started, 1);
}

TEST_F(GameManagerTest, APressOnAButtonOfTheUserInterfaceDoesNotStartTheStage) {
  LoadToStageStart();
  // The option button sits in the top right corner.
  H().Press(965, 115);
  // The finger rests on the button for five frames, and a held press can start the stage in any of
  // them unless the user interface claims it.
  H().Step(5);
  EXPECT_EQ(Gm().GameState(), GameState::StageStart);
  // The release completes the click, which opens the menu.
  H().Release(965, 115);
  H().Step();
  // The menu it opened takes presses over the whole screen until it is closed again.
  H().Tap(965, 115);
  H().Step();
  EXPECT_EQ(Gm().GameState(), GameState::StageStart);
  // A press away from the buttons starts the stage, which shows that the second tap closed the
  // menu and nothing still covers the screen.
  H().Press(540, 1200);
  H().Step();
  EXPECT_EQ(Gm().GameState(), GameState::Playing);
}

TEST_F(GameManagerTest, TheGoalIsEnteredOnceAndNotFromTheEndStates) {
  LoadToPlaying();
  Gm().HitGoal();
  EXPECT_EQ(Gm().GameState(), GameState::Goal);
  EXPECT_TRUE(Gm().IsReachTheEnd());
  EXPECT_TRUE(Find("UIParticleEffect/Confetti").activeSelf());
  EXPECT_TRUE(Find("UI/GoalPanel").activeSelf());
  EXPECT_FALSE(Find("UI/OptionPanel").activeSelf());
  H().StepSeconds(2.1);
  EXPECT_FALSE(Find("UI/GoalPanel").activeSelf()) << "the banner shows for 2 seconds";

  // Moves on to a later end state, from which a second goal must change neither the state nor the
  // panels.
  Gm().SetToEndAnimation();
  // With the banner switched off by hand, only the HitGoal below could make it active again.
  Find("UI/GoalPanel").SetActive(false);
  Gm().HitGoal();
  EXPECT_EQ(Gm().GameState(), GameState::EndAnimation);
  EXPECT_FALSE(Find("UI/GoalPanel").activeSelf());
}

TEST_F(GameManagerTest, GameOverShowsItsPanelASecondLaterAndReportsTheFailure) {
  LoadToPlaying();
  // Index 999 is reported as "Stage1000": three digits are the least width, not a limit.
  SetStage(999);
  // Counted after the events of loading, so the check below measures only what the three GameOver
  // calls add.
  const std::size_t before = analytics->events.size();
  Gm().GameOver();
  EXPECT_EQ(Gm().GameState(), GameState::GameOver);
  EXPECT_FALSE(Gm().IsReachTheEnd());
  EXPECT_EQ(analytics->events.back(), (Event{ProgressionStatus::Fail, "Stage1000"}));
  // The player and every didozi of the swarm meet the fall-out in the same step: one loss.
  Gm().GameOver();
  Gm().GameOver();
  EXPECT_EQ(analytics->events.size(), before + 1);
  // The panel's delay is one second: after 0.9 s it is still hidden, after 1.1 s it is up.
  H().StepSeconds(0.9);
  EXPECT_FALSE(Find("UI/GameOverPanel").activeSelf());
  H().StepSeconds(0.2);
  EXPECT_TRUE(Find("UI/GameOverPanel").activeSelf());
  EXPECT_EQ(Gm().Stage(), 999) << "the same stage is played again";
  Gm().HitGoal();
  EXPECT_EQ(Gm().GameState(), GameState::Goal) << "the goal still counts after a loss";
}

TEST_F(GameManagerTest, TheResultAdvancesTheStageAndReportsTheClear) {
  LoadToPlaying();
  // Index 9 is the tenth stage. Clearing it moves the index to 10, while the event and the log
  // line name the stage just cleared, which is also number 10.
  SetStage(9);
  Gm().ResultScreen(120);
  EXPECT_EQ(Gm().GameState(), GameState::Result);
  EXPECT_TRUE(Gm().IsReachTheEnd());
  EXPECT_EQ(Gm().Stage(), 10);
  EXPECT_EQ(analytics->events.back(), (Event{ProgressionStatus::Complete, "Stage010"}));
  EXPECT_TRUE(H().log().Contains("Stage 10 passed!"));
  EXPECT_TRUE(Find("UI/ResultPanel").activeSelf());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Stage")) << "the new index is saved with the reward";
}

TEST_F(GameManagerTest, IsReachTheEndCoversExactlyTheEndStates) {
  LoadToStageStart();
  EXPECT_FALSE(Gm().IsReachTheEnd());
  Gm().SetToBeforeGoal();
  EXPECT_EQ(Gm().GameState(), GameState::BeforeGoal);
  EXPECT_FALSE(Gm().IsReachTheEnd());
  Gm().SetToEndGoal();
  EXPECT_TRUE(Gm().IsReachTheEnd());
  // Raises the event itself instead of calling RestartGame, so the state change comes from those
  // subscribed to it.
  Gm().SceneHandler()->OnRestartGame().Invoke();
  EXPECT_EQ(Gm().GameState(), GameState::Restart);
  EXPECT_FALSE(Gm().IsReachTheEnd());
  // Restart does not count as an end state, yet it refuses the goal too, so IsReachTheEnd alone
  // cannot decide whether HitGoal applies.
  Gm().HitGoal();
  EXPECT_EQ(Gm().GameState(), GameState::Restart);
}

TEST_F(GameManagerTest, StagesPastTheEndRepeatFromTheGivenStage) {
  Load();
  // Checks once that the generated text can be read; a null list would otherwise show up below
  // only as wrong entries.
  ASSERT_NE(StageList(10), nullptr);
  struct Case {
    int repeatFrom, stage, entry;
    bool random;
  };
  // With ten stages, repeating from stage 3 cycles through indexes 2 to 9, eight stages. Stage 10
  // gives 2 + 0 % 8 = 2, stage 17 gives 2 + 7 % 8 = 9, and stage 18 gives 2 + 8 % 8 = 2 again.
  // Repeating from 10 leaves a cycle of one, so stage 12 gives 9.
  const Case cases[] = {{3, 0, 0, false}, {3, 9, 9, false},  {3, 10, 2, true}, {3, 17, 9, true},
                        {3, 18, 2, true}, {1, 10, 0, true},  {1, 25, 5, true}, {10, 12, 9, true},
                        // a start before the first stage counts as the first stage
                        {0, 10, 0, true},  {0, 19, 9, true},  {-5, 10, 0, true}, {-5, 25, 5, true}};
  for (const Case& c : cases) {
    Load();
    Gm().ReplaceCollidableDefinitionData(StageList(10));
    // Sets the one field named in the text; the list put in on the line before stays, as the count
    // of 10 below confirms.
    engine::JsonUtility::FromJsonOverwrite(R"({"repeatFromStage":)" + std::to_string(c.repeatFrom) + "}", Gm());
    SetStage(c.stage);
    EXPECT_EQ(Gm().StageCount(), 10);
    EXPECT_EQ(EntryOf(Gm().GetStageCollidable()), c.entry) << "stage " << c.stage << " from " << c.repeatFrom;
    EXPECT_EQ(Gm().IsRandomStage(), c.random) << c.stage;
    // CurrentStage is the plain remainder and ignores the repeat start: stage 17 gives 7 although
    // the entry laid out is 9.
    EXPECT_EQ(Gm().CurrentStage(), c.stage % 10);
  }
  EXPECT_TRUE(H().log().Contains("Stage index  2"));
}

TEST_F(GameManagerTest, AnIndexOutsideTheListGivesNothing) {
  Load();
  Gm().ReplaceCollidableDefinitionData(nullptr);
  EXPECT_EQ(Gm().GetStageCollidable(), nullptr) << "no stage list";
  Gm().ReplaceCollidableDefinitionData(StageList(3));
  // An index passed in is not wrapped as the running stage is: with three stages 0 to 2 are valid,
  // and 3 gives null instead of starting over.
  EXPECT_EQ(EntryOf(Gm().GetStageCollidable(2)), 2);
  EXPECT_EQ(Gm().GetStageCollidable(3), nullptr);
  EXPECT_EQ(Gm().GetStageCollidable(-1), nullptr);
}

TEST_F(GameManagerTest, RemoteStageTextReplacesTheListUnlessItCannotBeRead) {
  Load();
  // The second entry has no item list at all and still counts as a stage.
  Gm().UpdateCollidableDefinitionData(R"({"stageCollidableList":[{"savedTransformInfoList":[]},{}]})");
  EXPECT_EQ(Gm().StageCount(), 2);
  // Text that cannot be read leaves the former list in place, so the count stays 2.
  Gm().UpdateCollidableDefinitionData("{not json");
  EXPECT_EQ(Gm().StageCount(), 2);
}

TEST_F(GameManagerTest, GoldChangesAreAnnouncedAndSavedOnRequest) {
  LoadToStageStart();
  std::vector<std::pair<int, float>> gold;
  // Subscribed after the stage start, so the announcement of the loaded gold is not among the
  // recorded pairs.
  Gm().OnGetGoldEvent().Subscribe([&](int total, float duration) { gold.emplace_back(total, duration); });
  Gm().AddGold(500, 1.0f, false);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Gold"));
  // A negative amount spends gold: 500 - 120 = 380. Subscribers get the new total, not the change.
  Gm().AddGold(-120, 1.0f, true);
  EXPECT_EQ(Gm().Gold(), 380);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), 380);
  EXPECT_EQ(gold, (std::vector<std::pair<int, float>>{{500, 1.0f}, {380, 1.0f}}));
}

// Gold lives in the store's int: a win near its top saturates there, a spend never goes below 0.
TEST_F(GameManagerTest, GoldSaturatesAtTheStoresRangeAndNeverGoesBelowZero) {
  engine::PlayerPrefs::SetInt("Gold", 2147483640);
  LoadToStageStart();
  ASSERT_EQ(Gm().Gold(), 2147483640);
  Gm().AddGold(5000, 0, true);
  EXPECT_EQ(Gm().Gold(), 2147483647);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), 2147483647);
  Gm().AddGold(2147483647, 0, true);
  EXPECT_EQ(Gm().Gold(), 2147483647);
  Gm().AddGold(-2147483647, 0, true);
  Gm().AddGold(-2147483647, 0, true);
  EXPECT_EQ(Gm().Gold(), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), 0);
}

TEST_F(GameManagerTest, TheNextStageLoadsTheAdvancedIndexAfterAnInterstitial) {
  // Every progression reward taken: the coin flight leads to the next stage.
  engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 100);
  // The stored index has to be there before the scene's first frame, because the manager then
  // chooses what the end of the coin flight leads to.
  LoadToPlaying();
  Gm().ResultScreen(40);
  // Saving the gold writes the advanced stage index along with it. Without this save the reload
  // would read stage 0 again.
  Gm().AddGold(40, 0.5f, true);
  Tavo::Ads::AdServiceInit* ads = Gm().AdServiceInit();
  // Raises the end of the coin flight by hand, so no coins need to fly; the one-second delay
  // counts from here.
  Gm().UIHandler()->IconHandler()->OnFinishSpawn().Invoke();
  H().StepSeconds(0.9);
  EXPECT_EQ(ads->InterstitialRequests(), 0);
  H().StepSeconds(0.2);
  EXPECT_EQ(ads->InterstitialRequests(), 1);
  EXPECT_EQ(Gm().GameState(), GameState::Restart);
  // Kept only to be compared with the singleton. The reload replaces the manager, so this pointer
  // must not be followed afterwards.
  GameManager* old = &Gm();
  ASSERT_TRUE(H().StepUntil([&] { return GameManager::sSingleton() != old; }, 90));
  // One frame lets Start run in the new scene, which loads the save and reports the start of stage
  // 2.
  H().Step();
  EXPECT_EQ(Gm().Stage(), 1);
  EXPECT_EQ(Gm().Gold(), 40);
  EXPECT_EQ(Gm().GameState(), GameState::TitleScreen);
  EXPECT_EQ(Gm().AdServiceInit(), ads) << "the ad service lives for the whole run";
  EXPECT_EQ(analytics->events.back(), (Event{ProgressionStatus::Start, "Stage002"}));
}

TEST_F(GameManagerTest, ARestartWhilePausedStillReloadsAfterOneRealSecond) {
  LoadToPlaying();
  // A time scale of 0 stops game time, so the restart delay and the fade must run on unscaled time
  // or the reload would never come.
  Gm().TimeScalePause(true);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Find("GameManager/LevelChanger/Fader").GetComponent<engine::Animator>()->updateMode(),
            engine::AnimatorUpdateMode::UnscaledTime);
  GameManager* old = &Gm();
  Gm().SceneHandler()->RestartGame();
  EXPECT_EQ(Gm().GameState(), GameState::Restart);
  H().StepSeconds(0.9);
  EXPECT_EQ(GameManager::sSingleton(), old);
  H().StepSeconds(0.2);
  ASSERT_NE(GameManager::sSingleton(), old);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Gm().Stage(), 0);
  // The title screen's second passes again only because the reload set the time scale back to 1.
  H().StepSeconds(1.1);
  EXPECT_EQ(Gm().GameState(), GameState::StageStart) << "the new scene runs on game time again";
}

class ProgressionTest : public GameManagerTest {
 protected:
  // The shop's unlock order holds two skins.
  void LoadWithUnlockOrder() {
    auto order = std::make_unique<Tavo::HyperCasualGame::Shop::SkinSelect>();
    engine::JsonUtility::FromJsonOverwrite(R"({"skinTypeList":[1000,1001]})", *order);
    engine::Assets::RegisterAsset("TestUnlockOrder", std::move(order));
    Load();
    engine::JsonUtility::FromJsonOverwrite(R"({"unlockSkinSelect":"TestUnlockOrder"})", *Gm().ShopHandler());
  }
};

TEST_F(ProgressionTest, AStoredIndexPastTheListIsRewrittenAndThePlainPathUsed) {
  engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 5);
  engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", 0.7f);
  LoadWithUnlockOrder();
  H().Step();
  // The list holds two skins, so 5 is cut to 2, the list's size, which means that nothing is left
  // to unlock. The partial value 0.7 is dropped with it.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ProgressionRewardSkinIndex"), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("ProgressionRewardSkinValue"), 0.0f);
  // Exactly one handler waits for the coin flight and none for the panel's button, since the panel
  // is never shown on this path.
  EXPECT_EQ(Gm().UIHandler()->IconHandler()->OnFinishSpawn().SubscriberCount(), 1u);
  EXPECT_EQ(Gm().UIHandler()->SilhouetteHandler()->OnButtonPress().SubscriberCount(), 0u);
}

TEST_F(ProgressionTest, ARewardedUnlockSkipsTheInterstitialAndTheDelay) {
  LoadWithUnlockOrder();
  H().Step();
  auto* silhouette = Gm().UIHandler()->SilhouetteHandler();
  EXPECT_EQ(silhouette->OnButtonPress().SubscriberCount(), 1u);
  Gm().UIHandler()->IconHandler()->OnFinishSpawn().Invoke();
  // The panel does not open within the event; it follows after a delay of about a second.
  EXPECT_FALSE(silhouette->gameObject().activeSelf());
  H().StepSeconds(1.1);
  EXPECT_TRUE(silhouette->gameObject().activeSelf()) << "the progression panel follows the coin flight";

  // The argument marks a rewarded unlock. The state changes within this call, before any frame is
  // stepped.
  silhouette->NextStage(true);
  EXPECT_EQ(Gm().GameState(), GameState::Restart) << "no delay after the panel's button";
  EXPECT_EQ(Gm().AdServiceInit()->InterstitialRequests(), 0);
}

TEST_F(GameManagerTest, ASecondManagerInTheSceneRemovesItself) {
  Load();
  GameManager* first = &Gm();
  engine::GameObject& extra = H().Create("Extra");
  extra.AddComponent<GameManager>();
  EXPECT_EQ(GameManager::sSingleton(), first);
  // By the next frame the whole extra object is gone, not just its second manager.
  H().Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Find("Extra"), nullptr);
  H().StepSeconds(1.1);
  EXPECT_EQ(Gm().GameState(), GameState::StageStart) << "its removal stops nothing of the first";
}

TEST_F(GameManagerTest, TheScreenStaysAwakeAndDesktopKeepsItsFrameRate) {
  Load();
  EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  // Set before Load, because the frame rate is chosen while the scene is built; no frame is
  // stepped before the checks.
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  Load();
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
  // The platform is set for the whole process, so without this line later tests would run as
  // Android.
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
}

}  // namespace
