#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {

using Queries = physicstest::PhysicsTest;

TEST_F(Queries, ADownwardRayFindsTheTerrainOnlyThroughItsLayer) {
  auto& ground = Box("Ground", {0, -1, 0}, {10, 2, 10}, 14);
  struct Case {
    int mask;
    bool hits;
  };
  // 0xC000 has bits 14 and 15 set, so it includes the ground's layer 14, while 1 << 12 leaves it
  // out.
  for (Case c : {Case{0xC000, true}, Case{1 << 12, false}, Case{1 << 14, true}, Case{Physics::AllLayers, true}}) {
    RaycastHit hit;
    bool did = Physics::Raycast({1, 2, 1}, Vector3::down, hit, 3, c.mask);
    EXPECT_EQ(did, c.hits) << std::hex << c.mask;
    // The form without a RaycastHit must give the same answer as the one that fills it in.
    EXPECT_EQ(Physics::Raycast({1, 2, 1}, Vector3::down, 3, c.mask), c.hits);
    if (!did) continue;
    // The ground's top is at -1 + 1 = 0 and the ray starts at y = 2, so the distance is 2, within
    // the limit of 3. A limit of 1.5 ends the ray at y = 0.5, above the ground.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, ground.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &ground.transform());
  }
  // Too short a ray misses.
  EXPECT_FALSE(Physics::Raycast({1, 2, 1}, Vector3::down, 1.5f, 0xC000));
}

TEST_F(Queries, TriggersAreHitUnlessQueriesSkipThem) {
  auto& goal = Box("Goal", {0, 0, 0}, {2, 2, 2}, 15, true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down, hit, 10));
  EXPECT_EQ(hit.collider, goal.GetComponent<engine::BoxCollider>());
  // This setting is global and stays in force until the fixture's TearDown resets it.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down, 10));
}

TEST_F(Queries, ARayStartingInsideAColliderDoesNotHitIt) {
  Box("Goal", {0, 0, 0}, {2, 2, 2}, 15, true);
  auto& floor = Box("Floor", {0, -2, 0}, {4, 1, 4}, 14);
  RaycastHit hit;
  // The mask includes layer 15, so the goal is not filtered out by its layer. It is passed over
  // because the ray starts inside it, and the floor's top at y = -1.5 is the first hit.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::down, hit, 5, 0xC000));
  EXPECT_EQ(hit.collider, floor.GetComponent<engine::BoxCollider>());
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
}

TEST_F(Queries, RaycastAllReturnsEveryColliderNearestFirst) {
  for (int i = 0; i < 3; ++i) Box("Plate" + std::to_string(i), {0, -2.0f * i, 0}, {2, 0.5f, 2});
  auto hits = Physics::RaycastAll({0, 5, 0}, Vector3::down, 20);
  ASSERT_EQ(hits.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hits[static_cast<std::size_t>(i)].collider->gameObject().name(), "Plate" + std::to_string(i));
    // The plates' tops are at 0.25, -1.75 and -3.75, which gives 4.75, 6.75 and 8.75 from y = 5.
    EXPECT_NEAR(hits[static_cast<std::size_t>(i)].distance, 4.75f + 2.0f * i, 1e-3f);
  }
  EXPECT_EQ(Physics::RaycastAll({0, 5, 0}, Vector3::down, 20, 1 << 3).size(), 0u);
}

TEST_F(Queries, QueriesSeeTransformsMovedSinceTheLastStep) {
  auto& box = Box("Box", {0, 0, 0}, {1, 1, 1});
  StepPhysics();
  box.transform().SetPosition({10, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down, 10));
  EXPECT_TRUE(Physics::Raycast({10, 5, 0}, Vector3::down, 10));
  // A collider switched off is gone for queries at once.
  box.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({10, 5, 0}, Vector3::down, 10));
  // A body moved by code, seen through its layer, and its body not moved by the look.
  auto& ball = Ball("Ball", {0, 0, 0}, 0.5f, 14);
  StepPhysics();
  ball.transform().SetPosition({-6, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down, 10, 1 << 14));
  EXPECT_TRUE(Physics::Raycast({-6, 5, 0}, Vector3::down, 10, 1 << 14));
  EXPECT_FALSE(Physics::Raycast({-6, 5, 0}, Vector3::down, 10, 1 << 3));
  EXPECT_TRUE(Physics::CheckSphere({-6, 0, 0}, 0.2f));
  EXPECT_EQ(ball.position().x, 0.0f);  // the body moves at the step
  StepPhysics();
  EXPECT_NEAR(ball.position().x, -6.0f, 1e-4f);
  EXPECT_TRUE(Physics::Raycast({-6, 5, 0}, Vector3::down, 10, 1 << 14));
}

