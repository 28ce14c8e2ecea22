// The game's own load: the first stage of the game scene (its track, gates, pickups and goal as
// the spawner lays them out) with the full swarm running through it, one physics step per frame,
// beside a bare Bullet world holding the same static colliders and the same swarm bodies; the
// swarm growing to its cap including the step where the new bodies join the world; and the
// reload of the game scene from its file.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "character/PlayerController.h"
#include "helper/SpawnableObject.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "goal/GoalController.h"
#include "stage/SavedTransformSpawner.h"

namespace {

using Tavo::Helper::ArithmeticOperator;
using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;
using Tavo::HyperCasualGame::Character::PlayerController;

constexpr float kDt = 0.02f;
constexpr int kMinionLayer = 19;
constexpr int kPickupLayer = 10;
// Far above the cap, so that gates and obstacles change the count but never the swarm.
constexpr int kSteadyCount = 1'000'000;
constexpr float kRunSpeed = 6.0f;
constexpr float kRideHeight = 1.2f;  // the character takes the pickups, the swarm skims the track

// Times the physics world's step alone: one subsystem just before it, one just after.
struct PhysicsClock {
  std::chrono::steady_clock::time_point start;
  double seconds = 0;
};
PhysicsClock gPhysicsClock;
struct PhysicsClockStart : engine::Subsystem {
  int Order() const override { return -101; }
  void FixedStep(float) override { gPhysicsClock.start = std::chrono::steady_clock::now(); }
};
struct PhysicsClockStop : engine::Subsystem {
  int Order() const override { return -99; }
  void FixedStep(float) override {
    gPhysicsClock.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - gPhysicsClock.start).count();
  }
};

// The game scene from its file, playing its first stage with a full swarm.
struct GameStage {
  engine::testing::Harness h{engine::testing::HarnessOptions{.fps = 1.0 / kDt, .captureLog = false}};
  GameManager* gm = nullptr;
  PlayerController* player = nullptr;
  engine::Transform* items = nullptr;
  float startZ = 0, endZ = 0;
  engine::Rigidbody* body = nullptr;
  int laps = 0;
  int itemsTaken = 0;    // stage items the swarm switched off (gates passed)
  int minionsTaken = 0;  // minions switched off by the pickups they took
  std::vector<engine::Vector3> places;  // each minion's place in the swarm at the start

  explicit GameStage(int maxMinion = 500, bool fullSwarm = true) {
    engine::PlayerPrefs::Open(":memory:");
    engine::Assets::SetContentRoot(std::string(DIDOZI_SOURCE_DIR) + "/content");
    engine::SceneManager::SetBuildScenes({"scenes/Game.scene.json"});
    engine::SceneManager::LoadSceneNow(0);
    h.StepUntil([] { return GameManager::sSingleton() && GameManager::sSingleton()->GameState() == GameState::StageStart; }, 300);
    gm = GameManager::sSingleton();
    player = gm->Player1();
    h.Tap(540, 1400);
    h.StepUntil([this] { return player->DidoziCollected() == 1; }, 300);
    if (auto* spawner = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::Stage::SavedTransformSpawner>())
      items = spawner->CollidableParent();
    body = player->GetComponent<engine::Rigidbody>();
    startZ = player->transform().position().z;
    endZ = startZ + 30;
    if (items)
      for (int i = 0; i < items->childCount(); ++i) {
        engine::Transform& item = items->GetChild(i);
        if (item.gameObject().name().rfind("Stage_Goal", 0) == 0) endZ = item.position().z - 8;  // well short of the goal line
      }
    if (maxMinion != 500)
      engine::JsonUtility::FromJsonOverwrite("{\"maxMinion\": " + std::to_string(maxMinion) + "}", *player);
    if (fullSwarm) player->CollectCoin(kSteadyCount, ArithmeticOperator::Addition);
    h.Step(5);
    for (const auto& m : player->MinionList()) places.push_back(m->transform().localPosition());
  }
  ~GameStage() {
    engine::Assets::Clear();
    engine::SceneManager::ClearBuildScenes();
    engine::PlayerPrefs::Close();
  }
  bool Playing() const { return gm->GameState() == GameState::Playing; }

