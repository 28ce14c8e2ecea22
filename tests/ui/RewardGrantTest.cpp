// Every button that pays through a rewarded ad, on the game scene with a scripted ad network: the
// reward comes half a second after the ad started and not before the network paid for it; an ad
// closed before then pays nothing.
#include <functional>
#include <string>

#include "../game/GameFixture.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "goal/RouletteStop.h"
#include "shop/ShopHandler.h"
#include "shop/ShopButtonHandler.h"
#include "shop/ShopWindow.h"
#include "shop/SilhouetteHandler.h"
#include "shop/SkinSelection.h"
#include "goal/NormalButton_FlowOfCoins.h"
#include "ui/UIFromPoolToEndRandom.h"
#include "ui/UIHandler.h"

namespace {

using engine::AdType;
using Tavo::HyperCasualGame::Character::Skin::SkinType;

class RewardGrantTest : public gametest::GameSceneTest {
 protected:
  Tavo::HyperCasualGame::UI::UIHandler& Ui() { return *Gm().UIHandler(); }
  Tavo::HyperCasualGame::Minigame::RouletteStop& Roulette() { return *Ui().MinigameRouletteStop(); }
  // The progression panel with a full picture: it waits for the get or the no button.
  Tavo::HyperCasualGame::UI::SilhouetteHandler& FullProgression() {
    auto* panel = Ui().SilhouetteHandler();
    panel->gameObject().SetActive(true);
    H().StepSeconds(1.6);
    return *panel;
  }
  void PressRewardSkin(SkinType type) {
    auto* window = Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>();
    window->Open();
    H().Step(3);
    window->ShowPage(1);
    H().Step(3);
    auto& page = *Find("Shop/Panel/Pages/Reward").GetComponent<Tavo::HyperCasualGame::Setting::SkinSelection>();
    const auto& layout = Gm().ShopHandler()->SkinSelectOf(page.SkinGroupType())->SkinTypeList();
    for (std::size_t i = 0; i < layout.size(); ++i)
      if (layout[i] == type) {
        engine::Button* b = page.ShopButtonHandlerList()[i]->Button();
        b->OnPointerDown();
        b->OnPointerUp();
        b->OnPointerClick();
        return;
      }
    FAIL() << "no reward skin button";
  }
};

TEST_F(RewardGrantTest, EachCallerGrantsOnlyForAnAdWatchedToItsEnd) {
  int goldBefore = 0;
  int rouletteCoins = -1;
  struct Caller {
    const char* name;
    int progressionIndex;  // where the progression stands: the reward page shows the skins it reached
    std::function<void()> press;
    std::function<bool()> granted;
  };
  const Caller callers[] = {
      {"gold", 0, [&] { goldBefore = Gm().Gold(); Ui().EnableRewardAdsInspector(100); },
       [&] { return Gm().Gold() == goldBefore + 100; }},
      {"roulette", 0,
       [&] {
         Ui().ResutlScreen(40);
         H().Step();
         Roulette().OnFinishedRewardedAdsEvent().Subscribe([&rouletteCoins](int coins) { rouletteCoins = coins; });
         Roulette().SelectRewardedButton();
       },
       [&] { return rouletteCoins >= 40; }},
      {"progression (inspector)", 0, [&] { FullProgression(); Ui().EnableRewardAdsInspector(); },
       [] { return engine::PlayerPrefs::GetInt("RewardSkin1") == 1; }},
      {"progression (get button)", 0,
       [&] {
         FullProgression();
         Find("UI/ProgressionPanel/GetButton").GetComponent<engine::Button>()->onClick.Invoke();
       },
       [] { return engine::PlayerPrefs::GetInt("RewardSkin1") == 1; }},
      {"shop reward skin", 4, [&] { PressRewardSkin(SkinType::RewardSkin2); },
       [] { return engine::PlayerPrefs::GetInt("RewardSkin2") == 1; }},
  };
  enum class Outcome { PaidAtOnce, PaidAfterTwoSeconds, ClosedEarly };
  for (const Caller& c : callers) {
    for (Outcome outcome : {Outcome::PaidAtOnce, Outcome::PaidAfterTwoSeconds, Outcome::ClosedEarly}) {
      SCOPED_TRACE(std::string(c.name) + ", outcome " + std::to_string(static_cast<int>(outcome)));
      engine::PlayerPrefs::DeleteAll();
      engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", c.progressionIndex);
      engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", 0.75f);
      rouletteCoins = -1;
      LoadToStageStart();
      adNetwork->FinishLoad(AdType::Rewarded);
      const std::size_t shows = adNetwork->shows.size();
      c.press();
      ASSERT_EQ(adNetwork->shows.size(), shows + 1) << "the press shows the ad";
      switch (outcome) {
        case Outcome::PaidAtOnce:
          adNetwork->Complete(AdType::Rewarded);
          adNetwork->Close(AdType::Rewarded);
          H().StepSeconds(0.3);
          EXPECT_FALSE(c.granted()) << "not before half a second";
          H().StepSeconds(0.3);
          EXPECT_TRUE(c.granted());
          break;
        case Outcome::PaidAfterTwoSeconds:
          H().StepSeconds(2.0);
          EXPECT_FALSE(c.granted()) << "the ad is still on screen";
          adNetwork->Complete(AdType::Rewarded);
          adNetwork->Close(AdType::Rewarded);
          H().Step(2);
          EXPECT_TRUE(c.granted());
          break;
        case Outcome::ClosedEarly:
          H().StepSeconds(0.2);
          adNetwork->Close(AdType::Rewarded);
          H().StepSeconds(2.0);
          EXPECT_FALSE(c.granted());
          break;
      }
    }
  }
}

TEST_F(RewardGrantTest, ARouletteAdClosedEarlyBringsTheRouletteBackSwinging) {
  LoadToStageStart();
  adNetwork->FinishLoad(AdType::Rewarded);
  Ui().ResutlScreen(40);
  H().Step();
  auto& roulette = Roulette();
  engine::GameObject& panel = roulette.transform().parent()->gameObject();
  roulette.SelectRewardedButton();
  EXPECT_TRUE(roulette.IsPressedReward());
  EXPECT_FALSE(panel.activeSelf());
  adNetwork->Close(AdType::Rewarded);
  H().StepSeconds(0.6);
  EXPECT_FALSE(roulette.IsPressedReward()) << "the next stage may show its interstitial";
  EXPECT_TRUE(panel.activeSelf()) << "the roulette is there again";
  EXPECT_TRUE(Find("UI/ResultPanel/CollectButton").activeInHierarchy());
  const float z = roulette.transform().localEulerAngles().z;
  H().StepSeconds(0.2);
  EXPECT_NE(roulette.transform().localEulerAngles().z, z) << "the needle swings again";
  // A second try with an ad watched to its end pays.
  int coins = -1;
  roulette.OnFinishedRewardedAdsEvent().Subscribe([&coins](int c) { coins = c; });
  adNetwork->FinishLoad(AdType::Rewarded);
  roulette.SelectRewardedButton();
  adNetwork->Complete(AdType::Rewarded);
  adNetwork->Close(AdType::Rewarded);
  H().StepSeconds(0.6);
  EXPECT_GE(coins, 40);
}

}  // namespace
