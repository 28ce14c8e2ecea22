// Pools: filling, hand-out order, returns that reset a copy to its template, the registry.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/testing/Harness.h"
#include "pool/PoolManager.h"
#include "pool/SpawnablePool.h"

namespace {

using Tavo::HyperCasualGame::Pool::PoolType;
using Tavo::HyperCasualGame::Pool::SpawnableObject;
using Tavo::HyperCasualGame::Pool::SpawnablePool;

const char* kCoin = R"({
  "name": "Coin", "position": {"x": 0, "y": 0.25, "z": 0},
  "components": [
    {"type": "SpawnableObject"},
    {"type": "Rigidbody", "mass": 2, "useGravity": false, "constraints": 4},
    {"type": "BoxCollider", "isTrigger": true, "center": {"x": 0, "y": 0.5, "z": 0}, "size": {"x": 1, "y": 2, "z": 1}}
  ],
  "children": [
    {"name": "Model", "position": {"x": 0, "y": 0.5, "z": 0}, "rotation": {"x": 0, "y": 45, "z": 0},
     "children": [{"name": "Mesh"}]},
    {"name": "Glow", "active": false}
  ]
})";

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.NewScene();
    engine::Assets::RegisterTemplate("Coin", engine::SceneSerializer::BuildTemplate(nlohmann::json::parse(kCoin), "Coin"));
    engine::Assets::RegisterTemplate(
        "Plain", engine::SceneSerializer::BuildTemplate(nlohmann::json::parse(R"({"name": "Plain"})"), "Plain"));
  }
  void TearDown() override { engine::Assets::Clear(); }

  SpawnablePool& MakePool(const std::string& key, PoolType type, int size) {
    auto& go = h.Create(key + "Pool");
    go.SetActive(false);
    auto& pool = go.AddComponent<SpawnablePool>();
    engine::JsonUtility::Overwrite({{"assetReference", key}, {"poolType", static_cast<int>(type)}, {"size", size}}, pool);
    go.SetActive(true);
    h.Step(2);  // the template load completes on a later frame
    return pool;
  }

  static int InactiveChildren(const engine::Transform& t) {
    int n = 0;
    for (int i = 0; i < t.childCount(); ++i) n += t.GetChild(i).gameObject().activeSelf() ? 0 : 1;
    return n;
  }

  engine::testing::Harness h;
};

TEST_F(PoolTest, FillsOnLoadAndGrowsByOneWhenDry) {
  SpawnablePool& pool = MakePool("Coin", PoolType::Spawnable_Coin, 20);
  EXPECT_EQ(pool.transform().childCount(), 20);
  EXPECT_EQ(InactiveChildren(pool.transform()), 20);
  EXPECT_EQ(pool.FreeCount(), 20u);
  for (int i = 0; i < 20; ++i) ASSERT_NE(pool.Get(), nullptr);
  SpawnableObject* extra = pool.Get();
  ASSERT_NE(extra, nullptr);
  EXPECT_FALSE(extra->gameObject().activeSelf());  // handed out inactive, under the pool
  EXPECT_EQ(&extra->transform().parent()->gameObject(), &pool.gameObject());
  EXPECT_EQ(pool.transform().childCount(), 21);
  EXPECT_EQ(pool.UsedCount(), 21u);
  EXPECT_EQ(pool.FreeCount(), 0u);
}

TEST_F(PoolTest, LastReturnedIsNextOutAndDoubleReturnIsHarmless) {
  SpawnablePool& pool = MakePool("Coin", PoolType::Spawnable_Coin, 3);
  SpawnableObject* a = pool.Get();
  pool.ReturnObject(a);
  pool.ReturnObject(a);
  EXPECT_EQ(pool.FreeCount(), 3u);
  EXPECT_EQ(pool.UsedCount(), 0u);
  EXPECT_EQ(pool.Get(), a);
}

TEST_F(PoolTest, ReturnResetsPlacementFlagsMotionAndSettingsButNotScale) {
  SpawnablePool& pool = MakePool("Coin", PoolType::Spawnable_Coin, 2);
  auto& elsewhere = h.Create("Elsewhere");
  elsewhere.transform().SetPosition({3, 0, 3});
  SpawnableObject* copy = pool.SpawnOut({5, 5, 5}, &elsewhere.transform());
  ASSERT_NE(copy, nullptr);
  engine::Transform& t = copy->transform();
  t.SetRotation(engine::Quaternion::Euler(10, 20, 30));
  t.SetLocalScale({2, 2, 2});
  t.Find("Model")->SetLocalPosition({7, 7, 7});
  t.Find("Model")->gameObject().SetActive(false);
  t.Find("Glow")->gameObject().SetActive(true);
  auto* body = copy->GetComponent<engine::Rigidbody>();
  auto* box = copy->GetComponent<engine::BoxCollider>();
  body->SetVelocity({1, 2, 3});
  body->SetMass(9);
  body->SetUseGravity(true);
  body->SetConstraints(engine::RigidbodyConstraints::None);
  box->SetIsTrigger(false);
  box->SetSize({4, 4, 4});
  h.Step(3);

  pool.ReturnObject(copy);
  EXPECT_FALSE(copy->gameObject().activeSelf());
  EXPECT_EQ(t.parent(), &pool.transform());
  EXPECT_TRUE(t.position() == engine::Vector3(0, 0.25f, 0));
  EXPECT_LT(engine::Quaternion::Angle(t.rotation(), engine::Quaternion::identity), 0.01f);
  EXPECT_TRUE(t.localScale() == engine::Vector3(2, 2, 2));
  // World placement is written last, so it holds even under the copy's own scale.
  EXPECT_TRUE(t.Find("Model")->position() == engine::Vector3(0, 0.75f, 0));
  EXPECT_NEAR(t.Find("Model")->localEulerAngles().y, 45, 0.01);
  EXPECT_TRUE(t.Find("Model")->gameObject().activeSelf());
  EXPECT_FALSE(t.Find("Glow")->gameObject().activeSelf());
  EXPECT_TRUE(body->velocity() == engine::Vector3::zero);
  EXPECT_FLOAT_EQ(body->mass(), 2);
  EXPECT_FALSE(body->useGravity());
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezePositionY);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_TRUE(box->size() == engine::Vector3(1, 2, 1));
}

