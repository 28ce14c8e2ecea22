// The stage content as shipped: the catalogue gives a template for every kind, the built gates
// and moving items carry what their names say, and every stage of the list can be laid out.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextLabel.h"
#include "stage/CollidableDefinition.h"
#include "stage/CollidableSet.h"
#include "stage/CollidableTemplateBuilder.h"
#include "stage/MoveDistanceRepeat.h"
#include "stage/OnPlayerContactChangeToState.h"
#include "stage/OnTagContactSpawnObjectMultiplyDivide.h"
#include "stage/StageCollidableDefinitionData.h"

namespace {

using namespace Tavo::HyperCasualGame::Stage;
using Tavo::Helper::ArithmeticOperator;

// Shared by the three tests below: each one builds its own harness, loads shipped assets by name
// through engine::Assets and checks what comes back.
class StageContent : public ::testing::Test {
 protected:
  // Runs before the harness member is destroyed, so the loaded assets are cleared while the
  // harness still stands and the next test loads its own.
  void TearDown() override { engine::Assets::Clear(); }
  engine::testing::Harness harness;
};

TEST_F(StageContent, EveryKindHasATemplateThatKnowsItsKind) {
  auto* catalogue = engine::Assets::Load<CollidableDefinition>("StageCatalogue");
  ASSERT_NE(catalogue, nullptr);
  for (CollidableType type : AllCollidableTypes()) {
    if (type == CollidableType::None) continue;
    SCOPED_TRACE(std::string(CollidableTypeName(type)));
    engine::Transform* t = catalogue->GetTemplate(type);
    ASSERT_NE(t, nullptr);
    auto* set = t->gameObject().GetComponent<CollidableSet>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->CollidableType(), type);

    auto parts = DescribeCollidableType(type);
    using F = CollidableTypeParts::Family;
    const bool moving = parts->family == F::MovingGate || parts->family == F::MovingCoin;
    EXPECT_EQ(t->gameObject().GetComponent<Tavo::HyperCasualGame::Stage::MoveDistanceRepeat>() != nullptr, moving);
    if (parts->family == F::StaticGate || parts->family == F::MovingGate) {
      auto* gate = t->gameObject().GetComponentInChildren<OnTagContactSpawnObjectMultiplyDivide>(true);
      ASSERT_NE(gate, nullptr);
      EXPECT_EQ(gate->MultiplyDivideBy(), parts->factor);
      EXPECT_EQ(gate->ArithmeticOperator(),
                parts->isDivision ? ArithmeticOperator::Division : ArithmeticOperator::Multiplication);
      auto* sign = t->gameObject().GetComponentInChildren<engine::TextLabel>(true);
      ASSERT_NE(sign, nullptr);
      EXPECT_EQ(sign->text(), (parts->isDivision ? "\u00F7" : "x") + std::to_string(parts->factor));
    }
  }
}

TEST_F(StageContent, MovingKindsSwingAlongTheirAxesOnly) {
  // Ties the axes code to the directions it stands for: 0 to 2 are X, Y and Z alone, 3 is XY, 4 is
  // XZ and 5 is YZ.
  struct Case {
    int axes;
    bool x, y, z;
  };
  for (const Case& c : {Case{0, 1, 0, 0}, Case{1, 0, 1, 0}, Case{2, 0, 0, 1}, Case{3, 1, 1, 0}, Case{4, 1, 0, 1},
                        Case{5, 0, 1, 1}}) {
    for (int variant = 1; variant <= 3; ++variant) {
      engine::Vector3 r = CollidableTemplateBuilder::MoveRange(c.axes, variant, false);
      // Only zero or not zero is compared, so a range may be negative and its size can be tuned
      // without touching this test.
      EXPECT_EQ(r.x != 0, c.x);
      EXPECT_EQ(r.y != 0, c.y);
      EXPECT_EQ(r.z != 0, c.z);
    }
    // Later variants swing further and faster.
    EXPECT_LT(CollidableTemplateBuilder::MoveRange(c.axes, 1, true).magnitude(),
              CollidableTemplateBuilder::MoveRange(c.axes, 3, true).magnitude());
  }
  EXPECT_GT(CollidableTemplateBuilder::MoveDuration(1), CollidableTemplateBuilder::MoveDuration(3));
}

