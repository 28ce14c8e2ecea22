// The shop's rules and the skin controller on the game scene, run headless.
#include <string>

#include "../game/GameFixture.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "pool/PoolType.h"
#include "pool/SpawnablePool.h"
#include "shop/OnEnableSkinSelect.h"
#include "shop/ShopHandler.h"
#include "skin/SkinController.h"
#include "character/PlayerController.h"
#include "stage/SavedTransformSpawner.h"

namespace {

namespace skin = Tavo::HyperCasualGame::Character::Skin;
using gametest::GameState;
using skin::SkinType;
using Tavo::HyperCasualGame::SaveInfo;
using Tavo::HyperCasualGame::Shop::ShopHandler;

// Runs the shop and the skin controller on the whole game scene and reads the results where the
// game keeps them: the gold, the preferences, the live models and the log. A test brings the scene
// to a known point, sets the state with a new save, a preference or an equip call, and then
// compares models, prices or lists. A preference that the scene has to see while it wakes is
// written before the load. The helpers go through the game manager on each call and keep nothing,
// so they need a loaded scene.
class ShopRulesTest : public gametest::GameSceneTest {
 protected:
  ShopHandler& Shop() { return *Gm().ShopHandler(); }
  int Price(SkinType t) { return Shop().SkinDefinition()->GetSkinInfo(t)->Price(); }
  // Replaces the whole save and not only the gold: the stage index goes to 0, the bottle skin to
  // ColaA, and the equipped skin to Default unless another is given.
  void SetGold(int gold, SkinType equipped = SkinType::Default) {
    Gm().Load(SaveInfo(0, gold, false, equipped, false, SkinType::ColaA));
  }
  bool Owned(SkinType t) { return Gm().LoadBoughtSkins().at(t); }
  // The model the player shows now.
  std::string PlayerModel() {
    // A player without a skin controller or an active model gives an empty string, so the
    // comparison in the test fails with a readable message.
    auto* skins = Gm().Player1()->SkinController();
    return skins && skins->ActiveSkin() ? skins->ActiveSkin()->gameObject().name() : "";
  }
};

TEST_F(ShopRulesTest, APurchaseTakesThePriceOnlyWhenTheGoldReachesIt) {
  LoadToStageStart();
  const int price = Price(SkinType::Mirror);
  ASSERT_GT(price, 0);
  // The three cases stand around the limit: gold equal to the price leaves 0, one less is refused
  // and stays as it was, and seven more leaves 7.
  const struct {
    int gold;
    bool bought;
    int goldAfter;
  } cases[] = {{price, true, 0}, {price - 1, false, price - 1}, {price + 7, true, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gold);
    // Ownership is stored under the skin's own name. The first case buys Mirror, so without this
    // the refused case would still find it owned.
    engine::PlayerPrefs::DeleteKey("Mirror");
    SetGold(c.gold);
    // IsTryBuy carries out the purchase as well as reporting it, so it must run before the gold
    // and the ownership are read.
    EXPECT_EQ(Shop().IsTryBuy(SkinType::Mirror, price), c.bought);
    EXPECT_EQ(Gm().Gold(), c.goldAfter);
    EXPECT_EQ(Owned(SkinType::Mirror), c.bought);
    EXPECT_EQ(Gm().EquippedSkinType(), SkinType::Default) << "buying does not equip";
    if (c.bought) {
      EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), c.goldAfter) << "saved at once";
    }
  }
  EXPECT_TRUE(H().log().Contains("MirrorBought"));
}

TEST_F(ShopRulesTest, TheMarkShowsWhenSomeUnownedSkinIsAffordable) {
  LoadToStageStart();
  auto* mark = Shop().ExclamationMark();
  ASSERT_NE(mark, nullptr);
  // ColorA has to be the lowest price among the unowned skins. With a cheaper one, the mark would
  // still show at one gold less and the second round would fail.
  const int cheapest = Price(SkinType::ColorA);
  for (int gold : {cheapest, cheapest - 1}) {
    SetGold(gold);
    Shop().HandleExclamationMark();
    EXPECT_EQ(mark->gameObject().activeSelf(), gold >= cheapest) << gold;
  }
  // Owned skins do not count.
  SetGold(cheapest);
  // Ownership is written directly instead of bought, so the gold stays at ColorA's price. The mark
  // then depends on whether ColorB can be had for that same amount.
  engine::PlayerPrefs::SetInt("ColorA", 1);
  Shop().HandleExclamationMark();
  EXPECT_EQ(mark->gameObject().activeSelf(), Price(SkinType::ColorB) <= cheapest);
}

