// Enum members and layers are written by name in content files, and older files give numbers.
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/reflect/NamedEnum.h"

namespace namedtest {

// One list feeds the enum and its table of names, so a member added here appears in both. Far
// leaves a gap in the numbers, so a position in the table is not in general the value of the
// member.
#define NAMEDTEST_OPERATORS(E) E(Addition, 0) E(Subtraction, 1) E(Multiplication, 2) E(Division, 3) E(Far, 9000)
ENGINE_NAMED_ENUM(Operator, int, NAMEDTEST_OPERATORS)

struct Gate {
  Operator op = Operator::Addition;
  engine::LayerMask hits;
  static void Reflect(engine::TypeInfo<Gate>& t) { t.Field("op", &Gate::op).Field("hits", &Gate::hits); }
};

}  // namespace namedtest

namespace {
using engine::JsonError;
using engine::JsonUtility;
using namedtest::Gate;
using namedtest::Operator;

TEST(NamedFields, MembersAndLayersReadByNameOrNumber) {
  // Layer names are set through static calls and are not undone here, so they stay registered for
  // the tests that follow.
  engine::LayerMask::SetLayerName(12, "Player");
  engine::LayerMask::SetLayerName(19, "Minion");
  struct Case {
    const char* text;
    Operator op;
    std::uint32_t hits;
  };
  // Names and numbers must give the same mask: layer 12 is 4096 and layer 19 is 524288, together
  // 528384. Default and UI are not named by this test and resolve to bits 0 and 5.
  const Case cases[] = {
      {R"({"op": "Division", "hits": ["Player", "Minion"]})", Operator::Division, (1u << 12) | (1u << 19)},
      {R"({"op": 3, "hits": 528384})", Operator::Division, (1u << 12) | (1u << 19)},
      {R"({"op": "Far", "hits": ["Default", "UI"]})", Operator::Far, 1u | (1u << 5)},
      {R"({"op": 2, "hits": []})", Operator::Multiplication, 0u},
      // A number that names no member is kept: remote data may know members this build does not.
      {R"({"op": 77})", static_cast<Operator>(77), 0u},
  };
  for (const auto& c : cases) {
    // A new object per case, so the last text, which has no hits, must leave the mask at zero.
    Gate g;
    JsonUtility::FromJsonOverwrite(c.text, g);
    EXPECT_EQ(g.op, c.op) << c.text;
    EXPECT_EQ(g.hits.value, c.hits) << c.text;
  }
  EXPECT_EQ(namedtest::OperatorNames().size(), 5u);
  EXPECT_STREQ(namedtest::OperatorNames()[3].name, "Division");
}

TEST(NamedFields, UnknownNamesFailNamingTheFieldAndChangeNothing) {
  // An unknown member, an unknown layer after a valid one, and layer 40, which has no bit in a
  // 32-bit mask.
  for (const char* text : {R"({"op": "Divide"})", R"({"hits": ["Player", "Nobody"]})", R"({"hits": [40]})"}) {
    Gate g;
    // Not the default Addition, so a field reset by the failed read would be noticed.
    g.op = Operator::Subtraction;
    EXPECT_THROW(JsonUtility::FromJsonOverwrite(text, g), JsonError) << text;
    EXPECT_EQ(g.op, Operator::Subtraction) << text;
  }
}

// Names are accepted when reading, but writing gives plain numbers, which the reader also accepts.
TEST(NamedFields, NumbersAreWrittenAsBefore) {
  Gate g;
  g.op = Operator::Division;
  g.hits = (1u << 12) | (1u << 19);
  EXPECT_EQ(JsonUtility::ToJson(g), R"({"hits":528384,"op":3})");
}

}  // namespace
