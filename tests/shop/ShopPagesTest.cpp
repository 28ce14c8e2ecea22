// The shop's pages and the progression panel on the game scene, pressed as a player would.
#include <string>

#include "../game/GameFixture.h"
#include "debugging/DebugHandler.h"
#include "engine/services/FakeAdMediation.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/store/PlayerPrefs.h"
#include "character/PlayerController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "skin/SkinController.h"
#include "shop/ShopButtonHandler.h"
#include "shop/ShopHandler.h"
#include "shop/ShopWindow.h"
#include "shop/SilhouetteHandler.h"
#include "shop/SkinSelection.h"
#include "ui/UIFromPoolToEndRandom.h"
#include "ui/UIHandler.h"

namespace {

namespace skin = Tavo::HyperCasualGame::Character::Skin;
using skin::SkinType;
using Tavo::HyperCasualGame::SaveInfo;
using Tavo::HyperCasualGame::Shop::SkinSelection;
using Tavo::HyperCasualGame::Shop::ShopButtonHandler;

// Two fixtures drive the game scene, one for the shop and one for the progression panel. A test
// first writes the stored progress, then loads the scene and opens the shop or panel, presses
// buttons or lets time pass, and compares what is on screen with what was saved. Both sides
// matter, because ownership, the equipped skin and the progress live in PlayerPrefs while the
// pages only show them.
class ShopPagesTest : public gametest::GameSceneTest {
 protected:
  // The save is applied after the scene has loaded and before the shop opens, so the pages are
  // shown with exactly this much gold. The steps give the page time to build.
  void Open(int gold) {
    LoadToStageStart();
    Gm().Load(SaveInfo(0, gold, false, SkinType::Default, false, SkinType::ColaA));
    Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>()->Open();
    H().Step(3);
  }
  SkinSelection& Page(const std::string& name) { return *Find("Shop/Panel/Pages/" + name).GetComponent<SkinSelection>(); }
  // The page's buttons stand in the same order as its skin list, so the position of a skin in the
  // list is also that of its button. A skin that is not on the page throws, so a test cannot press
  // the wrong button by mistake.
  ShopButtonHandler& Button(SkinSelection& page, SkinType t) {
    const auto& layout = Gm().ShopHandler()->SkinSelectOf(page.SkinGroupType())->SkinTypeList();
    for (std::size_t i = 0; i < layout.size(); ++i)
      if (layout[i] == t) return *page.ShopButtonHandlerList()[i];
    throw std::runtime_error("no button for " + skin::ToString(t));
  }
  // Sends the whole sequence of a real press, down, up and click, and then steps so that the page
  // can react before the test reads it.
  void Press(ShopButtonHandler& b) {
    b.Button()->OnPointerDown();
    b.Button()->OnPointerUp();
    b.Button()->OnPointerClick();
    H().Step(3);
  }
  // Gives the name of the last child, or an empty text when there is no preview.
  std::string Preview() {
    auto* parent = Gm().ShopHandler()->ThreeDDidoziParent();
    return parent->childCount() ? parent->GetChild(parent->childCount() - 1).gameObject().name() : "";
  }
};

TEST_F(ShopPagesTest, APressBuysWithExactGoldAndASecondPressEquips) {
  // The gold equals the price of ColorA, so this also proves that the exact amount is enough and
  // leaves 0.
  Open(250);
  auto& page = Page("Didozi");
  ASSERT_EQ(page.ShopButtonHandlerList().size(), 9u);
  auto& colorA = Button(page, SkinType::ColorA);
  EXPECT_EQ(colorA.PriceText()->text(), "250<sprite=0>");
  EXPECT_TRUE(Button(page, SkinType::Default).IsEquipped()) << "the starting skin is owned and worn";
  EXPECT_EQ(Preview(), "Skin_Default(Clone)");

  Press(colorA);
  EXPECT_EQ(Gm().Gold(), 0);
  // Ownership is stored as 1 under the skin's own name, so renaming a skin type would lose what
  // players have bought.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ColorA"), 1);
  EXPECT_EQ(colorA.PriceText()->text(), "") << "the owned face has no price";
  EXPECT_FALSE(colorA.IsEquipped()) << "buying does not equip";
  EXPECT_TRUE(Button(page, SkinType::Default).IsEquipped());

  // One gold short: nothing changes.
  auto& colorB = Button(page, SkinType::ColorB);
  Press(colorB);
  // The key must be missing altogether, not stored as 0.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("ColorB"));
  EXPECT_EQ(Gm().Gold(), 0);

  Press(colorA);
  EXPECT_TRUE(colorA.IsEquipped());
  EXPECT_FALSE(Button(page, SkinType::Default).IsEquipped());
  EXPECT_EQ(Gm().EquippedSkinType(), SkinType::ColorA);
  EXPECT_EQ(engine::PlayerPrefs::GetString("EquippedSkinType"), "ColorA");
  EXPECT_EQ(Preview(), "Skin_ColorA(Clone)");
  // The earlier preview must be gone, or the two models would stand in the same place.
  EXPECT_EQ(Gm().ShopHandler()->ThreeDDidoziParent()->childCount(), 1);
}

TEST_F(ShopPagesTest, ACardSaysWhatAPressDoesAndThePreviewShowsTheCardLastPressed) {
  Open(300);
  auto& page = Page("Didozi");
  auto wears = [](ShopButtonHandler& b) { return b.transform().Find("Wear")->gameObject().activeSelf(); };
  auto marked = [&] {
    int n = 0;
    for (auto& b : page.ShopButtonHandlerList()) n += b->IsEquipped();
    return n;
  };
  auto& colorA = Button(page, SkinType::ColorA);
  auto& colorB = Button(page, SkinType::ColorB);
  EXPECT_FALSE(wears(colorA)) << "a skin for sale shows its price";
  EXPECT_FALSE(wears(Button(page, SkinType::Default))) << "the worn skin says it is worn, not to wear it";

  // Too dear: nothing is bought, but the preview tries it on.
  Press(colorB);
  EXPECT_EQ(Gm().Gold(), 300);
  EXPECT_EQ(Preview(), "Skin_ColorB(Clone)");
  // Bought: the price gives way to "TAP TO WEAR", the preview shows it, the worn one keeps the
  // one mark on the page.
  Press(colorA);
  EXPECT_EQ(Gm().Gold(), 50);
  EXPECT_TRUE(wears(colorA));
  EXPECT_EQ(colorA.transform().Find("Wear/Label")->GetComponent<engine::TextLabel>()->text(), "TAP TO WEAR");
  EXPECT_EQ(Preview(), "Skin_ColorA(Clone)");
  EXPECT_EQ(marked(), 1);
  EXPECT_TRUE(Button(page, SkinType::Default).IsEquipped());
  // Worn: the mark moves, the hint goes from the worn card and comes to the one taken off.
  Press(colorA);
  EXPECT_EQ(marked(), 1);
  EXPECT_TRUE(colorA.IsEquipped());
  EXPECT_FALSE(wears(colorA));
  EXPECT_TRUE(wears(Button(page, SkinType::Default)));

  // The shop's entry button shows the skin worn once the shop closes.
  Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>()->Close();
  H().Step();
  EXPECT_EQ(Find("Shop/ShopButton/Icon").GetComponent<engine::Image>()->sprite(), engine::Sprite::Find("SkinColorAOn"));
}

TEST_F(ShopPagesTest, StartingSkinsAreOwnedOnceTheirPagesAreBuiltAndPricesReadInGroupsOfThree) {
  // No gold at all, so the starting skins cannot have been bought.
  Open(0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Default"), 1);
  Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>()->ShowPage(2);
  H().Step(3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ColaA"), 1);
  auto& cola = Page("Cola");
  EXPECT_EQ(Button(cola, SkinType::ColaB).PriceText()->text(), "1 500<sprite=0>");
  // The preview follows the page: it now shows the cola skin that is worn, not the one from the
  // first page.
  EXPECT_EQ(Preview(), "Skin_ColaA(Clone)");
}

TEST_F(ShopPagesTest, RewardPagesShowTheSkinsTheProgressionHasReached) {
  // The index counts along the unlock order, the reward page first and the bottles after it. A
  // value of 4 covers the whole reward page and reaches the first bottle.
  engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 4);
  Open(0);
  auto* window = Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>();
  window->ShowPage(1);
  H().Step(3);
  for (auto& b : Page("Reward").ShopButtonHandlerList()) EXPECT_TRUE(b->gameObject().activeSelf());
  window->ShowPage(3);
  H().Step(3);
  auto& list = Page("RewardCola").ShopButtonHandlerList();
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(list[0]->gameObject().activeSelf());

  // Changed while the scene is running: showing the page again reads the stored index anew,
  // without a reload. With 1, the first skin is visible and the second hidden.
  engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 1);
  window->ShowPage(1);
  H().Step(3);
  const auto& reward = Page("Reward").ShopButtonHandlerList();
  EXPECT_TRUE(reward[0]->gameObject().activeSelf());
  EXPECT_FALSE(reward[1]->gameObject().activeSelf());
}

TEST_F(ShopPagesTest, EquippingAnOwnedRewardSkinClearsTheMarksOfTheGoldPages) {
  engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 4);
  // Marked as owned before the shop opens, so the press below equips the skin and needs no ad.
  engine::PlayerPrefs::SetInt("RewardSkin1", 1);
  Open(0);
  auto* window = Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>();
  auto& normal = Page("Didozi");
  ASSERT_TRUE(Button(normal, SkinType::Default).IsEquipped());
  window->ShowPage(1);
  H().Step(3);
  Press(Button(Page("Reward"), SkinType::RewardSkin1));
  // The Didozi page is not the one on show, yet its mark has to go too, or two skins would look
  // equipped when the player turns back.
  EXPECT_FALSE(Button(normal, SkinType::Default).IsEquipped());
  EXPECT_TRUE(Gm().IsEquipRewardedSkin());
  EXPECT_EQ(Gm().EquippedSkinType(), SkinType::RewardSkin1);
  EXPECT_EQ(Preview(), "Skin_RewardSkin1(Clone)");
  // Without a rewarded ad, an unowned reward skin stays locked.
  Press(Button(Page("Reward"), SkinType::RewardSkin2));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("RewardSkin2"));
}