TEST_F(PoolTest, SpawnOutPlacesUnderParentAndSelfDeactivationComesHomeNextFrame) {
  SpawnablePool& pool = MakePool("Coin", PoolType::Spawnable_Coin, 2);
  auto& holder = h.Create("Holder");
  SpawnableObject* copy = pool.SpawnOut({1, 2, 3}, &holder.transform());
  EXPECT_TRUE(copy->gameObject().activeInHierarchy());
  EXPECT_TRUE(copy->transform().position() == engine::Vector3(1, 2, 3));
  EXPECT_EQ(copy->transform().parent(), &holder.transform());
  // Switched off with its holder: returned, but re-parented only in the next frame.
  holder.SetActive(false);
  pool.ReturnObject(copy);
  EXPECT_TRUE(pool.IsIdle(copy));
  h.Step(1);
  EXPECT_EQ(copy->transform().parent(), &pool.transform());
}

TEST_F(PoolTest, ARespawnInTheSameFrameIsNotUndoneByTheReturnsPlannedStep) {
  SpawnablePool& pool = MakePool("Coin", PoolType::Spawnable_Coin, 1);
  auto& holder = h.Create("Holder");
  SpawnableObject* copy = pool.SpawnOut({0, 0, 0}, &holder.transform());
  pool.ReturnObject(copy);
  SpawnableObject* again = pool.SpawnOut({0, 0, 0}, &holder.transform());
  ASSERT_EQ(again, copy);
  h.Step(2);
  EXPECT_TRUE(again->gameObject().activeSelf());
  EXPECT_EQ(again->transform().parent(), &holder.transform());
}

TEST_F(PoolTest, RegistryManagerAndPrintLine) {
  EXPECT_EQ(SpawnablePool::GetPool(PoolType::Spawnable_Coin), nullptr);
  auto& managerObject = h.Create("PoolManager");
  auto& manager = managerObject.AddComponent<Tavo::HyperCasualGame::Pool::PoolManager>();
  SpawnablePool& coins = MakePool("Coin", PoolType::Spawnable_Coin, 20);
  SpawnablePool& second = MakePool("Coin", PoolType::Spawnable_Coin, 1);
  SpawnablePool& hits = MakePool("Coin", PoolType::Effect_Hit, 2);
  EXPECT_EQ(manager.GetPool(PoolType::Spawnable_Coin), &coins);  // the second of a kind stays out
  EXPECT_NE(&second, &coins);
  EXPECT_EQ(manager.GetPool(PoolType::Effect_Hit), &hits);
  EXPECT_EQ(manager.GetPool(PoolType::UI_Score), nullptr);

  coins.SpawnOut({0, 0, 0});
  coins.Get();
  h.log().Clear();
  coins.Print();
  ASSERT_EQ(h.log().Texts().size(), 1u);
  EXPECT_EQ(h.log().Texts()[0],
            "<color=red>[Prefab]</color> Coin <color=red>[Size]</color> 20 <color=red>[Free]</color> 18 "
            "<color=red>[Used]</color> 2");

  hits.SpawnOut({0, 0, 0});
  manager.ReturnEverythingBackToPool();
  EXPECT_EQ(coins.UsedCount(), 0u);
  EXPECT_EQ(hits.UsedCount(), 0u);
  EXPECT_EQ(coins.FreeCount(), 20u);
}

TEST_F(PoolTest, TemplateWithoutThePooledComponentLeavesThePoolEmpty) {
  SpawnablePool& pool = MakePool("Plain", PoolType::Spawnable_Coin, 5);
  EXPECT_TRUE(h.log().Contains("Prefab does not have the right component attached."));
  EXPECT_EQ(pool.FreeCount(), 0u);
  EXPECT_EQ(pool.Get(), nullptr);
  EXPECT_EQ(pool.transform().childCount(), 0);
}

TEST_F(PoolTest, MissingTemplateStillServesNothingWithoutCrashing) {
  SpawnablePool& pool = MakePool("NoSuchTemplate", PoolType::Spawnable_Coin, 5);
  EXPECT_EQ(pool.FreeCount(), 0u);
  EXPECT_EQ(pool.SpawnOut({0, 0, 0}), nullptr);
}

}  // namespace
