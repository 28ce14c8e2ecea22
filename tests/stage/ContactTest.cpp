// Contact handlers on a small stage: gates, obstacles, the goal line and hazards, reward
// floors. The stage is a scene file, so the game manager and the player wake as in the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "character/PlayerController.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"
#include "goal/EndRewardMultiplier.h"
#include "pool/SpawnableObject.h"
#include "stage/OnContact.h"
#include "stage/OnMultiplierContact.h"
#include "stage/OnPlayerContactChangeToState.h"
#include "stage/OnTagContactDisable.h"
#include "stage/OnTagContactSpawnObjectMultiplyDivide.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Tavo::HyperCasualGame::GameManager;
using Tavo::HyperCasualGame::GameState;
using Tavo::Helper::ArithmeticOperator;
using namespace Tavo::HyperCasualGame::Stage;

// Builds a small stage as JSON, loads it from a temporary file and checks what the contact
// handlers do to the game. The free functions return scene fragments, which SetUp joins into one
// object list after registering the effect templates that the pools name by key. Contacts are
// raised by calling the handlers directly with a chosen object or collider, or, for several
// minions at one gate, by letting physics report them. The outcome is read from the player's
// count, the game state, the objects still active and the log.
constexpr int kPlayerLayer = 12;
constexpr int kMinionLayer = 19;
// Bit n of a mask stands for layer n, so this is 4096 + 524288. Layer 0, where the obstacle lies,
// is not in it.
constexpr int kPlayerOrMinion = (1 << kPlayerLayer) | (1 << kMinionLayer);

// The collider and the handler sit on the child Trigger and the label on the child Sign. GateAt
// and SignOf look them up by these names, so the names must stay the same in all three places.
json Gate(const std::string& name, ArithmeticOperator op, int k, float z) {
  return {{"name", name},
          {"position", {{"x", 0}, {"y", 0}, {"z", z}}},
          {"children",
           {{{"name", "Trigger"},
             {"layer", 15},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {{"x", 4}, {"y", 3}, {"z", 0.5}}}},
               {{"type", "OnTagContactSpawnObjectMultiplyDivide"},
                {"contactType", 1},
                {"onHitLayerMask", kPlayerOrMinion},
                {"arithmeticOperator", static_cast<int>(op)},
                {"multiplyDivideBy", k}}}}},
            {{"name", "Sign"}, {"position", {{"x", 0}, {"y", 2}, {"z", 0}}}, {"components", {{{"type", "TextLabel"}}}}}}}};
}

// The handler sits on the child Body, while parentTrans names the root, so a hit can switch off
// the whole minion. Its mask of 1 means layer 0 only: it reacts to the obstacle but not to other
// minions or to the player.
json Minion(const std::string& name, float z) {
  return {{"name", name},
          {"layer", kMinionLayer},
          {"position", {{"x", 0}, {"y", 0}, {"z", z}}},
          {"components",
           {{{"type", "SpawnableObject"}},
            {{"type", "Rigidbody"}, {"useGravity", false}},
            {{"type", "SphereCollider"}, {"radius", 0.3}}}},
          {"children",
           {{{"name", "Body"},
             {"layer", kMinionLayer},
             {"components",
              {{{"type", "OnTagContactDisable"},
                {"isSelf", true},
                {"parentTrans", name},
                {"onHitLayerMask", 1}}}}}}}};
}

// Has no collider of its own, because the tests pass the touching collider to OnTriggerEnter
// themselves.
json StateChanger(const std::string& name, GameState state) {
  return {{"name", name},
          {"components",
           {{{"type", "OnPlayerContactChangeToState"}, {"contactType", 1}, {"changeToGameState", static_cast<int>(state)}}}}};
}

// The key must be one of the templates registered in SetUp. ActiveEffects later finds the spawned
// copies by the same key in their names.
json EffectPool(const std::string& name, const std::string& key, int poolType) {
  return {{"name", name},
          {"components", {{{"type", "SpawnablePool"}, {"assetReference", key}, {"poolType", poolType}, {"size", 3}}}}};
}