TEST_F(ShopPagesTest, ARewardedAdUnlocksAndEquipsARewardSkinHalfASecondLater) {
  engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 4);
  Open(70);
  // Debug mode grants the reward without an ad network: none has an ad ready.
  auto noAds = std::make_shared<engine::FakeAdMediation>();
  engine::AdMediation::SetCurrent(noAds);
  engine::JsonUtility::Overwrite(nlohmann::json{{"isEnableDebug", true}}, *Gm().DebugHandler());
  Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>()->ShowPage(1);
  H().Step(3);
  auto& heart = Button(Page("Reward"), SkinType::RewardSkin2);
  Press(heart);
  // Still locked after the frames that follow the press: the reward arrives with a delay, and 0.6
  // s is just past the half second.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("RewardSkin2"));
  H().StepSeconds(0.6);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RewardSkin2"), 1);
  EXPECT_TRUE(heart.IsEquipped());
  EXPECT_TRUE(Gm().IsEquipRewardedSkin());
  EXPECT_EQ(Gm().EquippedSkinType(), SkinType::RewardSkin2);
  EXPECT_EQ(Gm().Gold(), 70) << "a reward costs nothing";
  // The ad network is global, so the one set by this test is taken out again.
  engine::AdMediation::SetCurrent(nullptr);
}

