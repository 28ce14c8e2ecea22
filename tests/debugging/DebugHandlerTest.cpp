// The debug handler's shortcuts and switch, and the debug panel's actions in the game scene.
#include "../game/GameFixture.h"
#include "character/PlayerController.h"
#include "debugging/DebugHandler.h"
#include "debugging/GameDebugUI.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "goal/BottleHandler.h"
#include "shop/SilhouetteHandler.h"
#include "ui/UIFromPoolToEndRandom.h"
#include "ui/UIHandler.h"

namespace {

using Tavo::HyperCasualGame::Debugging::DebugHandler;
using Tavo::HyperCasualGame::Debugging::GameDebugUI;

// Drives the debug tools the way a developer would and reads the effect from the game itself.
// Number keys, space and the up arrow act on the running stage, so that case first loads up to the
// Playing state. The panel case turns debug mode on through the handler, then uses the panel's
// buttons and looks at the gold, the labels, the log and the player prefs. Click() calls the
// button's handler directly, so it needs neither a pointer position nor a frame. The cursor case
// builds a handler alone in an empty scene.
class DebugHandlerTest : public gametest::GameSceneTest {
 protected:
  void Click(const std::string& path) { Find(path).GetComponent<engine::Button>()->OnPointerClick(); }
};

TEST_F(DebugHandlerTest, KeysAddDidoziSwellTheBottleAndReachTheGoal) {
  LoadToPlaying();
  auto* player = Gm().Player1();
  ASSERT_NE(player, nullptr);
  const int before = player->DidoziCollected();
  H().Key(engine::KeyCode::Alpha2);
  EXPECT_EQ(player->DidoziCollected(), before + 10);
  H().Key(engine::KeyCode::Alpha1);
  EXPECT_EQ(player->DidoziCollected(), before + 11);
  H().Key(engine::KeyCode::Alpha3);
  EXPECT_EQ(player->DidoziCollected(), before + 111);

  auto* bottle = engine::GameObject::FindObjectOfType<Tavo::HyperCasualGame::Goal::BottleHandler>();
  ASSERT_NE(bottle, nullptr) << "the stage's finish holds the bottle";
  engine::Transform* scaled = bottle->transform().parent();
  ASSERT_NE(scaled, nullptr);
  const float start = scaled->localScale().x;
  H().Key(engine::KeyCode::Space);
  H().Step(static_cast<int>(bottle->ExpandDuration() * 60.0f));
  EXPECT_GT(scaled->localScale().x, start) << "space swells the bottle";
  EXPECT_EQ(H().log().Count("audio: SfxBottleSwell"), 1u);

  H().Key(engine::KeyCode::UpArrow);
  EXPECT_EQ(Gm().GameState(), gametest::GameState::Goal);
}

TEST_F(DebugHandlerTest, DebugModeShowsThePanelWhoseButtonsWork) {
  engine::PlayerPrefs::SetInt("Gold", 70);
  LoadToStageStart();
  engine::GameObject& panel = Find("UI/DebugPanel");
  EXPECT_FALSE(panel.activeSelf()) << "hidden until debug mode is on";
  DebugHandler* debug = Gm().DebugHandler();
  ASSERT_NE(debug, nullptr);
  EXPECT_FALSE(debug->IsEnableDebug());
  debug->EnableDebug();
  EXPECT_TRUE(debug->IsEnableDebug());
  EXPECT_TRUE(debug->IsEnableAdsDebug());
  EXPECT_TRUE(panel.activeSelf());

  GameDebugUI* ui = Gm().UIHandler()->GameDebugUI();
  ASSERT_NE(ui, nullptr);
  ui->UpdateRCValue("42");
  EXPECT_TRUE(H().log().Contains("RCTestValue: 42"));
  EXPECT_EQ(Find("UI/DebugPanel/RCTestValue").GetComponent<engine::TextLabel>()->text(), "42");

  Click("UI/DebugPanel/AddGoldButton");
  EXPECT_EQ(Gm().Gold(), 1000070);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), 70) << "not saved at once";
  H().Step(70);
  EXPECT_EQ(Find("GoldCounter/Gold/Amount").GetComponent<engine::TextLabel>()->text(), "1 000 070");

  engine::PlayerPrefs::SetInt("Stage", 3);
  Click("UI/DebugPanel/DeleteSaveButton");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Gold"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Stage"));
}

TEST_F(DebugHandlerTest, WithoutTheCursorSwitchTheMouseCursorIsHidden) {
  H().NewScene();
  engine::GameObject& go = H().Create("Debug");
  // The object stays inactive while the component is added and filled from JSON, so the handler
  // first wakes with isCursor already false.
  go.SetActive(false);
  auto& debug = go.AddComponent<DebugHandler>();
  engine::JsonUtility::FromJsonOverwrite(R"({"isCursor": false})", debug);
  go.SetActive(true);
  EXPECT_FALSE(engine::Cursor::visible());
  // Cursor visibility is static, so it is put back for whatever runs next in this process.
  engine::Cursor::SetVisible(true);
}

}  // namespace
