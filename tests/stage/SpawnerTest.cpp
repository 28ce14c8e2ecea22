// The stage spawner: one copy per placed item under one container, gold coins kept for skins,
// random gate numbers once the stages repeat, and a layout that stops at a kind it cannot make.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "skin/SkinSet.h"
#include "stage/CollidableDefinition.h"
#include "stage/OnTagContactSpawnObjectMultiplyDivide.h"
#include "stage/SavedTransformSpawner.h"
#include "stage/StageCollidableDefinitionData.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::Character::Skin::SkinSet;
using Tavo::HyperCasualGame::Character::Skin::SkinType;
using namespace Tavo::HyperCasualGame::Stage;

// Registers templates and a catalogue from item kinds to templates, then loads a scene with one
// spawner and checks what it lays out. SetUp prepares these assets; Load adds the stage list,
// writes and loads the scene, sets the save and runs one frame. The save must come before that
// frame, because the layout is made in it for the saved stage index. The list of coins and the
// skin change are static, so tests reach them through the class. A gate that still has the
// sentinel was not given a random number.
constexpr int kSentinel = 77;  // the number every test gate template carries

// Items differ only in kind and z, so a test can recognise a copy by its place in the container or
// by its z.
json Item(int kind, float z) {
  return {{"collidableType", kind},
          {"position", {{"x", 0}, {"y", 0}, {"z", z}}},
          {"rotation", {{"x", 0}, {"y", 0}, {"z", 0}}},
          {"scale", {{"x", 1}, {"y", 1}, {"z", 1}}}};
}

class Spawner : public ::testing::Test {
 protected:
  void SetUp() override {
    auto add = [](const std::string& key, const json& doc) {
      engine::Assets::RegisterTemplate(key, engine::SceneSerializer::BuildTemplate(doc, key));
    };
    add("TestCoin", {{"name", "TestCoin"}});
    auto skin = [](const char* name, SkinType type, bool active) {
      return json{{"name", name}, {"active", active}, {"components", {{{"type", "SkinSet"}, {"skinType", static_cast<int>(type)}}}}};
    };
    // Carries three looks with only Default switched on, so a skin change has to turn one look off
    // and another on.
    add("TestGoldCoin", {{"name", "TestGoldCoin"},
                         {"children",
                          {skin("Default", SkinType::Default, true), skin("ColorA", SkinType::ColorA, false),
                           skin("Mirror", SkinType::Mirror, false)}}});
    add("TestGate", {{"name", "TestGate"},
                     {"children",
                      {{{"name", "Trigger"},
                        {"components", {{{"type", "OnTagContactSpawnObjectMultiplyDivide"}, {"multiplyDivideBy", kSentinel}}}}},
                       {{"name", "Sign"}, {"components", {{{"type", "TextLabel"}}}}}}}});

    // Kind 2 gets no entry here, and the test of a layout that stops depends on that gap.
    json entries = json::array({{{"collidableType", 1}, {"collidableTransform", "TestCoin"}},
                                {{"collidableType", 4}, {"collidableTransform", "TestGoldCoin"}}});
    // Goes through all the known kinds and gives each static or moving gate the same template, so
    // the gate test needs no list of its own here.
    for (CollidableType t : AllCollidableTypes()) {
      auto parts = DescribeCollidableType(t);
      using F = CollidableTypeParts::Family;
      if (parts->family == F::StaticGate || parts->family == F::MovingGate)
        entries.push_back({{"collidableType", static_cast<int>(t)}, {"collidableTransform", "TestGate"}});
    }
    auto catalogue = std::make_unique<CollidableDefinition>();
    engine::JsonUtility::Overwrite(json{{"collidableList", entries}}, *catalogue);
    engine::Assets::RegisterAsset("TestCatalogue", std::move(catalogue));
  }
  void TearDown() override {
    // The path is empty when a test ended before Load, and then there is no file to remove.
    if (!path.empty()) fs::remove(path);
    engine::Assets::Clear();
  }