class ProgressionPanelTest : public gametest::GameSceneTest {
 protected:
  Tavo::HyperCasualGame::Shop::SilhouetteHandler& ShowPanel() {
    LoadToStageStart();
    auto* panel = Gm().UIHandler()->SilhouetteHandler();
    panel->gameObject().SetActive(true);
    return *panel;
  }
  std::string Text(const std::string& path) {
    return Find(path).GetComponent<engine::TextLabel>()->text();
  }
};

TEST_F(ProgressionPanelTest, FillsAQuarterPerStageInWholePercentsAndSavesAtOnce) {
  const struct {
    float stored;
    std::string shown;
    std::string after;
    float saved;
  } cases[] = {{0.0f, "0%", "25%", 0.25f}, {0.289f, "28%", "53%", 0.53f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 0);
    engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", c.stored);
    auto& panel = ShowPanel();
    H().Step();
    EXPECT_EQ(Text("UI/ProgressionPanel/Percentage"), c.shown);
    H().StepSeconds(1.05);
    // The new value is stored while the picture has yet to fill, so a player who quits during the
    // animation loses nothing.
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("ProgressionRewardSkinValue"), c.saved, 1e-5) << "saved before it animates";
    H().StepSeconds(0.4);
    EXPECT_EQ(Text("UI/ProgressionPanel/Percentage"), c.after);
    EXPECT_FALSE(panel.IsPressedButton());
    H().StepSeconds(1.1);
    EXPECT_TRUE(panel.IsPressedButton()) << "hands back a second after the fill";
  }
}

