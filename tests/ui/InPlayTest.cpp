// What the player reads while the first stage is played on a steady rhythm of taps, read back
// from the scene's dump as a QA run would: the stage number before the first tap, the swarm's
// count over the swarm, and the change that pops up at the gate.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "character/PlayerController.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "stage/SavedTransformSpawner.h"

namespace {

using nlohmann::json;
using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;

// Depth first through a dump's objects.
const json* FindObject(const json& node, const std::function<bool(const json&)>& match) {
  if (node.is_object()) {
    if (node.contains("path") && match(node)) return &node;
    for (const char* key : {"scene", "objects", "children"})
      if (node.contains(key))
        if (const json* r = FindObject(node[key], match)) return r;
  } else if (node.is_array()) {
    for (const json& n : node)
      if (const json* r = FindObject(n, match)) return r;
  }
  return nullptr;
}

const json* Component(const json& object, const std::string& type) {
  for (const json& c : object["components"])
    if (c["type"] == type) return &c["fields"];
  return nullptr;
}

struct Read {
  bool countShown = false;
  std::string countText;
  int gameCount = -1;
  bool titleShown = false;
  std::string titleText;
};

Read ReadDump(const json& dump) {
  Read r;
  auto byPath = [&](const std::string& path) {
    return FindObject(dump, [&](const json& o) { return o["path"] == path; });
  };
  if (const json* label = byPath("InPlay/SwarmCount/Label")) {
    r.countShown = (*label)["activeInHierarchy"];
    r.countText = (*Component(*label, "TextLabel"))["text"];
  }
  if (const json* title = byPath("InPlay/StageTitle")) {
    r.titleShown = (*title)["activeInHierarchy"];
    r.titleText = (*Component(*title, "TextLabel"))["text"];
  }
  if (const json* player = FindObject(dump, [](const json& o) { return Component(o, "PlayerController") != nullptr; }))
    r.gameCount = (*Component(*player, "PlayerController"))["didoziCollected"];
  return r;
}

// The text of a pop-up on screen that contains `part`, or "".
std::string PopUpWith(const json& dump, const std::string& part) {
  const json* o = FindObject(dump, [&](const json& n) {
    const json* label = Component(n, "TextLabel");
    return n["activeInHierarchy"] == true && Component(n, "PopUpTMP") && label &&
           (*label)["text"].get<std::string>().find(part) != std::string::npos;
  });
  return o ? (*Component(*o, "TextLabel"))["text"].get<std::string>() : "";
}

TEST(InPlay, TheStageNumberShowsUntilTheFirstTapAndTheCountOverTheSwarmIsTheGamesCount) {
  engine::PlayerPrefs::Open(":memory:");
  engine::testing::Harness h;
  h.LoadSceneFile("content/scenes/Game.scene.json");
  h.Step(2);
  GameManager* gm = GameManager::sSingleton();
  ASSERT_NE(gm, nullptr);
  auto* pc = gm->Player1();
  auto* spawner = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::Stage::SavedTransformSpawner>();
  ASSERT_TRUE(pc && spawner);
  ASSERT_TRUE(h.StepUntil([&] { return gm->GameState() == GameState::StageStart; }, 200));
  ASSERT_TRUE(h.StepUntil([&] { return spawner->CollidableParent() != nullptr; }, 60));
  auto dump = [&] { return engine::SceneSerializer::DumpRun(h.runtime()); };

  Read r = ReadDump(dump());
  EXPECT_TRUE(r.titleShown);
  EXPECT_EQ(r.titleText, "STAGE 1");

  engine::Transform* gate = nullptr;
  engine::Transform& items = *spawner->CollidableParent();
  for (int i = 0; i < items.childCount(); ++i)
    if (items.GetChild(i).gameObject().name().rfind("Stage_MultiplierX2", 0) == 0) gate = &items.GetChild(i);
  ASSERT_NE(gate, nullptr);
  const float gateZ = gate->position().z;

  // A tap every 0.9 s, as a player keeps the didozi hopping.
  int frame = 0;
  auto play = [&](const std::function<bool()>& until, int frames) {
    for (int n = 0; n < frames; ++n, ++frame) {
      if (until()) return true;
      if (frame % 54 == 0) h.Tap(540, 1400);
      else h.Step();
    }
    return until();
  };
  h.Tap(540, 1400);
  ++frame;
  ASSERT_EQ(gm->GameState(), GameState::Playing);
  h.Step();
  r = ReadDump(dump());
  EXPECT_FALSE(r.titleShown) << "gone at the first tap";

  // Before the gate: a count of at least one, over the swarm, equal to the game's.
  ASSERT_TRUE(play([&] { return pc->transform().position().z > gateZ - 2.0f && pc->DidoziCollected() >= 1; }, 1200));
  h.Step();
  r = ReadDump(dump());
  const int beforeGate = r.gameCount;
  EXPECT_TRUE(r.countShown);
  EXPECT_EQ(r.countText, std::to_string(r.gameCount)) << "before the x2 gate";

  // Just past it: the count doubled on screen too, and the gate shows what it did.
  ASSERT_TRUE(play([&] { return !gate->gameObject().activeSelf(); }, 600));
  h.Step(2);
  const json afterGateDump = dump();
  r = ReadDump(afterGateDump);
  EXPECT_TRUE(r.countShown);
  EXPECT_EQ(r.countText, std::to_string(r.gameCount)) << "after the x2 gate";
  EXPECT_GE(r.gameCount, 2 * beforeGate);
  // The sign and the gain in the gate's green (the gain is at least what the gate doubled).
  const std::string pop = PopUpWith(afterGateDump, "x2!");
  EXPECT_NE(pop.find("<color=#6BFF95>"), std::string::npos) << pop;
  const auto plus = pop.find("<br>+");
  ASSERT_NE(plus, std::string::npos) << pop;
  EXPECT_GE(std::stoi(pop.substr(plus + 5)), beforeGate) << pop;

  // After the next pickup.
  const int afterGate = pc->DidoziCollected();
  ASSERT_TRUE(play([&] { return pc->DidoziCollected() > afterGate; }, 1200));
  h.Step();
  r = ReadDump(dump());
  EXPECT_TRUE(r.countShown);
  EXPECT_EQ(r.countText, std::to_string(r.gameCount)) << "after a pickup";
  EXPECT_GT(r.gameCount, afterGate);

  // At the goal the banner says "GOAL!"; the track's own sign goes, so the word shows once.
  auto goalSign = [&](const json& d) {
    const json* o = FindObject(d, [](const json& n) { return n["name"] == "GoalSign"; });
    return o && (*o)["activeInHierarchy"] == true;
  };
  EXPECT_TRUE(goalSign(dump()));
  ASSERT_TRUE(play([&] { return gm->IsReachTheEnd(); }, 1800));
  h.Step();
  const json atGoal = dump();
  EXPECT_FALSE(goalSign(atGoal));
  engine::PlayerPrefs::Close();
}

}  // namespace