  // Loads a scene with the game manager on `stages` and a spawner, at stage index `stage`,
  // and runs the first frame (the layout happens in the spawner's first step).
  void Load(const json& stages, int stage, bool randomize = true, bool leftover = false) {
    auto data = std::make_unique<StageCollidableDefinitionData>();
    engine::JsonUtility::Overwrite(json{{"stageCollidableList", stages}}, *data);
    engine::Assets::RegisterAsset("TestStages", std::move(data));
    json spawner = {{"name", "Spawner"},
                    {"components",
                     {{{"type", "SavedTransformSpawner"},
                       {"collidableDefinition", "TestCatalogue"},
                       {"isRandomizeMultDiv_FinishedStage", randomize}}}}};
    if (leftover) spawner["children"] = {{{"name", "CollidableParent"}, {"children", {{{"name", "Old"}}}}}};
    json scene = {{"name", "Spawn"},
                  {"objects",
                   {{{"name", "GameManager"},
                     {"components", {{{"type", "GameManager"}, {"stageCollidableDefinitionData", "TestStages"}}}}},
                    spawner}}};
    path = fs::temp_directory_path() / ("didozi-spawner-" + std::to_string(::getpid()) + ".scene.json");
    std::ofstream(path) << scene.dump();
    harness.LoadSceneFile(path.string());
    gm = GameManager::sSingleton();
    ASSERT_NE(gm, nullptr);
    gm->Load(Tavo::HyperCasualGame::SaveInfo(stage, 0, false, SkinType::Default, false, SkinType::ColaA));
    spawner_ = engine::GameObject::Find("Spawner")->GetComponent<SavedTransformSpawner>();
    harness.Step(1);
  }

  int Containers() const {
    int n = 0;
    engine::Transform& t = spawner_->transform();
    // An object marked for destruction may still hang under the spawner, so it is left out. Each
    // container that remains adds 1.
    for (int i = 0; i < t.childCount(); ++i)
      n += t.GetChild(i).gameObject().name() == "CollidableParent" && !t.GetChild(i).gameObject().IsPendingDestroy();
    return n;
  }

  engine::testing::Harness harness;
  fs::path path;
  GameManager* gm = nullptr;
  SavedTransformSpawner* spawner_ = nullptr;
};

TEST_F(Spawner, OneCopyPerItemUnderOneContainer) {
  Load(json::array({{{"savedTransformInfoList", {Item(1, 5), Item(4, 10), Item(4, 15), Item(501, 20)}}}}), 0);
  engine::Transform* parent = spawner_->CollidableParent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->gameObject().name(), "CollidableParent");
  ASSERT_EQ(parent->childCount(), 4);
  EXPECT_FLOAT_EQ(parent->GetChild(2).position().z, 15.0f);
  ASSERT_EQ(SavedTransformSpawner::CoinList().size(), 2u);
  // The gold coins are items 1 and 2 of the stage, so the second coin in the list is the
  // container's child 2, at z 15.
  EXPECT_EQ(SavedTransformSpawner::CoinList()[1].get(), &parent->GetChild(2));

  // A second layout must replace the first: the checks below expect one container with 4 children,
  // not two containers or 8 children.
  spawner_->UpdateCollidable();
  harness.Step(1);
  EXPECT_EQ(Containers(), 1);
  EXPECT_EQ(spawner_->CollidableParent()->childCount(), 4);
}

TEST_F(Spawner, AContainerLeftFromAuthoringGoes) {
  Load(json::array({{{"savedTransformInfoList", {Item(1, 5)}}}}), 0, false, true);
  harness.Step(1);
  EXPECT_EQ(Containers(), 1);
  // One child is the new coin alone. Reusing the old container would have left Old beside it and
  // given two.
  EXPECT_EQ(spawner_->CollidableParent()->childCount(), 1);
}

TEST_F(Spawner, AStageWithoutItemsLeavesAnEmptyContainer) {
  Load(json::array({{{"savedTransformInfoList", json::array()}}}), 0);
  ASSERT_NE(spawner_->CollidableParent(), nullptr);
  EXPECT_EQ(spawner_->CollidableParent()->childCount(), 0);
}

