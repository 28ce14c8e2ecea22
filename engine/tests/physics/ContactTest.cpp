#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

using engine::Rigidbody;
using engine::Vector3;
using physicstest::ContactLog;

// ContactLog is declared in the header that the physics tests share, so its registration sits in a
// single source file, outside the namespaces.
ENGINE_REGISTER_TYPE(physicstest::ContactLog)

namespace {

using Contacts = physicstest::PhysicsTest;

TEST_F(Contacts, ABodyInATriggerRaisesOneEnterUntilItLeavesAndComesBack) {
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 0.5f}, 15, true);
  auto& gateLog = gate.AddComponent<ContactLog>();
  Rigidbody& body = Ball("Minion", {0, 0, -3}, 0.25f);
  auto& bodyLog = body.gameObject().AddComponent<ContactLog>();
  body.SetVelocity({0, 0, 1});  // 0.02 m a step: about 50 steps inside the gate
  // Gate and ball overlap while the ball's centre is between z = -0.5 and 0.5. The ball starts at
  // -3, so it touches after about 125 steps and is at the gate's centre after 150. The 25 steps of
  // overlap must not add a second enter.
  StepPhysics(150);
  EXPECT_EQ(gateLog.Count("TriggerEnter Minion"), 1);
  EXPECT_EQ(bodyLog.Count("TriggerEnter Gate"), 1);

  // Out, and back in again.
  body.SetVelocity({0, 0, 0});
  // Steps have to run while the ball is out here. Moving it away and back with no step between
  // would give the world no chance to see it leave.
  body.transform().SetPosition({0, 0, 5});
  StepPhysics(3);
  body.transform().SetPosition({0, 0, 0});
  StepPhysics(3);
  EXPECT_EQ(gateLog.Count("TriggerEnter Minion"), 2);
  EXPECT_EQ(bodyLog.Count("TriggerEnter Gate"), 2);
  // One exit against two enters, because the ball is still inside at the end.
  EXPECT_EQ(gateLog.Count("TriggerExit Minion"), 1);
}

// A minion crossing a thin gate at run speed: in from the step after which it overlaps the
// gate, out from the step after which it no longer does, on both sides of the pair. Its centre
// overlaps the gate while |z| <= 0.5 (half the gate plus the radius).
TEST_F(Contacts, ATriggerIsInsideExactlyWhileTheBodyOverlapsIt) {
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 0.5f}, 15, true);
  auto& gateLog = gate.AddComponent<ContactLog>();
  Rigidbody& body = Ball("Minion", {0, 0, -1.05f}, 0.25f);
  auto& bodyLog = body.gameObject().AddComponent<ContactLog>();
  body.SetVelocity({0, 0, 5});  // 0.1 m a step
  int enteredAt = -1, leftAt = -1;
  for (int step = 1; step <= 25; ++step) {
    StepPhysics(1);
    if (enteredAt < 0 && gateLog.Count("TriggerEnter Minion") == 1) enteredAt = step;
    if (leftAt < 0 && gateLog.Count("TriggerExit Minion") == 1) leftAt = step;
  }
  EXPECT_EQ(enteredAt, 6);  // z = -0.45
  EXPECT_EQ(leftAt, 16);    // z = 0.55
  EXPECT_EQ(bodyLog.events, (std::vector<std::string>{"TriggerEnter Gate", "TriggerExit Gate"}));
  EXPECT_EQ(gateLog.events, (std::vector<std::string>{"TriggerEnter Minion", "TriggerExit Minion"}));
}

TEST_F(Contacts, AStaticColliderInAStaticTriggerRaisesNothing) {
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, 0, true);
  auto& log = gate.AddComponent<ContactLog>();
  // The wall lies wholly inside the gate, but neither object has a Rigidbody, and a pair without a
  // body sends no messages.
  Box("Wall", {0, 0, 0}, {1, 1, 1});
  StepPhysics(5);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(Contacts, AKinematicBodyStillEntersTriggers) {
  auto& goal = Box("Goal", {0, 0, 0}, {2, 2, 2}, 15, true);
  auto& log = goal.AddComponent<ContactLog>();
  Rigidbody& player = Ball("Player", {0, 0, -5}, 0.5f, 12);
  player.SetIsKinematic(true);
  // A step at z = -5 first, well clear of the goal's near face at z = -1, so that the enter comes
  // from the move and not from where the player was created.
  StepPhysics();
  player.transform().SetPosition({0, 0, 0});
  StepPhysics(2);
  // Comparing the whole list also rules out a repeated enter or a stray exit during the two steps.
  EXPECT_EQ(log.events, std::vector<std::string>{"TriggerEnter Player"});
}

