/*
 * Checks how JSON text is laid over reflected C++ objects and written back. The sample types list
 * their fields in Reflect, and the utility uses those names as keys through nested records, lists
 * and enums. Keys that are absent leave fields alone, while any error must leave the whole target
 * as it was and name the place in the text or the path of the field. A last group covers nesting
 * depth, plain records and rotations.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/reflect/JsonUtility.h"

namespace reflecttest {

// The values are sparse on purpose: JSON carries the number itself, so 505 must read as Gate
// although it is second in the list.
enum class Kind { Coin = 0, Gate = 505, Goal = 13200 };

// The defaults are part of the test: a list element written as {} must come out with the label
// "none".
struct Placed {
  Kind kind = Kind::Coin;
  engine::Vector3 position;
  std::string label = "none";
  static void Reflect(engine::TypeInfo<Placed>& t) {
    t.Field("kind", &Placed::kind).Field("position", &Placed::position).Field("label", &Placed::label);
  }
};

struct Stage {
  std::vector<Placed> items;
  int repeatFrom = 1;
  static void Reflect(engine::TypeInfo<Stage>& t) { t.Field("items", &Stage::items).Field("repeatFrom", &Stage::repeatFrom); }
};

class Tuning : public engine::ScriptableObject {
 public:
  float force = 2.5f;
  bool flag = true;
  engine::Color tint = engine::Color::white;
  engine::Quaternion turn = engine::Quaternion::identity;
  std::vector<Stage> stages;
  static void Reflect(engine::TypeInfo<Tuning>& t) {
    t.Field("force", &Tuning::force).Field("flag", &Tuning::flag).Field("tint", &Tuning::tint).Field("turn", &Tuning::turn).Field("stages", &Tuning::stages);
  }
};

}  // namespace reflecttest
// Stands outside the namespace and names the type in full.
ENGINE_REGISTER_TYPE(reflecttest::Tuning)

namespace {
using engine::JsonError;
using engine::JsonUtility;
using reflecttest::Kind;
using reflecttest::Tuning;

TEST(FromJsonOverwrite, MissingKeysKeepFieldsUnknownKeysAreIgnored) {
  Tuning t;
  // Set away from its default of true, so that keeping the field can be told apart from resetting
  // it.
  t.flag = false;
  JsonUtility::FromJsonOverwrite(R"({"force": 4, "unknown": [1,2], "tint": {"g": 0.5}})", t);
  EXPECT_FLOAT_EQ(t.force, 4.0f);
  EXPECT_FALSE(t.flag);
  // Overwriting works inside nested values too: only g was given, so r keeps the 1 of the white
  // default.
  EXPECT_FLOAT_EQ(t.tint.r, 1.0f);
  EXPECT_FLOAT_EQ(t.tint.g, 0.5f);
}

TEST(FromJsonOverwrite, EnumsAreIntsAndListsOfRecordsAreReplacedWhole) {
  Tuning t;
  // Five elements against two in the text: a list takes the length of the text and is not merged
  // element by element.
  t.stages.resize(5);
  JsonUtility::FromJsonOverwrite(
      R"({"stages": [{"items": [{"kind": 505, "position": {"x": 1, "y": 2, "z": 3}}, {"kind": 13200}, {}]}, {"items": []}]})", t);
  ASSERT_EQ(t.stages.size(), 2u);
  ASSERT_EQ(t.stages[0].items.size(), 3u);
  EXPECT_EQ(t.stages[0].items[0].kind, Kind::Gate);
  EXPECT_EQ(t.stages[0].items[0].position, engine::Vector3(1, 2, 3));
  EXPECT_EQ(t.stages[0].items[1].kind, Kind::Goal);
  EXPECT_EQ(t.stages[0].items[2].label, "none");
  EXPECT_TRUE(t.stages[1].items.empty());
  // Keys are written in alphabetical order, not in the order of Reflect, which would put position
  // before label.
  EXPECT_EQ(JsonUtility::ToJson(t.stages[0].items[1]), R"({"kind":13200,"label":"none","position":{"x":0.0,"y":0.0,"z":0.0}})");
}

TEST(FromJsonOverwrite, BadTextOrWrongShapeChangesNothing) {
  struct Case {
    const char* text;
    const char* where;
  };
  // Each text is paired with a piece of the expected message. Several set force to 9 before the
  // faulty field, so a partial write would show. In {"force": 1e400} byte 15 is the last digit of
  // the number, and the minus sign moves it to 16. 1e39 fits a double but not a float, and
  // 2147483648 is one more than a 32-bit int holds.
  const Case cases[] = {
      {R"({"force": 4, )", "byte"},
      {R"({"force": 9, "stages": "not a list"})", "stages"},
      {R"({"force": 9, "stages": [{"items": [{"kind": 1.5}]}]})", "stages[0].items[0].kind"},
      {R"({"force": 9, "flag": "yes"})", "flag"},
      {R"([1, 2])", "top level"},
      // Numbers beyond what the text or the field can hold.
      {R"({"force": 1e400})", "byte 15: number overflow"},
      {R"({"force": -1e400})", "byte 16: number overflow"},
      {R"({"force": 1e39})", "force: expected a number from"},
      {R"({"tint": {"g": -1e39}})", "tint.g"},
      {R"({"stages": [{"repeatFrom": 2147483648}]})", "stages[0].repeatFrom: expected an integer from -2147483648"},
      {R"({"stages": [{"repeatFrom": -2147483649}]})", "stages[0].repeatFrom"},
      {R"({"stages": [{"repeatFrom": 1e19}]})", "stages[0].repeatFrom"},
      {R"({"stages": [{"repeatFrom": -1e300}]})", "stages[0].repeatFrom"},
      {R"({"stages": [{"repeatFrom": 18446744073709551615}]})", "stages[0].repeatFrom"},
      {R"({"stages": [{"items": [{"kind": 99999999999}]}]})", "stages[0].items[0].kind"},
  };
  for (const auto& c : cases) {
    Tuning t;
    // One element instead of the default none, so that a list cleared or replaced before the error
    // would be noticed.
    t.stages.resize(1);
    try {
      JsonUtility::FromJsonOverwrite(c.text, t);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
    EXPECT_FLOAT_EQ(t.force, 2.5f) << c.text;
    EXPECT_EQ(t.stages.size(), 1u) << c.text;
  }
}

TEST(JsonParse, NestingIsBoundedAndTheBoundItselfParses) {
  // nested(3) gives [[[]]], so the argument is exactly the number of levels.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW(JsonUtility::Parse(nested(JsonUtility::kMaxDepth)));
  try {
    // Far beyond the bound, the parser must stop with an ordinary error rather than run out of
    // stack. The name given as second argument leads the message.
    JsonUtility::Parse(nested(100000), "deep.json");
    ADD_FAILURE() << "parsed";
  } catch (const JsonError& e) {
    EXPECT_EQ(std::string(e.what()), "deep.json: nested deeper than 1000 levels");
  }
}

TEST(FromJsonOverwrite, PlainRecordsAndQuaternions) {
  auto s = JsonUtility::FromJson<reflecttest::Stage>(R"({"repeatFrom": 3})");
  EXPECT_EQ(s.repeatFrom, 3);
  Tuning t;
  // 0.7071068 is both the sine and the cosine of 45 degrees, half the angle, so this is a turn of
  // 90 degrees about y.
  JsonUtility::FromJsonOverwrite(R"({"turn": {"x": 0, "y": 0.7071068, "z": 0, "w": 0.7071068}})", t);
  EXPECT_NEAR(t.turn.eulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
