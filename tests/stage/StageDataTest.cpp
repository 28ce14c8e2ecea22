// The stage list, its JSON form, the kinds of stage items and the template catalogue.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/testing/Harness.h"
#include "stage/CollidableDefinition.h"
#include "stage/CollidableType.h"
#include "stage/StageCollidableDefinitionData.h"
#include "stage/StageDefinition.h"
#include "stage/TerrainDefinition.h"

namespace {

using namespace Tavo::HyperCasualGame::Stage;

// One row ties the spelled name, the enumerator and its number together, so a slip in one of them
// shows against the other two.
struct KindCase {
  const char* name;
  CollidableType type;
  int value;
};

// The numbers are built from parts. A static gate is 500 or 550 plus factor - 2. A moving coin is
// 2000 + 100 * axes + variant - 1, so XZ (4) with variant 2 gives 2401. A moving gate starts at
// 3000 or 12000 and adds 1000 * (factor - 2): MultiplierX5_YMove_3 is 3000 + 3000 + 100 + 2 =
// 6102.
TEST(CollidableTypeTest, ValuesFollowTheNamingRule) {
  const KindCase cases[] = {
      {"None", CollidableType::None, 0},
      {"Gold_Coin", CollidableType::Gold_Coin, 4},
      {"MultiplierX2", CollidableType::MultiplierX2, 500},
      {"MultiplierX7", CollidableType::MultiplierX7, 505},
      {"DivisionX2", CollidableType::DivisionX2, 550},
      {"DivisionX10", CollidableType::DivisionX10, 558},
      {"SpeedBoostBackward", CollidableType::SpeedBoostBackward, 601},
      {"Goal", CollidableType::Goal, 1001},
      {"Gold_Coin_XMove_1", CollidableType::Gold_Coin_XMove_1, 2000},
      {"Gold_Coin_XZMove_2", CollidableType::Gold_Coin_XZMove_2, 2401},
      {"Gold_Coin_YZMove_3", CollidableType::Gold_Coin_YZMove_3, 2502},
      {"MultiplierX2_XMove_1", CollidableType::MultiplierX2_XMove_1, 3000},
      {"MultiplierX5_YMove_3", CollidableType::MultiplierX5_YMove_3, 6102},
      {"MultiplierX10_ZMove_3", CollidableType::MultiplierX10_ZMove_3, 11202},
      {"DivisionX2_XMove_1", CollidableType::DivisionX2_XMove_1, 12000},
      {"DivisionX3_ZMove_1", CollidableType::DivisionX3_ZMove_1, 13200},
      {"DivisionX10_ZMove_3", CollidableType::DivisionX10_ZMove_3, 20202},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stage lists store these numbers, so a changed value would turn saved items into other kinds.
    EXPECT_EQ(static_cast<int>(c.type), c.value);
    EXPECT_EQ(CollidableTypeName(c.type), c.name);
    EXPECT_EQ(CollidableTypeFromName(c.name), c.type);
  }
}

TEST(CollidableTypeTest, FamiliesHaveTheirSizes) {
  auto all = AllCollidableTypes();
  // The moving kinds counted below make 18 + 81 + 81 = 180, which leaves 27 others, 18 of them
  // static gates.
  ASSERT_EQ(all.size(), 207u);
  std::set<std::string> names;
  int movingCoins = 0, movingMultiply = 0, movingDivide = 0;
  for (CollidableType t : all) {
    // A set keeps equal names once, so two kinds sharing a name, or two with an empty one, would
    // leave it short of 207.
    names.insert(std::string(CollidableTypeName(t)));
    auto parts = DescribeCollidableType(t);
    ASSERT_TRUE(parts);
    using F = CollidableTypeParts::Family;
    if (parts->family == F::MovingCoin) ++movingCoins;
    // The conditional yields the counter itself, not a copy, so the increment lands on the one
    // that was chosen.
    if (parts->family == F::MovingGate) (parts->isDivision ? movingDivide : movingMultiply)++;
  }
  EXPECT_EQ(names.size(), 207u);
  // Six axis choices by three variants give 18 coins. For the gates, nine factors by three axes by
  // three variants give 81 for each operation.
  EXPECT_EQ(movingCoins, 18);
  EXPECT_EQ(movingMultiply, 81);
  EXPECT_EQ(movingDivide, 81);
  // These numbers sit just outside the ranges: 5 follows Gold_Coin (4), and 2600 would need an
  // axes code of 6, one past YZ. The 499 below lies right before MultiplierX2, and its name must
  // come back empty.
  EXPECT_FALSE(IsCollidableType(5));
  EXPECT_FALSE(IsCollidableType(2600));
  EXPECT_TRUE(CollidableTypeName(static_cast<CollidableType>(499)).empty());
}

// Takes numbers apart again. The variant counts from 1 although the number counts from 0: 13200 is
// factor 3, axes 2 and a last digit of 0, hence variant 1.
TEST(CollidableTypeTest, MovingKindsNameTheirStaticKindAxesAndVariant) {
  auto gate = DescribeCollidableType(CollidableType::DivisionX3_ZMove_1);
  ASSERT_TRUE(gate);
  EXPECT_TRUE(gate->isDivision);
  EXPECT_EQ(gate->factor, 3);
  EXPECT_EQ(gate->axes, 2);
  EXPECT_EQ(gate->variant, 1);
  EXPECT_EQ(gate->staticKind, CollidableType::DivisionX3);

  auto coin = DescribeCollidableType(CollidableType::Gold_Coin_XZMove_2);
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->axes, 4);
  EXPECT_EQ(coin->variant, 2);
  EXPECT_EQ(coin->staticKind, CollidableType::Gold_Coin);