// The collider sits on the child and the Rigidbody on the root. Both objects hear the enter, while
// the pickup is told of the collider's object, hence "Model" and not "Player" in its log.
TEST_F(Contacts, MessagesReachTheBodysObjectToo) {
  auto& root = h.Create("Player");
  auto& rootLog = root.AddComponent<ContactLog>();
  root.transform().SetPosition({0, 0, 0});
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  auto& model = h.Create("Model", root);
  auto& modelLog = model.AddComponent<ContactLog>();
  model.AddComponent<engine::SphereCollider>();
  auto& pickup = Box("Pickup", {0, 0, 0}, {1, 1, 1}, 10, true);
  pickup.AddComponent<ContactLog>().SetEnabled(false);  // disabled behaviours are told as well
  StepPhysics(2);
  EXPECT_EQ(rootLog.Count("TriggerEnter Pickup"), 1);
  EXPECT_EQ(modelLog.Count("TriggerEnter Pickup"), 1);
  EXPECT_EQ(pickup.GetComponent<ContactLog>()->Count("TriggerEnter Model"), 1);
}

// The sensor is a child 2 m ahead of the body, and its messages are read from the log on the root.
// At 5 m/s the body would cover 8 m in 80 steps, so ending short of z = 6 means that something
// stopped it. That has to be the solid sphere meeting the wall, as the sensor had already gone
// into it.
TEST_F(Contacts, ATriggerOnABodyMovesWithItAndIsStillATrigger) {
  auto& root = h.Create("Player");
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  root.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
  auto& sensor = h.Create("Sensor", root);
  sensor.transform().SetLocalPosition({0, 0, 2});
  auto& sensorBox = sensor.AddComponent<engine::BoxCollider>();
  sensorBox.SetIsTrigger(true);
  auto& log = root.AddComponent<ContactLog>();
  auto& wall = Box("Wall", {0, 0, 6}, {4, 4, 0.5f});
  rb.SetVelocity({0, 0, 5});
  StepPhysics(80);  // the sensor reaches the wall first, then the body hits it
  EXPECT_EQ(log.Count("TriggerEnter Wall"), 1);
  EXPECT_EQ(log.Count("CollisionEnter Wall"), 1);
  EXPECT_LT(root.transform().position().z, 6.0f);  // the sensor did not stop it, the wall did
  EXPECT_EQ(sensorBox.attachedRigidbody(), &rb);
  (void)wall;
}

TEST_F(Contacts, IgnoredLayersNeverTouch) {
  struct Case {
    bool ignore;
    int expectedEnters;
  };
  for (Case c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.ignore ? "ignored" : "colliding");
    h.NewScene();
    // The fixture resets the physics settings once per test and not once per pass of this loop, so
    // both rules are written in each pass, with false as well as true.
    engine::Physics::IgnoreLayerCollision(19, 14, c.ignore);
    engine::Physics::IgnoreLayerCollision(19, 15, c.ignore);
    auto& wall = Box("Wall", {0, 0, 2}, {4, 4, 0.5f}, 14);
    auto& wallLog = wall.AddComponent<ContactLog>();
    auto& gate = Box("Gate", {0, 0, 5}, {4, 4, 0.5f}, 15, true);
    auto& gateLog = gate.AddComponent<ContactLog>();
    Rigidbody& minion = Ball("Minion", {0, 0, 0}, 0.25f, 19);
    minion.SetVelocity({0, 0, 10});
    // 60 steps at 0.2 m each carry a free ball 12 m, past both the wall at z = 2 and the gate at z
    // = 5. When the layers do collide, the ball's centre stops near z = 1.5, which is why the gate
    // is checked in the ignored case alone.
    StepPhysics(60);
    EXPECT_EQ(wallLog.Count("CollisionEnter Minion"), c.expectedEnters);
    if (c.ignore) {
      EXPECT_TRUE(gateLog.events.empty());
      EXPECT_GT(minion.transform().position().z, 6.0f);  // went through the wall
    } else {
      EXPECT_LT(minion.transform().position().z, 2.0f);
    }
  }
}

