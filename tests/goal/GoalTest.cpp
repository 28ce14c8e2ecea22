// The end of a stage: the eruption's impulse, the camera's glides and coin count, and the goal
// sequence played on the game scene from the landing to the result screen.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "camera_view/CameraHandler.h"
#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/FakeAdMediation.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"
#include "goal/ColaDidozi.h"
#include "goal/GoalController.h"
#include "goal/PanelController.h"
#include "goal/RadialMultiplierLength.h"
#include "goal/RouletteStop.h"
#include "stage/SavedTransformSpawner.h"
#include "goal/NormalButton_FlowOfCoins.h"
#include "ui/UIFromPoolToEndRandom.h"
#include "shop/SilhouetteHandler.h"
#include "ui/UIHandler.h"

namespace {

using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;
using Tavo::HyperCasualGame::CameraView::CameraHandler;
using Tavo::HyperCasualGame::Goal::GoalController;
using Tavo::HyperCasualGame::Goal::MinigameMultiplier;
using Tavo::HyperCasualGame::Goal::RadialMultiplierLength;
using Tavo::HyperCasualGame::Goal::RouletteStop;

// Tests the end of a stage on two levels. The first tests put single components into an empty
// scene and check their arithmetic against tables. The later ones load the whole game scene, wait
// for the stage to start, place the character just past the goal line and step frames while the
// game state moves through EndAnimation to Result. What happened on the way is read from the
// harness log, the panels and the stored values. The last fixture adds a fake ad network, which
// has to be in place before the scene loads.
TEST(Eruption, ImpulseGrowsWithTheDidoziUpToTheCap) {
  engine::testing::Harness h;
  h.NewScene();
  auto& goal = h.Create("Goal").AddComponent<GoalController>();
  struct Case {
    int didozi;
    float j;
  } cases[] = {{0, 40}, {1, 140}, {5, 540}, {6, 600}, {1000, 600}, {-3, 40}};
  // The impulse is 40 plus 100 for each didozi, held at 600: five give 540, six would give 640 and
  // are cut to 600. The test itself raises -3 to 0, so JumpForce is not given a negative count
  // here.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(goal.JumpForce(std::max(c.didozi, 0)), c.j) << c.didozi;
  for (int m = 0; m < 2000; m += 7) EXPECT_LE(goal.JumpForce(m), goal.MaxJumpForce());
}

TEST(CameraRig, CoinsAreThePeakTimesBothMultipliersTruncated) {
  struct Case {
    float peak, score;
    int multiplyBy, coins;
  } cases[] = {{12.7f, 1, 1, 12}, {12.7f, 1, 3, 38}, {12.7f, 1, 10, 127}, {12.7f, 1.5f, 2, 38},
               {7.9f, 1, 1, 7},   {-0.5f, 1, 1, 0},  {0.0f, 1, 5, 0},
               // A payout is never negative and saturates at the store's int.
               {12.7f, 1e9f, 1, 2147483647}, {12.7f, -5, 1, 0}, {3e38f, 3e38f, 10, 2147483647},
               {std::numeric_limits<float>::quiet_NaN(), 1, 1, 0}, {12.7f, 1, -10, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CameraHandler::CoinsFor(c.peak, c.score, c.multiplyBy), c.coins) << c.peak << " x" << c.multiplyBy;
}

TEST(CameraRig, ForceOffsetStepsAtItsBounds) {
  struct Case {
    float force, offset;
  } cases[] = {{0.0f, 0}, {0.1f, 0}, {0.15f, 0.015f}, {0.2f, 0.015f}, {0.3f, 0.035f}, {0.95f, 0.105f},
               {1.0f, 0.105f}, {1.01f, 0}, {100.0f, 0}};
  // A band includes its upper bound: 0.2 still gives the 0.015 of 0.15, and 1.0 the 0.105 of 0.95.
  // Above 1 the offset drops back to 0 instead of staying at its largest.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CameraHandler::GetForceOffset(c.force), c.offset) << c.force;
}

TEST(CameraRig, GlidesAreCappedAndClimbOnlyAfterThirtyOne) {
  engine::testing::Harness h;
  h.NewScene();
  auto& rig = h.Create("Rig").AddComponent<CameraHandler>();
  // The second argument runs from nothing to far beyond a normal value, so that the upper limit on
  // the length and the lower limit on the duration both have to hold at the extremes.
  for (float m : {0.0f, 1.0f, 500.0f, 100000.0f}) {
    auto glide = rig.ComputeGlide(0.5f, m, 0);
    EXPECT_LE(glide.length, 20.0f) << m;
    EXPECT_GE(glide.duration, 0.1f) << m;
  }
  // With these inputs the length sits at its cap of 20. The same 0.00105 is added to the upward
  // part and taken from the duration, giving 1.00105 and 0.29895.
  auto base = rig.ComputeGlide(100.0f, 3.0f, 0);
  EXPECT_FLOAT_EQ(base.length, 20.0f);
  EXPECT_NEAR(base.direction.y, 1.0f + 0.00105f, 1e-6f);
  EXPECT_FLOAT_EQ(base.duration, 0.3f - 0.00105f);
  // The third argument switches the direction between 30 and 31: up to 30 the glide still moves
  // forward along z, from 31 on it has no forward part left.
  EXPECT_EQ(rig.ComputeGlide(100.0f, 3.0f, 30).direction.z, 1.0f);
  EXPECT_EQ(rig.ComputeGlide(100.0f, 3.0f, 31).direction.z, 0.0f);
}

TEST(Roulette, TheNeedleReadsZeroToOneOverItsSwingAndASectorEdgeBelongsBelow) {
  engine::testing::Harness h;
  h.NewScene();
  auto& panel = h.Create("Roulette");
  auto& wheel = h.Create("Wheel").AddComponent<RadialMultiplierLength>();
  wheel.transform().SetParent(&panel.transform());
  auto& needle = h.Create("Needle").AddComponent<RouletteStop>();
  needle.transform().SetParent(&panel.transform());

  struct Angle {
    float z, value;
  } angles[] = {{90, 0}, {45, 0.25f}, {0, 0.5f}, {-45, 0.75f}, {-90, 1}};
  // The reading is (90 - z) / 180, so 45 degrees gives 0.25 and -45 gives 0.75. The tolerance
  // allows for rounding in the stored rotation.
  for (const auto& a : angles) {
    needle.transform().SetLocalEulerAngles({0, 0, a.z});
    EXPECT_NEAR(needle.GetCurrentRadialValue(), a.value, 1e-4f) << a.z;
  }

  EXPECT_EQ(wheel.GetMultiplication(0.5f), 1) << "no sectors: the plain count";
  std::vector<MinigameMultiplier> sectors;
  // The numbers are upper bounds in rising order, so a sector starts where the one before it ends.
  // The image is left empty because the lookup works without it.
  for (auto [bound, m] : {std::pair{0.2f, 2}, {0.4f, 3}, {0.6f, 5}, {0.8f, 3}, {1.0f, 2}})
    sectors.push_back({{}, bound, m});
  wheel.SetMinigameMultiplierList(sectors);
  struct Value {
    float v;
    int m;
  } values[] = {{0, 2}, {0.2f, 2}, {0.2001f, 3}, {0.4f, 3}, {0.5f, 5}, {0.6f, 5}, {0.61f, 3}, {1.0f, 2}, {1.01f, 1}};
  // A value equal to a bound stays in the sector below: 0.2 pays 2 and 0.2001 pays 3. Past the
  // last bound, at 1.01, the result falls back to 1.
  for (const auto& c : values) EXPECT_EQ(wheel.GetMultiplication(c.v), c.m) << c.v;
}

// The first stage of the game scene, with the character put at the goal.
class GoalSequence : public ::testing::Test {
 protected:
  // The store is opened in memory before the scene loads, so the stage and gold start from an
  // empty store and nothing outlives the test. On return the stage is running and the character
  // holds one didozi.
  void SetUp() override {
    engine::PlayerPrefs::Open(":memory:");
    h.LoadSceneFile("content/scenes/Game.scene.json");
    h.Step(2);
    gm = GameManager::sSingleton();
    ASSERT_NE(gm, nullptr);
    pc = gm->Player1();
    ASSERT_TRUE(h.StepUntil([this] { return gm->GameState() == GameState::StageStart; }, 200));
    // The stage waits in StageStart for a touch; the next wait then runs until the first didozi
    // has been collected.
    h.Tap(540, 1400);
    ASSERT_TRUE(h.StepUntil([this] { return pc->DidoziCollected() == 1; }, 200));
    goal = engine::GameObject::FindObjectOfType<GoalController>();
    ASSERT_NE(goal, nullptr);
  }
  void TearDown() override { engine::PlayerPrefs::Close(); }

  // Just past the goal line, as a landing hop comes down.
  void LandPastTheLine(int didozi) {
    // SetUp leaves the character with one didozi, so only the difference is added: asking for 6
    // collects 5 more, and asking for 1 collects none.
    if (didozi > 1) pc->CollectCoin(didozi - 1, Tavo::Helper::ArithmeticOperator::Addition);
    const engine::Vector3 line = goal->transform().position();
    pc->transform().SetPosition({0, 1.0f, line.z + 1.5f});
    pc->RgBody()->SetVelocity({0, 0, 1});
    // The goal is reported directly, so the sequence does not depend on the character crossing a
    // trigger at the line.
    gm->HitGoal();
  }

  engine::testing::Harness h;
  GameManager* gm = nullptr;
  Tavo::HyperCasualGame::Character::PlayerController* pc = nullptr;
  GoalController* goal = nullptr;
};

TEST_F(GoalSequence, OneDidoziGlidesIntoTheMouthAndStillErupts) {
  LandPastTheLine(1);
  // The waits follow the sequence one state at a time, so the first one to run out of steps shows
  // where it got stuck.
  ASSERT_TRUE(h.StepUntil([this] { return pc->IsGoalHitGround(); }, 300));
  engine::Transform* mouth = goal->ColaDidozi()->MoveToArea();
  // The glide starts after the camera's first move and a second more.
  ASSERT_TRUE(h.StepUntil([&] {
    return engine::Vector3::Distance(pc->transform().position(), mouth->position()) < 0.6f;
  }, 600));
  ASSERT_TRUE(h.StepUntil([this] { return gm->GameState() == GameState::EndAnimation; }, 600));
  EXPECT_EQ(goal->BubbleCount(), 1);
  // Counting the log lines, rather than looking for one, also catches a sound that is played
  // twice.
  EXPECT_EQ(h.log().Count("audio: SfxBottleSwell"), 1u);
  EXPECT_EQ(h.log().Count("audio: SfxEruption"), 1u);
  ASSERT_TRUE(h.StepUntil([this] { return gm->GameState() == GameState::Result; }, 1800));
  EXPECT_EQ(h.log().Count("highest point "), 1u);
  EXPECT_EQ(h.log().Count("Stage 1 passed!"), 1u);
  EXPECT_EQ(gm->Stage(), 1);
}

TEST_F(GoalSequence, TheFunnelIsKnockedOffSpinningAndLeavesTheBottle) {
  LandPastTheLine(3);
  engine::Transform* funnel = goal->ColaDidozi()->Funnel();
  ASSERT_TRUE(h.StepUntil([this] { return gm->GameState() == GameState::EndAnimation; }, 1200));
  EXPECT_EQ(funnel->parent(), nullptr);
  h.Step(2);  // impulses show in the velocity after the next physics step
  auto* body = funnel->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The goal's jump for three didozi on a body of mass 1: half of it along +x, all of it upward
  // (less a step of gravity), and a turn about the vertical axis.
  const engine::Vector3 v = body->velocity();
  EXPECT_GT(v.y, 0.9f * goal->JumpForce(3));
  EXPECT_NEAR(v.x / v.y, 0.5f, 0.05f);
  EXPECT_GT(body->angularVelocity().y, 0.0f);
  engine::Rigidbody* burst = goal->ColaDidozi()->HighestBurstRgBody();
  EXPECT_TRUE(burst->gameObject().activeSelf());
  EXPECT_GT(burst->velocity().y, 0.0f);

  // The panels the burst rose past light in order; the ones above its peak stay grey.
  ASSERT_TRUE(h.StepUntil([this] { return gm->GameState() == GameState::Result; }, 1200));
  auto* panels = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::Goal::PanelController>();
  ASSERT_NE(panels, nullptr);
  EXPECT_TRUE(panels->IsLit(0));
  EXPECT_FALSE(panels->IsLit(11));
  int lit = 0;
  while (panels->IsLit(lit)) ++lit;
  for (int i = lit; i < 12; ++i) EXPECT_FALSE(panels->IsLit(i)) << i;
}

// The column's height marks are far-off numbers behind the HUD until the goal is reached.
TEST_F(GoalSequence, TheHeightMarksShowOnlyFromTheGoalOn) {
  auto* panels = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::Goal::PanelController>();
  ASSERT_NE(panels, nullptr);
  engine::Transform* marks = panels->transform().Find("Panels/Marks");
  ASSERT_NE(marks, nullptr);
  auto labels = marks->gameObject().GetComponentsInChildren<engine::TextLabel>();
  ASSERT_EQ(labels.size(), 12u);
  for (auto* l : labels) EXPECT_EQ(l->color().a, 0.0f) << l->text();
  LandPastTheLine(1);
  h.StepSeconds(1);
  for (auto* l : labels) EXPECT_EQ(l->color().a, 1.0f) << l->text();
}

TEST_F(GoalSequence, TheResultComesOnceTwoSecondsAfterThePeak) {
  LandPastTheLine(6);
  ASSERT_TRUE(h.StepUntil([this] { return gm->GameState() == GameState::EndAnimation; }, 1200));
  ASSERT_TRUE(h.StepUntil([this] { return h.log().Contains("highest point "); }, 1200));
  // Read in the step where the log line first appears, so it can be off from the real peak by
  // about a frame; the 0.05 s tolerance below absorbs this.
  const double peakTime = engine::Time::timeAsDouble();
  auto* rig = gm->CameraHandler();
  EXPECT_FALSE(rig->enabled());
  // The body goes on falling for many steps; only the first falling step counts.
  ASSERT_TRUE(h.StepUntil([this] { return gm->GameState() == GameState::Result; }, 300));
  EXPECT_NEAR(engine::Time::timeAsDouble() - peakTime, 2.0, 0.05);
  // Two more seconds give a second countdown, started by a later falling step, time to show itself
  // as another log line.
  h.StepSeconds(2);
  EXPECT_EQ(h.log().Count("Stage 1 passed!"), 1u);
}

TEST_F(GoalSequence, CollectingSavesTheGoldBeforeTheCoinsHaveFlownThenTheNextStageLoads) {
  LandPastTheLine(1);
  ASSERT_TRUE(h.StepUntil([this] { return gm->GameState() == GameState::Result; }, 1800));
  auto* button = gm->UIHandler()->NormalButtonFlowOfCoins();
  ASSERT_NE(button, nullptr);
  // stoi reads the leading digits and stops at the space, so "12 <sprite=0>" yields 12. The next
  // line then checks the whole text.
  const int coins = std::stoi(button->Tmp()->text());
  EXPECT_EQ(button->Tmp()->text(), std::to_string(coins) + " <sprite=0>");
  ASSERT_GT(coins, 0);
  button->FlowOfCoinsEvent();
  // Saved at once: a run killed while the icons fly keeps the gold and the next stage.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), coins);
  // Repeated once in the same frame and once a frame later, so the guard has to take effect inside
  // the first call and still hold afterwards.
  button->FlowOfCoinsEvent();
  h.Step();
  button->FlowOfCoinsEvent();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), coins) << "more taps while the coins fly pay nothing more";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Stage"), 1);
  auto* icons = gm->UIHandler()->IconHandler();
  h.StepSeconds(0.6);
  EXPECT_GE(icons->SpawnCount(), 1);
  EXPECT_LT(icons->SpawnCount(), coins + 1) << "the stream's count only sets its spacing";
  // Last use of gm in this test. The reload replaces the manager, so the wait below asks the
  // singleton afresh in each step and accepts a null in between.
  EXPECT_EQ(gm->GameState(), GameState::Result);
  // The stream ends after its duration; a second later the scene reloads for the next stage.
  ASSERT_TRUE(h.StepUntil([] { return GameManager::sSingleton() && GameManager::sSingleton()->GameState() == GameState::Restart; }, 600));
}

