// Every remote key the game reads, each with a value of its own, and the field it must reach
// read back after the next scene load: a value not copied, copied into its neighbour's field, or
// a key the character must leave alone taken after all, shows as the row that differs.
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "camera_view/CameraHandler.h"
#include "character/PlayerController.h"
#include "goal/GoalController.h"
#include "services/PushNotificationDefinition.h"
#include "services/PushNotificationHandler.h"
#include "setting/SkyboxHandler.h"
#include "shop/ShopHandler.h"
#include "skin/SkinController.h"
#include "skin/SkinDefinition.h"

namespace {

using Tavo::HyperCasualGame::Goal::GoalController;

class RemoteKeysTest : public servicestest::ServicesTest {
 protected:
  Tavo::HyperCasualGame::Character::PlayerController& Player() { return *Gm().Player1(); }
  GoalController& Goal() { return *engine::GameObject::FindObjectOfType<GoalController>(); }
  auto& Camera() { return *Gm().CameraHandler(); }
};

std::string Text(double v, bool isInt) {
  char s[64];
  if (isInt) std::snprintf(s, sizeof s, "%d", static_cast<int>(v));
  else std::snprintf(s, sizeof s, "%.4f", v);
  return s;
}

TEST_F(RemoteKeysTest, EveryNumberKeyReachesItsFieldAndNoOther) {
  struct Row {
    const char* key;
    bool isInt;
    bool applied;  // false: the component keeps its scene value whatever is sent
    std::function<double()> field;
  };
  const std::vector<Row> rows{
      {"VerticalForce", false, true, [&] { return Player().VerticalForce(); }},
      {"DefaultHorizontalForce", false, true, [&] { return Player().DefaultHorizontalForce(); }},
      {"AddedHorizontalForce", false, true, [&] { return Player().AddedHorizontalForce(); }},
      {"MaxHorizontalForce", false, true, [&] { return Player().MaxHorizontalForce(); }},
      {"DefaultRotateSpeed", false, true, [&] { return Player().DefaultRotateSpeed(); }},
      {"AddedRotateSpeed", false, true, [&] { return Player().AddedRotateSpeed(); }},
      {"MaxRotateSpeed", false, true, [&] { return Player().MaxRotateSpeed(); }},
      {"ReturnDefaultRotateDuration", false, true, [&] { return Player().ReturnDefaultRotateDuration(); }},
      {"ChangeChipEvery", true, true, [&] { return Player().ChangeChipEvery(); }},
      {"DidoziCollected", true, true, [&] { return Player().DidoziCollected(); }},
      {"MinDidoziCollected", true, true, [&] { return Player().MinDidoziCollected(); }},
      {"HitDidoziDrop", true, true, [&] { return Player().HitDidoziDrop(); }},
      // The character takes twelve of its sixteen values; these four stay as the scene set them.
      {"BounceBackVerticalMultiplier", true, false, [&] { return Player().BounceBackVerticalMultiplier(); }},
      {"BounceBackHorizontalMultiplier", true, false, [&] { return Player().BounceBackHorizontalMultiplier(); }},
      {"SphereSize", false, false, [&] { return Player().SphereSize(); }},
      {"MaxMinion", true, false, [&] { return Player().MaxMinion(); }},
      {"SmoothTime", false, true, [&] { return Camera().SmoothTime(); }},
      {"PullbackForce", false, true, [&] { return Camera().PullbackForce(); }},
      {"MinPullbackDuration", false, true, [&] { return Camera().MinPullbackDuration(); }},
      {"MaxPullbackDuration", false, true, [&] { return Camera().MaxPullbackDuration(); }},
      {"PlayerEndMoveDuration", false, true, [&] { return Goal().PlayerEndMoveDuration(); }},
      {"Force", false, true, [&] { return Goal().Force(); }},
      {"ScoreMultiplier", false, true, [] { return GoalController::ScoreMultiplier(); }},
      {"MinJumpForce", false, true, [&] { return Goal().MinJumpForce(); }},
      {"MaxJumpForce", false, true, [&] { return Goal().MaxJumpForce(); }},
      {"ChangeOnceEveryStage", true, true, [&] { return Gm().SkyboxHandler()->ChangeOnceEveryStage(); }},
      {"SetDefaultIndex", true, true, [&] { return Player().SkinController()->SetDefaultIndex(); }},
  };
  LoadChecked();
  H().StepSeconds(1.1);  // the goal's values come a second after the set-up
  // Each value a step of its own from the scene's, so that two fields that share a scene value
  // still get different ones: a value copied into the wrong field is seen.
  std::vector<double> scene;
  std::vector<std::string> sent;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    scene.push_back(rows[i].field());
    const double step = 0.01 * static_cast<double>(i + 1);
    sent.push_back(Text(rows[i].isInt ? scene[i] + static_cast<double>(i % 4 + 1) : scene[i] * (1 + step) + step,
                        rows[i].isInt));
    remote->active[rows[i].key] = sent[i];
  }
  Reload();
  H().StepSeconds(1.1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double want = !rows[i].applied ? scene[i] : rows[i].isInt ? std::stod(sent[i]) : std::stof(sent[i]);
    EXPECT_FLOAT_EQ(static_cast<float>(rows[i].field()), static_cast<float>(want))
        << rows[i].key << " sent \"" << sent[i] << "\" (scene " << scene[i] << ")";
  }
}

