#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Tween;
using engine::Vector3;

bool SameRotation(const engine::Quaternion& a, const engine::Quaternion& b) {
  return engine::Quaternion::Angle(a, b) < 0.01f;
}

TEST(EaseCurves, StartAtZeroEndAtOneAndFollowTheirShape) {
  struct Case {
    Ease ease;
    float at;
    float expected;
  };
  // Unset must play as OutQuad: both give 1 - 0.5 * 0.5 = 0.75 at the midpoint. OutBounce is
  // sampled at 1 / 2.75, where its first arc touches 1 before the bounces.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::Unset, 0.5f, 0.75f},     {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(engine::EaseValue(c.ease, c.at), c.expected, 1e-5) << engine::EaseName(c.ease);
  // The ends are compared exactly, without a tolerance, because a tween has to land on its target
  // value and callers may test for it with ==.
  for (const auto& n : engine::kEaseNames) {
    EXPECT_EQ(engine::EaseValue(n.value, 0.0f), 0.0f) << n.name;
    EXPECT_EQ(engine::EaseValue(n.value, 1.0f), 1.0f) << n.name;
  }
  EXPECT_GT(engine::EaseValue(Ease::OutBack, 0.7f), 1.0f);   // overshoots
  EXPECT_LT(engine::EaseValue(Ease::InBack, 0.3f), 0.0f);    // pulls back first
}

struct EaseHolder {
  Ease ease = Ease::Linear;
  static void Reflect(engine::TypeInfo<EaseHolder>& t) { t.Field("ease", &EaseHolder::ease); }
};

TEST(EaseCurves, ReadFromNamesOrTheLibrarysNumbers) {
  EXPECT_EQ(engine::JsonUtility::FromJson<EaseHolder>(R"({"ease": "OutBack"})").ease, Ease::OutBack);
  // A number and a name can select the same curve, while writing gives the name. An unknown name
  // or number throws instead of falling back to a default.
  EXPECT_EQ(engine::JsonUtility::FromJson<EaseHolder>(R"({"ease": 27})").ease, Ease::OutBack);
  EXPECT_EQ(engine::JsonUtility::ToJson(EaseHolder{Ease::InOutSine}), R"({"ease":"InOutSine"})");
  EXPECT_THROW(engine::JsonUtility::FromJson<EaseHolder>(R"({"ease": "Wobbly"})"), engine::JsonError);
  EXPECT_THROW(engine::JsonUtility::FromJson<EaseHolder>(R"({"ease": 99})"), engine::JsonError);
}

class Tweens : public ::testing::Test {
 protected:
  void SetUp() override {
    h.NewScene();
    go = &h.Create("Button");
  }
  engine::Transform& tr() { return go->transform(); }
  engine::testing::Harness h;
  // A plain pointer that is not cleared when a test destroys the object, so tr() must not be used
  // after that.
  engine::GameObject* go = nullptr;
};