  // Static gates fill in factor and isDivision as well, which lets callers treat both gate
  // families alike.
  auto x10 = DescribeCollidableType(CollidableType::MultiplierX10);
  ASSERT_TRUE(x10);
  EXPECT_FALSE(x10->isDivision);
  EXPECT_EQ(x10->factor, 10);
}

// The edges matter here: 9 is in and 10 is out for both operations, and a moving gate stays out
// even when its factor is small.
TEST(CollidableTypeTest, OnlyStaticGatesUpToNineTakeRandomNumbers) {
  const struct {
    CollidableType type;
    bool random;
  } cases[] = {
      {CollidableType::MultiplierX2, true},   {CollidableType::MultiplierX9, true},
      {CollidableType::MultiplierX10, false}, {CollidableType::DivisionX2, true},
      {CollidableType::DivisionX9, true},     {CollidableType::DivisionX10, false},
      {CollidableType::MultiplierX2_XMove_1, false}, {CollidableType::DivisionX3_ZMove_2, false},
      {CollidableType::Coin, false},          {CollidableType::Gold_Coin, false},
      {CollidableType::SpeedBoostForward, false}, {CollidableType::Goal, false},
      {CollidableType::None, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRandomizableGate(c.type), c.random) << CollidableTypeName(c.type);
}

class StageJson : public ::testing::Test {
 protected:
  engine::testing::Harness harness;
};

// The items carry fewer keys one after the other: the first is complete, the second lacks rotation
// and scale, the third has a kind only. The second stage is present but empty.
const char* kTwoStages = R"({"stageCollidableList":[
  {"savedTransformInfoList":[
    {"collidableType":1,"position":{"x":0.0,"y":0.5,"z":12.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"scale":{"x":1.0,"y":1.0,"z":1.0}},
    {"collidableType":505,"position":{"x":1.0,"y":0.0,"z":20.0}},
    {"collidableType":13200}]},
  {"savedTransformInfoList":[]}]})";

TEST_F(StageJson, TwoStagesOfThreeAndZeroItems) {
  auto* data = StageCollidableDefinitionData::CreateFromJson(kTwoStages);
  ASSERT_NE(data, nullptr);
  const auto& stages = data->StageCollidableList();
  ASSERT_EQ(stages.size(), 2u);
  ASSERT_EQ(stages[0].SavedTransformInfoList().size(), 3u);
  // An empty stage keeps its place in the list, so the stages after it would not shift.
  EXPECT_TRUE(stages[1].SavedTransformInfoList().empty());

  const auto& first = stages[0].SavedTransformInfoList()[0];
  EXPECT_EQ(first.CollidableType(), CollidableType::Coin);
  EXPECT_FLOAT_EQ(first.Position().z, 12.0f);
  EXPECT_FLOAT_EQ(first.Rotation().y, 90.0f);
  EXPECT_FLOAT_EQ(first.Scale().x, 1.0f);
  // Keys that are missing leave a fresh item's fields at zero.
  const auto& third = stages[0].SavedTransformInfoList()[2];
  EXPECT_EQ(third.CollidableType(), CollidableType::DivisionX3_ZMove_1);
  // Missing scale reads as 0, not 1, so a list must write the scale of every item it wants to be
  // seen at full size.
  EXPECT_FLOAT_EQ(third.Scale().x, 0.0f);
  EXPECT_FLOAT_EQ(stages[0].SavedTransformInfoList()[1].Rotation().y, 0.0f);
}

