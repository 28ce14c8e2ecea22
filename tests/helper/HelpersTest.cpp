// The small helpers: vectors, colours, angles, transforms, text, collections and objects.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "HelperFixture.h"
#include "engine/math/Random.h"
#include "engine/reflect/JsonUtility.h"
#include "helper/ArgumentException.h"
#include "helper/CodeHelper.h"
#include "helper/ColorExtensions.h"
#include "helper/ComponentExtensions.h"
#include "helper/MathHelper.h"
#include "helper/ObjectHelper.h"
#include "helper/Ref.h"
#include "helper/SerializableDictionary.h"
#include "helper/StringHelper.h"
#include "helper/Timer.h"
#include "helper/TransformHelper.h"
#include "helper/Vector3Extensions.h"

namespace {

using engine::Vector3;
using namespace Tavo::Helper;

TEST(Vector3ExtensionsTest, ReplacesOnlyTheGivenComponents) {
  // An empty optional keeps the component: x stays 1 and z stays 3, while y becomes 5.
  EXPECT_EQ(Vector3Extensions::With(Vector3(1, 2, 3), std::nullopt, 5.0f), Vector3(1, 5, 3));
  EXPECT_EQ(Vector3Extensions::With(Vector3(1, 2, 3)), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3Extensions::Flat(Vector3(1, 2, 3)), Vector3(1, 0, 3));
  // Two equal points have no direction; the result is zero rather than a division by a zero
  // length.
  EXPECT_EQ(Vector3Extensions::DirectionTo(Vector3(1, 1, 1), Vector3(1, 1, 1)), Vector3::zero);
  EXPECT_EQ(Vector3Extensions::DirectionTo(Vector3(0, 0, 0), Vector3(0, 0, 5)), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3Extensions::SpanTo(Vector3(1, 1, 1), Vector3(2, 3, 4)), Vector3(1, 2, 3));
  const engine::Color c = ColorExtensions::With(engine::Color(0.1f, 0.2f, 0.3f, 0.4f), std::nullopt, std::nullopt,
                                                std::nullopt, 1.0f);
  EXPECT_EQ(c, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

// The fold adds or subtracts 359, not 360, so 359 itself becomes 0. For example -10 + 359 = 349
// and 400 - 359 = 41. Code that relies on these results must not assume a full circle of 360.
TEST(MathHelperTest, AnglesFoldBy359) {
  struct Case {
    float angle, expected;
  };
  for (const Case& c : {Case{-10, 349}, Case{359, 0}, Case{0, 0}, Case{400, 41}, Case{-359, 0}, Case{10, 10}})
    EXPECT_FLOAT_EQ(MathHelper::Get360Angle(c.angle), c.expected) << c.angle;
  // With true the turn runs from the first angle to the second: 10 - 350 = -340, folded by 359 to
  // 19. With false the difference is taken the other way round, so 10 and 350 give 19 again.
  EXPECT_FLOAT_EQ(MathHelper::RotatedAngle(true, 350, 10), 19);
  EXPECT_FLOAT_EQ(MathHelper::RotatedAngle(true, 10, 30), 20);
  EXPECT_FLOAT_EQ(MathHelper::RotatedAngle(false, 10, 350), 19);
  EXPECT_FLOAT_EQ(MathHelper::RotatedAngle(false, 30, 10), 20);
  // Unlike the fold above, this limit lies at 360: 360 becomes 0, but 359.5 passes unchanged.
  EXPECT_FLOAT_EQ(MathHelper::ClampAngle(360), 0);
  EXPECT_FLOAT_EQ(MathHelper::ClampAngle(359.5f), 359.5f);
}

TEST(MathHelperTest, RandomValuesStayInTheirRanges) {
  // A fixed seed makes the 500 rounds repeat the same draws on each run.
  engine::Random::InitState(7);
  for (int i = 0; i < 500; ++i) {
    // The z range runs from 3 to 3, so z must come out as exactly 3, while x and y may land on
    // either bound.
    const Vector3 v = MathHelper::RandomVector(Vector3(-1, 2, 3), Vector3(1, 4, 3));
    EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= 2 && v.y <= 4 && v.z == 3);
    const Vector3 r = MathHelper::RandomRotation();
    // Rotations are whole degrees from 0 to 358, which fits the fold by 359.
    for (float a : {r.x, r.y, r.z}) EXPECT_TRUE(a >= 0 && a <= 358 && a == std::floor(a));
    EXPECT_EQ(MathHelper::RandomColor().a, 1.0f);
  }
  EXPECT_EQ(MathHelper::Abs(Vector3(-1, 2, -3)), Vector3(1, 2, 3));
}

TEST(MathHelperTest, SmoothDampEulerMovesEachAxisTheShortWayRound) {
  Vector3 velocity;
  // Plain damping of the numbers 350 and 10 would head downwards through 180 and leave a negative
  // velocity. The short way is 20 degrees up, so the velocity written back through the reference
  // must be positive.
  const Vector3 next = MathHelper::SmoothDampEuler(Vector3(350, 0, 0), Vector3(10, 0, 0), velocity, 0.1f);
  EXPECT_GT(velocity.x, 0.0f) << "350 to 10 goes up through 360";
  EXPECT_NE(next.x, 350.0f);
}

TEST(StringHelperTest, GroupsDigitsFromTheRight) {
  struct Case {
    int value;
    const char* text;
  };
  // Groups of three are counted from the right, so the leading group may be shorter. 100 and
  // 123456 fill their groups exactly and must not gain a separator in front.
  for (const Case& c : {Case{100, "100"}, Case{1000, "1 000"}, Case{12345, "12 345"}, Case{1234567, "1 234 567"},
                        Case{0, "0"}, Case{123456, "123 456"}})
    EXPECT_EQ(StringHelper::ToStringInsert(c.value), c.text);
  // Separator and group size can be chosen: groups of two split 1234 into 12 and 34.
  EXPECT_EQ(StringHelper::ToStringInsert(1234, ".", 2), "12.34");
  EXPECT_EQ(StringHelper::RemoveAllWhiteSpaces("12 345\t\n"), "12345");
}

TEST(StringHelperTest, PadsReversesRepeatsAndFinds) {
  // The number is the total width, not the count of symbols to add: "7" gets two zeros to reach
  // three, and "1234" is already longer, so it is not cut.
  EXPECT_EQ(StringHelper::AddSymbolInFront('0', 3, "7"), "007");
  EXPECT_EQ(StringHelper::AddSymbolInFront('0', 3, "1234"), "1234");
  EXPECT_EQ(StringHelper::ReverseString("abc"), "cba");
  // The separator stands between the copies; the extra true also keeps the one after the last
  // copy.
  EXPECT_EQ(StringHelper::GetString("ab", 3, ","), "ab,ab,ab");
  EXPECT_EQ(StringHelper::GetString("ab", 2, ",", true), "ab,ab,");
  // Matches do not overlap. After the hit at 0 the search goes on at 2, so the "aa" starting at 1
  // is not reported.
  EXPECT_EQ(StringHelper::AllIndexesOf("aaaa", "aa"), std::vector<int>({0, 2}));
  // The second argument marks where a new word starts; without it a single word still gets its
  // capital.
  EXPECT_EQ(StringHelper::FirstLetterToUpper("hello world", " "), "Hello World");
  EXPECT_EQ(StringHelper::FirstLetterToUpper("x"), "X");
}

TEST(StringHelperTest, EmptyArgumentsFailNamingTheParameter) {
  try {
    StringHelper::FirstLetterToUpper("");
    // Reached only if the call above did not throw, which makes a missing exception a failure.
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Is empty or null");
    EXPECT_EQ(e.ParamName(), "s");
  }
  try {
    StringHelper::AllIndexesOf("abc", "");
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_EQ(e.ParamName(), "toFindStr");
  }
}

TEST(StringHelperTest, ParsesVectorsBareInBracketsOrQuoted) {
  // Spaces, one pair of brackets or quotes are accepted around the numbers, and a fourth component
  // is dropped: "(0,5,-10,7)" still gives (0, 5, -10).
  for (const char* text : {"0,5,-10", "(0,5,-10)", "\"0,5,-10\"", "0, 5, -10", "(0,5,-10,7)"})
    EXPECT_EQ(StringHelper::StringToVector3(text), Vector3(0, 5, -10)) << text;
  EXPECT_EQ(StringHelper::StringToVector3("1.5,2.25,-0.5"), Vector3(1.5f, 2.25f, -0.5f));
  // Each component must be a complete finite float. "(1,2,)" has an empty third one and "3x" has a
  // leftover letter. 1e39 and -1e300 fit a double but not a float, and 1e400 is too large even for
  // a double.
  for (const char* bad : {"", "1,2", "a,b,c", "(1,2,)", "1,2,3x", "1e39,0,0", "0,-1e300,0", "0,0,1e400", "nan,0,0"})
    EXPECT_THROW(StringHelper::StringToVector3(bad), std::invalid_argument) << bad;
}

class TransformHelperTest : public helpertest::HelperTest {};

TEST_F(TransformHelperTest, ChangesOnlyLowerCaseAxes) {
  EXPECT_EQ(TransformHelper::ChangeVectorValue(Vector3(1, 2, 3), 'y', 9), Vector3(1, 9, 3));
  // An upper-case axis matches nothing, so the vector comes back unchanged instead of failing.
  EXPECT_EQ(TransformHelper::ChangeVectorValue(Vector3(1, 2, 3), 'X', 9), Vector3(1, 2, 3));
  engine::Transform& t = Make();
  t.SetLocalPosition(Vector3(1, 2, 3));
  // A second value of 0 means "leave that axis alone", so z stays 3; the next call passes 7 and z
  // changes. The object itself is not moved by these calls, as the check after UpdatePosition
  // shows: x is still 1.
  EXPECT_EQ(TransformHelper::GetUpdatedPosition(t, 'x', 5, engine::Space::Self, 'z', 0), Vector3(5, 2, 3));
  EXPECT_EQ(TransformHelper::GetUpdatedPosition(t, 'x', 5, engine::Space::Self, 'z', 7), Vector3(5, 2, 7));
  TransformHelper::UpdatePosition(t, 'y', -1, engine::Space::World);
  EXPECT_EQ(t.position(), Vector3(1, -1, 3));
}

TEST_F(TransformHelperTest, MovingAParentKeepsItsChildrenInPlaceAndReversesThem) {
  engine::GameObject& parent = H().Create("Parent");
  std::vector<engine::Transform*> kids;
  for (const char* name : {"A", "B", "C"}) {
    engine::GameObject& child = H().Create(name, parent);
    // The list size before the push serves as x, so A, B and C stand at x = 0, 1 and 2.
    child.transform().SetPosition(Vector3(static_cast<float>(kids.size()), 1, 0));
    kids.push_back(&child.transform());
  }
  // The children are detached, the parent is moved to x = 10, and the children are attached again
  // with their world positions kept. They come back in the opposite sibling order, so code that
  // uses child indices must look them up again after this call.
  TransformHelper::Unparent_ChangePos_Reparent(parent.transform(), Vector3(10, 0, 0));
  EXPECT_EQ(parent.transform().position(), Vector3(10, 0, 0));
  ASSERT_EQ(parent.transform().childCount(), 3);
  EXPECT_EQ(parent.transform().GetChild(0).gameObject().name(), "C");
  EXPECT_EQ(parent.transform().GetChild(1).gameObject().name(), "B");
  EXPECT_EQ(parent.transform().GetChild(2).gameObject().name(), "A");
  // The pointers are in creation order, not sibling order, so index i still names the child placed
  // at x = i.
  for (std::size_t i = 0; i < kids.size(); ++i) {
    EXPECT_NEAR(kids[i]->position().x, static_cast<float>(i), 1e-5f);
    EXPECT_NEAR(kids[i]->position().y, 1.0f, 1e-5f);
  }
}

TEST_F(TransformHelperTest, RescaleAndMoveFromToStopWritingWhenTheObjectGoes) {
  engine::GameObject& go = H().Create("Scaled");
  TransformHelper::RescaleTransform(go.transform(), Vector3(2, 2, 2), 0.25f);
  // Only x and y are given, and z stays at 0. Both runs last 0.25 seconds, so the half second
  // below covers them and their exact last writes.
  TransformHelper::MoveFromTo(go.transform(), engine::Vector2(4, 5), 0.25f);
  H().StepSeconds(0.5);
  EXPECT_EQ(go.transform().localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(go.transform().localPosition(), Vector3(4, 5, 0));

  engine::GameObject& doomed = H().Create("Doomed");
  auto run = TransformHelper::RescaleTransform(doomed.transform(), Vector3(3, 3, 3), 1.0f);
  // The target is destroyed while its rescale is still under way. The run must not write to it any
  // more, yet its handle has to report that it is done.
  engine::Object::Destroy(&doomed);
  H().StepSeconds(1.2);
  EXPECT_TRUE(run->IsDone());
}

TEST(CodeHelperTest, RandomListsHoldEachNumberOnce) {
  engine::Random::InitState(3);
  // The upper bound is excluded, so 3 to 7 yields four numbers. The order is random, hence the
  // sort before comparing.
  std::vector<int> list = CodeHelper::GenerateRandomList(3, 7);
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, std::vector<int>({3, 4, 5, 6}));

  std::vector<int> pool{1, 2, 3, 4, 5};
  // This overload takes the numbers out of the caller's list: three of five are drawn and two
  // remain, none of them among the drawn ones.
  std::vector<int> drawn = CodeHelper::GenerateRandomList(pool, 3);
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_EQ(pool.size(), 2u);
  for (int d : drawn) EXPECT_EQ(std::count(pool.begin(), pool.end(), d), 0);
  // Two numbers are left and three are wanted, so the call throws instead of returning a short
  // list.
  EXPECT_THROW(CodeHelper::GenerateRandomList(pool, 3), std::out_of_range);
}

TEST(CodeHelperTest, ListsAndMaps) {
  const std::vector<std::string> ab{"a", "b"};
  // An index outside the list gives the first element. -1 does not wrap to the last one, which
  // would be "b". An empty list has nothing to give and returns an empty optional.
  EXPECT_EQ(CodeHelper::GetObjectFromList(-1, ab), "a");
  EXPECT_EQ(CodeHelper::GetObjectFromList(1, ab), "b");
  EXPECT_EQ(CodeHelper::GetObjectFromList(2, ab), "a");
  EXPECT_FALSE(CodeHelper::GetObjectFromList(0, std::vector<std::string>{}).has_value());

  std::map<int, int> m;
  CodeHelper::AddToDictionary(m, 1, 5);
  // The second add for the same key sums with the stored value: 5 + 5 = 10.
  CodeHelper::AddToDictionary(m, 1, 5);
  EXPECT_EQ(m[1], 10);
  // The condition is asked about the stored value, not the new one. 10 < 5 is false, so 10 stays;
  // the next call asks 10 > 5 and stores 3.
  CodeHelper::ReplaceInDictionary(m, 1, 3, [](int stored) { return stored < 5; });
  EXPECT_EQ(m[1], 10);
  CodeHelper::ReplaceInDictionary(m, 1, 3, [](int stored) { return stored > 5; });
  EXPECT_EQ(m[1], 3);
  // Key 2 is not in the map yet, so 4 is stored although the condition would refuse.
  CodeHelper::ReplaceInDictionary(m, 2, 4, [](int) { return false; });
  EXPECT_EQ(m[2], 4);

  std::map<int, int> same = m, other = m;
  other[2] = 9;
  // Equality goes by content: the same map and an equal copy both match, one changed value does
  // not.
  EXPECT_TRUE(CodeHelper::CompareDictionaries(&m, &m));
  EXPECT_TRUE(CodeHelper::CompareDictionaries(&m, &same));
  EXPECT_FALSE(CodeHelper::CompareDictionaries(&m, &other));
  // A null pointer does not tell the compiler the value type, so the types are spelled out. The
  // extra parentheses keep the comma between them from splitting the macro's arguments.
  EXPECT_FALSE((CodeHelper::CompareDictionaries<int, int>(&m, nullptr)));
}

class LogHelpers : public helpertest::HelperTest {};

TEST_F(LogHelpers, DictionaryLinesCarryTheColourTag) {
  // A colour wraps the line in a tag. The list call below passes none, so its numbers are logged
  // bare, and 3.0 appears as "3".
  CodeHelper::DebugInDictionary(std::map<int, int>{{1, 2}}, "red");
  CodeHelper::DebugInList(std::vector<float>{2.5f, 3.0f});
  const auto lines = H().log().Texts();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "<color=red>Key = 1, Value = 2</color>"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2.5"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "3"), lines.end());
}

class ObjectHelperTest : public helpertest::HelperTest {};

TEST_F(ObjectHelperTest, TaggedSearchesGoDepthFirstParentsFirst) {
  engine::GameObject& root = H().Create("Root");
  engine::GameObject& a = H().Create("A", root);
  engine::GameObject& a1 = H().Create("A1", a);
  engine::GameObject& a11 = H().Create("A11", a1);
  engine::GameObject& b = H().Create("B", root);
  // A11 is tagged before A1 on purpose: the order of the results must come from the tree, not from
  // the order of tagging.
  a.SetTag("Hit");
  a11.SetTag("Hit");
  a1.SetTag("Hit");
  b.SetTag("Other");

  EXPECT_EQ(ObjectHelper::FindChildWithTag(root.transform(), "Hit"), &a.transform());
  EXPECT_EQ(ObjectHelper::FindChildWithTag(root.transform(), "None"), nullptr);
  EXPECT_EQ(ObjectHelper::FindDeepChildWithTag(root.transform(), "Other"), &b.transform());
  // The walk reaches A, then A1, then A11, before it turns to B, so a parent comes ahead of its
  // own children.
  const auto& deep = ObjectHelper::FindDeepChildrenWithTag(root.transform(), "Hit");
  ASSERT_EQ(deep.size(), 3u);
  EXPECT_EQ(deep[0].get(), &a.transform());
  EXPECT_EQ(deep[1].get(), &a1.transform());
  EXPECT_EQ(deep[2].get(), &a11.transform());
  // This search looks at direct children only and finds just A. It refills the list that the
  // previous search returned, so the reference held in deep now sees one entry as well; copy the
  // results if they must outlive the next search.
  const auto& direct = ObjectHelper::FindChildrenWithTag(root.transform(), "Hit");
  EXPECT_EQ(direct.size(), 1u);
  EXPECT_EQ(&direct, &deep) << "one shared list";

  ObjectHelper::EnableDisableGO(a, b);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());

  std::vector<helpertest::Swatch*> found;
  // Of the three holders, root is left out as the starting point and A1 and B are counted. B was
  // switched off above, so inactive objects are searched too.
  a1.AddComponent<helpertest::Swatch>();
  b.AddComponent<helpertest::Swatch>();
  root.AddComponent<helpertest::Swatch>();
  EXPECT_EQ(ComponentExtensions::GetComponentsRecursive<helpertest::Swatch>(root).size(), 2u)
      << "the object itself is not searched";
}

struct Record {
  int count = 0;
  std::vector<std::string> names;
  Vector3 where;
  // Names the fields for the serialiser. Clone depends on this: a type without it is refused, as
  // Opaque is below.
  static void Reflect(engine::TypeInfo<Record>& t) {
    t.Field("count", &Record::count).Field("names", &Record::names).Field("where", &Record::where);
  }
};

TEST(CloneTest, DeepCopiesThroughTheSerialiser) {
  Record source{3, {"a", "b"}, Vector3(1, 2, 3)};
  auto copy = ObjectHelper::Clone(&source);
  ASSERT_TRUE(copy.has_value());
  // Changed after cloning; the copy still holds "a", so it owns its strings and shares nothing
  // with the source's list.
  source.names[0] = "changed";
  EXPECT_EQ(copy->count, 3);
  EXPECT_EQ(copy->names, std::vector<std::string>({"a", "b"}));
  EXPECT_EQ(copy->where, Vector3(1, 2, 3));
  EXPECT_FALSE(ObjectHelper::Clone<Record>(nullptr).has_value());

  // It has no Reflect function. The call still compiles, and the refusal comes at run time as an
  // exception that names the parameter.
  struct Opaque {
    int x = 1;
  };
  Opaque o;
  try {
    ObjectHelper::Clone(&o);
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_STREQ(e.what(), "The type must be serializable.");
    EXPECT_EQ(e.ParamName(), "source");
  }
}

struct Holder {
  SerializableDictionary<std::string, int> map;
  static void Reflect(engine::TypeInfo<Holder>& t) { t.Field("map", &Holder::map); }
};

TEST(SerializableDictionaryTest, StoresAsParallelListsAndRefusesUnevenOnes) {
  Holder h;
  h.map["one"] = 1;
  h.map["two"] = 2;
  const std::string json = engine::JsonUtility::ToJson(h);
  // Keys and values are two lists matched by position: entry 0 of one belongs to entry 0 of the
  // other. Lists of unequal length therefore cannot be paired.
  EXPECT_EQ(json, R"({"map":{"keys":["one","two"],"values":[1,2]}})");
  Holder back = engine::JsonUtility::FromJson<Holder>(json);
  EXPECT_EQ(back.map.size(), 2u);
  EXPECT_EQ(back.map.at("two"), 2);

  Holder kept;
  kept.map["kept"] = 7;
  try {
    // Three keys against one value. The mismatch has to be found before the target is touched, so
    // the old entry survives the throw.
    engine::JsonUtility::FromJsonOverwrite(R"({"map":{"keys":["a","b","c"],"values":[1]}})", kept);
    FAIL();
  } catch (const engine::JsonError& e) {
    EXPECT_STREQ(e.what(),
                 "there are 3 keys and 1 values after deserialization. Make sure that both key and value types are "
                 "serializable.");
  }
  EXPECT_EQ(kept.map.at("kept"), 7) << "a failed load changes nothing";
}

TEST(TimerTest, CarriesSecondsAndMinutes) {
  // 125 seconds are 2 minutes and 5 seconds. 59 + 2 = 61 minutes carry into 1 hour and 1 minute,
  // and the total is 3600 + 60 + 5 = 3665.
  const Timer t(125, 59, 0);
  EXPECT_EQ(t.Seconds(), 5);
  EXPECT_EQ(t.Minutes(), 1);
  EXPECT_EQ(t.Hours(), 1);
  EXPECT_EQ(t.GetSeconds(), 3665);
  // Loaded through its fields by name: 1 + 2 * 60 + 3 * 3600 = 10921.
  EXPECT_EQ(engine::JsonUtility::FromJson<Timer>(R"({"seconds":1,"minutes":2,"hours":3})").GetSeconds(), 10921);
}

TEST(RefBoxTest, SharesOneValue) {
  auto shared = std::make_shared<Tavo::Helper::Ref<int>>(4);
  auto alias = shared;
  // A write through one pointer is seen through the other, because both hold the same box.
  alias->Value() = 9;
  EXPECT_EQ(shared->Value(), 9);
}

}  // namespace