TEST_F(ProgressionPanelTest, AFullPictureUnlocksAdvancesTheOrderAndWaitsForTheNoButton) {
  engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 0);
  // 0.75 plus the quarter makes exactly 1, so the picture is full: the index moves from 0 to 1 and
  // the value starts again at 0.
  engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", 0.75f);
  auto& panel = ShowPanel();
  H().StepSeconds(1.05);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ProgressionRewardSkinIndex"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("ProgressionRewardSkinValue"), 0.0f);
  H().StepSeconds(0.4);
  EXPECT_EQ(Text("UI/ProgressionPanel/Title"), "UNLOCKED!");
  EXPECT_EQ(H().log().Count("audio: SfxUnlock"), 1u);
  EXPECT_EQ(Text("UI/ProgressionPanel/Percentage"), "");
  EXPECT_TRUE(Find("UI/ProgressionPanel/NoButton").activeSelf());
  // A partly filled picture would have handed back by itself within this time.
  H().StepSeconds(2);
  EXPECT_FALSE(panel.IsPressedButton()) << "waits for the player";
  // The panel keeps the skin just unlocked, the first in the order, although the stored index
  // already points to the next one.
  EXPECT_EQ(panel.SkinType(), SkinType::RewardSkin1);

  // Accepting the reward stores the skin as owned and equipped, but the player in the running
  // stage keeps the old model.
  panel.NextStage(true);
  EXPECT_TRUE(panel.IsPressedReward());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RewardSkin1"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetString("EquippedSkinType"), "RewardSkin1");
  EXPECT_NE(Gm().Player1()->SkinController()->ActiveSkin()->gameObject().name(), "Skin_RewardSkin1(Clone)")
      << "worn from the next stage on";
}

TEST_F(ProgressionPanelTest, AStoredIndexBeyondTheOrderIsResetToItsEnd) {
  // 9 lies past the end of the unlock order. Loading the scene is enough to pull it back to the
  // number of skins and clear the half-filled value; neither the shop nor the panel is opened.
  engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", 9);
  engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", 0.5f);
  LoadToStageStart();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ProgressionRewardSkinIndex"), Gm().ShopHandler()->UnlockSkinCount());
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("ProgressionRewardSkinValue"), 0.0f);
}

}  // namespace