TEST_F(RemoteKeysTest, SwitchesAVectorAndTheTestNumberReachTheirFields) {
  LoadChecked();
  const bool skybox = Gm().SkyboxHandler()->IsUseSkybox();
  const bool notifications = Gm().PushNotificationHandler()->IsLocalNotificationRun();
  const engine::Vector3 direction = Camera().PullbackDirection();
  const engine::Vector3 want(direction.x + 0.5f, direction.y + 0.25f, direction.z - 0.125f);
  remote->active = {{"IsUseSkybox", skybox ? "false" : "true"},
                    {"IsLocalPushNotification", notifications ? "0" : "1"},
                    {"PullbackDirection", Text(want.x, false) + "," + Text(want.y, false) + "," + Text(want.z, false)},
                    {"TestNumber", "77"}};
  Reload();
  EXPECT_EQ(Gm().SkyboxHandler()->IsUseSkybox(), !skybox);
  EXPECT_EQ(Gm().PushNotificationHandler()->IsLocalNotificationRun(), !notifications);
  EXPECT_NEAR(Camera().PullbackDirection().x, want.x, 1e-4);
  EXPECT_NEAR(Camera().PullbackDirection().y, want.y, 1e-4);
  EXPECT_NEAR(Camera().PullbackDirection().z, want.z, 1e-4);
  EXPECT_TRUE(H().log().Contains("RCTestValue: 77"));
}

TEST_F(RemoteKeysTest, EveryDataKeyReplacesItsAsset) {
  using Tavo::HyperCasualGame::Character::Skin::SkinType;
  using Tavo::HyperCasualGame::Shop::SkinGroupType;
  std::ifstream in(std::string(DIDOZI_SOURCE_DIR) + "/tests/fixtures/FixtureStages.json");
  std::stringstream stages;
  stages << in.rdbuf();
  LoadChecked();
  ASSERT_NE(Gm().StageCount(), 4) << "the fixture's list must differ from the scene's";
  // Each group gets a list that no other group is sent.
  struct ListRow {
    const char* key;
    SkinGroupType group;
    std::vector<int> skins;
  };
  const std::vector<ListRow> lists{{"DidoziSkinSelect", SkinGroupType::Default, {4, 2}},
                                   {"DidoziRewardSkinSelect", SkinGroupType::Reward, {1002, 1000}},
                                   {"ColaSkinSelect", SkinGroupType::Cola, {5003, 5001}},
                                   {"ColaRewardSkinSelect", SkinGroupType::RewardCola, {5002}},
                                   {"UnlockSkin", SkinGroupType::Unlock, {1001}}};
  remote->active = {{"StageDefinition", stages.str()},
                    {"PushNotificationDefinition",
                     R"({"notificationInfoList":[{"timer":{"seconds":5,"minutes":1,"hours":0},"title":"Back?",)"
                     R"("body":"Your didozi wait","subtitle":"s"}]})"},
                    {"SkinDefinitionV2", R"({"skinInfoList":[{"skinType":6,"price":4321}]})"}};
  for (const auto& row : lists) {
    std::string json = R"({"skinTypeList":[)";
    for (std::size_t i = 0; i < row.skins.size(); ++i) json += (i ? "," : "") + std::to_string(row.skins[i]);
    remote->active[row.key] = json + "]}";
  }
  Reload();
  EXPECT_EQ(Gm().StageCount(), 4);
  const auto* notices = Gm().PushNotificationHandler()->PushNotificationDefinition();
  ASSERT_NE(notices, nullptr);
  ASSERT_EQ(notices->NotificationInfoList().size(), 1u);
  EXPECT_EQ(notices->NotificationInfoList()[0].Title(), "Back?");
  EXPECT_EQ(notices->NotificationInfoList()[0].Seconds(), 65);
  bool priced = false;
  for (const auto& info : Gm().ShopHandler()->SkinDefinition()->SkinInfoList())
    if (info.SkinType() == SkinType::Diamond) priced = info.Price() == 4321;
  EXPECT_TRUE(priced) << "the Diamond skin's price";
  for (const auto& row : lists) {
    auto* shop = Gm().ShopHandler();
    const auto* select = row.group == SkinGroupType::Unlock ? shop->UnlockSkinSelect() : shop->SkinSelectOf(row.group);
    ASSERT_NE(select, nullptr) << row.key;
    std::vector<int> got;
    for (SkinType s : select->SkinTypeList()) got.push_back(static_cast<int>(s));
    EXPECT_EQ(got, row.skins) << row.key;
  }
}

}  // namespace
