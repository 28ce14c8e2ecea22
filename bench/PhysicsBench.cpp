// The swarm load of the physics budget: 501 minion spheres (radius 0.25) packed in a ball of
// radius 1, position Y frozen, no gravity, on a layer that ignores itself, sweeping back and
// forth through 50 static trigger gates above a static floor. One step through the engine is
// set against the same load in a bare Bullet world set up as a careful Bullet user would
// (BareBullet.h: each stock broadphase, group/mask filtering with minions off each other and
// static objects off each other, the analytic sphere-box test, static boxes left alone), both
// worlds warmed up past the steps in which the pairs first form.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "BareBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr int kMinions = 501;
constexpr int kGates = 50;
constexpr int kTerrainLayer = 14;
constexpr int kTriggerLayer = 15;
constexpr int kMinionLayer = 19;
constexpr float kDt = 0.02f;
constexpr int kStepsPerSweep = 500;  // 10 s at 5 m/s: the swarm crosses every gate, then turns
constexpr int kWarmUpSteps = 60;     // past the steps where the swarm first meets floor and gates

struct Minion {
  float x, y, z, vx, vz;
};

// The same swarm for both worlds.
std::vector<Minion> MakeSwarm() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<Minion> out;
  while (static_cast<int>(out.size()) < kMinions) {
    float x = u(rng), y = u(rng), z = u(rng);
    if (x * x + y * y + z * z > 1) continue;
    out.push_back({x, 1.5f + y, z - 1.0f, 0.1f * u(rng), 5.0f + 0.1f * u(rng)});
  }
  return out;
}

float GateZ(int i) { return 2.0f + static_cast<float>(i); }

void BM_PhysicsStep501(benchmark::State& state) {
  engine::Runtime runtime;
  engine::Scene& scene = runtime.ResetActiveScene("PhysicsBench", -1);
  runtime.ActivateScene(scene);
  engine::Physics::ResetSettings();
  engine::Physics::IgnoreLayerCollision(kMinionLayer, kMinionLayer);

  auto& floor = engine::GameObject::Create("Floor");
  floor.SetLayer(kTerrainLayer);
  floor.transform().SetPosition({0, -0.5f, 25});
  floor.AddComponent<engine::BoxCollider>().SetSize({20, 1, 120});
  for (int i = 0; i < kGates; ++i) {
    auto& gate = engine::GameObject::Create("Gate");
    gate.SetLayer(kTriggerLayer);
    gate.transform().SetPosition({0, 2, GateZ(i)});
    auto& box = gate.AddComponent<engine::BoxCollider>();
    box.SetSize({6, 4, 0.5f});
    box.SetIsTrigger(true);
  }
  auto& container = engine::GameObject::Create("Swarm");
  std::vector<engine::Rigidbody*> bodies;
  for (const Minion& m : MakeSwarm()) {
    auto& go = engine::GameObject::Create("Minion", container.transform());
    go.SetLayer(kMinionLayer);
    go.transform().SetPosition({m.x, m.y, m.z});
    go.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
    auto& rb = go.AddComponent<engine::Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetConstraints(engine::RigidbodyConstraints::FreezePositionY);
    rb.SetVelocity({m.vx, 0, m.vz});
    bodies.push_back(&rb);
  }
  auto& world = runtime.GetSubsystem<engine::PhysicsWorld>();
  int step = 0;
  for (; step < kWarmUpSteps; ++step) world.FixedStep(kDt);
  double touching = 0, pairs = 0;
  for (auto _ : state) {
    if (++step % kStepsPerSweep == 0)
      for (auto* rb : bodies) rb->SetVelocity(rb->velocity() * -1.0f);
    world.FixedStep(kDt);
    touching += world.touchingPairCount();
    pairs += world.broadphasePairCount();
  }
  // Averages over the steps: how many minion-gate pairs touch, and how many pairs the
  // broadphase handed to the narrowphase.
  state.counters["touching"] = benchmark::Counter(touching, benchmark::Counter::kAvgIterations);
  state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
  engine::Physics::ResetSettings();
}
BENCHMARK(BM_PhysicsStep501)->Unit(benchmark::kMillisecond);

