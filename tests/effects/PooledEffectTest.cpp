// Components of pooled copies that send themselves home: effects, labels, timed bodies.
#include <gtest/gtest.h>

#include <limits>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextLabel.h"
#include "effects/DisableAfterDuration.h"
#include "effects/Effect.h"
#include "effects/PopUpTMP.h"
#include "pool/SpawnablePool.h"
#include "effects/StopFalling.h"

namespace {

using Tavo::HyperCasualGame::Pool::PoolType;
using Tavo::HyperCasualGame::Pool::SpawnablePool;

class PooledEffectTest : public ::testing::Test {
 protected:
  void SetUp() override { h.NewScene(); }
  void TearDown() override {
    engine::Assets::Clear();
    engine::Physics::ResetSettings();
  }

  SpawnablePool& MakePool(const std::string& key, const char* templateJson, int size = 2) {
    engine::Assets::RegisterTemplate(key, engine::SceneSerializer::BuildTemplate(nlohmann::json::parse(templateJson), key));
    auto& go = h.Create(key + "Pool");
    go.SetActive(false);
    auto& pool = go.AddComponent<SpawnablePool>();
    engine::JsonUtility::Overwrite({{"assetReference", key}, {"poolType", 1000}, {"size", size}}, pool);
    go.SetActive(true);
    h.Step(2);
    return pool;
  }

  engine::testing::Harness h{engine::testing::HarnessOptions{.fps = 50}};
};

TEST_F(PooledEffectTest, EffectGoesHomeWhenItsParticlesAreDone) {
  SpawnablePool& pool = MakePool("Hit", R"({"name": "Hit", "components": [{"type": "Effect"},
      {"type": "ParticleSystem", "duration": 1.5, "looping": false}]})");
  auto* copy = pool.SpawnOut({1, 1, 1});
  ASSERT_NE(copy, nullptr);
  h.StepSeconds(1.4);
  EXPECT_TRUE(copy->gameObject().activeSelf());
  h.StepSeconds(0.2);
  EXPECT_FALSE(copy->gameObject().activeSelf());
  EXPECT_TRUE(pool.IsIdle(copy));
}

TEST_F(PooledEffectTest, ScoreLabelComesBackWithItsDesignedAlpha) {
  SpawnablePool& pool = MakePool("Score", R"({"name": "Score", "components": [{"type": "PopUpTMP"},
      {"type": "TextLabel", "color": {"r": 1, "g": 1, "b": 0, "a": 0.8}}]})");
  auto* copy = pool.SpawnOut({0, 0, 0});
  auto* label = copy->GetComponent<engine::TextLabel>();
  label->SetColor({1, 1, 0, 0});
  copy->gameObject().SetActive(false);
  EXPECT_TRUE(pool.IsIdle(copy));
  EXPECT_FLOAT_EQ(label->color().a, 0.8f);
}

TEST_F(PooledEffectTest, DisableAfterDurationTimerCanBeStretchedOnce) {
  SpawnablePool& pool = MakePool("Drop", R"({"name": "Drop", "components": [{"type": "DisableAfterDuration", "duration": 1},
      {"type": "SphereCollider"}]})");
  auto* copy = static_cast<Tavo::HyperCasualGame::Effects::DisableAfterDuration*>(pool.SpawnOut({0, 0, 0}));
  auto* col = copy->GetComponent<engine::SphereCollider>();
  copy->SetDuration(3);
  copy->DisableCollider(std::numeric_limits<float>::infinity());
  h.StepSeconds(2.5);
  EXPECT_TRUE(copy->gameObject().activeSelf());
  EXPECT_FALSE(col->enabled());
  h.StepSeconds(0.6);
  EXPECT_FALSE(copy->gameObject().activeSelf());
  EXPECT_TRUE(pool.IsIdle(copy));
  EXPECT_TRUE(col->enabled());
  // The next use is back on the designed duration.
  auto* again = static_cast<Tavo::HyperCasualGame::Effects::DisableAfterDuration*>(pool.SpawnOut({0, 0, 0}));
  ASSERT_EQ(again, copy);
  EXPECT_FLOAT_EQ(again->CurrentDuration(), 1);
  h.StepSeconds(1.1);
  EXPECT_FALSE(again->gameObject().activeSelf());
}

TEST_F(PooledEffectTest, StopFallingCutsRiseButLetsItFall) {
  auto& go = h.Create("Body");
  auto& body = go.AddComponent<engine::Rigidbody>();
  go.AddComponent<engine::SphereCollider>();
  go.AddComponent<Tavo::HyperCasualGame::Effects::StopFalling>();
  h.Step(1);
  body.SetVelocity({1, 5, 2});
  h.Step(1);
  EXPECT_LE(body.velocity().y, 0.0f);
  EXPECT_NEAR(body.velocity().x, 1, 1e-3);
  h.Step(10);
  EXPECT_LT(body.velocity().y, -1.0f);
}

}  // namespace
