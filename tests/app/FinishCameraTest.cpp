// The finish as a player sees it: stages far apart in the swarm they bring to the bottle, played
// by the autoplayer in-process, the camera rig's dump read through the eruption. The camera climbs
// with the cola and stops at its peak: it is never seen looking at panels or sky far above the
// height the cola reached, and it is still on the peak when the result screen comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Autoplayer.h"
#include "camera_view/CameraHandler.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"

namespace {

using nlohmann::json;
using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;

// The rig's dump: its own and its children's (the camera's) fields and world positions.
const json* FindByPath(const json& node, const std::string& path) {
  if (node.is_object()) {
    if (node.contains("path") && node["path"] == path) return &node;
    for (const char* key : {"scene", "objects", "children"})
      if (node.contains(key))
        if (const json* r = FindByPath(node[key], path)) return r;
  } else if (node.is_array()) {
    for (const json& n : node)
      if (const json* r = FindByPath(n, path)) return r;
  }
  return nullptr;
}

struct Sample {
  float cameraY = 0.0f;
  float highestPoint = 0.0f;
  bool result = false;
};

Sample Read(const json& dump) {
  Sample s;
  const json* cam = FindByPath(dump, "CameraRig/CameraParent/Main Camera");
  const json* rig = FindByPath(dump, "CameraRig");
  EXPECT_TRUE(cam && rig);
  if (!cam || !rig) return s;
  s.cameraY = (*cam)["position"]["y"];
  for (const json& c : (*rig)["components"])
    if (c["type"] == "CameraHandler") s.highestPoint = c["fields"]["highestPoint"];
  return s;
}

TEST(FinishCamera, StopsAtTheEruptionsPeakAndHoldsThereUntilTheResult) {
  for (int stage : {1, 8, 25}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    engine::PlayerPrefs::Open(":memory:");
    engine::PlayerPrefs::SetInt("Stage", stage - 1);
    {
      engine::testing::Harness h;
      h.runtime().GetSubsystem<didozi::Autoplayer>().Play(didozi::PlayerModel::Frantic, 3);
      h.LoadSceneFile("content/scenes/Game.scene.json");
      h.Step(2);
      GameManager* gm = GameManager::sSingleton();
      ASSERT_NE(gm, nullptr);
      ASSERT_TRUE(h.StepUntil([&] { return gm->GameState() == GameState::EndAnimation; }, 60 * 90))
          << "the autoplayer did not reach the eruption";
      float highestCamera = -1e9f;
      float peak = 0.0f;
      float cameraAtResult = 0.0f;
      // A second past the result screen: nothing moves the camera on once it has stopped.
      int afterResult = 0;
      for (int frame = 0; frame < 60 * 10 && afterResult < 60; frame += 4) {
        h.Step(4);
        const Sample s = Read(engine::SceneSerializer::DumpObject(gm->CameraHandler()->gameObject()));
        highestCamera = std::max(highestCamera, s.cameraY);
        peak = s.highestPoint;
        if (gm->GameState() == GameState::Result) {
          if (afterResult == 0) cameraAtResult = s.cameraY;
          afterResult += 4;
        }
      }
      ASSERT_GT(afterResult, 0) << "no result screen";
      EXPECT_NEAR(highestCamera, peak, 2.0f) << "the camera's highest point against the burst's peak";
      EXPECT_NEAR(cameraAtResult, peak, 2.0f) << "where the camera stands when the result shows";
    }
    engine::PlayerPrefs::Close();
  }
}

}  // namespace