TEST_F(StageJson, WritesTheFormItReads) {
  auto* data = StageCollidableDefinitionData::CreateFromJson(kTwoStages);
  ASSERT_NE(data, nullptr);
  std::string text = engine::JsonUtility::ToJson(*data);
  auto* again = StageCollidableDefinitionData::CreateFromJson(text);
  ASSERT_NE(again, nullptr);
  // The two written texts are compared with each other, not with kTwoStages, because writing adds
  // the keys the input left out.
  EXPECT_EQ(engine::JsonUtility::ToJson(*again), text);
  // Kinds are written as numbers, even though reading accepts names too.
  EXPECT_NE(text.find("\"collidableType\":505"), std::string::npos);
}

// A failed read is all or nothing. Several of these texts break deep inside an item, after the
// outer list has been entered, and even then none of it may reach the object.
TEST_F(StageJson, UnreadableTextChangesNothingAndLogsOneLine) {
  const char* bad[] = {
      "{\"stageCollidableList\":[",                                                 // not JSON
      "{\"stageCollidableList\":\"stage one\"}",                                    // a string for the list
      "{\"stageCollidableList\":[{\"savedTransformInfoList\":[{\"collidableType\":\"Coins\"}]}]}",  // no kind of that name
      "{\"stageCollidableList\":[{\"savedTransformInfoList\":[{\"position\":[1,2,3]}]}]}",       // vector as array
      "[1,2]",                                                                      // not an object
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Each text meets freshly filled data, so one that did damage cannot spoil the cases after it.
    auto* data = StageCollidableDefinitionData::CreateFromJson(kTwoStages);
    ASSERT_NE(data, nullptr);
    const std::string before = engine::JsonUtility::ToJson(*data);
    // Cleared after the setup, so the single line counted below can only come from the overwrite.
    harness.log().Clear();
    EXPECT_FALSE(data->OverwriteFromJson(text));
    EXPECT_EQ(engine::JsonUtility::ToJson(*data), before);
    EXPECT_EQ(harness.log().Lines().size(), 1u);
    // Comes after the count because this second attempt at the same text may add log lines of its
    // own. Creating gives null where overwriting gives false.
    EXPECT_EQ(StageCollidableDefinitionData::CreateFromJson(text), nullptr);
  }
}

class Catalogue : public ::testing::Test {
 protected:
  // Two empty objects serve as templates, so the lookups can be tested without the shipped
  // catalogue. Assets takes ownership of each root, and TearDown drops them again.
  void SetUp() override {
    for (const char* key : {"TestCoinTemplate", "TestGateTemplate"}) {
      auto root = std::make_unique<engine::GameObject>(key);
      engine::Assets::RegisterTemplate(key, std::move(root));
    }
  }
  void TearDown() override { engine::Assets::Clear(); }
  engine::testing::Harness harness;
};

TEST_F(Catalogue, LooksKindsUpAndSeesEditsOfTheList) {
  auto& catalogue = engine::ScriptableObject::CreateInstance<CollidableDefinition>();
  // The list holds asset keys, not objects; the lookup below has to resolve the key to the
  // registered root.
  catalogue.SetCollidableList({{CollidableType::Coin, "TestCoinTemplate"}});
  engine::Transform* coin = catalogue.GetTemplate(CollidableType::Coin);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->gameObject().name(), "TestCoinTemplate");

  harness.log().Clear();
  EXPECT_EQ(catalogue.GetTemplate(CollidableType::MultiplierX7), nullptr);
  // The message gives the name and the number of the kind, so a gap can be found in lists that use
  // either.
  EXPECT_TRUE(harness.log().Contains("MultiplierX7 (505)"));

  // Replaces the list after lookups have already been made. A map kept from the first list would
  // still miss MultiplierX7, so setting the list has to make the next lookup start anew.
  catalogue.SetCollidableList({{CollidableType::Coin, "TestCoinTemplate"}, {CollidableType::MultiplierX7, "TestGateTemplate"}});
  ASSERT_NE(catalogue.GetTemplate(CollidableType::MultiplierX7), nullptr);
  EXPECT_EQ(catalogue.CollidableDictionary().size(), 2u);
}

