#pragma once
// The character as the game scene has it: the game manager, the minion pool with its manager,
// the player template and a floor, loaded from a scene file like the real one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "character/PlayerController.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "pool/SpawnablePool.h"

namespace chartest {

inline const char* kScene = R"({"name": "CharacterTest", "objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Pools", "components": [{"type": "PoolManager"}], "children": [
    {"name": "MinionPool", "components": [{"type": "SpawnablePool", "assetReference": "Minion", "poolType": 2003, "size": 520}]}
  ]},
  {"template": "Player"},
  {"name": "Ground", "layer": 0, "position": {"x": 0, "y": -0.5, "z": 0},
   "components": [{"type": "BoxCollider", "size": {"x": 40, "y": 1, "z": 400}}]},
  {"name": "Goal", "components": [{"type": "GoalController"}]}
]})";

class CharacterFixture : public ::testing::Test {
 protected:
  using PlayerController = Tavo::HyperCasualGame::Character::PlayerController;
  using Op = Tavo::Helper::ArithmeticOperator;

  void SetUp() override {
    engine::Assets::SetContentRoot(std::string(DIDOZI_SOURCE_DIR) + "/content");
    // One file per process: ctest runs the cases of this fixture side by side.
    path = ::testing::TempDir() + "character_test_scene-" + std::to_string(::getpid()) + ".json";
    std::ofstream(path) << kScene;
    h.LoadSceneFile(path);
    gm = Tavo::HyperCasualGame::GameManager::sSingleton();
    player = gm ? gm->Player1() : nullptr;
    ASSERT_NE(player, nullptr);
    Tune();  // before the character's first frame, which takes the running values from it
    h.Step(1);
  }
  virtual void Tune() {}
  void TearDown() override {
    std::remove(path.c_str());
    engine::Physics::ResetSettings();
    // Templates loaded from files must go before the process's statics do.
    engine::Assets::Clear();
  }

  // Past the start-up wait and the first minion, with the stage playing.
  void StartPlaying() {
    h.StepSeconds(1.6);
    h.Press(540, 1000);
    h.Step(1);
    h.Release(540, 1000);
    h.StepSeconds(1.0);  // the touch that started the stage was a tap too; let it die down
  }
  // Down in one frame, up in the next.
  void Tap() {
    h.Press(540, 1000);
    h.Step(1);
    h.Release(540, 1000);
    h.Step(1);
  }

  // The defaults of a new character, with one second of decay per added step.
  void UseDefaultTuning(float maxHorizontal = 300) {
    player->RCUpdate({{"VerticalForce", 100.0f},
                      {"DefaultHorizontalForce", 100.0f},
                      {"AddedHorizontalForce", 100.0f},
                      {"MaxHorizontalForce", maxHorizontal},
                      {"DefaultRotateSpeed", 100.0f},
                      {"AddedRotateSpeed", 100.0f},
                      {"MaxRotateSpeed", 100.0f},
                      {"ReturnDefaultRotateDuration", 1.0f},
                      {"ChangeChipEvery", 5},
                      {"MinDidoziCollected", 1},
                      {"HitDidoziDrop", 2}});
  }

  std::size_t Minions() const { return player->MinionList().size(); }
  engine::Transform& Model() const { return player->RotateTransform()->GetChild(0); }

  engine::testing::Harness h;
  std::string path;
  Tavo::HyperCasualGame::GameManager* gm = nullptr;
  PlayerController* player = nullptr;
};

}  // namespace chartest
