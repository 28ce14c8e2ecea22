// The skin catalogue, the page layouts and the unlock order: the shipped content and the records.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "skin/SkinDefinition.h"
#include "shop/SkinSelect.h"
#include "skin/SkinSet.h"
#include "shop/SkinSortAwake.h"

namespace {

namespace skin = Tavo::HyperCasualGame::Character::Skin;
using skin::SkinType;

// The first test loads the shipped catalogue, pages and unlock order by their asset names and
// checks them against each other. The others build small catalogues and pages from JSON, so their
// results do not depend on the shipped content. Together they fix the rules the shop relies on:
// how a skin is looked up, how lists are read, which skins count as cola skins and how marked
// objects are sorted.
class CatalogueTest : public ::testing::Test {
 protected:
  // Runs before the harness member is destroyed and drops the loaded assets, so the next test
  // loads its own.
  ~CatalogueTest() override { engine::Assets::Clear(); }
  engine::testing::Harness h;
};

TEST_F(CatalogueTest, EverySkinShipsWithAModelItsPicturesAndAPlaceOnAPage) {
  auto* catalogue = engine::Assets::Load<skin::SkinDefinition>("SkinDefinition");
  ASSERT_NE(catalogue, nullptr);
  std::set<SkinType> listed;
  std::set<const engine::Mesh*> shapes;
  for (const auto& info : catalogue->SkinInfoList()) {
    SCOPED_TRACE(skin::ToString(info.SkinType()));
    EXPECT_TRUE(listed.insert(info.SkinType()).second) << "listed twice";
    ASSERT_NE(info.Skin(), nullptr);
    auto* look = info.Skin()->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->mesh(), nullptr);
    EXPECT_GT(look->mesh()->triangles().size(), 60u);
    EXPECT_EQ(look->mesh()->colors().size(), look->mesh()->vertices().size());
    EXPECT_TRUE(shapes.insert(look->mesh()).second) << "shares its shape with another skin";
    EXPECT_NE(look->sharedMaterial(), nullptr);
    for (engine::Sprite* s : {info.SpriteOn(), info.SpriteOff()}) {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->rect().width, 256);
    }
    // The progression panel's pair is cut to the skin's outline, the two alike, so that its fill
    // from the bottom edge measures the skin itself.
    ASSERT_NE(info.SpriteBlack(), nullptr);
    ASSERT_NE(info.SpriteOffNoButton(), nullptr);
    EXPECT_EQ(info.SpriteBlack()->rect().width, info.SpriteOffNoButton()->rect().width);
    EXPECT_EQ(info.SpriteBlack()->rect().height, info.SpriteOffNoButton()->rect().height);
    EXPECT_GT(info.SpriteBlack()->rect().height, 40);
    EXPECT_LT(info.SpriteBlack()->rect().width, 256);
    EXPECT_FALSE(info.Name().empty());
  }
  EXPECT_EQ(listed.size(), skin::kSkinTypes.size());

  // Each skin on exactly one page; the gold pages grow dearer along the page; the unlock order
  // is the reward page, then the reward bottle page.
  std::vector<SkinType> unlock;
  std::set<SkinType> paged;
  for (const char* key : {"DidoziSkinSelect", "DidoziRewardSkinSelect", "ColaSkinSelect", "ColaRewardSkinSelect"}) {
    SCOPED_TRACE(key);
    auto* page = engine::Assets::Load<Tavo::HyperCasualGame::Shop::SkinSelect>(key);
    ASSERT_NE(page, nullptr);
    int last = -1;
    for (SkinType t : page->SkinTypeList()) {
      EXPECT_TRUE(paged.insert(t).second);
      ASSERT_NE(catalogue->GetSkinInfo(t), nullptr);
      if (std::string(key).find("Reward") == std::string::npos) {
        EXPECT_GT(catalogue->GetSkinInfo(t)->Price(), last);
        last = catalogue->GetSkinInfo(t)->Price();
      } else {
        unlock.push_back(t);
      }
    }
  }
  EXPECT_EQ(paged.size(), skin::kSkinTypes.size());
  auto* order = engine::Assets::Load<Tavo::HyperCasualGame::Shop::SkinSelect>("UnlockSkinSelect");
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->SkinTypeList(), unlock);
}