  // One frame of play, the character gliding along the track at a steady height and speed, as
  // a steady rhythm of taps keeps it (taps themselves would climb or sink with the frame rate).
  // Returns false when the frame ended a lap.
  bool Frame() {
    if (body) {
      const float y = player->transform().position().y;
      body->SetVelocity({0, (kRideHeight - y) * 5.0f, kRunSpeed});
    }
    h.Step(1);
    return player->transform().position().z < endZ;
  }
  // The character's root back by what the character ran: character, swarm and camera jump
  // together.
  void BackToStart() {
    engine::Transform& root = *player->transform().parent();
    root.SetPosition(root.position() - engine::Vector3(0, 0, player->transform().position().z - startZ));
  }
  // Back to the start line with every item of the stage in place again, and the count far
  // above the cap whatever the gates did to it. The character's root moves, so the character,
  // its swarm and the camera jump together; minions that took a pickup (which switches the
  // minion off) or that the track held back come back to their places in the swarm.
  void NextLap() {
    ++laps;
    const auto& minions = player->MinionList();
    for (std::size_t i = 0; i < minions.size() && i < places.size(); ++i) {
      minions[i]->transform().SetLocalPosition(places[i]);
      if (!minions[i]->gameObject().activeSelf()) ++minionsTaken, minions[i]->gameObject().SetActive(true);
      if (auto* rb = minions[i]->GetComponentInChildren<engine::Rigidbody>()) rb->SetVelocity({});
    }
    BackToStart();
    if (items)
      for (int i = 0; i < items->childCount(); ++i) {
        engine::GameObject& item = items->GetChild(i).gameObject();
        if (!item.activeSelf()) ++itemsTaken, item.SetActive(true);
      }
    const int count = player->DidoziCollected();
    if (count < kSteadyCount) player->CollectCoin(kSteadyCount - count, ArithmeticOperator::Addition);
    else if (count > kSteadyCount) player->CollectCoin(count - kSteadyCount, ArithmeticOperator::Subtraction);
  }
};

void BM_StageStep(benchmark::State& state) {
  const int cap = static_cast<int>(state.range(0)) - 1;
  GameStage stage(cap);
  stage.h.runtime().GetSubsystem<PhysicsClockStart>();
  stage.h.runtime().GetSubsystem<PhysicsClockStop>();
  const std::size_t minions = stage.player->MinionList().size();
  if (static_cast<int>(minions) != cap + 1) state.SkipWithError("the swarm did not reach the cap");
  // Warm up for three laps: the first laps find the contacts, and the lists and pools of the
  // pickups' pop-ups and effects grow to the size play needs (they allocate nothing after).
  while (stage.laps < 3)
    if (!stage.Frame()) stage.NextLap();
  gPhysicsClock.seconds = 0;
  std::uint64_t allocations = 0, steadySteps = 0;
  std::size_t smallest = minions;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    bench::TraceAllocations(true);
    const bool onLap = stage.Frame();
    bench::TraceAllocations(false);
    allocations += bench::AllocationCount() - before;
    ++steadySteps;
    if (!onLap) stage.NextLap();
    smallest = std::min(smallest, stage.player->MinionList().size());
  }
  if (!stage.Playing()) state.SkipWithError("the stage did not stay in play");
  state.counters["minions"] = static_cast<double>(smallest);
  state.counters["laps"] = stage.laps;
  const double laps = std::max(stage.laps, 1);
  state.counters["items_per_lap"] = stage.itemsTaken / laps;
  state.counters["pickups_per_lap"] = stage.minionsTaken / laps;
  state.counters["physics_ms"] = benchmark::Counter(gPhysicsClock.seconds * 1e3, benchmark::Counter::kAvgIterations);
  // Heap allocations per step while the swarm runs the stage: every frame counts, the one
  // after a lap's reset too; the reset itself (the taken items switched on again, the swarm
  // put back) is left out.
  state.counters["allocs_per_step"] = steadySteps ? static_cast<double>(allocations) / static_cast<double>(steadySteps) : 0.0;
}
BENCHMARK(BM_StageStep)->Arg(501)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the bare world is built from: the stage's static colliders as the engine has them.
struct StaticPiece {
  engine::Collider::Shape shape;
  std::vector<engine::Vector3> points;
  engine::Vector3 position, scale;
  engine::Quaternion rotation;
  int layer = 0;
  bool trigger = false;
};

std::unique_ptr<btCollisionShape> BareShape(const StaticPiece& p) {
  const engine::Vector3 s{std::abs(p.scale.x), std::abs(p.scale.y), std::abs(p.scale.z)};
  switch (p.shape.kind) {
    case engine::Collider::Shape::Kind::Box:
      return std::make_unique<btBoxShape>(
          btVector3(p.shape.size.x * s.x * 0.5f, p.shape.size.y * s.y * 0.5f, p.shape.size.z * s.z * 0.5f));
    case engine::Collider::Shape::Kind::Sphere:
      return std::make_unique<btSphereShape>(p.shape.radius * std::max({s.x, s.y, s.z}));
    case engine::Collider::Shape::Kind::Capsule:
      return std::make_unique<btCapsuleShape>(p.shape.radius * std::max(s.x, s.z),
                                              std::max(0.0f, p.shape.height * s.y - 2 * p.shape.radius * std::max(s.x, s.z)));
    case engine::Collider::Shape::Kind::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      for (const auto& v : p.points) hull->addPoint(btVector3(v.x * s.x, v.y * s.y, v.z * s.z), false);
      hull->recalcLocalAabb();
      return hull;
    }
  }
  return nullptr;
}

