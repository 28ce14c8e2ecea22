// The debug tools and the test screens: shortcuts, the debug panel, the stage and rope lists.
#include <string>
#include <vector>

#include "../game/GameFixture.h"
#include "character/PlayerController.h"
#include "debugging/DebugHandler.h"
#include "debugging/GameDebugUI.h"
#include "debugging/RopeSelection.h"
#include "debugging/StageSelection.h"
#include "debugging/StageUI.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace {

using Tavo::HyperCasualGame::Debugging::DebugHandler;
using Tavo::HyperCasualGame::Debugging::GameDebugUI;

// The tests work the debug tools from outside: they load a screen by its build index, click
// buttons or send keys, step frames, and read the outcome from labels, saved values, the log and
// the game manager. The constructor's scene list gives those indices their meaning, so it has to
// run before any load by number. Tests of a single component start from an empty scene and build
// the object by hand.
class DebugScreensTest : public gametest::GameSceneTest {
 protected:
  DebugScreensTest() {
    // The order matters: the game is 0, the stage list 1 and the rope list 2. A stage button asks
    // for scene 0, so the game scene has to stay first.
    engine::SceneManager::SetBuildScenes(
        {"scenes/Game.scene.json", "scenes/StageSelect.scene.json", "scenes/RopeSelect.scene.json"});
  }
  // The labels of the active buttons under `path`, in order.
  std::vector<std::string> Labels(const std::string& path) {
    std::vector<std::string> out;
    engine::Transform& list = Find(path).transform();
    for (int i = 0; i < list.childCount(); ++i) {
      engine::GameObject& child = list.GetChild(i).gameObject();
      // The template stays in the list as an inactive child, while MakeButtons activates its
      // copies, so this leaves just the copies.
      if (!child.activeSelf()) continue;
      auto* text = child.GetComponentInChildren<engine::TextLabel>(true);
      // A button without a label still takes its place as "?", so it shows up as a mismatch in the
      // comparison instead of shifting the later entries.
      out.push_back(text ? text->text() : "?");
    }
    return out;
  }
};

TEST_F(DebugScreensTest, TheStageScreenListsEveryStageAndAButtonPlaysItsStage) {
  engine::SceneManager::LoadSceneNow(1);
  H().Step();
  const int stages = Gm().StageCount();
  // The press below needs a fifth stage to exist.
  ASSERT_GT(stages, 4);
  std::vector<std::string> expected;
  for (int i = 1; i <= stages; ++i) expected.push_back("Stage " + std::to_string(i));
  EXPECT_EQ(Labels("UI/Buttons"), expected);

  // The fifth button: the template is the first, inactive child.
  Find("UI/Buttons").transform().GetChild(5).gameObject().GetComponent<engine::Button>()->OnPointerClick();
  // Labels count from one but the saved stage counts from zero: child 5 is the copy with index 4,
  // labelled "Stage 5", and it saves 4.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Stage"), 4);
  ASSERT_TRUE(H().StepUntil([] { return engine::SceneManager::GetActiveScene().buildIndex() == 0; }, 300))
      << "the press opens the game scene";
  H().Step();
  // The number crossed the scene change through the saved value, which the new scene's manager
  // read.
  EXPECT_EQ(Gm().Stage(), 4);
}

TEST_F(DebugScreensTest, TheRopeScreenShowsFourLengthsThatDoNothing) {
  engine::SceneManager::LoadSceneNow(2);
  H().Step();
  EXPECT_EQ(Labels("UI/Buttons"),
            (std::vector<std::string>{"Rope Length 3", "Rope Length 4", "Rope Length 5", "Rope Length 6"}));
  Find("UI/Buttons").transform().GetChild(1).gameObject().GetComponent<engine::Button>()->OnPointerClick();
  // Sixty frames leave room for a scene change to happen, so still being on scene 2 means the
  // press led nowhere.
  H().Step(60);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2);
}

