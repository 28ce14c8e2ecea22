// The first stage of the game scene, played headless: laid out under one container, started by
// a tap, coins and gates change the count, a fall ends the stage, the goal line is reached.
#include <gtest/gtest.h>

#include <string>

#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "character/PlayerCollision.h"
#include "helper/SpawnableObject.h"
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

}  // namespace