TEST_F(Tweens, MoveFollowsItsEaseEndsExactlyAndCompletesOnce) {
  tr().SetLocalPosition({1, 2, 3});
  int done = 0;
  Tween t = Tween::MoveLocal(tr(), {11, 2, -7}, 0.5f, Ease::OutQuad).OnComplete([&] { ++done; });
  h.Step(15);  // half the time, three quarters of the way
  EXPECT_NEAR(tr().localPosition().x, 1 + 10 * 0.75f, 1e-4);
  EXPECT_NEAR(tr().localPosition().z, 3 - 10 * 0.75f, 1e-4);
  EXPECT_TRUE(t.isActive());
  h.Step(15);
  // Exact equality: the last frame has to store the target itself, not an interpolated value with
  // rounding in it.
  EXPECT_EQ(tr().localPosition().x, 11.0f);
  EXPECT_EQ(tr().localPosition().z, -7.0f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(t.isComplete());
  EXPECT_FALSE(t.isActive());
  h.Step(30);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, TurnTakesTheShortWayAndBack) {
  // 180 and -180 are the same rotation, so only the halfway point, -90 after 6 of 12 frames, shows
  // which way it turned.
  Tween::RotateLocal(tr(), {0, 0, -180}, 0.2f, Ease::Linear);
  h.Step(6);  // half
  EXPECT_TRUE(SameRotation(tr().localRotation(), engine::Quaternion::Euler(0, 0, -90)));
  h.Step(6);
  EXPECT_TRUE(SameRotation(tr().localRotation(), engine::Quaternion::Euler(0, 0, -180)));
  // Back to 0 from a rotation that reads as 180: through 90, not round the other side.
  Tween::RotateLocal(tr(), {0, 0, 0}, 0.2f, Ease::Linear);
  h.Step(6);
  EXPECT_TRUE(SameRotation(tr().localRotation(), engine::Quaternion::Euler(0, 0, 90)));
  EXPECT_NEAR(tr().localEulerAngles().z, 90.0f, 0.01f);
  h.Step(6);
  EXPECT_TRUE(SameRotation(tr().localRotation(), engine::Quaternion::identity));

  // 350 -> 10 wraps across 0 for 20 degrees.
  tr().SetLocalEulerAngles({0, 350, 0});
  Tween::RotateLocal(tr(), {0, 10, 0}, 0.2f, Ease::Linear);
  // Halfway along the 20 degrees is 360, which is 0. Turning the long way, 340 degrees, would be
  // at 180 here.
  h.Step(6);
  EXPECT_TRUE(SameRotation(tr().localRotation(), engine::Quaternion::identity));
}

TEST_F(Tweens, UnscaledTweensRunWhileTimeScaleIsZero) {
  // Starting at -1 tells a setter that was called with 0 apart from one that was never called.
  float scaled = -1, unscaled = -1;
  Tween::Value(0, 1, 0.5f, Ease::Linear, [&](float v) { scaled = v; });
  Tween::Value(0, 1, 0.5f, Ease::Linear, [&](float v) { unscaled = v; }).SetUnscaledTime();
  engine::Time::SetTimeScale(0.0f);
  h.Step(30);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(Tweens, DestroyedTargetEndsQuietly) {
  int done = 0;
  Tween t = Tween::MoveLocal(tr(), {5, 0, 0}, 1.0f).OnComplete([&] { ++done; });
  h.Step(10);
  engine::Object::Destroy(go);
  // 120 frames outlast the 50 the tween had left, so one that was still running would have
  // completed and counted.
  h.Step(120);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(h.runtime().GetSubsystem<engine::TweenRunner>().activeCount(), 0u);

  // A value tween linked to an object ends with it.
  auto& owner = h.Create("Owner");
  int updates = 0;
  Tween::Value(0, 1, 1.0f, Ease::Linear, [&](float) { ++updates; }).SetLink(owner).OnComplete([&] { ++done; });
  h.Step(5);
  engine::Object::DestroyImmediate(&owner);
  // Taken after the owner is gone, so a single later update would show up as a difference.
  const int before = updates;
  h.Step(100);
  EXPECT_EQ(updates, before);
  EXPECT_EQ(done, 0);
}

TEST_F(Tweens, KillStopsOrFinishesOnRequest) {
  int done = 0;
  Tween stop = Tween::MoveLocal(tr(), {10, 0, 0}, 1.0f, Ease::Linear).OnComplete([&] { ++done; });
  h.Step(30);
  stop.Kill();
  const float x = tr().localPosition().x;
  h.Step(60);
  EXPECT_EQ(tr().localPosition().x, x);
  EXPECT_EQ(done, 0);

  Tween finish = Tween::ScaleLocal(tr(), {2, 2, 2}, 1.0f).OnComplete([&] { ++done; });
  h.Step(3);
  // Applies the end value and runs the callback inside the call, with no frame in between. A
  // second Kill on the finished tween does nothing.
  finish.Kill(/*complete=*/true);
  EXPECT_EQ(tr().localScale().y, 2.0f);
  EXPECT_EQ(done, 1);
  finish.Kill(true);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, DelayedTweenTakesItsStartWhenItStarts) {
  Tween::MoveLocal(tr(), {10, 0, 0}, 0.5f, Ease::Linear).SetDelay(0.5f);
  h.Step(20);
  tr().SetLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
  h.Step(25);                        // 0.25 s into the tween
  // Halfway from 4 to 10 is 7; a start of 0 remembered from before the delay would give 5.
  EXPECT_NEAR(tr().localPosition().x, 7.0f, 1e-3);
}

TEST_F(Tweens, CompletionCanChainTheNextTween) {
  std::vector<float> ends;
  Tween::Value(0, 1, 0.1f, Ease::OutBack, [&](float v) {
    if (v == 1.0f) ends.push_back(v);
  }).OnComplete([&] {
    Tween::Value(1, 3, 0.1f, Ease::InOutCubic, [&](float v) {
      if (v == 3.0f) ends.push_back(v);
    });
  });
  // Both tweens take 6 frames each, so 20 leave room for the second, which is started from inside
  // the first one's callback.
  h.Step(20);
  EXPECT_EQ(ends, (std::vector<float>{1.0f, 3.0f}));
}

// Every interpolable type tweens the same way: eased from its start, the exact end on the last
// step; an overshooting ease carries the value past its end on the way (ints too, truncated).
TEST_F(Tweens, ValuesOfEveryInterpolableTypeFollowTheEaseAndEndExactly) {
  int i = -1;
  engine::Vector2 v2{-1, -1};
  Color c;
  engine::Quaternion q;
  int iMax = 0;
  Tween::Value<int>(0, 100, 0.5f, Ease::OutBack, [&](int v) {
    i = v;
    iMax = std::max(iMax, v);
  });
  Tween::Value<engine::Vector2>({0, 10}, {4, 2}, 0.5f, Ease::Linear, [&](engine::Vector2 v) { v2 = v; });
  Tween::Value<Color>(Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1), 0.5f, Ease::Linear, [&](Color v) { c = v; });
  const auto turned = engine::Quaternion::Euler(0, 90, 0);
  Tween::Value<engine::Quaternion>(engine::Quaternion::identity, turned, 0.5f, Ease::Linear,
                                   [&](engine::Quaternion v) { q = v; });
  h.Step(15);
  EXPECT_NEAR(v2.x, 2.0f, 1e-4);
  EXPECT_NEAR(v2.y, 6.0f, 1e-4);
  EXPECT_NEAR(c.r, 0.5f, 1e-4);
  EXPECT_NEAR(c.g, 0.25f, 1e-4);
  EXPECT_NEAR(c.a, 0.5f, 1e-4);
  EXPECT_TRUE(SameRotation(q, engine::Quaternion::Euler(0, 45, 0)));
  h.Step(15);
  EXPECT_EQ(i, 100);
  EXPECT_GT(iMax, 100) << "OutBack overshoots";
  EXPECT_EQ(v2, (engine::Vector2{4, 2}));
  EXPECT_EQ(c, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(q, turned);
}

class ColourTweens : public Tweens {
 protected:
  void SetUp() override {
    Tweens::SetUp();
    shared.SetColor("_BaseColor", Color(1, 0, 0, 1));
    a = &go->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterial(&shared);
    b = &h.Create("Other").AddComponent<engine::MeshRenderer>();
    b->SetSharedMaterial(&shared);
  }
  engine::Material shared;
  engine::MeshRenderer* a = nullptr;
  engine::MeshRenderer* b = nullptr;
};

// A colour tween starts from the colour the target has when it starts; a fade changes only the
// alpha; a material's named colour changes on that renderer alone; and a tween whose target is
// destroyed ends without its completion.
TEST_F(ColourTweens, ColourFadeAndMaterialColourChangeOnlyTheirTarget) {
  Tween::ColorTo(*a, Color(0, 0, 1, 1), 0.5f, Ease::Linear);
  h.Step(15);
  EXPECT_NEAR(a->GetColor().r, 0.5f, 1e-4);
  EXPECT_NEAR(a->GetColor().b, 0.5f, 1e-4);
  h.Step(15);
  EXPECT_EQ(a->GetColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(b->GetColor(), Color(1, 0, 0, 1)) << "the other renderer shares the material";

  Tween::FadeTo(*a, 0.0f, 0.5f, Ease::Linear);
  h.Step(30);
  EXPECT_EQ(a->GetColor(), Color(0, 0, 1, 0));

  Tween::MaterialColorTo(*b, "_EmissionColor", Color(0, 1, 0, 1), 0.5f, Ease::Linear);
  h.Step(30);
  EXPECT_EQ(b->material().GetColor("_EmissionColor"), Color(0, 1, 0, 1));
  EXPECT_FALSE(shared.HasColor("_EmissionColor")) << "the shared material is untouched";
  EXPECT_EQ(b->GetColor(), Color(1, 0, 0, 1));

  int done = 0;
  Tween gone = Tween::FadeTo(*b, 1.0f, 1.0f).OnComplete([&] { ++done; });
  h.Step(5);
  engine::Object::DestroyImmediate(b);
  h.Step(60);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(gone.isActive());
}

}  // namespace
