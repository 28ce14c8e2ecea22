// The first stage of the game scene, played headless: laid out under one container, started by
// a tap, coins and gates change the count, a fall ends the stage, the goal line is reached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "character/PlayerCollision.h"
#include "pool/SpawnableObject.h"
#include "stage/OnTagContactEvent.h"
#include "stage/SavedTransformSpawner.h"

namespace {

using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;
using namespace Tavo::HyperCasualGame::Stage;

class FirstStage : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::Open(":memory:");
    harness.LoadSceneFile("content/scenes/Game.scene.json");
    harness.Step(2);
    gm = GameManager::sSingleton();
    ASSERT_NE(gm, nullptr);
    pc = gm->Player1();
    ASSERT_NE(pc, nullptr);
    spawner = engine::GameObject::FindObjectOfType<SavedTransformSpawner>();
    ASSERT_NE(spawner, nullptr);
    // The layout waits for the remote service's first check, answered on a later frame.
    ASSERT_TRUE(harness.StepUntil([this] { return spawner->CollidableParent() != nullptr; }, 60));
  }
  void TearDown() override { engine::PlayerPrefs::Close(); }

  // Starts play and waits for the first didozi.
  void Start() {
    ASSERT_TRUE(harness.StepUntil([this] { return gm->GameState() == GameState::StageStart; }, 200));
    harness.Tap(540, 1400);
    ASSERT_EQ(gm->GameState(), GameState::Playing);
    ASSERT_TRUE(harness.StepUntil([this] { return pc->DidoziCollected() == 1; }, 200));
  }
  // Puts the character just before `z` on the track and lets it slide on.
  void PlaceAt(float z, float y = 0.5f, float speed = 4.0f) {
    pc->transform().SetPosition(engine::Vector3(0, y, z));
    if (auto* body = pc->GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vector3(0, 0, speed));
  }
  engine::Transform* First(const std::string& name) {
    engine::Transform& parent = *spawner->CollidableParent();
    for (int i = 0; i < parent.childCount(); ++i)
      if (parent.GetChild(i).gameObject().name().rfind(name, 0) == 0) return &parent.GetChild(i);
    return nullptr;
  }

  engine::testing::Harness harness;
  GameManager* gm = nullptr;
  Tavo::HyperCasualGame::Character::PlayerController* pc = nullptr;
  SavedTransformSpawner* spawner = nullptr;
};

TEST_F(FirstStage, IsLaidOutUnderOneContainer) {
  ASSERT_NE(spawner->CollidableParent(), nullptr);
  const auto* items = gm->GetStageCollidable();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(spawner->CollidableParent()->childCount(), static_cast<int>(items->size()));
  EXPECT_EQ(spawner->transform().childCount(), 1);
}

TEST_F(FirstStage, TapsHopForwardAndPickupsAddDidozi) {
  Start();
  const float z0 = pc->transform().position().z;
  for (int i = 0; i < 4; ++i) {
    harness.Tap(540, 1400);
    harness.StepSeconds(0.4);
  }
  EXPECT_GT(pc->transform().position().z, z0 + 3.0f);

  engine::Transform* coin = First("Stage_Gold_Coin");
  ASSERT_NE(coin, nullptr);
  const int before = pc->DidoziCollected();
  PlaceAt(coin->position().z - 1.0f);
  harness.StepSeconds(1.0);
  EXPECT_FALSE(coin->gameObject().activeSelf());
  EXPECT_GT(pc->DidoziCollected(), before);
}

TEST_F(FirstStage, TheGateDoublesTheSwarm) {
  Start();
  engine::Transform* gate = First("Stage_MultiplierX2");
  ASSERT_NE(gate, nullptr);
  pc->CollectCoin(2, Tavo::Helper::ArithmeticOperator::Addition);  // 3
  PlaceAt(gate->position().z - 1.5f, 1.0f);
  harness.StepSeconds(1.5);
  EXPECT_FALSE(gate->gameObject().activeSelf());
  EXPECT_EQ(pc->DidoziCollected(), 6);
}

