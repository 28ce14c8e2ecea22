// The game's own load: the first stage of the game scene (its track, gates, pickups and goal as
// the spawner lays them out) with the full swarm running through it, one physics step per frame,
// beside a bare Bullet world holding the same static colliders and the same swarm bodies; the
// swarm growing to its cap including the step where the new bodies join the world; and the
// reload of the game scene from its file.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BareBullet.h"
#include "character/PlayerController.h"
#include "pool/SpawnableObject.h"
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
  bool takeable = false;  // an item the game switches off when touched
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

btTransform BarePose(const engine::Quaternion& r, const engine::Vector3& p) {
  return btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z));
}

// The first stage in a plain Bullet world set up as a careful Bullet user would (BareBullet.h):
// the stage's static colliders asleep, the game's layer matrix as group/mask filters (static
// objects never paired with each other, minions never with minions); the character's body
// driven as the game's laps drive it; what rides with the character without a body of its own
// (the swarm's trigger sphere) kinematic and placed with it; the swarm's bodies placed anew
// around the character before each step, as the engine places the bodies whose container
// moved. It runs the same laps as the game and takes the same items: those the game switched
// off in a lap of its own (pickups, the gate) leave the world when touched, until the next lap.
void BM_BareBulletStage(benchmark::State& state, bench::Broadphase kind) {
  std::vector<StaticPiece> pieces, riders;  // riders: colliders without a body that move with the character
  std::vector<engine::Vector3> slots;       // minion positions around the character
  engine::Vector3 feetOffset;
  float feetRadius = 0.15f;
  int characterLayer = 0;
  float startZ = 0, endZ = 0;
  {
    GameStage stage(static_cast<int>(state.range(0)) - 1);
    const engine::Vector3 centre = stage.player->transform().position();
    const engine::Transform& root = *stage.player->transform().parent();
    std::vector<engine::GameObject*> itemOf;  // the stage item each piece belongs to, if any
    for (auto* c : engine::GameObject::FindObjectsOfType<engine::Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      if (c->attachedRigidbody() == stage.body) {
        if (c->shape().kind == engine::Collider::Shape::Kind::Sphere && !c->isTrigger()) {
          feetOffset = c->transform().TransformPoint(c->shape().center) - centre;
          feetRadius = c->shape().radius * c->transform().lossyScale().x;
          characterLayer = c->gameObject().layer();
        }
        continue;
      }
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
      if (t.IsChildOf(root)) {
        p.position = p.position - centre;
        riders.push_back(std::move(p));
        continue;
      }
      const engine::Transform* item = &t;
      while (item && item->parent() != stage.items) item = item->parent();
      itemOf.push_back(item ? &const_cast<engine::Transform*>(item)->gameObject() : nullptr);
      pieces.push_back(std::move(p));
    }
    startZ = stage.startZ;
    endZ = stage.endZ;
    // One lap of the game tells which items it takes.
    while (stage.Frame()) {}
    for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i].takeable = itemOf[i] && !itemOf[i]->activeSelf();
  }

  // Sweep-and-prune wants the world's bounds: the statics' boxes and the swarm's lap.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  btVector3 low(-5, -5, startZ - 10), high(5, 10, endZ + 10);
  for (const StaticPiece& p : pieces) {
    shapes.push_back(BareShape(p));
    btVector3 a, b;
    shapes.back()->getAabb(BarePose(p.rotation, p.position), a, b);
    low.setMin(a), high.setMax(b);
  }
  const btVector3 margin(5, 5, 5);
  bench::BareWorld bare(kind, low - margin, high + margin, static_cast<int>(pieces.size() + riders.size() + slots.size()) + 1);
  btDiscreteDynamicsWorld& world = *bare.world;

  const int minionGroup = 1 << kMinionLayer;
  const int characterGroup = 1 << characterLayer;
  int movingGroups = minionGroup | characterGroup;
  for (const StaticPiece& p : riders) movingGroups |= 1 << p.layer;
  constexpr int kTakeable = -2;  // the user index of a static the game takes when touched
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const StaticPiece& p = pieces[i];
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shapes[i].get());
    obj->setWorldTransform(BarePose(p.rotation, p.position));
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj->setActivationState(ISLAND_SLEEPING);
    if (p.takeable) obj->setUserIndex(kTakeable);
    // Statics look only for what moves.
    world.addCollisionObject(obj.get(), 1 << p.layer, engine::Physics::GetLayerCollisionMask(p.layer) & movingGroups);
    statics.push_back(std::move(obj));
  }
  // What rides along: kinematic, placed with the character.
  std::vector<std::unique_ptr<btCollisionObject>> riding;
  for (const StaticPiece& p : riders) {
    shapes.push_back(BareShape(p));
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shapes.back().get());
    obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | (p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj->setActivationState(DISABLE_DEACTIVATION);
    world.addCollisionObject(obj.get(), 1 << p.layer, engine::Physics::GetLayerCollisionMask(p.layer) & ~movingGroups);
    riding.push_back(std::move(obj));
  }
  // The character: a dynamic sphere (its feet) that does not turn, driven by its velocity.
  btSphereShape feetShape(feetRadius);
  btVector3 feetInertia;
  feetShape.calculateLocalInertia(1.0f, feetInertia);
  btRigidBody::btRigidBodyConstructionInfo feetInfo(1.0f, nullptr, &feetShape, feetInertia);
  feetInfo.m_startWorldTransform.setOrigin(btVector3(feetOffset.x, kRideHeight + feetOffset.y, startZ + feetOffset.z));
  btRigidBody character(feetInfo);
  character.setAngularFactor(0);
  character.setActivationState(DISABLE_DEACTIVATION);
  character.setUserIndex(1 << 30);
  world.addRigidBody(&character, characterGroup, engine::Physics::GetLayerCollisionMask(characterLayer) & ~characterGroup);
  character.setGravity(btVector3(0, 0, 0));

  btSphereShape minionShape(0.22f);
  btVector3 inertia;
  minionShape.calculateLocalInertia(0.2f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> minions;
  for (const engine::Vector3& s : slots) {
    btRigidBody::btRigidBodyConstructionInfo info(0.2f, nullptr, &minionShape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(s.x, s.y + kRideHeight, s.z + startZ));
    minions.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& b = *minions.back();
    b.setUserIndex(static_cast<int>(minions.size() - 1));
    b.setLinearFactor(btVector3(1, 0, 1));
    b.setAngularFactor(0);
    b.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&b, minionGroup, engine::Physics::GetLayerCollisionMask(kMinionLayer) & ~minionGroup);
    b.setGravity(btVector3(0, 0, 0));
  }
  // An item that a minion or the character touches is taken: it leaves the world until the
  // lap starts again, and the swarm rides on.
  struct Taken {
    btCollisionObject* obj;
    int group, mask;
  };
  std::vector<Taken> taken;
  int laps = 0, takenTotal = 0;
  const btVector3 feet(feetOffset.x, feetOffset.y, feetOffset.z);
  auto step = [&] {
    btTransform pose = character.getWorldTransform();
    btVector3 at = pose.getOrigin() - feet;
    if (at.z() > endZ) {
      ++laps;
      takenTotal += static_cast<int>(taken.size());
      pose.getOrigin().setZ(startZ + feet.z());
      character.setWorldTransform(pose);
      at = pose.getOrigin() - feet;
      for (const Taken& t : taken) world.addCollisionObject(t.obj, t.group, t.mask);
      taken.clear();
    }
    // The game's laps: a steady height and speed.
    character.setLinearVelocity(btVector3(0, (kRideHeight - at.y()) * 5.0f, kRunSpeed));
    for (std::size_t i = 0; i < riding.size(); ++i)
      riding[i]->setWorldTransform(BarePose(riders[i].rotation, riders[i].position + engine::Vector3(at.x(), at.y(), at.z())));
    for (std::size_t i = 0; i < minions.size(); ++i)
      minions[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), at + btVector3(slots[i].x, slots[i].y, slots[i].z)));
    world.stepSimulation(kDt, 0);
    for (int m = 0; m < bare.dispatcher.getNumManifolds(); ++m) {
      btPersistentManifold* manifold = bare.dispatcher.getManifoldByIndexInternal(m);
      if (manifold->getNumContacts() == 0) continue;
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      if (a->getUserIndex() == kTakeable) std::swap(a, b);
      if (b->getUserIndex() != kTakeable || a->getUserIndex() < 0) continue;
      auto* item = const_cast<btCollisionObject*>(b);
      if (std::none_of(taken.begin(), taken.end(), [&](const Taken& t) { return t.obj == item; }))
        taken.push_back({item, item->getBroadphaseHandle()->m_collisionFilterGroup, item->getBroadphaseHandle()->m_collisionFilterMask});
    }
    for (const Taken& t : taken)
      if (t.obj->getBroadphaseHandle()) world.removeCollisionObject(t.obj);
  };
  for (int i = 0; i < 50; ++i) step();
  for (auto _ : state) step();
  state.counters["minions"] = static_cast<double>(minions.size());
  state.counters["statics"] = static_cast<double>(statics.size());
  state.counters["items_per_lap"] = static_cast<double>(takenTotal) / std::max(laps, 1);
  state.counters["laps"] = laps;
  for (auto& m : minions) world.removeRigidBody(m.get());
  world.removeRigidBody(&character);
  for (auto& r : riding) world.removeCollisionObject(r.get());
  for (auto& s : statics)
    if (s->getBroadphaseHandle()) world.removeCollisionObject(s.get());
}
BENCHMARK_CAPTURE(BM_BareBulletStage, dbvt, bench::Broadphase::Dbvt)->Arg(501)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_BareBulletStage, sap, bench::Broadphase::SweepAndPrune)->Arg(501)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    auto* goal = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::Goal::GoalController>();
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