// Jewel is listed once and correctly, yet its lookup fails too: a duplicate makes the whole
// catalogue refuse, not just the kind concerned.
TEST_F(Catalogue, AKindListedTwiceIsADataError) {
  auto& catalogue = engine::ScriptableObject::CreateInstance<CollidableDefinition>();
  catalogue.SetCollidableList({{CollidableType::Coin, "TestCoinTemplate"},
                               {CollidableType::Jewel, "TestGateTemplate"},
                               {CollidableType::Coin, "TestGateTemplate"}});
  harness.log().Clear();
  EXPECT_EQ(catalogue.GetTemplate(CollidableType::Jewel), nullptr);
  EXPECT_TRUE(harness.log().Contains("Coin (1) twice"));
  // The map holds what came before the second entry.
  EXPECT_EQ(catalogue.CollidableDictionary().size(), 2u);
}

// None gets nothing even though the list gives it a template, while Goal gets nothing because it
// is not listed.
TEST_F(Catalogue, FloorTemplatesGiveNothingForNone) {
  auto& terrain = engine::ScriptableObject::CreateInstance<TerrainDefinition>();
  terrain.SetTerrainList({{AreaType::None, "TestCoinTemplate"}, {AreaType::_1_ICE, "TestGateTemplate"}});
  EXPECT_EQ(terrain.GetFloorTemplate(AreaType::None), nullptr);
  ASSERT_NE(terrain.GetFloorTemplate(AreaType::_1_ICE), nullptr);
  EXPECT_EQ(terrain.GetFloorTemplate(AreaType::Goal), nullptr);
}

TEST_F(Catalogue, AuthoringExportIsOnlyItsHeader) {
  auto& definition = engine::ScriptableObject::CreateInstance<StageDefinition>();
  EXPECT_EQ(definition.ToCSV(), "StageID,Grid,Coords,");
  // Fills the existing definition in place, so the second ToCSV call runs on the same object, now
  // with one stage.
  engine::JsonUtility::FromJsonOverwrite(
      R"({"stageList":[{"stageTerrainList":[{"areaType":1,"collidableList":[{"coordinate":3,"collidableType":505}]}]}]})",
      definition);
  ASSERT_EQ(definition.StageList().size(), 1u);
  // Follows the nesting all the way down, stage to terrain to item, to show that the data did
  // arrive and the bare header is not due to an empty list.
  EXPECT_EQ(definition.StageList()[0].TerrainList()[0].CollidableList()[0].CollidableType(), CollidableType::MultiplierX7);
  EXPECT_EQ(definition.ToCSV(), "StageID,Grid,Coords,");
}

}  // namespace

// The generator writes kinds by name; older lists and the remote copy give numbers.
TEST_F(StageJson, KindsAreReadByNameOrNumber) {
  // Names and numbers may be mixed within one list, and 505 must end up as the same kind as
  // "MultiplierX7".
  auto* data = StageCollidableDefinitionData::CreateFromJson(
      R"({"stageCollidableList":[{"savedTransformInfoList":[{"collidableType":"MultiplierX7"},{"collidableType":505},{"collidableType":"Gold_Coin_XZMove_2"}]}]})");
  ASSERT_NE(data, nullptr);
  const auto& items = data->StageCollidableList()[0].SavedTransformInfoList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].CollidableType(), CollidableType::MultiplierX7);
  EXPECT_EQ(items[1].CollidableType(), CollidableType::MultiplierX7);
  EXPECT_EQ(items[2].CollidableType(), CollidableType::Gold_Coin_XZMove_2);
}