TEST_F(Queries, ShapesAnswerRaysAtTheirSurfaces) {
  auto& sphere = h.Create("Sphere");
  sphere.transform().SetPosition({0, 0, 0});
  auto& sc = sphere.AddComponent<engine::SphereCollider>();
  sc.SetRadius(1.5f);
  // The centre is an offset from the transform, which puts the top of the sphere at 1 + 1.5 = 2.5.
  sc.SetCenter({0, 1, 0});
  auto& capsule = h.Create("Capsule");
  capsule.transform().SetPosition({10, 0, 0});
  auto& cc = capsule.AddComponent<engine::CapsuleCollider>();
  cc.SetRadius(0.5f);
  // The height includes the round caps, so the top is at 1.5 and not at 1.5 plus the radius.
  cc.SetHeight(3);
  auto& hull = h.Create("Hull");
  hull.transform().SetPosition({20, 0, 0});
  auto& mc = hull.AddComponent<engine::MeshCollider>();
  mc.SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}});  // a pyramid
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit, 20));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit, 20));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({20, 10, 0}, Vector3::down, hit, 20));
  EXPECT_NEAR(hit.point.y, 2.0f, 0.02f);
  EXPECT_EQ(hit.collider, &mc);
  EXPECT_NEAR(sc.bounds().max().y, 2.5f, 0.01f);
}

TEST_F(Queries, OverlapAndSphereCastFindColliders) {
  auto& a = Box("A", {0, 0, 0}, {1, 1, 1});
  Box("B", {5, 0, 0}, {1, 1, 1});
  // The sphere reaches from x = 0.4 to 1.4 and so overlaps A, whose face is at 0.5, but not B.
  auto found = Physics::OverlapSphere({0.9f, 0, 0}, 0.5f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], a.GetComponent<engine::BoxCollider>());
  EXPECT_FALSE(Physics::CheckSphere({2.5f, 0, 0}, 0.5f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({2.5f, 0, 0}, 0.5f, Vector3::right, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name(), "B");
  // The distance is how far the sphere's centre travels: B's face is at 4.5, contact comes with
  // the centre at 4.0, and the start is 2.5.
  EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
}

}  // namespace

// A query between steps must see the world as it is and leave the simulation alone: a run that
// casts rays between its steps ends exactly where the same run without them does. Bodies moved
// by code between steps were pushed into the broadphase by the query, one refresh more than the
// step makes, which changed the pairs the step found; a body added between steps went into the
// broadphase at the query, not at the step, which changed the order the pairs were found in, and
// so the order the solver took the contacts and the islands in. Either way a bot that looked
// ahead played another game than its own recording.
TEST(QueriesBetweenSteps, LeaveTheSimulationAsItWouldHaveBeen) {
  for (bool drops : {false, true}) {
    auto run = [drops](bool query) {
      engine::Physics::ResetSettings();
      engine::testing::Harness h;
      h.NewScene();
      auto& floor = h.Create("Floor");
      floor.transform().SetPosition({0, -0.5f, 0});
      floor.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
      std::vector<engine::Rigidbody*> balls;
      for (int i = 0; i < 24; ++i) {
        auto& go = h.Create("Ball" + std::to_string(i));
        go.transform().SetPosition({0.37f * (i % 6) - 1.0f, 0.6f + 0.45f * (i / 6), 0.29f * (i % 5)});
        go.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
        balls.push_back(&go.AddComponent<engine::Rigidbody>());
      }
      for (int frame = 0; frame < 150; ++frame) {
        // Code moves a few of them each frame, as a swarm's formation does.
        for (std::size_t k = static_cast<std::size_t>(frame % 4); k < balls.size(); k += 4) {
          engine::Transform& t = balls[k]->transform();
          t.SetPosition(t.position() + Vector3{0.013f * (static_cast<float>(k % 3) - 1), 0, 0.011f});
        }
        // Now and then one drops in, put in its place only after the query (as a pool's object
        // is taken, then placed by its own script).
        engine::Transform* dropped = nullptr;
        if (drops && frame % 10 == 5) {
          auto& go = h.Create("Dropped" + std::to_string(frame));
          go.transform().SetPosition({0.1f * static_cast<float>(frame % 7) - 0.3f, 1.5f, 0.2f});
          go.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
          balls.push_back(&go.AddComponent<engine::Rigidbody>());
          dropped = &go.transform();
        }
        if (query) {
          RaycastHit hit;
          Physics::Raycast({0, 5, 0.5f}, Vector3::down, hit, 10);
          Physics::OverlapSphere({0.5f, 0.3f, 0.3f}, 0.6f);
          Physics::SphereCast({-1, 0.3f, -2}, 0.2f, Vector3::forward, hit, 6);
        }
        if (dropped) dropped->SetPosition(dropped->position() + Vector3{0.05f, 0.2f, -0.1f});
        h.Step();
      }
      std::vector<Vector3> poses;
      for (auto* b : balls) poses.push_back(b->transform().position());
      return poses;
    };
    const std::vector<Vector3> quiet = run(false), looked = run(true);
    ASSERT_EQ(quiet.size(), looked.size());
    int differing = 0;
    for (std::size_t i = 0; i < quiet.size(); ++i)
      for (int axis = 0; axis < 3; ++axis) differing += quiet[i][axis] != looked[i][axis];
    EXPECT_EQ(differing, 0) << (drops ? "with bodies dropping in: " : "") << "coordinates that differ";
  }
}