class StageContacts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered ahead of the scene load, since the pools in the scene refer to these templates by
    // key.
    for (const char* key : {"TestSkullFx", "TestGoldFx"})
      engine::Assets::RegisterTemplate(
          key, engine::SceneSerializer::BuildTemplate(
                   json{{"name", key}, {"components", {{{"type", "SpawnableObject"}}}}}, key));
    // The player stays at the origin, the gates stand from z 10 to 40 and the minions from z 100
    // on, with gravity off. Nothing touches a gate by itself, so a count changes only when a test
    // causes it.
    json objects = json::array({
        {{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
        {{"name", "Player"},
         {"tag", "Player"},
         {"layer", kPlayerLayer},
         {"components",
          {{{"type", "PlayerController"}},
           {{"type", "Rigidbody"}, {"useGravity", false}},
           {{"type", "BoxCollider"}},
           {{"type", "PlayerCollision"}}}}},
        EffectPool("SkullPool", "TestSkullFx", 1002),
        EffectPool("GoldPool", "TestGoldFx", 1001),
        Gate("Divide2", ArithmeticOperator::Division, 2, 10),
        Gate("Multiply6", ArithmeticOperator::Multiplication, 6, 20),
        Gate("Add5", ArithmeticOperator::Addition, 5, 30),
        Gate("Divide3", ArithmeticOperator::Division, 3, 40),
        Minion("MinionA", 100),
        Minion("MinionB", 101),
        Minion("MinionC", 102),
        {{"name", "Obstacle"}},
        StateChanger("GoalLine", GameState::Goal),
        StateChanger("Hazard", GameState::GameOver),
        {{"name", "Floors"},
         {"components", {{{"type", "EndRewardMultiplier"}}}},
         {"children",
          {{{"name", "X3"},
            {"components",
             {{{"type", "OnMultiplierContact"}, {"onHitLayerMask", kPlayerOrMinion}, {"multiplier", 3}}}}},
           {{"name", "NoMask"}, {"components", {{{"type", "OnMultiplierContact"}, {"multiplier", 9}}}}}}}},
    });
    // The process id keeps test programs that run at the same time from writing to each other's
    // scene file.
    path = fs::temp_directory_path() / ("didozi-contacts-" + std::to_string(::getpid()) + ".scene.json");
    std::ofstream(path) << json{{"name", "Contacts"}, {"objects", objects}}.dump();
    harness.LoadSceneFile(path.string());
    harness.Step(2);  // Start everywhere; the pools fill on a later frame
    gm = GameManager::sSingleton();
    ASSERT_NE(gm, nullptr);
    pc = gm->Player1();
    ASSERT_NE(pc, nullptr);
  }
  void TearDown() override {
    fs::remove(path);
    // The asset registry is shared by the whole process, so it is emptied here and the next test
    // can register the same keys again.
    engine::Assets::Clear();
  }

  // Inactive objects too (spent gates, removed minions).
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* found = nullptr;
    engine::GameObject::ForEachLoaded(true, [&](engine::GameObject& go) {
      // Only root objects count, so a child with the same name is passed over. The callback
      // returns false after the first match, which ends the walk.
      if (go.name() == name && !go.transform().parent()) found = &go;
      return found == nullptr;
    });
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  OnTagContactSpawnObjectMultiplyDivide& GateAt(const std::string& name) {
    return *Find(name).transform().Find("Trigger")->gameObject().GetComponent<OnTagContactSpawnObjectMultiplyDivide>();
  }
  std::string SignOf(const std::string& name) {
    return Find(name).transform().Find("Sign")->gameObject().GetComponent<engine::TextLabel>()->text();
  }
  int ActiveEffects(const std::string& key) {
    int n = 0;
    // Without the argument true the search returns active objects only, so copies waiting in a
    // pool are not counted. The key is searched inside the name because a copy's name can carry
    // more than the key.
    for (auto* s : engine::GameObject::FindObjectsOfType<Tavo::HyperCasualGame::Pool::SpawnableObject>())
      if (s->gameObject().name().find(key) != std::string::npos) ++n;
    return n;
  }
  void SetCount(int count) {
    // Adds the difference, which may be negative: going from 42 to 7 adds -35. The count can
    // therefore be set downwards as well.
    pc->CollectCoin(count - pc->DidoziCollected(), ArithmeticOperator::Addition);
    ASSERT_EQ(pc->DidoziCollected(), count);
  }

  engine::testing::Harness harness;
  fs::path path;
  GameManager* gm = nullptr;
  Tavo::HyperCasualGame::Character::PlayerController* pc = nullptr;
};