// The first stage's static colliders and the swarm's bodies in a plain Bullet world, set up as a
// careful Bullet user would: the default dbvt broadphase with the game's layer matrix as
// group/mask filters (static objects never paired with each other, minions never with minions),
// the analytic sphere-box test, the followers placed anew with the swarm before each step, as
// the engine places the bodies whose container moved. It runs the same laps as the game.
void BM_BareBulletStage(benchmark::State& state) {
  std::vector<StaticPiece> pieces;
  std::vector<engine::Vector3> slots;  // minion positions around the character
  float startZ = 0, endZ = 0, speed = 0, height = 0;
  {
    GameStage stage(static_cast<int>(state.range(0)) - 1);
    const engine::Vector3 centre = stage.player->transform().position();
    for (auto* c : engine::GameObject::FindObjectsOfType<engine::Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      if (c->attachedRigidbody()) {
        if (c->gameObject().layer() == kMinionLayer && !c->isTrigger()) slots.push_back(c->transform().position() - centre);
        continue;
      }
      StaticPiece p;
      p.shape = c->shape();
      if (p.shape.points) p.points = *p.shape.points;
      const engine::Transform& t = c->transform();
      p.rotation = t.rotation();
      p.scale = t.lossyScale();
      p.position = t.TransformPoint(p.shape.center);
      p.layer = c->gameObject().layer();
      p.trigger = c->isTrigger();
      pieces.push_back(std::move(p));
    }
    height = kRideHeight;  // where the character rides in the game's laps
    startZ = stage.startZ;
    endZ = stage.endZ;
    // The swarm's speed in the game.
    const float z0 = stage.player->transform().position().z;
    for (int i = 0; i < 200; ++i) stage.Frame();
    speed = std::max(0.5f, (stage.player->transform().position().z - z0) / (200 * kDt));
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  const int minionGroup = 1 << kMinionLayer;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  for (const StaticPiece& p : pieces) {
    shapes.push_back(BareShape(p));
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shapes.back().get());
    obj->setWorldTransform(btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                                       btVector3(p.position.x, p.position.y, p.position.z)));
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Statics look only for what moves: here the swarm.
    const int mask = engine::Physics::GetLayerCollisionMask(p.layer) & minionGroup;
    world.addCollisionObject(obj.get(), 1 << p.layer, mask);
    statics.push_back(std::move(obj));
  }
  btSphereShape minionShape(0.22f);
  btVector3 inertia;
  minionShape.calculateLocalInertia(0.2f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> minions;
  for (const engine::Vector3& s : slots) {
    btRigidBody::btRigidBodyConstructionInfo info(0.2f, nullptr, &minionShape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(s.x, s.y + height, s.z + startZ));
    minions.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& b = *minions.back();
    b.setUserIndex(static_cast<int>(minions.size() - 1));
    b.setLinearFactor(btVector3(1, 0, 1));
    b.setAngularFactor(0);
    b.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&b, minionGroup, engine::Physics::GetLayerCollisionMask(kMinionLayer) & ~minionGroup);
    b.setGravity(btVector3(0, 0, 0));
  }
  // As in the game, a pickup that a minion touches is taken: it leaves the world until the lap
  // starts again, and the minion rides on.
  const int pickupGroup = 1 << kPickupLayer;
  std::vector<btCollisionObject*> taken;
  int laps = 0, takenTotal = 0;
  float z = startZ;
  auto step = [&] {
    z += speed * kDt;
    if (z > endZ) {
      z = startZ;
      ++laps;
      for (btCollisionObject* obj : taken)
        world.addCollisionObject(obj, pickupGroup, engine::Physics::GetLayerCollisionMask(kPickupLayer) & minionGroup);
      taken.clear();
    }
    for (std::size_t i = 0; i < minions.size(); ++i)
      minions[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(slots[i].x, slots[i].y + height, slots[i].z + z)));
    world.stepSimulation(kDt, 0);
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      if (manifold->getNumContacts() == 0) continue;
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      if (a->getBroadphaseHandle()->m_collisionFilterGroup == pickupGroup) std::swap(a, b);
      if (b->getBroadphaseHandle()->m_collisionFilterGroup != pickupGroup || a->getUserIndex() < 0) continue;
      auto* pickup = const_cast<btCollisionObject*>(b);
      if (std::find(taken.begin(), taken.end(), pickup) == taken.end()) taken.push_back(pickup);
    }
    for (btCollisionObject* obj : taken)
      if (obj->getBroadphaseHandle()) world.removeCollisionObject(obj), ++takenTotal;
  };
  for (int i = 0; i < 50; ++i) step();
  for (auto _ : state) step();
  state.counters["minions"] = static_cast<double>(minions.size());
  state.counters["statics"] = static_cast<double>(statics.size());
  state.counters["items_per_lap"] = static_cast<double>(takenTotal) / std::max(laps, 1);
  for (auto& m : minions) world.removeRigidBody(m.get());
  for (auto& s : statics)
    if (s->getBroadphaseHandle()) world.removeCollisionObject(s.get());
}
BENCHMARK(BM_BareBulletStage)->Arg(501)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The swarm from one didozi to its cap at one gate, and the physics step in which the 500 new
// bodies join the world.
void BM_SwarmGrowJoin501(benchmark::State& state) {
  GameStage stage(500, false);
  PlayerController& player = *stage.player;
  // Every copy of the pool has been out once.
  player.CollectCoin(500, ArithmeticOperator::Addition);
  stage.h.Step(2);
  const std::size_t full = player.MinionList().size();
  player.CollectCoin(500, ArithmeticOperator::Subtraction);
  stage.h.Step(2);
  stage.BackToStart();
  const std::size_t small = player.MinionList().size();
  std::size_t grown = 0;
  for (auto _ : state) {
    player.CollectCoin(500, ArithmeticOperator::Addition);
    stage.h.Step(1);
    state.PauseTiming();
    grown = player.MinionList().size();
    if (2 * grown < full) {  // obstacles near the start may knock a few off at once
      state.SkipWithError("the swarm did not grow to its cap again");
      break;
    }
    player.CollectCoin(500, ArithmeticOperator::Subtraction);
    // The pool takes its copies back a frame after they leave; the character stays at the start
    // line, clear of the stage's items.
    stage.h.Step(2);
    stage.BackToStart();
    state.ResumeTiming();
  }
  state.counters["minions"] = static_cast<double>(grown);
  state.counters["from"] = static_cast<double>(small);
}
BENCHMARK(BM_SwarmGrowJoin501)->Unit(benchmark::kMillisecond);

