// The two test screens and the stage label.
#include <string>
#include <vector>

#include "../game/GameFixture.h"
#include "debugging/RopeSelection.h"
#include "debugging/StageSelection.h"
#include "debugging/StageUI.h"
#include "engine/core/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace {

// Checks the stage and rope selection screens through the buttons they create, and the label that
// shows the current stage. The constructor registers three scenes before any is loaded, and the
// cases rely on their order: 0 is the game, 1 the stage list, 2 the rope list. Labels() reads what
// a screen made and Press() clicks one entry by its zero-based place. A stage button passes its
// choice on through the "Stage" pref, which the game scene reads after the switch.
class TestScreensTest : public gametest::GameSceneTest {
 protected:
  TestScreensTest() {
    engine::SceneManager::SetBuildScenes(
        {"scenes/Game.scene.json", "scenes/StageSelect.scene.json", "scenes/RopeSelect.scene.json"});
  }
  // The labels of the active buttons of the list.
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    engine::Transform& list = Find("UI/Buttons").transform();
    for (int i = 0; i < list.childCount(); ++i) {
      engine::GameObject& child = list.GetChild(i).gameObject();
      // The template stays in the list as an inactive child and must not count as an entry.
      if (!child.activeSelf()) continue;
      // A button without a label yields "?", so the comparison fails visibly instead of the entry
      // going missing.
      auto* text = child.GetComponentInChildren<engine::TextLabel>(true);
      out.push_back(text ? text->text() : "?");
    }
    return out;
  }
  void Press(int button) {
    // The template is the first child, inactive; the buttons follow it.
    Find("UI/Buttons").transform().GetChild(button + 1).gameObject().GetComponent<engine::Button>()->OnPointerClick();
  }
};

TEST_F(TestScreensTest, TheStageScreenListsEveryStageAndAButtonPlaysItsStage) {
  engine::SceneManager::LoadSceneNow(1);
  H().Step();
  const int stages = Gm().StageCount();
  // Press(4) below needs a fifth button.
  ASSERT_GT(stages, 4);
  std::vector<std::string> expected;
  for (int i = 1; i <= stages; ++i) expected.push_back("Stage " + std::to_string(i));
  EXPECT_EQ(Labels(), expected);

  Press(4);
  // Stages are stored from 0 but labelled from 1: button 4 reads "Stage 5" and stores 4.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Stage"), 4);
  // The scene change takes effect during this step, and the next step gives the new scene a frame
  // of its own before the stage is read.
  H().Step();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0) << "the press opens the game scene";
  H().Step();
  EXPECT_EQ(Gm().Stage(), 4);
}

TEST_F(TestScreensTest, TheRopeScreenShowsFourLengthsThatDoNothing) {
  engine::SceneManager::LoadSceneNow(2);
  H().Step();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Rope Length 3", "Rope Length 4", "Rope Length 5", "Rope Length 6"}));
  Press(1);
  // A second's worth of frames gives a scene change time to happen, if the press had asked for
  // one.
  H().Step(60);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2);
}

TEST_F(TestScreensTest, AScreenWithoutATemplateChildLogsOnceAndMakesNothing) {
  H().NewScene();
  engine::GameObject& stages = H().Create("Stages");
  stages.AddComponent<Tavo::HyperCasualGame::Debugging::StageSelection>();
  engine::GameObject& ropes = H().Create("Ropes");
  ropes.AddComponent<Tavo::HyperCasualGame::Debugging::RopeSelection>();
  H().Step(2);
  EXPECT_EQ(H().log().Count("There is nothing to instantiate from!"), 2u);
  EXPECT_EQ(stages.transform().childCount(), 0);
  EXPECT_EQ(ropes.transform().childCount(), 0);
}

TEST_F(TestScreensTest, TheStageLabelCountsFromOne) {
  engine::PlayerPrefs::SetInt("Stage", 2);
  Load();
  engine::GameObject& label = H().Create("StageLabel");
  auto& text = label.AddComponent<engine::TextLabel>();
  label.AddComponent<Tavo::HyperCasualGame::Debugging::StageUI>();
  H().Step();
  EXPECT_EQ(text.text(), "Stage 3");
}

}  // namespace