TEST(ContactFilter, TagAndLayerMask) {
  engine::testing::Harness harness;
  engine::GameObject& go = harness.Create("Minion");
  go.SetLayer(kMinionLayer);
  go.SetTag("Player");
  struct Case {
    const char* tag;
    std::uint32_t mask;
    bool passes;
  };
  // The object is on the minion layer and tagged Player. The layer must be in the mask and the
  // tag, if one is named, must match: Pickup fails although its mask lists the layer.
  const Case cases[] = {
      {"", 0, false},                     // an empty mask lets nothing through
      {"Player", 0, false},
      {"", 1u << kMinionLayer, true},     // no tag named: any tag on the listed layers
      {"", 1u << kPlayerLayer, false},
      {"Player", kPlayerOrMinion, true},
      {"Pickup", kPlayerOrMinion, false},
      {"", 0xFFFFFFFFu, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.mask));
    EXPECT_EQ(OnContact::PassesFilter(go, c.tag, c.mask), c.passes);
  }
}

TEST_F(StageContacts, GatesShowTheirSigns) {
  EXPECT_EQ(SignOf("Divide3"), "\u00F7" "3");
  EXPECT_EQ(SignOf("Divide2"), "\u00F7" "2");
  EXPECT_EQ(SignOf("Multiply6"), "x6");
  EXPECT_EQ(SignOf("Add5"), "x5");
}