TEST_F(Spawner, AKindWithoutATemplateStopsTheLayoutAndSaysWhich) {
  Load(json::array({{{"savedTransformInfoList", {Item(1, 5), Item(2, 10), Item(1, 15)}}}}), 0);
  // Item 0 is made, and item 1 has no template and ends the layout. Item 2 is not made although
  // its kind has one, so a single child remains. Item numbers in the log start at 0.
  EXPECT_EQ(spawner_->CollidableParent()->childCount(), 1);
  EXPECT_TRUE(harness.log().Contains("GoldBar (2)"));
  EXPECT_TRUE(harness.log().Contains("stage layout stopped at item 1"));
}

TEST_F(Spawner, GatesTakeRandomNumbersOnlyOnceTheStagesRepeat) {
  json items = json::array();
  float z = 0;
  // z is raised before it is passed on, so the 9 + 9 + 4 = 22 items stand one unit apart, from 1
  // to 22.
  for (int kind = 500; kind <= 508; ++kind) items.push_back(Item(kind, z += 1));
  for (int kind = 550; kind <= 558; ++kind) items.push_back(Item(kind, z += 1));
  for (int kind : {3000, 11202, 12000, 20202}) items.push_back(Item(kind, z += 1));
  const json stages = json::array({{{"savedTransformInfoList", items}}});

  struct Case {
    int stage;
    bool randomize;
    bool expectRandom;
  };
  // The list holds one stage, so index 0 is its first run and any higher index is a repeat.
  // Numbers become random only on a repeat with the switch on, which leaves the first two cases
  // unchanged.
  for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{1, true, true}, Case{7, true, true}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.randomize ? " randomizing" : ""));
    Load(stages, c.stage, c.randomize);
    engine::Transform& parent = *spawner_->CollidableParent();
    // The loop below pairs child i with item i, so both must have the same count and order.
    ASSERT_EQ(parent.childCount(), static_cast<int>(items.size()));
    for (int i = 0; i < parent.childCount(); ++i) {
      const auto kind = static_cast<CollidableType>(items[static_cast<std::size_t>(i)]["collidableType"].get<int>());
      auto* gate = parent.GetChild(i).GetComponentInChildren<OnTagContactSpawnObjectMultiplyDivide>();
      ASSERT_NE(gate, nullptr);
      const int v = gate->MultiplyDivideBy();
      // Even on a repeated stage, gates outside the randomizable kinds keep the template's number.
      // The range 2 to 5 excludes 77, so a gate that was skipped by mistake fails the check.
      if (c.expectRandom && IsRandomizableGate(kind)) {
        EXPECT_GE(v, 2) << CollidableTypeName(kind);
        EXPECT_LE(v, 5) << CollidableTypeName(kind);
      } else {
        EXPECT_EQ(v, kSentinel) << CollidableTypeName(kind);
      }
    }
    // Depends on the stage index alone: it is also true in the second case, where the randomizing
    // switch is off.
    EXPECT_EQ(gm->IsRandomStage(), c.stage >= 1);
  }
}

TEST_F(Spawner, ChangeSkinShowsOneModelPerCoinAndStopsAtAGoneCoin) {
  Load(json::array({{{"savedTransformInfoList", {Item(4, 5), Item(4, 10), Item(4, 15)}}}}), 0);
  // Joins the names of the active looks, so two looks shown together would give a longer string
  // and fail the comparison with a single name.
  auto active = [](engine::Transform& coin) {
    std::string names;
    for (auto* s : coin.GetComponentsInChildren<SkinSet>(true))
      if (s->gameObject().activeSelf()) names += s->gameObject().name();
    return names;
  };
  const auto& coins = SavedTransformSpawner::CoinList();
  ASSERT_EQ(coins.size(), 3u);
  SavedTransformSpawner::ChangeSkin(SkinType::ColorA);
  for (auto& coin : coins) EXPECT_EQ(active(*coin), "ColorA");

  // The destroyed coin keeps its place in the list. The next change dresses coin 0, stops at the
  // gap, and so leaves coin 2 with ColorA from the change before.
  engine::Object::DestroyImmediate(coins[1]->gameObject());
  SavedTransformSpawner::ChangeSkin(SkinType::Mirror);
  EXPECT_EQ(active(*coins[0]), "Mirror");
  EXPECT_EQ(active(*coins[2]), "ColorA") << "coins after a gone one keep their models";
}

}  // namespace
