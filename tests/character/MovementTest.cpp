// Tap movement with its decay, bounce-back, the goal ray and the minions' flight to the bottle.
#include "CharacterFixture.h"

#include "goal/GoalController.h"
#include "pool/SpawnableObject.h"
#include "motion/SelfRotateAddSpeed.h"

namespace {

using chartest::CharacterFixture;

class MovementTest : public CharacterFixture {
 protected:
  void Tune() override { UseDefaultTuning(); }
  static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(MovementTest, TapBuildsForceThatDecaysInWholeSteps) {
  StartPlaying();
  ASSERT_FLOAT_EQ(player->TotalHorizontalForce(), 100);
  // Each tap's decay takes its first frame inside the tap, then two more frames pass here.
  Tap();  // 200, one second back down
  EXPECT_NEAR(player->TotalHorizontalForce(), 200 - 3 * 100 * kFrame, 0.05);
  Tap();  // 295 is still one whole step above the default: one second again
  EXPECT_NEAR(player->TotalHorizontalForce(), 295 - 3 * 195 * kFrame, 0.05);
  Tap();  // at the cap: two steps, two seconds back down
  EXPECT_NEAR(player->TotalHorizontalForce(), 300 - 3 * 100 * kFrame, 0.05);
  h.StepSeconds(1.0);
  EXPECT_NEAR(player->TotalHorizontalForce(), 200 - 3 * 100 * kFrame, 0.5);
  h.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(player->TotalHorizontalForce(), 100);
}

TEST_F(MovementTest, ACapBelowOneStepPushesWithTheDefault) {
  StartPlaying();
  UseDefaultTuning(150);
  player->RgBody()->SetVelocity(engine::Vector3::zero);
  Tap();
  EXPECT_FLOAT_EQ(player->TotalHorizontalForce(), 100);
  Tap();
  EXPECT_FLOAT_EQ(player->TotalHorizontalForce(), 100);
}

TEST_F(MovementTest, TapZeroesTheFallAndPushesUpAndForward) {
  StartPlaying();
  UseDefaultTuning(150);
  player->RgBody()->SetVelocity({0, -6, 0});
  Tap();
  h.Step(1);  // the push acts at the next physics step
  // 100 up and 100 forward for one physics step of a body of mass 1, less gravity and drag.
  EXPECT_GT(player->RgBody()->velocity().y, 0.5f);
  EXPECT_GT(player->RgBody()->velocity().z, 0.5f);
}

TEST_F(MovementTest, BounceBackLocksTapsForAQuarterSecondAndTheNextTapClearsTheBackwardSpeed) {
  StartPlaying();
  player->BounceBack();
  EXPECT_FALSE(player->IsControlled());
  EXPECT_TRUE(player->IsBouncingBack());
  const float force = player->TotalHorizontalForce();
  Tap();
  EXPECT_FLOAT_EQ(player->TotalHorizontalForce(), force);
  player->BounceBack();  // a second hit during the wait changes nothing
  h.StepSeconds(0.3);
  EXPECT_TRUE(player->IsControlled());
  EXPECT_FALSE(player->IsBouncingBack());
  EXPECT_LT(player->RgBody()->velocity().z, -0.5f);  // pushed back
  EXPECT_TRUE(player->IsBouncedBack());
  h.Press(540, 1000);
  h.Step(1);
  h.Release(540, 1000);
  EXPECT_FALSE(player->IsBouncedBack());
  h.Step(2);
  EXPECT_GT(player->RgBody()->velocity().z, 0.0f);
}

TEST_F(MovementTest, GoalWaitsForGroundWithinTheRay) {
  StartPlaying();
  engine::GameObject* ground = engine::GameObject::Find("Ground");
  ground->SetActive(false);
  player->GameOver();  // hold it in the air
  player->transform().SetPosition({0, 20, 0});
  gm->HitGoal();
  player->RgBody()->SetUseGravity(false);
  player->RgBody()->SetVelocity(engine::Vector3::zero);
  h.Step(10);
  EXPECT_FALSE(player->IsGoalHitGround());
  EXPECT_FALSE(player->IsControlled());
  ground->SetLayer(14);
  ground->SetActive(true);
  player->transform().SetPosition({0, 1, 0});
  h.Step(2);
  EXPECT_TRUE(player->IsGoalHitGround());
}

TEST_F(MovementTest, MinionsFlyOneByOneAndTheLastArrivalStartsTheBubbles) {
  StartPlaying();
  player->CollectCoin(3, Op::Addition);
  ASSERT_EQ(Minions(), 4u);
  auto* goal = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::Goal::GoalController>();
  const engine::Vector3 bottle{0, 5, 30};
  std::vector<engine::Vector3> starts;
  std::vector<engine::Transform*> minions;
  for (auto& spin : player->MinionSelfRotateList()) minions.push_back(&spin->transform());
  player->GameOver();  // keep the character and its swarm where they are
  player->RgBody()->SetVelocity(engine::Vector3::zero);
  for (auto* m : minions) starts.push_back(m->position());
  player->FlyMinionsOneByOne(bottle, 2, [goal, p = player] {
    if (goal) goal->HandleShootingBubblesUpward(p);
  });
  auto moved = [&](std::size_t i) { return engine::Vector3::Distance(minions[i]->position(), starts[i]) > 1e-3f; };
  h.StepSeconds(0.1);
  EXPECT_TRUE(moved(0));
  EXPECT_FALSE(moved(1));
  h.StepSeconds(0.2);  // 0.3 s
  EXPECT_TRUE(moved(1));
  EXPECT_FALSE(moved(2));
  h.StepSeconds(0.4);  // 0.7 s
  EXPECT_TRUE(moved(2));
  EXPECT_FALSE(moved(3));
  EXPECT_EQ(goal->BubbleCount(), 0);
  h.StepSeconds(0.5);  // 1.2 s: the fourth is still on its way
  EXPECT_TRUE(moved(3));
  EXPECT_EQ(goal->BubbleCount(), 0);
  h.StepSeconds(0.1);
  EXPECT_EQ(goal->BubbleCount(), 1);
}

}  // namespace