TEST_F(StageContacts, GatesChangeTheCountAtSeven) {
  struct Case {
    const char* gate;
    int after;
    const char* effect;
  };
  // Starting from 7, integer division gives 7 / 2 = 3, then 7 * 6 = 42 and 7 + 5 = 12. Only the
  // division, which lowers the count, brings the skull effect.
  const Case cases[] = {
      {"Divide2", 3, "TestSkullFx"},
      {"Multiply6", 42, "TestGoldFx"},
      {"Add5", 12, "TestGoldFx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gate);
    SetCount(7);
    // Counted anew for each gate, because effects of earlier cases may still be active; the
    // multiply and add gates share the gold effect.
    const int effectsBefore = ActiveEffects(c.effect);
    GateAt(c.gate).Contact(Find("MinionA"));
    EXPECT_EQ(pc->DidoziCollected(), c.after);
    EXPECT_EQ(ActiveEffects(c.effect), effectsBefore + 1);
    EXPECT_FALSE(Find(c.gate).activeSelf()) << "a gate works once";
  }
}

TEST_F(StageContacts, AGateIgnoresWhatItsFilterRefuses) {
  SetCount(7);
  GateAt("Multiply6").Contact(Find("Obstacle"));  // layer 0
  EXPECT_EQ(pc->DidoziCollected(), 7);
  EXPECT_TRUE(Find("Multiply6").activeSelf());
}

TEST_F(StageContacts, SeveralMinionsInOneGateInOneStepChangeTheCountOnce) {
  SetCount(7);
  const engine::Vector3 gate = Find("Multiply6").transform().position();
  // The seventh letter of the name gives the offset: A stands at x 0, B at 0.5 and C at 1. The
  // trigger is 4 wide, so all three are inside it together.
  for (const char* name : {"MinionA", "MinionB", "MinionC"})
    Find(name).transform().SetPosition(gate + engine::Vector3(0.5f * static_cast<float>(name[6] - 'A'), 1, 0));
  harness.Step(3);
  // Had each minion counted, the result would be 7 * 6 * 6 * 6 = 1512 instead of 42.
  EXPECT_EQ(pc->DidoziCollected(), 42);
  EXPECT_FALSE(Find("Multiply6").activeSelf());
}

TEST_F(StageContacts, ChangeValueActsAtOnceAndShowsNextFrame) {
  auto& gate = GateAt("Multiply6");
  gate.ChangeValue(4);
  EXPECT_EQ(gate.MultiplyDivideBy(), 4);
  EXPECT_EQ(SignOf("Multiply6"), "x6");
  harness.Step(1);
  EXPECT_EQ(SignOf("Multiply6"), "x4");
  SetCount(7);
  gate.Contact(Find("MinionA"));
  // 7 * 4 = 28 shows that a contact uses the new number; the old one would give 42.
  EXPECT_EQ(pc->DidoziCollected(), 28);
}

TEST_F(StageContacts, MinionHittingAnObstacle) {
  auto& hit = *Find("MinionA").transform().Find("Body")->gameObject().GetComponent<OnTagContactDisable>();
  int raised = 0;
  // Counts the raised events. All three contacts below are expected to raise one, including the
  // first, which changes neither the count nor the minion.
  hit.OnContactEvent().Subscribe([&raised] { ++raised; });

  SetCount(1);
  hit.Contact(Find("Obstacle"));
  EXPECT_EQ(pc->DidoziCollected(), 1) << "the last didozi stays";
  EXPECT_TRUE(Find("MinionA").activeSelf());

  SetCount(600);
  const int skulls = ActiveEffects("TestSkullFx");
  hit.Contact(Find("Obstacle"));
  EXPECT_EQ(pc->DidoziCollected(), 599) << "above the cap the count drops first";
  EXPECT_TRUE(Find("MinionA").activeSelf());
  EXPECT_EQ(ActiveEffects("TestSkullFx"), skulls + 1);

  pc->CollectCoin(3, ArithmeticOperator::Division);  // 199
  // 599 / 3 is 199 in whole numbers, so this adds -196 to reach 3. That is below the cap, and the
  // next hit takes the minion itself away.
  SetCount(3);
  hit.Contact(Find("Obstacle"));
  EXPECT_EQ(pc->DidoziCollected(), 2);
  EXPECT_FALSE(Find("MinionA").activeSelf()) << "the touching minion leaves";
  EXPECT_EQ(raised, 3);
}

TEST_F(StageContacts, GoalLineTouchedByAMinionStartsTheGoalOnce) {
  auto& goal = *Find("GoalLine").GetComponent<OnPlayerContactChangeToState>();
  auto& hazard = *Find("Hazard").GetComponent<OnPlayerContactChangeToState>();
  EXPECT_EQ(goal.ChangeToGameState(), GameState::Goal);
  auto& minion = *Find("MinionA").GetComponent<engine::Collider>();
  auto& player = *Find("Player").GetComponent<engine::Collider>();
  // OnTriggerEnter takes a collider, and the obstacle has none in the scene file, so it gets one
  // here.
  auto& other = Find("Obstacle").AddComponent<engine::SphereCollider>();

  goal.OnTriggerEnter(other);  // neither the character nor a minion
  EXPECT_NE(gm->GameState(), GameState::Goal);
  goal.OnTriggerEnter(minion);
  EXPECT_EQ(gm->GameState(), GameState::Goal);
  EXPECT_FALSE(pc->IsControlled());

  goal.OnTriggerEnter(player);
  EXPECT_EQ(gm->GameState(), GameState::Goal);
  // A hazard after the goal changes nothing.
  hazard.OnTriggerEnter(player);
  hazard.OnTriggerEnter(minion);
  EXPECT_EQ(gm->GameState(), GameState::Goal);
}

TEST_F(StageContacts, HazardTouchedByTheCharacterEndsTheStage) {
  auto& hazard = *Find("Hazard").GetComponent<OnPlayerContactChangeToState>();
  auto& other = Find("Obstacle").AddComponent<engine::SphereCollider>();
  // The harmless touch comes first: once the character has ended the stage, the state could no
  // longer show whether the obstacle was ignored.
  hazard.OnTriggerEnter(other);
  EXPECT_NE(gm->GameState(), GameState::GameOver);
  hazard.OnTriggerEnter(*Find("Player").GetComponent<engine::Collider>());
  EXPECT_EQ(gm->GameState(), GameState::GameOver);
}

TEST_F(StageContacts, RewardFloorsSetTheEndMultiplier) {
  auto& floors = Find("Floors").transform();
  auto& x3 = *floors.Find("X3")->gameObject().GetComponent<OnMultiplierContact>();
  auto& noMask = *floors.Find("NoMask")->gameObject().GetComponent<OnMultiplierContact>();
  x3.Contact(Find("MinionA"));
  EXPECT_EQ(Tavo::HyperCasualGame::Goal::EndRewardMultiplier::MultiplyBy(), 3);
  EXPECT_TRUE(harness.log().Contains("x 3"));
  noMask.Contact(Find("MinionA"));
  EXPECT_EQ(Tavo::HyperCasualGame::Goal::EndRewardMultiplier::MultiplyBy(), 3);
}

}  // namespace