TEST_F(CatalogueTest, LookUpTakesTheFirstEntryOfATypeAndNothingForAMissingOne) {
  skin::SkinDefinition catalogue;
  engine::JsonUtility::FromJsonOverwrite(
      R"({"skinInfoList":[{"skinType":"ColorA","price":10},{"skinType":1,"price":20},{"skinType":"Mirror","price":30}]})",
      catalogue);
  ASSERT_NE(catalogue.GetSkinInfo(SkinType::ColorA), nullptr);
  EXPECT_EQ(catalogue.GetSkinInfo(SkinType::ColorA)->Price(), 10);
  EXPECT_EQ(catalogue.GetSkinInfo(SkinType::Poop), nullptr);

  // The remote form: integers for the types, keys it does not use ignored.
  Tavo::HyperCasualGame::Shop::SkinSelect page;
  engine::JsonUtility::FromJsonOverwrite(R"({"skinTypeList":[1,5,6],"extra":true})", page);
  EXPECT_EQ(page.SkinTypeList(), (std::vector<SkinType>{SkinType::ColorA, SkinType::Mirror, SkinType::Diamond}));
  EXPECT_THROW(engine::JsonUtility::FromJsonOverwrite(R"({"skinTypeList":["Nope"]})", page), engine::JsonError);
  EXPECT_EQ(page.SkinTypeList().size(), 3u) << "a list that does not read changes nothing";
}

TEST_F(CatalogueTest, AColaSkinIsToldByItsValue) {
  // The limit lies at 5000: 4999 is not a cola skin and 5000 is, though neither needs a name in
  // the enum. New skins are thus sorted into their group by number alone.
  const struct {
    SkinType type;
    bool cola;
  } cases[] = {{SkinType::Default, false}, {SkinType::Poop, false}, {SkinType::RewardSkin3, false},
               {SkinType::ColaA, true}, {SkinType::ColaD, true}, {static_cast<SkinType>(4999), false},
               {static_cast<SkinType>(5000), true}};
  for (const auto& c : cases) EXPECT_EQ(skin::IsColaSkin(c.type), c.cola) << static_cast<int>(c.type);
}

TEST_F(CatalogueTest, SortingPutsMarkedObjectsInCatalogueOrderAfterTheirSiblings) {
  skin::SkinDefinition catalogue;
  engine::JsonUtility::FromJsonOverwrite(
      R"({"skinInfoList":[{"skinType":"Mirror"},{"skinType":"Default"},{"skinType":"Donut"}]})", catalogue);
  auto& parent = h.Create("Looks");
  auto mark = [&](const char* name, SkinType t) {
    auto& go = h.Create(name, parent);
    engine::JsonUtility::Overwrite(nlohmann::json{{"skinType", skin::ToString(t)}}, go.AddComponent<skin::SkinSet>());
    return go.GetComponent<skin::SkinSet>();
  };
  std::vector<skin::SkinSet*> sets{mark("Default", SkinType::Default), mark("Donut", SkinType::Donut),
                                   mark("Mirror", SkinType::Mirror), mark("Mirror2", SkinType::Mirror)};
  h.Create("Plain", parent);
  Tavo::HyperCasualGame::Shop::SkinSortAwake::SetAsLastSibling(sets, catalogue);
  std::vector<std::string> order;
  for (int i = 0; i < parent.transform().childCount(); ++i) order.push_back(parent.transform().GetChild(i).gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"Mirror2", "Plain", "Mirror", "Default", "Donut"}));
}

}  // namespace
