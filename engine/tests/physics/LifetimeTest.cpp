/*
 * Checks that the physics world holds exactly what the scene holds as objects are created, copied,
 * taken apart and destroyed. The tests change the scene through the ordinary object calls, then
 * compare the world's counts of bodies, colliders and Bullet objects with what should be left.
 * Some counts are read after more steps, to catch leftovers that a step would trip over, and
 * others with no step at all, because there the world has to be right at once.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

using engine::ForceMode;
using engine::Rigidbody;
using engine::Vector3;

namespace {

using Lifetime = physicstest::PhysicsTest;

// Creates a body, pushes it and destroys it before any step sees it.
class SpawnAndDestroy : public engine::MonoBehaviour {
 public:
  bool immediate = true;
  int spawned = 0;
  void Update() override {
    auto& go = engine::GameObject::Create("Shot");
    go.AddComponent<engine::SphereCollider>();
    auto& rb = go.AddComponent<Rigidbody>();
    // These pushes are still waiting for a physics step when the body is destroyed, so they have
    // to vanish with it and not be applied to a body that is gone.
    rb.AddForce({0, 100, 0}, ForceMode::Impulse);
    rb.AddTorque({0, 10, 0}, ForceMode::Impulse);
    ++spawned;
    if (immediate) engine::Object::DestroyImmediate(&go);
    else engine::Object::Destroy(&go);
  }
};

TEST_F(Lifetime, ABodyMadePushedAndDestroyedInOneFrameLeavesNothingBehind) {
  Box("Floor", {0, -1, 0}, {10, 1, 10});
  for (bool immediate : {true, false}) {
    auto& spawner = h.Create("Spawner").AddComponent<SpawnAndDestroy>();
    spawner.immediate = immediate;
    h.Step(10);
    // Guards against an empty pass: if Update had not run, the zero counts below would prove
    // nothing.
    EXPECT_GT(spawner.spawned, 5);
    engine::Object::DestroyImmediate(&spawner.gameObject());
    // One more frame after the spawner is gone. What remains is the floor, which is one collider,
    // one Bullet object and no body, and it is shared by both passes.
    h.Step();
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_EQ(world().colliderCount(), 1);
    EXPECT_EQ(world().bulletObjectCount(), 1);
  }
}

TEST_F(Lifetime, RemovingPartsInEveryOrderKeepsTheWorldConsistent) {
  struct Case {
    const char* name;
    void (*remove)(engine::GameObject& root, engine::GameObject& child);
  };
  // Each entry breaks up the same compound in a different way. The lambdas capture nothing, which
  // is what lets them convert to the plain function pointer in Case.
  const Case cases[] = {
      {"body first", [](engine::GameObject& root, engine::GameObject&) {
         engine::Object::DestroyImmediate(root.GetComponent<Rigidbody>());
       }},
      {"child collider first", [](engine::GameObject&, engine::GameObject& child) {
         engine::Object::DestroyImmediate(child.GetComponent<engine::BoxCollider>());
       }},
      {"deactivate root", [](engine::GameObject& root, engine::GameObject&) { root.SetActive(false); }},
      {"deactivate child", [](engine::GameObject&, engine::GameObject& child) { child.SetActive(false); }},
      {"destroy root", [](engine::GameObject& root, engine::GameObject&) { engine::Object::DestroyImmediate(&root); }},
      {"reparent child out", [](engine::GameObject&, engine::GameObject& child) { child.transform().SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.NewScene();
    Box("Floor", {0, -1, 0}, {10, 1, 10});
    auto& root = h.Create("Root");
    root.AddComponent<engine::SphereCollider>();
    auto& child = h.Create("Child", root);
    child.transform().SetLocalPosition({1, 0, 0});
    child.AddComponent<engine::BoxCollider>();
    auto& trigger = h.Create("Sensor", root);
    trigger.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    root.AddComponent<Rigidbody>().AddForce({0, 0, 1}, ForceMode::VelocityChange);
    // Steps run before the removal so that the compound has already been simulated, and again
    // afterwards so that a stale link would be used.
    StepPhysics(3);
    c.remove(root, child);
    StepPhysics(3);
    h.Step();
    // Every collider still enabled and active is in the world, and nothing else.
    int live = 0;
    // The expected number is counted from the scene and not written per case. Of the four
    // colliders, removing the body leaves four, removing the child's collider leaves three, and
    // destroying the root leaves just the floor.
    for (auto* col : engine::GameObject::FindObjectsOfType<engine::Collider>()) live += col->isActiveAndEnabled();
    EXPECT_EQ(world().colliderCount(), live);
    auto bodies = engine::GameObject::FindObjectsOfType<Rigidbody>();
    EXPECT_EQ(world().bodyCount(), static_cast<int>(bodies.size()));
  }
}

TEST_F(Lifetime, ReloadingTheSceneEmptiesTheWorld) {
  for (int i = 0; i < 20; ++i) Ball("Ball" + std::to_string(i), {static_cast<float>(i), 0, 0});
  Box("Floor", {0, -1, 0}, {50, 1, 50});
  StepPhysics(2);
  EXPECT_EQ(world().bodyCount(), 20);
  h.NewScene();
  // Read straight after the scene change with no step between, so emptying the world cannot be put
  // off to the next step.
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().colliderCount(), 0);
  EXPECT_EQ(world().bulletObjectCount(), 0);
}

TEST_F(Lifetime, InstantiatedCopiesJoinTheWorldWithTheirSettings) {
  auto& original = h.Create("Coin");
  auto& box = original.AddComponent<engine::BoxCollider>();
  box.SetSize({2, 2, 2});
  box.SetIsTrigger(true);
  auto& rb = original.AddComponent<Rigidbody>();
  rb.SetMass(3);
  rb.SetConstraints(engine::RigidbodyConstraints::FreezePositionY);
  auto& copy = engine::Object::Instantiate(original);
  auto* copyBox = copy.GetComponent<engine::BoxCollider>();
  auto* copyRb = copy.GetComponent<Rigidbody>();
  // Stops here if either part was not copied, since both pointers are used below.
  ASSERT_TRUE(copyBox && copyRb);
  EXPECT_TRUE(copyBox->isTrigger());
  EXPECT_EQ(copyBox->size(), Vector3(2, 2, 2));
  EXPECT_FLOAT_EQ(copyRb->mass(), 3.0f);
  EXPECT_EQ(copyRb->constraints(), engine::RigidbodyConstraints::FreezePositionY);
  // The copied collider must belong to the copied body and not still point at the original's.
  EXPECT_EQ(copyBox->attachedRigidbody(), copyRb);
  EXPECT_EQ(world().bodyCount(), 2);
}

}  // namespace