TEST_F(StageContent, TheStageListGrowsAndEveryStageEndsAtAGoal) {
  auto* list = engine::Assets::Load<StageCollidableDefinitionData>("StageList");
  ASSERT_NE(list, nullptr);
  const auto& stages = list->StageCollidableList();
  ASSERT_GE(stages.size(), 30u);
  float previousGoal = 0;
  // What the stages show between them: every static gate number both ways, every moving kind's
  // axes and variant, both pads, every pickup, narrow track and gaps.
  std::set<int> seen;
  // Both counters run over the whole list, so one narrow piece and one gap piece in any stage are
  // enough for the checks at the end.
  int narrowPieces = 0, gapPieces = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    SCOPED_TRACE("stage " + std::to_string(i + 1));
    const auto& items = stages[i].SavedTransformInfoList();
    int goals = 0, gates = 0;
    float goalZ = 0, lastItemZ = 0;
    for (const auto& item : items) {
      EXPECT_TRUE(IsCollidableType(static_cast<int>(item.CollidableType())));
      // A zero scale is what an item gets when its JSON leaves the key out, so this also catches
      // items written without one.
      EXPECT_GT(item.Scale().x, 0.0f);
      EXPECT_LE(item.Scale().x, 1.0f);
      auto parts = DescribeCollidableType(item.CollidableType());
      seen.insert(static_cast<int>(item.CollidableType()));
      // Moving gates get a second, negative key that drops the factor and cannot meet the kind
      // numbers. MultiplierX5_YMove_3 has axes 1 and variant 3, which gives -2000 - 10 - 3 =
      // -2013; DivisionX3_ZMove_1 gives -1000 - 20 - 1 = -1021.
      if (parts->family == CollidableTypeParts::Family::MovingGate)
        seen.insert(-(parts->isDivision ? 1000 : 2000) - 10 * parts->axes - parts->variant);
      if (item.CollidableType() == CollidableType::Terrain) {
        // The comparison adds 1 or 0. One piece can count in both lines when it is short in x and
        // in z.
        narrowPieces += item.Scale().x < 1.0f;
        gapPieces += item.Scale().z < 1.0f;
      }
      if (item.CollidableType() == CollidableType::Goal) {
        ++goals;
        goalZ = item.Position().z;
      } else if (item.CollidableType() != CollidableType::Terrain) {
        // Terrain is left out, so floor may run on behind the goal, while any other item placed at
        // or past the goal's z fails the stage.
        lastItemZ = std::max(lastItemZ, item.Position().z);
      }
      if (parts->family == CollidableTypeParts::Family::StaticGate ||
          parts->family == CollidableTypeParts::Family::MovingGate)
        ++gates;
    }
    EXPECT_EQ(goals, 1);
    EXPECT_GE(gates, 1);
    EXPECT_GT(goalZ, lastItemZ);
    // previousGoal starts at 0, so the first goal must lie ahead of the origin. From the eleventh
    // stage on, a shorter stage is allowed.
    if (i < 10) {
      EXPECT_GT(goalZ, previousGoal) << "each of the first ten is longer than the one before";
    }
    previousGoal = goalZ;
  }
  for (const char* name : {"Coin", "GoldBar", "Jewel", "Gold_Coin", "SpeedBoostForward", "SpeedBoostBackward"})
    EXPECT_TRUE(seen.count(static_cast<int>(*CollidableTypeFromName(name)))) << name;
  // Nine factors by two operations make 18 names, MultiplierX2 to DivisionX10, each of which must
  // occur as a static gate somewhere.
  for (int k = 2; k <= 10; ++k)
    for (const char* op : {"MultiplierX", "DivisionX"}) {
      const std::string name = op + std::to_string(k);
      EXPECT_TRUE(seen.count(static_cast<int>(*CollidableTypeFromName(name)))) << name;
    }
  for (const char* axes : {"X", "Y", "Z", "XY", "XZ", "YZ"})
    for (int n = 1; n <= 3; ++n) {
      const std::string name = std::string("Gold_Coin_") + axes + "Move_" + std::to_string(n);
      EXPECT_TRUE(seen.count(static_cast<int>(*CollidableTypeFromName(name)))) << name;
    }
  // Gates move on single axes only, hence 0 to 2 here against six axis names for the coins. The
  // keys have no factor, so a gate of any factor satisfies its axis and variant.
  for (int axes = 0; axes < 3; ++axes)
    for (int variant = 1; variant <= 3; ++variant)
      for (int base : {-1000, -2000})
        EXPECT_TRUE(seen.count(base - 10 * axes - variant))
            << (base == -1000 ? "divide" : "multiply") << " gate moving on axes " << axes << " variant " << variant;
  EXPECT_GT(narrowPieces, 0);
  EXPECT_GT(gapPieces, 0);
}

}  // namespace
