#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/reflect/JsonError.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempContent.h"

namespace assettest {

// One list for the whole process, because the engine creates the behaviours and a test has no
// chance to hand them its own. It is built on first use and carries over between tests until SetUp
// clears it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Labels come from the scene file and must be filled in before Awake; otherwise the entries would
// read ".Awake" and could not be told apart.
struct Step : engine::MonoBehaviour {
  std::string label;
  engine::Ref<Step> other;
  void Awake() override { Journal().push_back(label + ".Awake"); }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
  static void Reflect(engine::TypeInfo<Step>& t) { t.Field("label", &Step::label).Field("other", &Step::other); }
};

// The negative order makes it wake before a plain Step, wherever it stands in the file.
struct Manager : Step {
  static constexpr int ExecutionOrder = -100;
  static void Reflect(engine::TypeInfo<Manager>& t) { Step::Reflect(reinterpret_cast<engine::TypeInfo<Step>&>(t)); }
};

}  // namespace assettest
// Scene files use the short names "Step" and "Manager", without the namespace given here.
ENGINE_REGISTER_TYPE(assettest::Step)
ENGINE_REGISTER_TYPE(assettest::Manager)

namespace {
namespace fs = std::filesystem;
using assettest::Journal;

class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  // The build scene list is static and would otherwise leak into the next test. Each harness is a
  // local of its test body, so it is already gone by now, while the content folder, a member,
  // still exists.
  void TearDown() override { engine::SceneManager::ClearBuildScenes(); }
  void Write(const std::string& rel, const std::string& text) { content.Write(rel, text); }
  engine::testing::TempContent content{"scenes"};
};

// World comes before Boss on purpose: its reference points forward to an object not yet built, and
// its place in the file differs from its place in the wake order. Later is inactive and must stay
// silent.
const char* kLevel = R"({"name": "Level", "objects": [
  {"name": "World", "components": [{"type": "Step", "label": "world", "other": "Boss/Helper"}]},
  {"name": "Boss", "children": [{"name": "Helper", "active": true, "components": [{"type": "Step", "label": "helper"}]}],
   "components": [{"type": "Manager", "label": "boss"}]},
  {"name": "Later", "active": false, "components": [{"type": "Step", "label": "later"}]}
]})";

TEST_F(SceneFiles, LoadRunsAwakeInExecutionThenHierarchyOrderAndResolvesPaths) {
  Write("scenes/Level.scene.json", kLevel);
  engine::testing::Harness h;
  engine::SceneManager::SetBuildScenes({"scenes/Level.scene.json"});
  h.LoadScene(0);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"boss.Awake", "boss.OnEnable", "world.Awake", "world.OnEnable",
                                                  "helper.Awake", "helper.OnEnable"}));
  // Loading alone gives Awake and OnEnable, in pairs for each object; Start waits for the first
  // frame. Helper is last there too.
  h.Step();
  EXPECT_EQ(Journal().back(), "helper.Start");
  auto* world = engine::GameObject::Find("World")->GetComponent<assettest::Step>();
  ASSERT_TRUE(world->other);
  EXPECT_EQ(world->other->label, "helper");
}

TEST_F(SceneFiles, ReloadDestroysTheOldSceneKeepsPersistentObjectsAndStartsAnew) {
  Write("scenes/Level.scene.json", kLevel);
  engine::testing::Harness h;
  engine::SceneManager::SetBuildScenes({"scenes/Level.scene.json"});
  h.LoadScene(0);
  h.Step();
  auto& keeper = h.Create("Keeper");
  engine::Object::DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, so it can be tested safely after the reload,
  // which a raw pointer could not.
  engine::Ref<engine::GameObject> oldWorld(engine::GameObject::Find("World"));
  int loaded = 0;
  auto token = engine::SceneManager::sceneLoaded().Subscribe([&](engine::Scene&, engine::LoadSceneMode) { ++loaded; });
  // The event is static and its handler writes to a local. A destructor unsubscribes even when a
  // failed ASSERT returns early, and being declared after the counter and the harness, it runs
  // before either of them is destroyed.
  struct Unsubscribe {
    engine::EventToken token;
    ~Unsubscribe() { engine::SceneManager::sceneLoaded().Unsubscribe(token); }
  } unsubscribe{token};  // later tests load scenes after this frame has gone
  // Drops the entries of the first load, so the counts below concern the reload only.
  Journal().clear();
  engine::SceneManager::LoadScene(0);
  EXPECT_TRUE(oldWorld);  // takes effect at the end of the frame
  h.Step();
  EXPECT_FALSE(oldWorld);
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(engine::GameObject::Find("Keeper"), nullptr);
  EXPECT_NE(engine::GameObject::Find("World"), nullptr);
  // Old objects went (OnDestroy) before the new ones woke; Start comes with the next frame.
  ASSERT_GE(Journal().size(), 4u);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "world.OnDestroy"), 1);
  // Boss wakes first, by its execution order, so this entry marks where the new scene begins in
  // the journal.
  auto firstAwake = std::find(Journal().begin(), Journal().end(), "boss.Awake");
  auto lastDestroy = std::find(Journal().begin(), Journal().end(), "helper.OnDestroy");
  EXPECT_LT(lastDestroy, firstAwake);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "world.Start"), 0);
  h.Step();
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "world.Start"), 1);
}

