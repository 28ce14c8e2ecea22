// Remote prices and skin lists reaching the shop at a scene load.
#include <string>

#include "ServicesFixture.h"
#include "shop/ShopHandler.h"

namespace {

namespace skin = Tavo::HyperCasualGame::Character::Skin;
using skin::SkinType;

class ShopRemoteTest : public servicestest::ServicesTest {};

TEST_F(ShopRemoteTest, PricesAndListsReplaceTheScenesAndTextThatDoesNotReadChangesNothing) {
  const std::string prices = R"({"skinInfoList":[{"skinType":1,"price":4321},{"skinType":4242,"price":1}]})";
  remote->active = {{"SkinDefinitionV2", prices}, {"UnlockSkin", R"({"skinTypeList":[1002,5003]})"},
                    {"ColaSkinSelect", "not a list"}};
  LoadChecked();
  auto* shop = Gm().ShopHandler();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->SkinDefinition()->GetSkinInfo(SkinType::ColorA)->Price(), 4321);
  EXPECT_TRUE(H().log().Contains("Skin Definition Price Updated \n" + prices));
  EXPECT_EQ(shop->UnlockSkinSelect()->SkinTypeList(), (std::vector<SkinType>{SkinType::RewardSkin3, SkinType::ColaD}));
  EXPECT_EQ(shop->ColaSkinSelect()->SkinTypeList().size(), 3u) << "the scene's list stays";
  EXPECT_EQ(H().log().Count("is not a skin list"), 1u);

  // A received list belongs to its stage: the next load frees it, so reloads do not pile them up.
  engine::Ref<Tavo::HyperCasualGame::Shop::SkinSelect> received(shop->UnlockSkinSelect());
  remote->active = {{"SkinDefinitionV2", R"({"skinInfoList":"free"})"}};
  H().log().Clear();
  Reload();
  EXPECT_FALSE(H().log().Contains("Skin Definition Price Updated"));
  EXPECT_FALSE(received);
}

}  // namespace
