/*
 * Checks how a Rigidbody responds to forces, velocity edits, constraints, transform moves and
 * changes to its colliders or parent. A typical test builds a body, lets a step run, makes one
 * change and steps again, then compares the result with a value worked out from the 0.02 s step.
 * Pushes are queued and take effect at the next step, so reading a velocity straight after
 * AddForce still gives the old one. Transforms and bodies affect each other both ways: steps move
 * the transform, and moves made by game code carry the body along.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/reflect/JsonUtility.h"

using engine::ForceMode;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;

namespace {

using Bodies = physicstest::PhysicsTest;

struct ForceCase {
  ForceMode mode;
  float mass;
  Vector3 expectedDv;  // for a force of (2, 0, -4) over one 0.02 s step
};

// Runs the same test body once for each ForceCase in the list further down.
class ForceModes : public physicstest::PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityByTheirAmountAtTheNextStep) {
  const ForceCase& c = GetParam();
  Rigidbody& rb = Ball("Body", {0, 10, 0});
  rb.SetMass(c.mass);
  rb.SetAngularDrag(0);
  // A step before the push, so that what is measured afterwards comes from the push and not from
  // the body's first step.
  StepPhysics();
  rb.SetVelocity({1, 0, 0});
  rb.AddForce({2, 0, -4}, c.mode);
  // Like the usual engine, the change waits for the step.
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);
  StepPhysics();
  Vector3 dv = rb.velocity() - Vector3(1, 0, 0);
  EXPECT_NEAR(dv.x, c.expectedDv.x, 1e-5f);
  EXPECT_NEAR(dv.y, c.expectedDv.y, 1e-5f);
  EXPECT_NEAR(dv.z, c.expectedDv.z, 1e-5f);
  // Applied once: the next step leaves the velocity alone.
  Vector3 before = rb.velocity();
  StepPhysics();
  EXPECT_NEAR((rb.velocity() - before).magnitude(), 0.0f, 1e-6f);
}

// Force adds f * dt / mass, so 2 * 0.02 / 2 = 0.02 on x for mass 2. Acceleration leaves out the
// mass and gives 0.04. Impulse leaves out the time and gives 2 / 2 = 1. VelocityChange leaves out
// both and gives 2.
INSTANTIATE_TEST_SUITE_P(
    MassOneAndTwo, ForceModes,
    ::testing::Values(ForceCase{ForceMode::Force, 1, {0.04f, 0, -0.08f}}, ForceCase{ForceMode::Force, 2, {0.02f, 0, -0.04f}},
                      ForceCase{ForceMode::Acceleration, 1, {0.04f, 0, -0.08f}},
                      ForceCase{ForceMode::Acceleration, 2, {0.04f, 0, -0.08f}},
                      ForceCase{ForceMode::Impulse, 1, {2, 0, -4}}, ForceCase{ForceMode::Impulse, 2, {1, 0, -2}},
                      ForceCase{ForceMode::VelocityChange, 1, {2, 0, -4}},
                      ForceCase{ForceMode::VelocityChange, 2, {2, 0, -4}}));

TEST_F(Bodies, GravityFallsAtNinePointEightOneAndCanBeSwitchedOffPerBody) {
  Rigidbody& falling = Ball("Falling", {0, 50, 0}, 0.5f, 0, true);
  Rigidbody& floating = Ball("Floating", {5, 50, 0}, 0.5f, 0, false);
  falling.SetAngularDrag(0);
  StepPhysics(10);
  // Ten steps of 0.02 s make 0.2 s, so the speed is about 1.96 m/s downwards.
  EXPECT_NEAR(falling.velocity().y, -9.81f * 0.2f, 1e-3f);
  EXPECT_NEAR(floating.velocity().y, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(floating.transform().position().y, 50.0f);
  EXPECT_LT(falling.transform().position().y, 50.0f);
}

TEST_F(Bodies, FrozenPositionYHoldsTheHeightUntilUnfrozen) {
  Rigidbody& rb = Ball("Minion", {0, 3, 0}, 0.25f, 0, true);
  rb.SetConstraints(RigidbodyConstraints::FreezePositionY);
  StepPhysics();
  // This push is still queued when SetVelocity below sets x to 0. It is applied at the next step
  // all the same, which is why the body moves along x.
  rb.AddForce({50, 200, 0}, ForceMode::Force);
  rb.AddForce({0, -5, 0}, ForceMode::Impulse);
  rb.SetVelocity({0, 4, 1});  // a velocity edit on the frozen axis does nothing either
  StepPhysics(25);
  EXPECT_FLOAT_EQ(rb.transform().position().y, 3.0f);
  EXPECT_FLOAT_EQ(rb.velocity().y, 0.0f);
  EXPECT_GT(rb.transform().position().x, 0.5f);  // the free axes still move
  EXPECT_GT(rb.transform().position().z, 0.3f);

  // Clears the one flag and keeps any others. The pushes made while the axis was frozen must not
  // come back now: the body simply starts to fall from rest.
  rb.SetConstraints(rb.constraints() & ~RigidbodyConstraints::FreezePositionY);
  StepPhysics(10);
  EXPECT_LT(rb.transform().position().y, 3.0f - 0.1f);
  EXPECT_LT(rb.velocity().y, -1.0f);
}

TEST_F(Bodies, FrozenRotationKeepsTheBodyFromTurning) {
  Rigidbody& rb = Ball("Spinner", {0, 3, 0});
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  StepPhysics();
  rb.AddTorque({0, 10, 0}, ForceMode::VelocityChange);
  StepPhysics(5);
  // Exact comparison, since a frozen rotation must not drift even slightly.
  EXPECT_EQ(rb.transform().rotation(), engine::Quaternion::identity);
  EXPECT_FLOAT_EQ(rb.angularVelocity().magnitude(), 0.0f);
}

TEST_F(Bodies, TorqueTurnsTheTransformAndSpinIsCappedAtTheMaximum) {
  Rigidbody& rb = Ball("Spinner", {0, 3, 0});
  // Without this, drag would slow the spin and the angle below would no longer be simply speed
  // times time.
  rb.SetAngularDrag(0);
  StepPhysics();
  rb.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  StepPhysics(10);  // 0.2 s at 2 rad/s
  EXPECT_NEAR(rb.angularVelocity().y, 2.0f, 1e-4f);
  // 0.2 s at 2 rad/s is 0.4 rad, or about 22.9 degrees.
  EXPECT_NEAR(rb.transform().eulerAngles().y, 0.4f * engine::Mathf::Rad2Deg, 0.1f);
  rb.AddTorque({0, 600, 0}, ForceMode::Impulse);
  StepPhysics();
  // The impulse is far too large on purpose, so the result shows the limit of 7 rad/s and not the
  // push.
  EXPECT_NEAR(rb.angularVelocity().magnitude(), 7.0f, 1e-3f);
}

TEST_F(Bodies, MovingTheParentCarriesTheChildBodyAndKeepsItsVelocity) {
  auto& parent = h.Create("Swarm");
  auto& child = h.Create("Minion", parent);
  child.transform().SetLocalPosition({1, 0, 0});
  child.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
  auto& rb = child.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetVelocity({0, 0, 1});
  StepPhysics();
  Vector3 before = child.transform().position();
  parent.transform().SetPosition({5, 0, 0});
  StepPhysics();
  Vector3 after = child.transform().position();
  // The parent's 5 plus the local offset of 1. The jump must not be read as motion: the velocity
  // stays 1 m/s along z, which adds 0.02 m in that step.
  EXPECT_NEAR(after.x, 6.0f, 1e-4f);
  EXPECT_NEAR(after.z, before.z + 0.02f, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-5f);
  EXPECT_NEAR(rb.position().x, 6.0f, 1e-4f);
}

TEST_F(Bodies, ADetachedBodyKeepsItsWorldPose) {
  auto& bottle = h.Create("Bottle");
  bottle.transform().SetPosition({0, 2, 0});
  bottle.transform().SetEulerAngles({0, 90, 0});
  bottle.transform().SetLocalScale({2, 2, 2});
  auto& funnel = h.Create("Funnel", bottle);
  funnel.transform().SetLocalPosition({0, 1, 0.5f});
  auto& rb = funnel.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  funnel.AddComponent<engine::BoxCollider>();
  StepPhysics();
  // The local offset (0, 1, 0.5) is doubled by the scale to (0, 2, 1), and the quarter turn about
  // y takes z onto x, so the funnel is at about (1, 4, 0). Detaching must keep this position
  // although the parent's scale and turn no longer apply.
  Vector3 world = funnel.transform().position();
  engine::Quaternion rotation = funnel.transform().rotation();
  funnel.transform().SetParent(nullptr, true);
  StepPhysics();
  EXPECT_NEAR((funnel.transform().position() - world).magnitude(), 0.0f, 1e-4f);
  EXPECT_EQ(funnel.transform().rotation(), rotation);
  // Moving the old parent no longer moves it.
  bottle.transform().SetPosition({10, 2, 0});
  StepPhysics();
  EXPECT_NEAR((funnel.transform().position() - world).magnitude(), 0.0f, 1e-4f);
}

TEST_F(Bodies, TransformMovesByGameCodeTeleportTheBody) {
  Rigidbody& rb = Ball("Body", {0, 0, 0});
  rb.SetVelocity({1, 0, 0});
  StepPhysics();
  rb.transform().SetPosition({0, 7, 0});
  StepPhysics();
  EXPECT_NEAR(rb.transform().position().y, 7.0f, 1e-5f);
  // The 0.02 m from the first step was overwritten by the move to x = 0, so this is the second
  // step's travel alone. The velocity survives the teleport.
  EXPECT_NEAR(rb.transform().position().x, 0.02f, 1e-5f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST_F(Bodies, KinematicMovePositionPushesADynamicBody) {
  auto& pusher = Box("Dozer", {0, 0.5f, -2}, {2, 1, 1});
  auto& kin = pusher.AddComponent<Rigidbody>();
  kin.SetIsKinematic(true);
  Rigidbody& ball = Ball("Ball", {0, 0.5f, 0});
  StepPhysics();
  for (int i = 0; i < 60; ++i) {
    // The target is taken from the body's current position, so a step has to run between two moves
    // for the pusher to advance. At 0.04 m a step it closes the 1 m gap to the ball in about 25
    // steps and pushes it from then on.
    kin.MovePosition(kin.position() + Vector3(0, 0, 2.0f * 0.02f));
    StepPhysics();
  }
  // 60 moves of 0.04 m make 2.4 m. The kinematic body covers the full distance, as hitting the
  // ball does not slow it.
  EXPECT_NEAR(pusher.transform().position().z, -2.0f + 2.4f, 1e-3f);
  EXPECT_GT(ball.transform().position().z, 0.3f);
  EXPECT_GT(ball.velocity().z, 0.5f);
}

TEST_F(Bodies, FieldsReadFromJsonReachTheSimulatedBody) {
  Rigidbody& rb = Ball("Body", {0, 10, 0});
  rb.SetUseGravity(true);
  // Overwrites values on a body that is already in the world. The checks after the step prove that
  // they reach the simulation and not just the getters.
  engine::JsonUtility::FromJsonOverwrite(R"({"mass":2,"drag":0,"useGravity":false,"constraints":4,"isKinematic":false})", rb);
  EXPECT_FLOAT_EQ(rb.mass(), 2.0f);
  EXPECT_FALSE(rb.useGravity());
  EXPECT_EQ(rb.constraints(), RigidbodyConstraints::FreezePositionY);
  rb.AddForce({0, 10, 4}, ForceMode::Impulse);
  StepPhysics(5);
  // The impulse has 10 on y as well, so the unchanged height shows both the constraint and the
  // lack of gravity at work.
  EXPECT_FLOAT_EQ(rb.transform().position().y, 10.0f);
  // An impulse of 4 on a mass of 2 gives 2 m/s, and with no drag it is still 2 after five steps.
  EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-5f);
}

TEST_F(Bodies, ABodyAddedAtRunTimeAdoptsTheCollidersAlreadyThere) {
  auto& funnel = Box("Funnel", {0, 1, 0}, {1, 1, 1});
  auto* box = funnel.GetComponent<engine::BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto& rb = funnel.AddComponent<Rigidbody>();
  // Attached as soon as the body is added, with no step needed.
  EXPECT_EQ(box->attachedRigidbody(), &rb);
  rb.AddForce({0, 100, 0}, ForceMode::Impulse);
  rb.AddTorque({0, 100, 0}, ForceMode::Impulse);
  StepPhysics();
  EXPECT_GT(funnel.transform().position().y, 1.0f);
  EXPECT_GT(rb.angularVelocity().y, 0.0f);
  // Without its body the collider is static again, where the body left it.
  engine::Object::DestroyImmediate(&rb);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_TRUE(engine::Physics::Raycast(funnel.transform().position() + Vector3(0, 5, 0), Vector3::down, 10));
}

TEST_F(Bodies, CollidersOnChildrenFormOneCompound) {
  auto& root = h.Create("Body");
  root.transform().SetPosition({0, 5, 0});
  auto& left = h.Create("Left", root);
  left.transform().SetLocalPosition({-1, 0, 0});
  left.AddComponent<engine::SphereCollider>();
  auto& right = h.Create("Right", root);
  right.transform().SetLocalPosition({1, 0, 0});
  right.AddComponent<engine::BoxCollider>();
  // The body comes last, so it has to find the colliders that already exist on both children.
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  EXPECT_EQ(left.GetComponent<engine::SphereCollider>()->attachedRigidbody(), &rb);
  EXPECT_EQ(right.GetComponent<engine::BoxCollider>()->attachedRigidbody(), &rb);
  rb.SetVelocity({0, 0, 5});
  StepPhysics(10);
  // Ten steps at 5 m/s move the root 1 m, and the children follow through their parent.
  EXPECT_NEAR(left.transform().position().z, 1.0f, 1e-4f);
  EXPECT_NEAR(right.transform().position().z, 1.0f, 1e-4f);
  // One Bullet body for both colliders.
  EXPECT_EQ(world().bulletObjectCount(), 1);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({1, 10, 1}, Vector3::down, hit, 20));
  EXPECT_EQ(hit.collider, right.GetComponent<engine::BoxCollider>());
  EXPECT_EQ(hit.rigidbody, &rb);
  // The hit gives the child's collider but the transform of the object that holds the body. For a
  // collider without a body, the transform is the collider's own.
  EXPECT_EQ(hit.transform, &root.transform());
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
}

TEST_F(Bodies, ScaledCollidersScaleTheirShapes) {
  auto& go = Box("Wall", {0, 0, 0}, {1, 1, 1});
  go.transform().SetLocalScale({4, 2, 1});
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 10, 0}, Vector3::down, hit, 20));
  // The unit box scaled by (4, 2, 1) has half sizes 2, 1 and 0.5, so the top is at y = 1 and the
  // right face at x = 2.
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  ASSERT_TRUE(engine::Physics::Raycast({10, 0, 0}, Vector3::left, hit, 20));
  EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
}

TEST_F(Bodies, RestingOnTheFloorFallsAsleepAndWakesOnAForce) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody& rb = Ball("Ball", {0, 0.6f, 0}, 0.5f, 0, true);
  // The ball drops just 0.1 m, and the rest of the 6 seconds gives it time to settle and fall
  // asleep.
  StepPhysics(300);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(rb.IsSleeping());
  rb.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  // Awake as soon as the force is queued, before a step applies it. A body still asleep at that
  // step could miss the push.
  EXPECT_FALSE(rb.IsSleeping());
  StepPhysics(5);
  EXPECT_GT(rb.transform().position().y, 0.7f);
}

}  // namespace