TEST_F(SceneFiles, TemplatesLoadByKeyAndSceneInstancesTakeOverrides) {
  Write("templates/Coin.template.json", R"({"name": "Coin", "layer": 10, "components": [{"type": "Step", "label": "coin", "other": "Coin/Model"}],
    "children": [{"name": "Model", "position": {"y": 1}, "components": [{"type": "Step", "label": "model"}]}]})");
  Write("scenes/Level.scene.json", R"({"name": "Level", "objects": [
    {"template": "Coin", "name": "Coin A", "position": {"x": 4}, "components": [{"type": "Step", "label": "coinA"}]}]})");
  engine::testing::Harness h;
  engine::SceneManager::SetBuildScenes({"scenes/Level.scene.json"});
  h.LoadScene(0);
  auto* coin = engine::GameObject::Find("Coin A");
  ASSERT_NE(coin, nullptr);
  // The scene entry does not mention a layer, so the template's 10 has to survive. Its Step entry
  // likewise changes the existing component's label and leaves "other" alone.
  EXPECT_EQ(coin->layer(), 10);
  EXPECT_EQ(coin->transform().position().x, 4.0f);
  auto* step = coin->GetComponent<assettest::Step>();
  // The override has to be in place before the instance wakes: had it woken under the template's
  // label, the count of "coin.Awake" below would not be 0.
  EXPECT_EQ(step->label, "coinA");
  ASSERT_TRUE(step->other);
  // The template's path says "Coin/Model", yet the instance is called "Coin A". The reference must
  // lead to the instance's own Model, neither to the template's child nor to nothing.
  EXPECT_EQ(&step->other->gameObject(), &coin->transform().Find("Model")->gameObject());
  // The template itself never woke.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "coin.Awake"), 0);
  EXPECT_FALSE(engine::Assets::Template("Coin")->activeInHierarchy());
}

TEST_F(SceneFiles, MalformedFilesNameTheFileAndWhere) {
  Write("scenes/Bad.scene.json", R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "Step", "label": 5}]}]})");
  Write("scenes/Broken.scene.json", R"({"name": "Broken", "objects": [)");
  Write("scenes/Level.scene.json", kLevel);
  engine::testing::Harness h;
  engine::SceneManager::SetBuildScenes({"scenes/Bad.scene.json", "scenes/Broken.scene.json", "scenes/Missing.scene.json",
                                        "scenes/Level.scene.json"});
  // The good scene goes first, so that each failing load has something running that it could
  // damage.
  h.LoadScene(3);
  engine::Ref<engine::GameObject> world(engine::GameObject::Find("World"));
  for (int i = 0; i < 3; ++i) {
    try {
      h.LoadScene(i);
      ADD_FAILURE() << "scene " << i << " loaded";
    } catch (const engine::JsonError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(".scene.json"), std::string::npos) << what;
      // A value of the wrong type is reported by its path in the document. Text that breaks off
      // has no such path, so scene 1 reports a byte position instead.
      if (i == 0) {
        EXPECT_NE(what.find("objects[0].components[0].label"), std::string::npos) << what;
      }
      if (i == 1) {
        EXPECT_NE(what.find("byte"), std::string::npos) << what;
      }
    }
    EXPECT_TRUE(world) << "a failed load must leave the running scene alone";
  }
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level");
}

// Object trees nested "levels" deep: {"name": "L0", "children": [{"name": "L1", ...}]}.
std::string Nested(int levels, const std::string& innermost = R"({"name": "Leaf"})") {
  // The innermost object counts as a level, so the loop adds levels - 1 wrappers: Nested(3) is L1,
  // L2, Leaf, and Nested(1) is the innermost text alone.
  std::string open, close;
  for (int i = 1; i < levels; ++i) {
    open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    close += "]}";
  }
  return open + innermost + close;
}