TEST_F(ShopRulesTest, RemotePricesChangeOnlyTheSkinsTheyNameAndResortThePage) {
  LoadToStageStart();
  const int donut = Price(SkinType::Donut);
  // 9999 is no skin of this build; the cheapest skin becomes the dearest.
  Shop().UpdateSkinDefinitionPrice(
      R"({"skinInfoList":[{"skinType":9999,"price":5},{"skinType":1,"price":99999,"name":"ignored"}]})");
  EXPECT_EQ(Price(SkinType::ColorA), 99999);
  EXPECT_EQ(Price(SkinType::Donut), donut);
  // ColorA now costs 99999, so a page sorted by price must end with it.
  EXPECT_EQ(Shop().SkinSelect()->SkinTypeList().back(), SkinType::ColorA);

  H().log().Clear();
  // Three ways to fail: a price of the wrong type, text that is not JSON, and a skin name that
  // does not exist. The log was cleared just before, so the count of 3 belongs to these calls
  // alone.
  for (const char* bad : {"{\"skinInfoList\":[{\"price\":\"free\"}]}", "not json", "{\"skinInfoList\":[{\"skinType\":\"Nope\"}]}"}) {
    Shop().UpdateSkinDefinitionPrice(bad);
    EXPECT_EQ(Price(SkinType::ColorA), 99999) << bad;
  }
  EXPECT_EQ(H().log().Count("skin prices from the remote values"), 3u) << "one line each";
}

TEST_F(ShopRulesTest, RemoteLayoutsReplaceTheirGroupAndAnUnknownGroupIsIgnored) {
  LoadToStageStart();
  Shop().UpdateSkinSelect(R"({"skinTypeList":[1002]})", Tavo::HyperCasualGame::Shop::SkinGroupType::Unlock);
  EXPECT_EQ(Shop().UnlockSkinSelect()->SkinTypeList(), std::vector<SkinType>{SkinType::RewardSkin3});
  Shop().UpdateSkinSelect(R"({"skinTypeList":[1,5,6]})", Tavo::HyperCasualGame::Shop::SkinGroupType::Default);
  EXPECT_EQ(Shop().SkinSelect()->SkinTypeList().size(), 3u);
  const auto cola = Shop().ColaSkinSelect()->SkinTypeList();
  Shop().UpdateSkinSelect(R"({"skinTypeList":[5001]})", static_cast<Tavo::HyperCasualGame::Shop::SkinGroupType>(42));
  Shop().UpdateSkinSelect("{broken", Tavo::HyperCasualGame::Shop::SkinGroupType::Cola);
  EXPECT_EQ(Shop().ColaSkinSelect()->SkinTypeList(), cola);
}

TEST_F(ShopRulesTest, TheShopStaysThroughTheWaitAndClosesWhenPlayStarts) {
  Load();
  H().Step(10);
  ASSERT_EQ(Gm().GameState(), GameState::TitleScreen);
  EXPECT_TRUE(Shop().gameObject().activeSelf());
  ASSERT_TRUE(H().StepUntil([this] { return Gm().GameState() == GameState::StageStart; }, 120));
  // The state has only just changed, so one more frame gives the shop the chance to react before
  // it is checked. The same holds after the tap.
  H().Step();
  EXPECT_TRUE(Shop().gameObject().activeSelf());
  H().Tap(540, 1400);
  H().Step();
  ASSERT_EQ(Gm().GameState(), GameState::Playing);
  EXPECT_FALSE(Shop().gameObject().activeSelf());
}

TEST_F(ShopRulesTest, TheEquippedSkinIsWornFromTheFirstFrameByPlayerCoinsAndMinions) {
  // Stored before the load, so the player, the coins and the minions have to pick the skin up from
  // the preferences and not from an equip call.
  engine::PlayerPrefs::SetString("EquippedSkinType", "Mirror");
  Load();
  H().Step();
  EXPECT_EQ(PlayerModel(), "Skin_Mirror(Clone)");
  // The coins are laid out once the remote check is done; each wears the skin as it appears.
  ASSERT_TRUE(H().StepUntil([] { return !Tavo::HyperCasualGame::Stage::SavedTransformSpawner::CoinList().empty(); }, 60));
  for (auto& coin : Tavo::HyperCasualGame::Stage::SavedTransformSpawner::CoinList()) {
    ASSERT_TRUE(coin);
    // The argument true includes inactive looks. Without it the hidden models would be left out,
    // and nothing would show that they are really off.
    for (auto* set : coin->GetComponentsInChildren<skin::SkinSet>(true))
      EXPECT_EQ(set->gameObject().activeSelf(), set->SkinType() == SkinType::Mirror);
  }
  auto* pool = Tavo::HyperCasualGame::Pool::SpawnablePool::GetPool(Tavo::HyperCasualGame::Pool::PoolType::Spawnable_GoldCoin);
  ASSERT_NE(pool, nullptr);
  auto* minion = pool->SpawnOut(engine::Vector3::zero);
  ASSERT_NE(minion, nullptr);
  auto* look = minion->GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->mesh()->name(), "SkinMirrorShape");

  // The 0.51 s re-apply builds a new copy of the same look; exactly one model remains.
  H().StepSeconds(0.6);
  EXPECT_EQ(PlayerModel(), "Skin_Mirror(Clone)");
  // The old and the new copy have the same name, so only the child count can show that the first
  // one is gone.
  EXPECT_EQ(Gm().Player1()->SkinController()->ActiveSkin()->parent()->childCount(), 1);
}

