// Costs of the character with a full swarm: a stage frame against a bare Bullet world with the
// same bodies, and growing the swarm to its cap in one gate.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "character/PlayerController.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"

namespace {

using Tavo::Helper::ArithmeticOperator;
using Tavo::HyperCasualGame::Character::PlayerController;

const char* kStage = R"({"name": "BenchStage", "objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Pools", "components": [{"type": "PoolManager"}], "children": [
    {"name": "MinionPool", "components": [{"type": "SpawnablePool", "assetReference": "Minion", "poolType": 2003, "size": 520}]}
  ]},
  {"template": "Player"},
  {"name": "Ground", "position": {"x": 0, "y": -0.5, "z": 0},
   "components": [{"type": "BoxCollider", "size": {"x": 40, "y": 1, "z": 100000}}]}
]})";

// A stage scene with the character playing and, if asked, a full swarm.
struct Stage {
  engine::testing::Harness h;
  PlayerController* player = nullptr;

  explicit Stage(bool fullSwarm) {
    engine::Assets::SetContentRoot(std::string(DIDOZI_SOURCE_DIR) + "/content");
    const std::string path = "/tmp/didozi_character_bench_scene-" + std::to_string(::getpid()) + ".json";
    std::ofstream(path) << kStage;
    h.LoadSceneFile(path);
    std::remove(path.c_str());
    player = Tavo::HyperCasualGame::GameManager::sSingleton()->Player1();
    h.StepSeconds(1.6);
    h.Press(540, 1000);
    h.Step(1);
    h.Release(540, 1000);
    h.Step(30);
    if (fullSwarm) player->CollectCoin(500, ArithmeticOperator::Addition);
    h.Step(5);
  }
  // Templates loaded from files must go before the process's statics do.
  ~Stage() { engine::Assets::Clear(); }
};

void BM_StageFrame501(benchmark::State& state) {
  Stage stage(true);
  if (stage.player->MinionList().size() != 501) state.SkipWithError("swarm did not reach 501");
  int frame = 0;
  for (auto _ : state) {
    // A tap every 0.3 s: down in one frame, up in the next.
    const int phase = frame % 18;
    if (phase == 0) stage.h.Press(540, 1000);
    if (phase == 1) stage.h.Release(540, 1000);
    stage.h.Step(1);
    ++frame;
  }
  state.counters["minions"] = static_cast<double>(stage.player->MinionList().size());
}
BENCHMARK(BM_StageFrame501)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same bodies in a plain Bullet world with its default broadphase: 501 minion spheres that
// may not move vertically or turn, kept off each other by group/mask filtering as the layer matrix
// keeps them in the game, carried along with the swarm (placed anew before each step, as the
// engine places the bodies whose transforms the swarm container moved), the character's box and
// the floor.
void BM_BareBulletStage501(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  const int kWorld = 1, kMinion = 2;

  btBoxShape groundShape(btVector3(20, 0.5f, 50000));
  btDefaultMotionState groundMotion(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, &groundMotion, &groundShape));
  world.addRigidBody(&ground, kWorld, kWorld | kMinion);

  btBoxShape playerShape(btVector3(0.4f, 0.2f, 0.4f));
  btVector3 playerInertia;
  playerShape.calculateLocalInertia(1, playerInertia);
  btDefaultMotionState playerMotion(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)));
  btRigidBody player(btRigidBody::btRigidBodyConstructionInfo(1, &playerMotion, &playerShape, playerInertia));
  player.setAngularFactor(0);
  world.addRigidBody(&player, kWorld, kWorld | kMinion);

  btSphereShape minionShape(0.22f);
  btVector3 minionInertia;
  minionShape.calculateLocalInertia(0.2f, minionInertia);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(-1.1f, 1.1f);
  std::vector<btVector3> slots;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> minions;
  for (int i = 0; i < 501; ++i) {
    btVector3 p;
    do p = btVector3(u(rng), u(rng), u(rng));
    while (p.length2() > 1.21f);
    slots.push_back(p + btVector3(0, 1, 0));
    motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), slots.back())));
    btRigidBody::btRigidBodyConstructionInfo info(0.2f, motions.back().get(), &minionShape, minionInertia);
    minions.push_back(std::make_unique<btRigidBody>(info));
    minions.back()->setLinearFactor(btVector3(1, 0, 1));
    minions.back()->setAngularFactor(0);
    minions.back()->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(minions.back().get(), kMinion, kWorld);
    minions.back()->setGravity(btVector3(0, 0, 0));
  }
  float z = 0;
  for (auto _ : state) {
    z += 0.1f;
    for (std::size_t i = 0; i < minions.size(); ++i)
      minions[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), slots[i] + btVector3(0, 0, z)));
    world.stepSimulation(0.02f, 0);
  }
  for (auto& m : minions) world.removeRigidBody(m.get());
  world.removeRigidBody(&player);
  world.removeRigidBody(&ground);
}
BENCHMARK(BM_BareBulletStage501)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SwarmGrow501(benchmark::State& state) {
  Stage stage(false);
  PlayerController& player = *stage.player;
  // Warm the pool: every copy has been out once.
  player.CollectCoin(500, ArithmeticOperator::Addition);
  player.CollectCoin(500, ArithmeticOperator::Subtraction);
  stage.h.Step(2);
  const std::size_t objectsBefore = engine::Object::LiveObjectCount();
  std::size_t created = 0;
  for (auto _ : state) {
    player.CollectCoin(500, ArithmeticOperator::Addition);
    state.PauseTiming();
    if (player.MinionList().size() != 501) state.SkipWithError("swarm did not reach 501");
    created += engine::Object::LiveObjectCount() - objectsBefore;
    player.CollectCoin(500, ArithmeticOperator::Subtraction);
    stage.h.Step(2);
    state.ResumeTiming();
  }
  state.counters["objectsCreated"] = static_cast<double>(created);
}
BENCHMARK(BM_SwarmGrow501)->Unit(benchmark::kMillisecond);

}  // namespace
