// The helpers that stand on renderers, UI, animators and bodies.
#include <nlohmann/json.hpp>

#include "HelperFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/FPSCounter.h"
#include "helper/CoroutineHelper.h"
#include "helper/MaterialHelper.h"
#include "effects/OnEnableFadeInOut.h"
#include "helper/ShaderHelper.h"
#include "helper/UIHelper.h"

namespace {

using engine::Color;
using engine::Vector3;
using Tavo::Helper::CoroutineHelper;

// Runs the fade, colour, wait, move and hit-test helpers on engine components that each test
// builds in code. A test starts a helper with a target and a length or speed, steps the harness
// past the expected end, and reads what is left on the material, property block, sprite, transform
// or label. Completion callbacks set a local flag captured by reference, so the stepping has to
// happen before the test body returns.
class Presentation : public helpertest::HelperTest {
 protected:
  // The three channels differ, so a helper that swaps channels or writes more than alpha is
  // noticed. They are exact binary fractions, which lets the tests compare colours for equality.
  engine::MeshRenderer& Renderer() {
    auto& r = H().Create("Mesh").AddComponent<engine::MeshRenderer>();
    r.material().SetColor(Color(0.5f, 0.25f, 0.125f, 1.0f));
    return r;
  }
};

TEST_F(Presentation, FadeModeSetsTheBlendValuesOnTheRenderersOwnMaterial) {
  engine::MeshRenderer& r = Renderer();
  Tavo::Helper::MaterialHelper::ChangeModeToFade(r);
  engine::Material& m = r.material();
  EXPECT_EQ(m.GetFloat("_Mode"), 2.0f);
  EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
  EXPECT_EQ(m.GetInt("_DstBlend"), 10);
  EXPECT_EQ(m.GetInt("_ZWrite"), 0);
  // The three keywords name alternative ways to treat alpha, so turning one on has to leave the
  // other two off.
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_EQ(m.renderQueue(), 3000);
}

TEST_F(Presentation, MaterialFadesChangeOnlyAlphaOfTheNamedColour) {
  engine::MeshRenderer& r = Renderer();
  bool done = false;
  CoroutineHelper::FadeFromToUsingMaterial(r, 1.0f, 0.0f, 0.25f, [&] { done = true; });
  H().StepSeconds(0.5);
  EXPECT_TRUE(done);
  // The colour set through SetColor in Renderer is read back here as _BaseColor: its red, green
  // and blue are unchanged and only alpha has gone to 0.
  const Color c = r.material().GetColor("_BaseColor");
  EXPECT_EQ(c, Color(0.5f, 0.25f, 0.125f, 0.0f));

  // Starts from the transparent colour the first fade left, so all four channels have to move this
  // time.
  CoroutineHelper::ColorToUsingMaterial(r, Color(1, 1, 1, 1), 0.25f);
  H().StepSeconds(0.5);
  EXPECT_EQ(r.material().GetColor("_BaseColor"), Color(1, 1, 1, 1));
}

TEST_F(Presentation, ShaderFadesGoThroughThePropertyBlock) {
  engine::MeshRenderer& r = Renderer();
  engine::MaterialPropertyBlock block =
      Tavo::Helper::ShaderHelper::GetPropertyBlock_InitializeColor(r, Color(0, 1, 0, 1));
  EXPECT_EQ(block.GetColor("_Color"), Color(0, 1, 0, 1));
  EXPECT_TRUE(r.HasPropertyBlock());

  // The fade takes red, green and blue from the material, not from the green placed in the block
  // above, so the block ends at 0.5, 0.25, 0.125 with alpha 0.
  CoroutineHelper::FadeToUsingShader(r, 0.0f, 0.25f);
  H().StepSeconds(0.5);
  // A new block is filled from the renderer because the one above was obtained before the fade
  // ran.
  engine::MaterialPropertyBlock now;
  r.GetPropertyBlock(now);
  EXPECT_EQ(now.GetColor("_Color"), Color(0.5f, 0.25f, 0.125f, 0.0f));
  EXPECT_EQ(r.material().color().a, 1.0f) << "the material itself is untouched";
}

TEST_F(Presentation, SpriteFadesInAndOutOncePerActivationAndStopsWhenSwitchedOff) {
  engine::GameObject& go = H().Create("Blink");
  go.SetActive(false);
  auto& sprite = go.AddComponent<engine::SpriteRenderer>();
  auto& blink = go.AddComponent<Tavo::HyperCasualGame::Effects::OnEnableFadeInOut>();
  engine::JsonUtility::FromJsonOverwrite(R"({"fadeInDuration":0.5,"fadeOutDuration":0.5,"isLoop":false})", blink);
  go.SetActive(true);
  EXPECT_EQ(sprite.GetColor().a, 0.0f);
  int peaks = 0;
  for (int frame = 0; frame < 150; ++frame) {
    H().Step();
    peaks += sprite.GetColor().a == 1.0f ? 1 : 0;
  }
  EXPECT_GE(peaks, 1);
  EXPECT_LE(peaks, 2) << "one fade in and out, no loop";
  EXPECT_EQ(sprite.GetColor().a, 0.0f);

  go.SetActive(true);
  go.SetActive(false);
  go.SetActive(true);
  H().StepSeconds(0.25);
  go.SetActive(false);
  const float midway = sprite.GetColor().a;
  EXPECT_GT(midway, 0.2f);
  EXPECT_LT(midway, 0.8f);
  H().StepSeconds(1.0);
  EXPECT_EQ(sprite.GetColor().a, midway) << "a switched-off fade stays where it is";
}

TEST_F(Presentation, TheAnimationEndWaitEndsWhenTheStateHasPlayedThrough) {
  auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
    "states": [{"name": "Pop", "clip": "Pop"}],
    "clips": [{"name": "Pop", "length": 0.5, "curves": [{"path": "", "property": "localScale.x", "keys": [[0, 1], [0.5, 2]]}]}]
  })"));
  engine::GameObject& go = H().Create("Animated");
  auto& animator = go.AddComponent<engine::Animator>();
  // The animator gets a raw pointer while the local variable keeps ownership, so the controller
  // has to stay in scope as long as the animator is stepped.
  animator.SetController(controller.get());
  bool done = false;
  CoroutineHelper::WaitUntilCurrentAnimationEnds(animator, [&] { done = true; });
  // 0.4 s is inside the 0.5 s clip and the next 0.2 s carries it past the end.
  H().StepSeconds(0.4);
  EXPECT_FALSE(done);
  H().StepSeconds(0.2);
  EXPECT_TRUE(done);

  bool atOnce = false;
  // The state has no transition and rests at its end, so the callback runs inside this call,
  // before any step.
  CoroutineHelper::WaitUntilCurrentAnimationEnds(animator, [&] { atOnce = true; });
  EXPECT_TRUE(atOnce) << "a state already at its end ends the wait in the first step";
}