TEST_F(DebugScreensTest, AScreenWithoutATemplateChildLogsOnceAndMakesNothing) {
  H().NewScene();
  engine::GameObject& stages = H().Create("Stages");
  // MakeButtons looks for a template before it uses the count, so the message comes even when
  // there is no game manager and the count is 0.
  stages.AddComponent<Tavo::HyperCasualGame::Setting::StageSelection>();
  engine::GameObject& ropes = H().Create("Ropes");
  ropes.AddComponent<Tavo::HyperCasualGame::Setting::RopeSelection>();
  H().Step(2);
  // One message comes from each of the two components. The second frame would raise the count if
  // either logged on every frame.
  EXPECT_EQ(H().log().Count("There is nothing to instantiate from!"), 2u);
  EXPECT_EQ(stages.transform().childCount(), 0);
  EXPECT_EQ(ropes.transform().childCount(), 0);
}

TEST_F(DebugScreensTest, TheStageLabelShowsTheStageCountingFromOne) {
  // Saved before the load so that the manager starts on stage 2, which the label shows as 2 + 1 =
  // 3.
  engine::PlayerPrefs::SetInt("Stage", 2);
  Load();
  engine::GameObject& label = H().Create("StageLabel");
  auto& text = label.AddComponent<engine::TextLabel>();
  label.AddComponent<Tavo::HyperCasualGame::Setting::StageUI>();
  H().Step();
  EXPECT_EQ(text.text(), "Stage 3");
}

TEST_F(DebugScreensTest, ShortcutsReachTheGoalAndAddDidozi) {
  LoadToPlaying();
  auto* player = Gm().Player1();
  ASSERT_NE(player, nullptr);
  const int before = player->DidoziCollected();
  H().Key(engine::KeyCode::Alpha2);
  H().Step();
  EXPECT_EQ(player->DidoziCollected(), before + 10);
  H().Key(engine::KeyCode::Alpha1);
  H().Step();
  // The total runs on from the first key: ten from Alpha2, then one from Alpha1, makes 11.
  EXPECT_EQ(player->DidoziCollected(), before + 11);
  // This shortcut comes last because it moves the game on to the goal state.
  H().Key(engine::KeyCode::UpArrow);
  H().Step();
  EXPECT_EQ(Gm().GameState(), gametest::GameState::Goal);
}

TEST_F(DebugScreensTest, DebugModeShowsTheDebugPanelWhoseButtonsWork) {
  LoadToStageStart();
  engine::GameObject& panel = Find("UI/DebugPanel");
  EXPECT_FALSE(panel.activeSelf()) << "hidden until debug mode is on";
  DebugHandler* debug = Gm().DebugHandler();
  ASSERT_NE(debug, nullptr);
  debug->EnableDebug();
  EXPECT_TRUE(debug->IsEnableDebug());
  EXPECT_TRUE(debug->IsEnableAdsDebug());
  EXPECT_TRUE(panel.activeSelf());

  auto* ui = panel.GetComponent<GameDebugUI>();
  ASSERT_NE(ui, nullptr);
  // One call has two effects, checked in turn: a log line with a prefix and the bare value on the
  // panel's label.
  ui->UpdateRCValue("hello 42");
  EXPECT_TRUE(H().log().Contains("RCTestValue: hello 42"));
  EXPECT_EQ(panel.GetComponentInChildren<engine::TextLabel>(true)->text(), "hello 42");

  const int gold = Gm().Gold();
  Find("UI/DebugPanel/AddGoldButton").GetComponent<engine::Button>()->OnPointerClick();
  EXPECT_EQ(Gm().Gold(), gold + 1000000);
  // Writing the key first makes sure there is something to delete. Otherwise the check could pass
  // on a key that was never saved.
  engine::PlayerPrefs::SetInt("Gold", 5);
  Find("UI/DebugPanel/DeleteSaveButton").GetComponent<engine::Button>()->OnPointerClick();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Gold"));
}

TEST_F(DebugScreensTest, WithoutTheCursorSwitchTheMouseCursorIsHidden) {
  H().NewScene();
  engine::GameObject& go = H().Create("Debug");
  // The object stays inactive until the field is set, so that the component starts up with
  // isCursor already false.
  go.SetActive(false);
  auto& debug = go.AddComponent<DebugHandler>();
  engine::JsonUtility::FromJsonOverwrite(R"({"isCursor": false})", debug);
  go.SetActive(true);
  EXPECT_FALSE(engine::Cursor::visible());
  // Cursor visibility is global and outlives the scene, so it is put back for the tests that
  // follow.
  engine::Cursor::SetVisible(true);
}

}  // namespace
