/*
 * Checks which UI elements lie under a screen point and how presses there become button clicks.
 * The fixture builds a canvas holding a panel, with a button as the panel's child, and counts
 * clicks through a subscription. The first tests ask the EventSystem directly with RaycastAll,
 * whose points have y going up from the bottom. The others queue pointer input through the
 * harness, whose y goes down from the top, and need a Step before its effect can be read.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/tests/ui/UiBuilder.h"
#include "engine/ui/EventSystem.h"

namespace {

using namespace engine;
namespace et = engine::testing;

// 1080x1920 screen, scale 1: canvas units are pixels; the screen centre is (540, 960).
struct UiFixture : ::testing::Test {
  et::Harness h;
  Canvas* canvas = nullptr;
  Image* panel = nullptr;
  Image* button = nullptr;
  Button* buttonComp = nullptr;
  int clicks = 0;

  void SetUp() override {
    // The scene comes first, since the builder functions are given no scene to create their
    // objects in.
    h.NewScene();
    canvas = &et::MakeCanvas();
    // Centred on the screen, the panel covers x 240 to 840 and y 560 to 1360.
    panel = &et::MakeImage(*canvas, "Panel", {600, 800});
    // Placed 200 below the panel's centre, the button covers x 390 to 690 and y 700 to 820.
    button = &et::MakeImage(*panel, "PlayButton", {300, 120}, {0, -200}, "RoundedRect");
    // The builder puts elements on layer 5; a different layer here shows that a hit reports its
    // own object's layer and not its parent's.
    button->gameObject().SetLayer(7);
    buttonComp = &button->gameObject().AddComponent<Button>();
    buttonComp->onClick.Subscribe([this] { ++clicks; });
  }
};

TEST_F(UiFixture, RaycastReturnsEveryTargetUnderThePointTopMostFirstWithItsLayer) {
  // The button's centre: screen (540, 960 - 200).
  auto hits = EventSystem::current()->RaycastAll({540, 760});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, &button->gameObject());
  EXPECT_EQ(hits[0].layer, 7);
  EXPECT_EQ(hits[1].gameObject, &panel->gameObject());
  EXPECT_EQ(hits[1].layer, 5);

  // Inside the panel only, and outside everything.
  EXPECT_EQ(EventSystem::current()->RaycastAll({300, 1300}).size(), 1u);
  EXPECT_TRUE(EventSystem::current()->RaycastAll({50, 50}).empty());
  // The panel's right edge is at 540 + 300, so this point is one pixel past it.
  EXPECT_TRUE(EventSystem::current()->RaycastAll({540 + 301, 960}).empty());
}

TEST_F(UiFixture, TargetsThatAreOffInactiveOrDisabledAreNotHit) {
  // The button stays out of raycasts for the rest of the test, so the panel alone decides the
  // results below.
  button->SetRaycastTarget(false);
  auto hits = EventSystem::current()->RaycastAll({540, 760});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, &panel->gameObject());
  panel->SetEnabled(false);
  EXPECT_TRUE(EventSystem::current()->RaycastAll({540, 760}).empty());
  // Enabled again so that the next empty result can only come from the inactive object.
  panel->SetEnabled(true);
  panel->gameObject().SetActive(false);
  EXPECT_TRUE(EventSystem::current()->RaycastAll({540, 760}).empty());
}

TEST_F(UiFixture, ACanvasWithAHigherSortOrderIsOnTopWhateverItsCreationOrder) {
  // The fixture's canvas has order 0 and was created first, yet it has to end up between -5 and
  // 10.
  Canvas& low = et::MakeCanvas("Low", -5);
  Image& under = et::MakeImage(low, "Under", {1080, 1920});
  Canvas& high = et::MakeCanvas("High", 10);
  Image& over = et::MakeImage(high, "Over", {200, 200});
  auto hits = EventSystem::current()->RaycastAll({540, 960});
  // The button ends at y = 820, below this point, so the hits are one image from each canvas.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject, &over.gameObject());
  EXPECT_EQ(hits[1].gameObject, &panel->gameObject());
  EXPECT_EQ(hits[2].gameObject, &under.gameObject());
}

TEST_F(UiFixture, PointerOverUiFollowsThePointer) {
  h.Press(540, 1920 - 760);  // top-left coordinates of the button
  h.Step();
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
  h.Release(540, 1920 - 760);
  h.Step();
  // This point is outside the panel, which starts at x = 240.
  Input::QueuePointerMove({20, 20});
  h.Step();
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(UiFixture, ATapClicksOnReleaseAndTintsWhileHeld) {
  h.Press(540, 1920 - 760);
  h.Step();
  EXPECT_TRUE(buttonComp->isPressed());
  // The tint is compared while the button is held, before the release puts it back to white.
  EXPECT_EQ(button->tint(), buttonComp->colors().pressedColor);
  EXPECT_EQ(clicks, 0);
  h.Release(540, 1920 - 760);
  h.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(buttonComp->isPressed());
  EXPECT_EQ(button->tint(), Color::white);

  // A tap on the button's label counts for the button: the press goes up to its parents.
  RectTransform& label = et::MakeElement(*button, "Label", {280, 100});
  label.gameObject().AddComponent<TextLabel>().SetText("Play");
  h.Tap(540, 1920 - 760);
  h.Step();
  // One click from the press above and one from this tap.
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, NoClickWhenReleasedElsewhereOrNotInteractable) {
  h.Press(540, 1920 - 760);
  h.Step();
  // A click needs both press and release on the button; this release is off the panel as well.
  h.Release(100, 100);
  h.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(buttonComp->isPressed());

  // Pressed beside the button, released on it: no click either.
  h.Press(100, 100);
  h.Step();
  h.Release(540, 1920 - 760);
  h.Step();
  EXPECT_EQ(clicks, 0);

  buttonComp->SetInteractable(false);
  // The disabled tint shows at once, without a Step.
  EXPECT_EQ(button->tint(), buttonComp->colors().disabledColor);
  h.Tap(540, 1920 - 760);
  h.Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, AButtonDestroyedWhileHeldIsForgotten) {
  h.Press(540, 1920 - 760);
  h.Step();
  // From here on button and buttonComp must not be used; the checks below read only the counter
  // and the EventSystem.
  Object::Destroy(&button->gameObject());
  // This Step lets the destruction take effect while the pointer is still down, so the release
  // finds no button to click.
  h.Step();
  h.Release(540, 1920 - 760);
  h.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(EventSystem::current()->pressedButton(), nullptr);
}

}  // namespace
