// Movers and spinners of stage items and minions, on the manual clock.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/testing/Harness.h"
#include "motion/AddGravity.h"
#include "stage/DozerController.h"
#include "stage/MoveDistanceRepeat.h"
#include "motion/SelfRotateAddSpeed.h"

namespace {

// Steps movers, spinners and pushers at 50 frames a second and compares positions and speeds with
// expected values. One frame lasts 0.02 s, which is why moving objects are checked with a
// tolerance. Components with fields to set go through AddConfigured, which fills them while the
// object is off. Tests that change the global gravity reset the physics settings at their end, so
// that later tests start from the defaults.
class MoverTest : public ::testing::Test {
 protected:
  void SetUp() override { h.NewScene(); }

  // A component whose fields are set before it wakes, as a scene file would.
  template <class T>
  T& AddConfigured(engine::GameObject& go, const nlohmann::json& fields) {
    // The earlier state is put back at the end, so an object that was off stays off and its new
    // component does not wake yet.
    const bool wasActive = go.activeSelf();
    go.SetActive(false);
    T& c = go.AddComponent<T>();
    engine::JsonUtility::Overwrite(fields, c);
    go.SetActive(wasActive);
    return c;
  }

  engine::testing::Harness h{engine::testing::HarnessOptions{.fps = 50}};
};

TEST_F(MoverTest, MoveDistanceRepeatSwingsBetweenBothEnds) {
  auto& go = h.Create("MovingCoin");
  go.transform().SetPosition({10, 0, 0});
  AddConfigured<Tavo::HyperCasualGame::Stage::MoveDistanceRepeat>(go, {{"moveRange", {{"x", -2}, {"y", 0}, {"z", 0}}}, {"duration", 0.5}});
  auto x = [&] { return go.transform().position().x; };
  h.StepSeconds(0.5);
  EXPECT_NEAR(x(), 8, 0.1);  // within one frame of its 4 units a second
  h.StepSeconds(1.0);
  EXPECT_NEAR(x(), 12, 0.1);
  h.StepSeconds(1.0);
  EXPECT_NEAR(x(), 8, 0.1);
  EXPECT_NEAR(go.transform().position().y, 0, 1e-4);
  // Switched off, it stops where it is.
  go.SetActive(false);
  const float stoppedAt = x();
  h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(x(), stoppedAt);
}

TEST_F(MoverTest, ZeroRangeStaysStill) {
  auto& go = h.Create("Still");
  go.transform().SetPosition({1, 2, 3});
  AddConfigured<Tavo::HyperCasualGame::Stage::MoveDistanceRepeat>(go, {{"duration", 0.25}});
  h.StepSeconds(2);
  EXPECT_TRUE(go.transform().position() == engine::Vector3(1, 2, 3));
}

TEST_F(MoverTest, SpinBurstRestartsAtFullSpeedAndFadesToZero) {
  auto& go = h.Create("Minion");
  auto& spin = go.AddComponent<Tavo::HyperCasualGame::Motion::SelfRotateAddSpeed>();
  spin.Rotate();
  EXPECT_GT(spin.Speed(), 1100);
  h.StepSeconds(0.5);
  EXPECT_LT(spin.Speed(), 1000);
  spin.Rotate();
  EXPECT_GT(spin.Speed(), 1150);
  h.StepSeconds(1.0);
  EXPECT_NEAR(spin.Speed(), 600, 40);
  h.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(spin.Speed(), 0);
  // Switching off drops a running burst at once.
  spin.Rotate();
  go.SetActive(false);
  EXPECT_FLOAT_EQ(spin.Speed(), 0);
}

TEST_F(MoverTest, AddGravityTakesItsWeightOffEveryPhysicsStepOnlyWhileEnabled) {
  engine::Physics::SetGravity(engine::Vector3::zero);
  auto& go = h.Create("Body");
  auto& body = go.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  auto& extra = go.AddComponent<Tavo::HyperCasualGame::Motion::AddGravity>();
  h.Step(1);  // one physics step at 50 fps
  const float after1 = body.velocity().y;
  h.Step(4);
  EXPECT_NEAR(body.velocity().y - after1, -2.0f, 1e-3);
  extra.SetEnabled(false);
  const float before = body.velocity().y;
  h.Step(5);
  EXPECT_NEAR(body.velocity().y, before, 1e-4);
  engine::Physics::ResetSettings();
}

TEST_F(MoverTest, DozerPushesAChildForwardForItsDistanceThenStops) {
  engine::Physics::SetGravity(engine::Vector3::zero);
  auto& dozer = h.Create("Dozer");
  auto& child = h.Create("Pushed", dozer);
  auto& body = child.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  child.AddComponent<engine::SphereCollider>();
  child.SetActive(false);
  auto& pusher = AddConfigured<Tavo::HyperCasualGame::Stage::DozerController>(dozer, {{"speed", 2.0}});
  pusher.DozerPush();
  EXPECT_TRUE(child.activeSelf());
  h.StepSeconds(1.0);
  EXPECT_NEAR(child.transform().localPosition().z, 2.0, 0.15);
  h.StepSeconds(2.0);
  // At speed 2 the child would be at z 6 after three seconds. It stands near 3.6 instead, so the
  // distance and not the time ends the push.
  const float stopped = child.transform().localPosition().z;
  EXPECT_GT(stopped, 3.5);
  EXPECT_LT(stopped, 3.7);
  h.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(child.transform().localPosition().z, stopped);
  engine::Physics::ResetSettings();
}

}  // namespace
