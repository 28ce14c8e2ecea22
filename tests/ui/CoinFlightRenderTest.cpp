// The result screen's coin flight drawn offscreen: after COLLECT, coin icons are on screen on
// their way from the button up to the gold counter (a template without a picture or a size
// flies nothing a player can see).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "../../engine/tests/render/OffscreenWindow.h"
#include "../game/GameFixture.h"
#include "engine/core/GameObject.h"
#include "goal/NormalButton_FlowOfCoins.h"
#include "ui/UIHandler.h"

namespace {

namespace et = engine::testing;

// The coin's gold, and not the orange of the banner ad or the white of the text.
bool CoinGold(const et::PngImage::Px& p) { return p.r > 200 && p.g > 130 && p.g < 225 && p.b < 110; }

class CoinFlightRenderTest : public gametest::GameSceneTest {};

TEST_F(CoinFlightRenderTest, CoinsAreSeenBetweenTheCollectButtonAndTheGoldCounter) {
  auto window = et::OpenOffscreenWindow(540, 960, 4, true);  // shots after Present
  ASSERT_OFFSCREEN_WINDOW(window, H());
  auto shot = [&](const std::string& file) { return et::ShotAfterPresent(*window, file); };
  LoadToPlaying();
  Gm().UIHandler()->ResutlScreen(120);
  // The wheel's yellow sector and its moving needle would pass for coins; the flight is the
  // same without them.
  if (engine::GameObject* wheel = engine::GameObject::Find("UI/ResultPanel/Roulette")) wheel->SetActive(false);
  H().Step(3);
  const et::PngImage before = shot("coin-flight-before.png");
  auto* collect = Gm().UIHandler()->NormalButtonFlowOfCoins();
  ASSERT_NE(collect, nullptr);
  collect->FlowOfCoinsEvent();
  H().StepSeconds(0.4);
  const et::PngImage during = shot("coin-flight.png");
  ASSERT_EQ(before.width, during.width);

  // Between the counter's pill at the top and the button's top edge (top-left rows of the
  // 540 x 960 picture): gold where there was none before.
  const int top = during.height * 90 / 960, bottom = during.height * 700 / 960;
  int gold = 0, firstRow = -1, lastRow = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < during.width; ++x) {
      const float fy = static_cast<float>(during.height - 1 - y);
      if (CoinGold(during.At(static_cast<float>(x), fy)) && !CoinGold(before.At(static_cast<float>(x), fy))) {
        ++gold;
        if (firstRow < 0) firstRow = y;
        lastRow = y;
      }
    }
  EXPECT_GT(gold, 400) << "coin pixels on the way up";
  // Not one blob at one end: the stream spreads along the way.
  EXPECT_GT(lastRow - firstRow, during.height / 8) << firstRow << " to " << lastRow;
}

}  // namespace