TEST_F(Contacts, BodiesOnALayerThatIgnoresItselfPassThroughEachOther) {
  // The rule names the same layer twice, and it is set before the balls exist.
  engine::Physics::IgnoreLayerCollision(19, 19);
  Rigidbody& a = Ball("A", {0, 0, 0}, 0.5f, 19);
  Rigidbody& b = Ball("B", {0, 0, 3}, 0.5f, 19);
  auto& log = a.gameObject().AddComponent<ContactLog>();
  a.SetVelocity({0, 0, 5});
  b.SetVelocity({0, 0, -5});
  // Each ball travels 3 m in 30 steps, so the two swap places: A ends near z = 3 and B near z = 0.
  StepPhysics(30);
  EXPECT_TRUE(log.events.empty());
  EXPECT_GT(a.transform().position().z, 2.5f);
  // Zero pairs means that the layer rule turns the pair down in the broadphase, before any contact
  // is worked out.
  EXPECT_EQ(world().broadphasePairCount(), 0);
  // Taking the rule back lets them meet again.
  engine::Physics::IgnoreLayerCollision(19, 19, false);
  // The balls have passed each other, so both velocities are reversed to bring them together
  // again. They are 3 m apart, touch at 1 m and close at 10 m/s, which takes about 10 of the 30
  // steps.
  a.SetVelocity({0, 0, -5});
  b.SetVelocity({0, 0, 5});
  StepPhysics(30);
  EXPECT_EQ(log.Count("CollisionEnter B"), 1);
}

TEST_F(Contacts, ALayerChangeAtRunTimeIsHonoured) {
  engine::Physics::IgnoreLayerCollision(19, 14);
  auto& wall = Box("Wall", {0, 0, 3}, {4, 4, 0.5f}, 14);
  auto& log = wall.AddComponent<ContactLog>();
  Rigidbody& minion = Ball("Minion", {0, 0, 0}, 0.25f, 19);
  minion.gameObject().SetLayer(12);
  minion.SetVelocity({0, 0, 10});
  StepPhysics(30);
  EXPECT_EQ(log.Count("CollisionEnter Minion"), 1);
  EXPECT_LT(minion.transform().position().z, 3.0f);
  // Changed again once the body has stepped on its layer: back on one the wall ignores, it
  // goes through.
  minion.gameObject().SetLayer(19);
  minion.SetVelocity({0, 0, 10});
  StepPhysics(30);
  EXPECT_EQ(log.Count("CollisionEnter Minion"), 1);
  EXPECT_GT(minion.transform().position().z, 3.5f);
}

TEST_F(Contacts, AFallingBallHitsTheFloorOnceWithAnUpwardNormal) {
  auto& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 14);
  auto& floorLog = floor.AddComponent<ContactLog>();
  Rigidbody& ball = Ball("Ball", {0, 2, 0}, 0.5f, 0, true);
  auto& ballLog = ball.gameObject().AddComponent<ContactLog>();
  // The floor's top is at y = 0, so the ball falls 1.5 m and lands after about 28 steps at roughly
  // 5.4 m/s. It rests for the remaining steps, which must not count as new collisions.
  StepPhysics(100);
  // Fatal on purpose, because the lines below read element 0 of lists that stay empty without a
  // collision.
  ASSERT_EQ(ballLog.Count("CollisionEnter Floor"), 1);
  EXPECT_EQ(floorLog.Count("CollisionEnter Ball"), 1);
  // The two sides get opposite normals, each pointing from the other object towards the listener.
  EXPECT_NEAR(ballLog.normals[0].y, 1.0f, 1e-3f);
  EXPECT_NEAR(floorLog.normals[0].y, -1.0f, 1e-3f);
  // The floor came up at the ball at the speed the ball fell.
  EXPECT_GT(ballLog.relativeVelocities[0].y, 3.0f);
  EXPECT_EQ(ballLog.collisionObjects[0], "Floor");
  EXPECT_EQ(floorLog.collisionObjects[0], "Ball");
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Contacts, DeactivatingOrDisablingEndsContactsAndTouchingAgainIsANewEnter) {
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, 15, true);
  auto& log = gate.AddComponent<ContactLog>();
  Rigidbody& body = Ball("Minion", {0, 0, 0}, 0.25f);
  StepPhysics(2);
  EXPECT_EQ(log.Count("TriggerEnter Minion"), 1);
  body.gameObject().SetActive(false);
  // Steps run while the object is off, so that switching it on again makes a new contact and not
  // the old one carried on.
  StepPhysics(2);
  body.gameObject().SetActive(true);
  StepPhysics(2);
  EXPECT_EQ(log.Count("TriggerEnter Minion"), 2);
  gate.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  StepPhysics(2);
  gate.GetComponent<engine::BoxCollider>()->SetEnabled(true);
  StepPhysics(2);
  EXPECT_EQ(log.Count("TriggerEnter Minion"), 3);
  // Ends by switching off send no exit, as the usual engine.
  EXPECT_EQ(log.Count("TriggerExit Minion"), 0);
}