TEST_F(FirstStage, FallingOffTheTrackEndsTheStage) {
  Start();
  pc->transform().SetPosition(engine::Vector3(8, 1, 15));
  ASSERT_TRUE(harness.StepUntil([this] { return gm->GameState() == GameState::GameOver; }, 300));
  EXPECT_GT(pc->transform().position().y, -8.0f) << "the character stops on the fall-out";
}

TEST_F(FirstStage, TheGoalLineIsReached) {
  Start();
  engine::Transform* goal = First("Stage_Goal");
  ASSERT_NE(goal, nullptr);
  // Arriving as a hop does, fast enough to come down past the line on the goal floor.
  PlaceAt(goal->position().z - 1.5f, 1.0f, 10.0f);
  ASSERT_TRUE(harness.StepUntil([this] { return gm->GameState() == GameState::Goal; }, 300));
  EXPECT_TRUE(harness.StepUntil([this] { return pc->IsGoalHitGround(); }, 300));
}

TEST_F(FirstStage, APickupIsTakenOnceByWhoeverTouchesItFirst) {
  Start();
  pc->CollectCoin(2, Tavo::Helper::ArithmeticOperator::Addition);  // a swarm of 3
  ASSERT_FALSE(pc->MinionList().empty());
  engine::GameObject& minion = pc->MinionList().back()->gameObject();
  engine::Transform* coin = First("Stage_Gold_Coin");
  ASSERT_NE(coin, nullptr);
  auto* handler = coin->GetComponent<OnTagContactEvent>();
  ASSERT_NE(handler, nullptr);

  // A minion touches it, then the character's own trigger meets it in the same step.
  handler->Contact(minion);
  pc->PlayerCollision()->GetPickupable(coin);
  handler->Contact(minion);
  EXPECT_EQ(pc->DidoziCollected(), 4);
  EXPECT_FALSE(coin->gameObject().activeSelf()) << "the pickup disappears";
  EXPECT_TRUE(minion.activeSelf()) << "the minion that took it stays";
}

TEST_F(FirstStage, ASwarmThatCrossesFirstCarriesTheCharacterOntoTheGoal) {
  Start();
  pc->CollectCoin(4, Tavo::Helper::ArithmeticOperator::Addition);
  engine::Transform* goal = First("Stage_Goal");
  ASSERT_NE(goal, nullptr);
  // A minion ahead of the character has crossed the line; the character itself is still behind
  // it on the track, nearly at rest.
  PlaceAt(goal->position().z - 1.2f, 0.3f, 0.2f);
  gm->HitGoal();
  ASSERT_TRUE(harness.StepUntil([this] { return pc->IsGoalHitGround(); }, 300));
  EXPECT_GT(pc->transform().position().z, goal->position().z);
}

TEST_F(FirstStage, AfterAGameOverTheCharacterStopsDead) {
  Start();
  pc->transform().SetPosition(engine::Vector3(8, 1, 15));
  ASSERT_TRUE(harness.StepUntil([this] { return gm->GameState() == GameState::GameOver; }, 300));
  harness.StepSeconds(1.0);
  const engine::Vector3 at = pc->transform().position();
  harness.StepSeconds(2.0);
  EXPECT_LT(engine::Vector3::Distance(pc->transform().position(), at), 0.01f);
  EXPECT_LT(pc->RgBody()->velocity().magnitude(), 0.01f);
}