TEST_F(SceneFiles, CyclesDepthAndNumbersOutOfRangeAreOneErrorNamingTheFileAndWhere) {
  Write("templates/Self.template.json", R"({"name": "Self", "children": [{"template": "Self"}]})");
  Write("templates/Ping.template.json", R"({"name": "Ping", "children": [{"template": "Pong"}]})");
  Write("templates/Pong.template.json", R"({"name": "Pong", "children": [{"name": "x", "children": [{"template": "Ping"}]}]})");
  Write("templates/Tall.template.json", Nested(200));
  // Seven templates of ten copies of the one before: a million objects from 1.6 kB of files.
  Write("templates/Times0.template.json", R"({"name": "T0"})");
  for (int i = 1; i <= 7; ++i) {
    std::string copies;
    for (int c = 0; c < 10; ++c) copies += std::string(c ? "," : "") + R"({"template": "Times)" + std::to_string(i - 1) + R"("})";
    Write("templates/Times" + std::to_string(i) + ".template.json",
          R"({"name": "T)" + std::to_string(i) + R"(", "children": [)" + copies + "]}");
  }
  struct Case {
    const char* name;
    std::string objects;
    std::vector<std::string> mentions;
  };
  const int limit = engine::SceneSerializer::kMaxDepth;
  const Case cases[] = {
      {"SelfCycle", R"({"template": "Self"})", {"Self.template.json: children[0]", "Self -> Self"}},
      {"MutualCycle", R"({"name": "A"}, {"template": "Ping"})", {"objects[1]", "Ping -> Pong -> Ping"}},
      {"TooDeep", Nested(limit + 1), {"objects[0].children[0]", "at most 256 levels"}},
      {"TooDeepThroughATemplate", Nested(limit - 100, R"({"template": "Tall"})"), {"template 'Tall' is 200 levels"}},
      {"VeryDeep", Nested(30000), {"nested deeper than"}},
      {"Multiplying", R"({"template": "Times7"})", {"template 'Times7'", "Times5.template.json", "at most 20000 objects"}},
      {"FieldOverflow", R"({"name": "A", "components": [{"type": "Step", "label": "a", "other": null, "enabled": 1e400}]})", {"byte", "number overflow"}},
      {"LayerOutOfRange", R"({"name": "A", "layer": 4294967296})", {"objects[0].layer"}},
  };
  engine::testing::Harness h;
  for (const auto& c : cases) {
    Write(std::string("scenes/") + c.name + ".scene.json", R"({"name": "S", "objects": [)" + c.objects + "]}");
    try {
      h.LoadSceneFile(content.Path(std::string("scenes/") + c.name + ".scene.json"));
      ADD_FAILURE() << c.name << " loaded";
    } catch (const engine::JsonError& e) {
      std::string what = e.what();
      EXPECT_EQ(what.rfind(content.Path(std::string("scenes/") + c.name + ".scene.json"), 0), 0u) << what;
      for (auto& m : c.mentions) EXPECT_NE(what.find(m), std::string::npos) << c.name << ": " << what;
    }
  }
  // At the limit itself a tree loads, templates' levels included.
  Write("scenes/AtLimit.scene.json", R"({"name": "S", "objects": [)" + Nested(limit - 199, R"({"template": "Tall"})") + "]}");
  h.LoadSceneFile(content.Path("scenes/AtLimit.scene.json"));
  EXPECT_NE(engine::GameObject::Find("Leaf"), nullptr);
}

TEST_F(SceneFiles, AsyncLoadCompletesOnALaterFrame) {
  Write("templates/Coin.template.json", R"({"name": "Coin"})");
  engine::testing::Harness h;
  h.NewScene();
  engine::GameObject* got = nullptr;
  bool called = false;
  auto request = engine::AsyncLoader::LoadAsync<engine::GameObject>("Coin", [&](engine::GameObject* g) {
    got = g;
    called = true;
  });
  // The callback must not run inside LoadAsync itself; a caller may count on finishing its own
  // setup first. The result arrives with the next frame.
  EXPECT_FALSE(request.IsDone());
  EXPECT_FALSE(called);
  h.Step();
  EXPECT_TRUE(called);
  EXPECT_TRUE(request.IsDone());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name(), "Coin");
}

TEST_F(SceneFiles, DumpShowsObjectsComponentsAndFields) {
  Write("scenes/Level.scene.json", kLevel);
  engine::testing::Harness h;
  engine::SceneManager::SetBuildScenes({"scenes/Level.scene.json"});
  h.LoadScene(0);
  auto j = engine::SceneSerializer::Dump(engine::SceneManager::GetActiveScene());
  // Inactive objects are dumped too, so Later makes the third.
  ASSERT_EQ(j["objects"].size(), 3u);
  auto& boss = j["objects"][1];
  EXPECT_EQ(boss["path"], "Boss");
  EXPECT_EQ(boss["children"][0]["path"], "Boss/Helper");
  EXPECT_EQ(boss["components"][0]["type"], "Manager");
  EXPECT_EQ(boss["components"][0]["fields"]["label"], "boss");
  // A reference is written as the path of its object, the same form the scene file uses.
  EXPECT_EQ(j["objects"][0]["components"][0]["fields"]["other"], "Boss/Helper");
  EXPECT_EQ(j["objects"][2]["activeSelf"], false);
}

}  // namespace
