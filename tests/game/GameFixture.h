#pragma once
// The game scene from its file on a manual clock, with an empty in-memory store and a recording
// progression-analytics service.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/FakeAdMediation.h"
#include "engine/services/FakeProgressionAnalytics.h"
#include "engine/services/ServicePorts.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"

namespace gametest {

using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    engine::PlayerPrefs::Close();
    analytics = std::make_shared<engine::FakeProgressionAnalytics>();
    engine::ProgressionAnalytics::SetCurrent(analytics);
    // An ad network with no ad ready unless a test loads one: a shown interstitial would pause
    // the game beneath it until closed.
    engine::AdMediation::SetCurrent(adNetwork);
    h = std::make_unique<engine::testing::Harness>();
    engine::SceneManager::SetBuildScenes({"scenes/Game.scene.json"});
  }
  ~GameSceneTest() override {
    h.reset();
    // Templates the scene loaded go now, not among the process's exit-time destructors.
    engine::Assets::Clear();
    engine::SceneManager::ClearBuildScenes();
    // Whatever a test installed, the next one starts from the defaults.
    engine::ClearServicePorts();
    engine::PlayerPrefs::Close();
  }

  engine::testing::Harness& H() { return *h; }
  // Builds the scene; Start runs with the first frame.
  void Load() { engine::SceneManager::LoadSceneNow(0); }
  GameManager& Gm() {
    GameManager* gm = GameManager::sSingleton();
    if (!gm) throw std::runtime_error("no game manager");
    return *gm;
  }
  engine::GameObject& Find(const std::string& path) {
    engine::GameObject* go = engine::SceneManager::GetActiveScene().Find(path);
    if (!go) throw std::runtime_error("no object " + path);
    return *go;
  }
  // Loads the scene and steps until the stage waits for the first tap.
  void LoadToStageStart() {
    Load();
    ASSERT_TRUE(H().StepUntil([this] { return Gm().GameState() == GameState::StageStart; }, 120));
  }
  void LoadToPlaying() {
    LoadToStageStart();
    H().Tap(540, 960);
    H().Step();
    ASSERT_EQ(Gm().GameState(), GameState::Playing);
  }

  std::shared_ptr<engine::FakeProgressionAnalytics> analytics;
  std::shared_ptr<engine::FakeAdMediation> adNetwork = std::make_shared<engine::FakeAdMediation>();
  std::unique_ptr<engine::testing::Harness> h;
};

}  // namespace gametest