// Several bodies entering a gate in one step: a handler that hides the gate on the first
// contact hears no more of that step.
class HideOnEnter : public engine::MonoBehaviour {
 public:
  int enters = 0;
  void OnTriggerEnter(engine::Collider&) override {
    ++enters;
    // Runs in the middle of the step's messages, while the enters of the other bodies are still
    // waiting to be sent.
    gameObject().SetActive(false);
  }
};

TEST_F(Contacts, AGateHiddenByItsFirstContactGetsNoMoreThatStep) {
  auto& gate = Box("Gate", {0, 0, 0}, {4, 4, 1}, 15, true);
  auto& handler = gate.AddComponent<HideOnEnter>();
  engine::Physics::IgnoreLayerCollision(19, 19);
  // The balls stand at x = -1 to 1, inside the 4 m wide gate, so five enters fall due in the same
  // step. With a spacing of 0.5 and a radius of 0.25 they just touch, and the layer rule above
  // keeps them from pushing each other.
  for (int i = 0; i < 5; ++i) Ball("Minion" + std::to_string(i), {-1.0f + 0.5f * i, 0, 0}, 0.25f, 19);
  StepPhysics(2);
  EXPECT_EQ(handler.enters, 1);
  EXPECT_FALSE(gate.activeSelf());
}

// A handler that destroys what touched it, at once and at the end of the frame.
class DestroyOther : public engine::MonoBehaviour {
 public:
  bool immediate = true;
  void OnTriggerEnter(engine::Collider& other) override {
    // The collider goes with its object, so other must not be used after this call.
    if (immediate) engine::Object::DestroyImmediate(&other.gameObject());
    else engine::Object::Destroy(&other.gameObject());
  }
};

TEST_F(Contacts, DestroyingTheOtherSideInsideAMessageIsSafe) {
  for (bool immediate : {true, false}) {
    h.NewScene();
    auto& hazard = Box("Hazard", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto& log = hazard.AddComponent<ContactLog>();
    // Component order matters here: the first log hears a ball before this behaviour destroys it,
    // the second one after.
    hazard.AddComponent<DestroyOther>().immediate = immediate;
    auto& late = hazard.AddComponent<ContactLog>();  // after the destroyer: hears of live ones only
    for (int i = 0; i < 3; ++i) Ball("Ball" + std::to_string(i), {-1.0f + i, 0, 0}, 0.3f);
    StepPhysics(3);
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_EQ(world().bulletObjectCount(), 1);
    // This counts messages of any kind, so an exit sent for a destroyed ball would fail it too.
    EXPECT_EQ(log.events.size(), 3u) << "immediate " << immediate;
    // A ball destroyed at once is gone before the second log's turn. With Destroy it lives to the
    // end of the frame, so that log still hears all three.
    EXPECT_EQ(late.events.size(), immediate ? 0u : 3u) << "immediate " << immediate;
  }
}

}  // namespace

namespace {

// The behaviours that hear a collider are looked up once and kept; a behaviour added or
// removed later must still be heard, or fall silent, from the next contact on.
TEST_F(Contacts, BehavioursAddedOrRemovedLaterHearTheNextContacts) {
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 0.5f}, 15, true);
  auto& first = gate.AddComponent<ContactLog>();
  Rigidbody& body = Ball("Minion", {0, 0, 0}, 0.25f);
  StepPhysics(2);
  ASSERT_EQ(first.Count("TriggerEnter Minion"), 1);

  // Both logs are added while the ball is already inside. They get no enter for that contact, so
  // the first thing they hear is its exit.
  auto& second = gate.AddComponent<ContactLog>();
  auto& onBody = body.gameObject().AddComponent<ContactLog>();
  // The reference first is dead from here on and must not be read again.
  engine::Object::DestroyImmediate(&first);
  body.transform().SetPosition({0, 0, 5});
  StepPhysics(2);
  body.transform().SetPosition({0, 0, 0});
  StepPhysics(2);
  EXPECT_EQ(second.events, (std::vector<std::string>{"TriggerExit Minion", "TriggerEnter Minion"}));
  EXPECT_EQ(onBody.events, (std::vector<std::string>{"TriggerExit Gate", "TriggerEnter Gate"}));
}

}  // namespace