TEST_F(ShopRulesTest, EquippingARewardSkinNowDressesThePlayerAndTheCoinsAlike) {
  LoadToStageStart();
  Gm().EquipSkin(SkinType::RewardSkin2, true, true);
  H().Step();
  EXPECT_EQ(PlayerModel(), "Skin_RewardSkin2(Clone)");
  for (auto& coin : Tavo::HyperCasualGame::Stage::SavedTransformSpawner::CoinList())
    for (auto* set : coin->GetComponentsInChildren<skin::SkinSet>(true))
      EXPECT_EQ(set->gameObject().activeSelf(), set->SkinType() == SkinType::RewardSkin2);
  EXPECT_EQ(engine::PlayerPrefs::GetString("EquippedSkinType"), "RewardSkin2");
}

TEST_F(ShopRulesTest, ASwitcherShowsEveryLookOfItsGroupsSkinAndOtherGroupsChangeNothing) {
  LoadToStageStart();
  Gm().EquipSkin(SkinType::Donut, false, false);
  const struct {
    Tavo::HyperCasualGame::Shop::SkinGroupType group;
    bool changes;
  } cases[] = {{Tavo::HyperCasualGame::Shop::SkinGroupType::Default, true}, {Tavo::HyperCasualGame::Shop::SkinGroupType::Reward, false},
               {Tavo::HyperCasualGame::Shop::SkinGroupType::RewardCola, false}, {Tavo::HyperCasualGame::Shop::SkinGroupType::Unlock, false}};
  for (const auto& c : cases) {
    auto& root = H().Create("Switcher");
    root.SetActive(false);
    auto add = [&](SkinType t) {
      auto& go = H().Create(skin::ToString(t), root);
      engine::JsonUtility::Overwrite(nlohmann::json{{"skinType", skin::ToString(t)}}, go.AddComponent<skin::SkinSet>());
      return &go;
    };
    auto* a = add(SkinType::Donut);
    auto* b = add(SkinType::Donut);
    auto* other = add(SkinType::Poop);
    engine::JsonUtility::Overwrite(nlohmann::json{{"skinGroupType", static_cast<int>(c.group)}},
                                   root.AddComponent<Tavo::HyperCasualGame::Shop::OnEnableSkinSelect>());
    root.SetActive(true);
    EXPECT_EQ(a->activeSelf() && b->activeSelf() && !other->activeSelf(), c.changes) << static_cast<int>(c.group);
    engine::Object::DestroyImmediate(&root);
  }
}

}  // namespace

namespace {

TEST_F(ShopRulesTest, TheBottleWearsTheEquippedColaSkinAndSwitchesAFrameAfterAnEquip) {
  engine::PlayerPrefs::SetString("EquippedColaSkinType", "ColaC");
  LoadToStageStart();
  auto bottleLooks = [] {
    std::vector<skin::SkinSet*> out;
    for (auto* select : engine::GameObject::FindObjectsOfType<Tavo::HyperCasualGame::Shop::OnEnableSkinSelect>(true))
      if (select->SkinGroupType() == Tavo::HyperCasualGame::Shop::SkinGroupType::Cola)
        for (auto* set : select->GetComponentsInChildren<skin::SkinSet>(true)) out.push_back(set);
    return out;
  };
  auto shown = [&] {
    std::vector<SkinType> on;
    for (auto* set : bottleLooks())
      if (set->gameObject().activeSelf()) on.push_back(set->SkinType());
    return on;
  };
  ASSERT_EQ(bottleLooks().size(), 4u) << "one look per bottle skin";
  EXPECT_EQ(shown(), std::vector<SkinType>{SkinType::ColaC});
  Gm().EquipColaSkin(SkinType::ColaB, false, true);
  EXPECT_EQ(shown(), std::vector<SkinType>{SkinType::ColaC});
  H().Step(2);
  EXPECT_EQ(shown(), std::vector<SkinType>{SkinType::ColaB});
}

}  // namespace
