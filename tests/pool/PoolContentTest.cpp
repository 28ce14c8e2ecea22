// The game's pool templates load and carry the component their pool hands out.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "effects/DisableAfterDuration.h"
#include "effects/Effect.h"
#include "effects/MoveToImage.h"
#include "effects/PopUpTMP.h"
#include "pool/SpawnableObject.h"

namespace {

class PoolContentTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { engine::Assets::SetContentRoot(std::string(DIDOZI_SOURCE_DIR) + "/content"); }
  void TearDown() override { engine::Assets::Clear(); }
  engine::testing::Harness h;
};

TEST_P(PoolContentTest, TemplateLoadsWithItsPooledComponent) {
  h.log().Clear();
  engine::GameObject* t = engine::Assets::Template(GetParam());
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->GetComponent<Tavo::HyperCasualGame::Pool::SpawnableObject>(), nullptr);
  for (const auto& line : h.log().Texts()) ADD_FAILURE() << line;  // unknown types or fields
}

INSTANTIATE_TEST_SUITE_P(Pools, PoolContentTest,
                         ::testing::Values("ScorePopUp", "CoinIcon", "HitEffect", "GoldEffect", "SkullEffect", "Coin",
                                           "EndCoin", "HitDropCoin", "Minion"));

}  // namespace