// The result screen's roulette on an ad network that the test fills.
class ResultRoulette : public GoalSequence {
 protected:
  // The fake network is set before the base class loads the scene, so objects that start during
  // the load already find it.
  void SetUp() override {
    engine::AdMediation::SetCurrent(ads);
    GoalSequence::SetUp();
  }
  // The current network is shared state outside the fixture; setting it to null keeps this fake
  // from reaching the next test.
  void TearDown() override {
    GoalSequence::TearDown();
    engine::AdMediation::SetCurrent(nullptr);
  }
  std::shared_ptr<engine::FakeAdMediation> ads = std::make_shared<engine::FakeAdMediation>();
};

TEST_F(ResultRoulette, ARewardedStopPaysWhatIsUnderTheNeedleOnceAndOnlyWithAnAd) {
  LandPastTheLine(1);
  ASSERT_TRUE(h.StepUntil([this] { return gm->GameState() == GameState::Result; }, 1800));
  RouletteStop* roulette = gm->UIHandler()->MinigameRouletteStop();
  ASSERT_NE(roulette, nullptr);
  // The needle's parent holds the whole roulette; the wheel, the button and the amount label are
  // all looked up below it.
  engine::GameObject& panel = roulette->transform().parent()->gameObject();
  auto* wheel = panel.GetComponentInChildren<RadialMultiplierLength>();
  ASSERT_NE(wheel, nullptr);
  ASSERT_FALSE(wheel->MinigameMultiplierList().empty());
  for (const auto& sector : wheel->MinigameMultiplierList()) {
    ASSERT_NE(sector.Image(), nullptr);
    // An image is filled up to its sector's own value and not by the distance from the sector
    // before: a value of 0.4 needs a fill of 0.4.
    EXPECT_FLOAT_EQ(sector.Image()->fillAmount(), sector.Value()) << "the drawing agrees with the rule";
  }
  const int coins = roulette->CurrentCoin();
  // Must be fatal, since the loop below divides by this count to get the multiplier back.
  ASSERT_GT(coins, 0);
  auto* label = panel.transform().Find("RewardButton/Amount")->GetComponent<engine::TextLabel>();
  std::set<int> multipliers;
  // In each step the total, the label and the needle's position must agree. The set gathers
  // distinct multipliers, so two sectors with the same one count once.
  for (int i = 0; i < 70; ++i) {
    h.Step();
    EXPECT_EQ(roulette->TotalCoin(), coins * wheel->GetMultiplication(roulette->GetCurrentRadialValue()));
    EXPECT_EQ(label->text(), std::to_string(roulette->TotalCoin()));
    multipliers.insert(roulette->TotalCoin() / coins);
  }
  EXPECT_GE(multipliers.size(), 3u) << "the needle swings over the sectors";

  // No ad ready: the press changes nothing and the needle swings on.
  auto* button = panel.transform().Find("RewardButton")->GetComponent<engine::Button>();
  const int goldBefore = gm->Gold();
  // Remembered to prove after three more steps that the refused press did not stop the needle.
  const float at = roulette->GetCurrentRadialValue();
  button->OnPointerClick();
  h.Step(3);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(roulette->IsPressedReward());
  EXPECT_NE(roulette->GetCurrentRadialValue(), at);

  // With an ad watched to its end: the needle stops, the panel goes, the amount under the needle
  // is paid 0.5 s after the press.
  ads->FinishLoad(engine::AdType::Rewarded);
  button->OnPointerClick();
  // Read after the press, when the needle has stopped, so it is the amount that has to arrive
  // later.
  const int paid = roulette->TotalCoin();
  // At least double the plain count, so the needle rests on a real sector and not on the fallback
  // of 1.
  EXPECT_GE(paid, 2 * coins);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(roulette->IsPressedReward());
  EXPECT_TRUE(h.log().Contains("AB test RewardRoulette logged"));
  // The ad first reports that it was watched to its end and then closes; the press starts the 0.5
  // s, and the gold is unchanged at 0.4 s and there by 0.6 s.
  ads->Complete(engine::AdType::Rewarded);
  ads->Close(engine::AdType::Rewarded);
  h.StepSeconds(0.4);
  EXPECT_EQ(gm->Gold(), goldBefore);
  h.StepSeconds(0.2);
  EXPECT_EQ(gm->Gold(), goldBefore + paid);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), goldBefore + paid);
  // The collect button still shows, but the stage's coins are paid once.
  gm->UIHandler()->NormalButtonFlowOfCoins()->FlowOfCoinsEvent();
  gm->UIHandler()->NormalButtonFlowOfCoins()->FlowOfCoinsEvent();
  // Two calls to collect leave the gold as it was: the roulette's payment has already settled this
  // stage.
  EXPECT_EQ(gm->Gold(), goldBefore + paid);
}

}  // namespace
