// Panels fitted into the screen's safe area, on a plain screen and on one with a notch.
#include "../game/GameFixture.h"
#include "engine/core/Application.h"
#include "engine/ui/RectTransform.h"
#include "ui/SafeArea.h"

namespace {

class SafeAreaTest : public gametest::GameSceneTest {};

TEST_F(SafeAreaTest, TheTopPanelsKeepClearOfANotch) {
  struct Case {
    const char* what;
    engine::Rect safe;  // pixels, from the lower left
    engine::Vector2 min, max;
  };
  // 1080 x 2340 with a 90 px notch at the top and a 60 px gesture bar at the bottom.
  for (Case c : {Case{"no notch", {0, 0, 1080, 2340}, {0, 0}, {1, 1}},
                 Case{"notch and bar", {0, 60, 1080, 2190}, {0, 60.0f / 2340}, {1, 2250.0f / 2340}}}) {
    SCOPED_TRACE(c.what);
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeArea(c.safe);
    Load();
    H().Step();
    for (const char* panel : {"UI/OptionPanel", "UI/ProgressBarPanel"}) {
      SCOPED_TRACE(panel);
      auto* rect = Find(panel).GetComponent<engine::RectTransform>();
      ASSERT_NE(rect, nullptr);
      ASSERT_NE(Find(panel).GetComponent<Tavo::HyperCasualGame::UI::SafeArea>(), nullptr);
      EXPECT_NEAR(rect->anchorMin().x, c.min.x, 1e-5f);
      EXPECT_NEAR(rect->anchorMin().y, c.min.y, 1e-5f);
      EXPECT_NEAR(rect->anchorMax().x, c.max.x, 1e-5f);
      EXPECT_NEAR(rect->anchorMax().y, c.max.y, 1e-5f);
    }
  }
}

}  // namespace