// The stage's reload: the old scene torn down, the game scene read from its file and built,
// and its first frame. Templates stay loaded between stages, as in the game.
void BM_GameSceneReload(benchmark::State& state) {
  GameStage stage(500, false);
  for (auto _ : state) {
    engine::SceneManager::LoadSceneNow(0);
    stage.h.Step(1);
  }
  state.counters["objects"] = static_cast<double>(engine::Object::LiveObjectCount());
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond);

// The frames of the eruption: the burst body rising with its bottle swelling, the funnel flying
// off, the camera tracking the peak and the reward panels lighting, until the result screen.
// Each run lands the full swarm past the goal line (the impulse at its cap) and times only the
// frames in which the eruption plays; set-up and the flight into the bottle are left out.
void BM_EruptionFrame(benchmark::State& state) {
  auto erupt = [](GameStage& stage) {
    auto* goal = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::Stage::GoalController>();
    if (!goal) return false;
    stage.player->transform().SetPosition({0, 1.0f, goal->transform().position().z + 1.5f});
    stage.body->SetVelocity({0, 0, 1});
    stage.gm->HitGoal();
    return stage.h.StepUntil([&] { return stage.gm->GameState() == GameState::EndAnimation; }, 3000);
  };
  auto stage = std::make_unique<GameStage>();
  if (!erupt(*stage)) state.SkipWithError("the stage did not erupt");
  int eruptions = 1, frames = 0;
  for (auto _ : state) {
    stage->h.Step(1);
    ++frames;
    if (stage->gm->GameState() != GameState::EndAnimation) {
      state.PauseTiming();
      stage.reset();
      stage = std::make_unique<GameStage>();
      if (!erupt(*stage)) state.SkipWithError("the stage did not erupt");
      ++eruptions;
      state.ResumeTiming();
    }
  }
  state.counters["frames_per_eruption"] = static_cast<double>(frames) / eruptions;
  state.counters["didozi"] = stage->player->DidoziCollected();
}
// A frame is cheap beside a stage's set-up: a fixed count of frames, about two eruptions.
BENCHMARK(BM_EruptionFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