// The third stage played as a player plays it: a tap every 0.9 s from 1.2 s, nothing placed or
// pushed by the test. Its real pickups, its x3 gate and its ÷2 gate go through the trigger path,
// and the stage ends on the result screen.
TEST(PlayedStage, PickupsAndBothGatesCountExactlyAndTheStageEndsOnTheResultScreen) {
  engine::PlayerPrefs::Open(":memory:");
  engine::PlayerPrefs::SetInt("Stage", 2);
  engine::testing::Harness harness;
  harness.LoadSceneFile("content/scenes/Game.scene.json");
  harness.Step(2);
  GameManager* gm = GameManager::sSingleton();
  ASSERT_NE(gm, nullptr);
  auto* pc = gm->Player1();
  auto* spawner = engine::GameObject::FindObjectOfType<SavedTransformSpawner>();
  ASSERT_NE(pc, nullptr);
  ASSERT_NE(spawner, nullptr);
  // The layout waits for the remote service's first check, answered on a later frame.
  ASSERT_TRUE(harness.StepUntil([&] { return spawner->CollidableParent() != nullptr; }, 60));

  // The stage's items by name; each pickup and gate disappears when it is taken.
  std::vector<engine::Transform*> pickups, tripleGates, halfGates;
  engine::Transform& parent = *spawner->CollidableParent();
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::Transform& item = parent.GetChild(i);
    const std::string& name = item.gameObject().name();
    if (name.rfind("Stage_Gold_Coin", 0) == 0 || name.rfind("Stage_Coin", 0) == 0) pickups.push_back(&item);
    if (name.rfind("Stage_MultiplierX3", 0) == 0) tripleGates.push_back(&item);
    if (name.rfind("Stage_DivisionX2", 0) == 0) halfGates.push_back(&item);
  }
  ASSERT_GE(pickups.size(), 3u);
  ASSERT_EQ(tripleGates.size(), 1u);
  ASSERT_EQ(halfGates.size(), 1u);
  auto taken = [](const std::vector<engine::Transform*>& items) {
    int n = 0;
    for (auto* t : items) n += t->gameObject().activeSelf() ? 0 : 1;
    return n;
  };

  double nextTap = 1.2;
  int pickupsSeen = 0, tripledAt = -1, halvedFrom = -1, halvedTo = -1;
  bool passedResult = false;
  for (int frame = 0; frame < 60 * 45 && !passedResult; ++frame) {
    const int before = pc->DidoziCollected();
    const int pickupsBefore = taken(pickups);
    const bool tripleBefore = taken(tripleGates) == 1, halfBefore = taken(halfGates) == 1;
    if (engine::Time::unscaledTime() >= nextTap) {
      harness.Tap(540, 1400);  // steps one frame
      nextTap += 0.9;
    } else {
      harness.Step();
    }
    const int now = pc->DidoziCollected();
    const int newPickups = taken(pickups) - pickupsBefore;
    const bool tripled = !tripleBefore && taken(tripleGates) == 1;
    const bool halved = !halfBefore && taken(halfGates) == 1;
    pickupsSeen += newPickups;
    if (tripled) {
      ASSERT_EQ(newPickups, 0) << "a pickup in the frame of the gate";
      EXPECT_EQ(now, before * 3) << "the x3 gate at frame " << frame;
      tripledAt = before;
    } else if (halved) {
      ASSERT_EQ(newPickups, 0) << "a pickup in the frame of the gate";
      halvedFrom = before;
      halvedTo = now;
    } else if (newPickups > 0) {
      // Every pickup is one didozi, taken once, however many minions touch it.
      EXPECT_EQ(now - before, newPickups) << "frame " << frame;
    }
    passedResult = gm->GameState() == GameState::Result;
    ASSERT_NE(gm->GameState(), GameState::GameOver) << "frame " << frame;
  }
  EXPECT_GE(pickupsSeen, 3) << "a steady rhythm takes ground pickups";
  ASSERT_GT(tripledAt, 0) << "the x3 gate was never passed";
  ASSERT_GT(halvedFrom, 0) << "the ÷2 gate was never passed";
  EXPECT_EQ(halvedTo, halvedFrom / 2);
  ASSERT_TRUE(passedResult) << "the stage never reached the result screen";
  EXPECT_TRUE(harness.log().Contains("highest point "));
  EXPECT_TRUE(harness.log().Contains("Stage 3 passed!"));
  engine::PlayerPrefs::Close();
}

}  // namespace