TEST_F(Presentation, BodiesMoveOnPhysicsStepsAndSnapOntoTheTarget) {
  engine::GameObject& go = H().Create("Body");
  go.AddComponent<engine::BoxCollider>();
  auto& body = go.AddComponent<engine::Rigidbody>();
  // A kinematic body is not pulled down by gravity, which the check on y below depends on.
  body.SetIsKinematic(true);
  bool done = false;
  // 2 m per 0.02 s step... 0.04 m per step: passes x = 1.01 between two steps.
  CoroutineHelper::MoveTo(body, Vector3(1.01f, 0, 0), 2.0f, [&] { done = true; });
  // Covering 1.01 m at 0.04 m per step takes 26 steps, or 0.52 s, so one second is ample.
  H().StepSeconds(1.0);
  EXPECT_TRUE(done);
  // The tolerance is slightly more than one 0.04 m step.
  EXPECT_NEAR(go.transform().position().x, 1.01f, 0.05f);
  EXPECT_NEAR(go.transform().position().y, 0.0f, 1e-4f);
}

TEST_F(Presentation, UiHitsCountOnlyOnTheAskedLayer) {
  EXPECT_FALSE(Tavo::Helper::UIHelper::IsHittingUILayer(5)) << "no user interface at all";

  engine::GameObject& root = H().Create("Canvas");
  root.SetLayer(5);
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasScaler>();
  engine::GameObject& button = H().Create("Button", root);
  button.SetLayer(5);
  button.AddComponent<engine::RectTransform>().SetSizeDelta({200, 200});
  button.AddComponent<engine::Image>();

  // This point falls on the 200 by 200 button, while (100, 100) further down lies outside it. The
  // same press is asked about layers 5 and 7, so the differing answers come from the layer alone.
  H().Press(540, 960);
  H().Step();
  EXPECT_TRUE(Tavo::Helper::UIHelper::IsHittingUILayer(5));
  EXPECT_FALSE(Tavo::Helper::UIHelper::IsHittingUILayer(7));
  // The first press is let go before the second, so the pointer over the button cannot keep the
  // answer true.
  H().Release(540, 960);
  H().Press(100, 100);
  H().Step(2);
  EXPECT_FALSE(Tavo::Helper::UIHelper::IsHittingUILayer(5));
}

TEST_F(Presentation, TheFrameRateLabelChangesOncePerRefresh) {
  engine::GameObject& go = H().Create("Fps");
  auto& label = go.AddComponent<engine::TextLabel>();
  go.AddComponent<Tavo::HyperCasualGame::FPSCounter>();
  H().StepSeconds(0.5);
  EXPECT_EQ(label.text(), "0 FPS") << "the first rate comes after one refresh period";
  H().StepSeconds(0.6);
  const std::string shown = label.text();
  // A refresh period can end just short of a frame, so a count of 59 is accepted too.
  EXPECT_TRUE(shown == "60 FPS" || shown == "59 FPS") << shown;
}

}  // namespace