void BM_BareBulletStep501(benchmark::State& state, bench::Broadphase kind) {
  // Everything stays within the floor's length and the swarm's sweep.
  bench::BareWorld bare(kind, btVector3(-20, -10, -45), btVector3(20, 20, 95), kGates + 1 + kMinions);
  btDiscreteDynamicsWorld& world = *bare.world;

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  // Static objects only look for minions: the floor and the gates never make pairs among
  // themselves. They sleep, so that their boxes are never recomputed.
  const int minionsOnly = 1 << kMinionLayer;
  auto addStatic = [&](btCollisionShape* shape, const btVector3& at, int group, bool trigger) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape);
    obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(obj.get(), group, minionsOnly);
    objects.push_back(std::move(obj));
  };
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(10, 0.5f, 60)));
  addStatic(shapes.back().get(), btVector3(0, -0.5f, 25), 1 << kTerrainLayer, false);
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(3, 2, 0.25f)));
  for (int i = 0; i < kGates; ++i) addStatic(shapes.back().get(), btVector3(0, 2, GateZ(i)), 1 << kTriggerLayer, true);

  shapes.push_back(std::make_unique<btSphereShape>(0.25f));
  btCollisionShape* sphere = shapes.back().get();
  btVector3 inertia;
  sphere->calculateLocalInertia(1.0f, inertia);
  std::vector<btRigidBody*> bodies;
  for (const Minion& m : MakeSwarm()) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, sphere, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(m.x, m.y, m.z));
    auto body = std::make_unique<btRigidBody>(info);
    body->setLinearFactor(btVector3(1, 0, 1));
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(body.get(), 1 << kMinionLayer, ~(1 << kMinionLayer));
    body->setGravity(btVector3(0, 0, 0));
    body->setLinearVelocity(btVector3(m.vx, 0, m.vz));
    bodies.push_back(body.get());
    objects.push_back(std::move(body));
  }
  int step = 0;
  for (; step < kWarmUpSteps; ++step) world.stepSimulation(kDt, 0);
  double pairs = 0;
  for (auto _ : state) {
    if (++step % kStepsPerSweep == 0)
      for (auto* b : bodies) b->setLinearVelocity(-b->getLinearVelocity());
    world.stepSimulation(kDt, 0);
    pairs += bare.pairCount();
  }
  state.counters["pairs"] = benchmark::Counter(pairs, benchmark::Counter::kAvgIterations);
  for (auto& obj : objects) {
    if (auto* body = btRigidBody::upcast(obj.get())) world.removeRigidBody(body);
    else world.removeCollisionObject(obj.get());
  }
}
// Both of Bullet's stock broadphases; the faster one is the twin the engine is set against.
BENCHMARK_CAPTURE(BM_BareBulletStep501, dbvt, bench::Broadphase::Dbvt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareBulletStep501, sap, bench::Broadphase::SweepAndPrune)->Unit(benchmark::kMillisecond);

// The floor of one step of the same load, written by hand as plainly as it allows: move each
// sphere by its velocity (Y frozen), test it against the static boxes whose extent along the
// run overlaps it (the boxes sorted along the run once), and keep a mask of the boxes each
// sphere touches, whose change gives the enter and exit messages. What the engine adds to this
// is the price of being a general physics world.
void BM_FloorStep501(benchmark::State& state) {
  struct Box {
    float lo[3], hi[3];
  };
  std::vector<Box> boxes;
  boxes.push_back({{-10, -1, -35}, {10, 0, 85}});  // the floor
  for (int i = 0; i < kGates; ++i) boxes.push_back({{-3, 0, GateZ(i) - 0.25f}, {3, 4, GateZ(i) + 0.25f}});
  // Boxes far longer than a gate (the floor) are tested against every sphere; the others are
  // sorted along the run, and the longest of them bounds how far back one that reaches a
  // sphere can start.
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
    const bool al = a.hi[2] - a.lo[2] > 4, bl = b.hi[2] - b.lo[2] > 4;
    return al != bl ? al : a.lo[2] < b.lo[2];
  });
  std::size_t firstShort = 0;
  while (firstShort < boxes.size() && boxes[firstShort].hi[2] - boxes[firstShort].lo[2] > 4) ++firstShort;
  float longest = 0;
  std::vector<float> starts;
  for (std::size_t b = firstShort; b < boxes.size(); ++b) {
    longest = std::max(longest, boxes[b].hi[2] - boxes[b].lo[2]);
    starts.push_back(boxes[b].lo[2]);
  }

  std::vector<Minion> swarm = MakeSwarm();
  std::vector<std::uint64_t> touching(swarm.size(), 0);
  constexpr float r = 0.25f;
  long enters = 0, exits = 0;
  double touchingPairs = 0;
  int step = 0;
  auto stepOnce = [&] {
    if (++step % kStepsPerSweep == 0)
      for (Minion& m : swarm) m.vx = -m.vx, m.vz = -m.vz;
    int pairs = 0;
    for (std::size_t i = 0; i < swarm.size(); ++i) {
      Minion& m = swarm[i];
      m.x += m.vx * kDt;
      m.z += m.vz * kDt;
      const float p[3] = {m.x, m.y, m.z};
      auto touches = [&](const Box& box) {
        float d2 = 0;
        for (int k = 0; k < 3; ++k) {
          const float c = std::clamp(p[k], box.lo[k], box.hi[k]) - p[k];
          d2 += c * c;
        }
        return d2 <= r * r;
      };
      std::uint64_t now = 0;
      for (std::size_t b = 0; b < firstShort; ++b)
        if (touches(boxes[b])) now |= std::uint64_t{1} << b;
      const auto first = firstShort + static_cast<std::size_t>(
                                          std::lower_bound(starts.begin(), starts.end(), m.z - r - longest) - starts.begin());
      for (std::size_t b = first; b < boxes.size() && boxes[b].lo[2] <= m.z + r; ++b)
        if (touches(boxes[b])) now |= std::uint64_t{1} << b;
      enters += std::popcount(now & ~touching[i]);
      exits += std::popcount(touching[i] & ~now);
      pairs += std::popcount(now);
      touching[i] = now;
    }
    return pairs;
  };
  for (int i = 0; i < kWarmUpSteps; ++i) stepOnce();
  for (auto _ : state) touchingPairs += stepOnce();
  benchmark::DoNotOptimize(enters + exits);
  state.counters["touching"] = benchmark::Counter(touchingPairs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FloorStep501)->Unit(benchmark::kMillisecond);

}  // namespace
