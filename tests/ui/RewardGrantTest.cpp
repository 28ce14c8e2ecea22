// Every button that pays through a rewarded ad, on the game scene with a scripted ad network: the
// reward comes half a second after the ad started and not before the network paid for it; an ad
// closed before then pays nothing.
#include <functional>
#include <string>
#include <utility>

#include "../game/GameFixture.h"
#include "engine/core/Application.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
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
  Tavo::HyperCasualGame::Goal::RouletteStop& Roulette() { return *Ui().MinigameRouletteStop(); }
  // The progression panel with a full picture: it waits for the get or the no button.
  Tavo::HyperCasualGame::Shop::SilhouetteHandler& FullProgression() {
    auto* panel = Ui().SilhouetteHandler();
    panel->gameObject().SetActive(true);
    H().StepSeconds(1.6);
    return *panel;
  }
  // A finger tap on the middle of a screen object, through the event system as a player's.
  void TapOn(const std::string& path) {
    const engine::Vector3 p = Find(path).transform().position();
    H().Tap(p.x, 1920.0f - p.y);
    H().Step();  // the release, and with it the click
  }
  int Shows(AdType type) const {
    int n = 0;
    for (const auto& show : adNetwork->shows) n += show.type == type ? 1 : 0;
    return n;
  }
  // The result screen of a stage that paid `coins`, with both kinds of full-screen ad loaded.
  void ResultWithAdsReady(int coins) {
    LoadToStageStart();
    adNetwork->FinishLoad(AdType::Rewarded);
    adNetwork->FinishLoad(AdType::Interstitial);
    // As the goal leaves it: the options and the progress bar are gone from the screen.
    Ui().GoalScreen();
    Gm().ResultScreen(coins);
    H().Step();
  }
  void PressRewardSkin(SkinType type) {
    auto* window = Find("Shop").GetComponent<Tavo::HyperCasualGame::Shop::ShopWindow>();
    window->Open();
    H().Step(3);
    window->ShowPage(1);
    H().Step(3);
    auto& page = *Find("Shop/Panel/Pages/Reward").GetComponent<Tavo::HyperCasualGame::Shop::SkinSelection>();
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
  // The lambdas below capture these two by reference: a press writes them, or subscribes a handler
  // that does, and the matching granted check reads them. In rouletteCoins, -1 means that no
  // payout event has come.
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
         // The subscription is part of the press because each round loads the scene again and
         // needs a handler on that round's roulette.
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
  // The trace below prints the outcome as its number: 0 for PaidAtOnce, 1 for PaidAfterTwoSeconds,
  // 2 for ClosedEarly.
  enum class Outcome { PaidAtOnce, PaidAfterTwoSeconds, ClosedEarly };
  for (const Caller& c : callers) {
    for (Outcome outcome : {Outcome::PaidAtOnce, Outcome::PaidAfterTwoSeconds, Outcome::ClosedEarly}) {
      SCOPED_TRACE(std::string(c.name) + ", outcome " + std::to_string(static_cast<int>(outcome)));
      // Saved rewards outlive a scene load. Without the wipe, a RewardSkin1 granted in one round
      // would make the next round's check true before any ad was paid. The values are set before
      // the load so that the scene starts from them.
      engine::PlayerPrefs::DeleteAll();
      engine::PlayerPrefs::SetInt("ProgressionRewardSkinIndex", c.progressionIndex);
      engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", 0.75f);
      rouletteCoins = -1;
      LoadToStageStart();
      adNetwork->FinishLoad(AdType::Rewarded);
      // Counting from here keeps the check independent of ads shown in earlier rounds.
      const std::size_t shows = adNetwork->shows.size();
      c.press();
      ASSERT_EQ(adNetwork->shows.size(), shows + 1) << "the press shows the ad";
      switch (outcome) {
        case Outcome::PaidAtOnce:
          adNetwork->Complete(AdType::Rewarded);
          adNetwork->Close(AdType::Rewarded);
          // The two steps of 0.3 seconds lie on either side of the half second: nothing is granted
          // at 0.3, and the reward is there at 0.6.
          H().StepSeconds(0.3);
          EXPECT_FALSE(c.granted()) << "not before half a second";
          H().StepSeconds(0.3);
          EXPECT_TRUE(c.granted());
          break;
        case Outcome::PaidAfterTwoSeconds:
          // Two seconds is well past the half second, so only the missing payment can hold the
          // reward back here.
          H().StepSeconds(2.0);
          EXPECT_FALSE(c.granted()) << "the ad is still on screen";
          adNetwork->Complete(AdType::Rewarded);
          adNetwork->Close(AdType::Rewarded);
          // The minimum wait is long over, so two frames after the payment are enough.
          H().Step(2);
          EXPECT_TRUE(c.granted());
          break;
        case Outcome::ClosedEarly:
          H().StepSeconds(0.2);
          adNetwork->Close(AdType::Rewarded);
          // The ad closed at 0.2 seconds without a Complete. The long wait would expose a reward
          // that arrives late.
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
  // The panel is the roulette's parent, so hiding it takes the roulette off the screen too.
  engine::GameObject& panel = roulette.transform().parent()->gameObject();
  roulette.SelectRewardedButton();
  EXPECT_TRUE(roulette.IsPressedReward());
  EXPECT_FALSE(panel.activeSelf());
  adNetwork->Close(AdType::Rewarded);
  H().StepSeconds(0.6);
  EXPECT_FALSE(roulette.IsPressedReward()) << "the next stage may show its interstitial";
  EXPECT_TRUE(panel.activeSelf()) << "the roulette is there again";
  EXPECT_TRUE(Find("UI/ResultPanel/CollectButton").activeInHierarchy());
  // Two readings of the angle 0.2 seconds apart tell a swinging needle from one that is merely
  // visible.
  const float z = roulette.transform().localEulerAngles().z;
  H().StepSeconds(0.2);
  EXPECT_NE(roulette.transform().localEulerAngles().z, z) << "the needle swings again";
  // A second try with an ad watched to its end pays.
  int coins = -1;
  // Subscribing only now means that coins records the second try alone.
  roulette.OnFinishedRewardedAdsEvent().Subscribe([&coins](int c) { coins = c; });
  adNetwork->FinishLoad(AdType::Rewarded);
  roulette.SelectRewardedButton();
  adNetwork->Complete(AdType::Rewarded);
  adNetwork->Close(AdType::Rewarded);
  H().StepSeconds(0.6);
  // The test does not control where the needle stops, so it checks only that the payout is no less
  // than the 40 given to the result screen.
  EXPECT_GE(coins, 40);
}

// The result screen takes one choice. The plain collect first: the roulette is gone while the
// coins fly, a press where it was plays no ad, the plain amount is paid once and the interstitial
// still comes before the next stage.
TEST_F(RewardGrantTest, AfterThePlainCollectTheRouletteIsGoneAndTheInterstitialStillComes) {
  ResultWithAdsReady(45);
  const int gold = Gm().Gold();
  TapOn("UI/ResultPanel/CollectButton");
  EXPECT_EQ(Gm().Gold(), gold + 45);
  H().StepSeconds(0.5);
  EXPECT_FALSE(Find("UI/ResultPanel/Roulette").activeInHierarchy());
  TapOn("UI/ResultPanel/Roulette/RewardButton");
  H().StepSeconds(1.0);
  EXPECT_EQ(Shows(AdType::Rewarded), 0) << "no ad for a choice already made";
  EXPECT_FALSE(Roulette().IsPressedReward());
  H().StepSeconds(6.0);
  EXPECT_EQ(Gm().Gold(), gold + 45);
  EXPECT_EQ(Shows(AdType::Interstitial), 1);
}

// The roulette first: the collect button is gone from the press on, so a tap on it just after
// the ad closed (before the reward's half second) cannot pay the plain amount in its place.
TEST_F(RewardGrantTest, ACollectTapJustAfterTheRouletteAdLeavesTheMultipliedAmountPaidOnce) {
  ResultWithAdsReady(45);
  const int gold = Gm().Gold();
  int multiplied = -1;
  Roulette().OnFinishedRewardedAdsEvent().Subscribe([&multiplied](int coins) { multiplied = coins; });
  TapOn("UI/ResultPanel/Roulette/RewardButton");
  ASSERT_EQ(Shows(AdType::Rewarded), 1);
  EXPECT_FALSE(Find("UI/ResultPanel/CollectButton").activeInHierarchy());
  adNetwork->Complete(AdType::Rewarded);
  adNetwork->Close(AdType::Rewarded);
  H().Step();
  TapOn("UI/ResultPanel/CollectButton");
  H().StepSeconds(0.6);
  ASSERT_GE(multiplied, 2 * 45);
  EXPECT_EQ(Gm().Gold(), gold + multiplied);
  H().StepSeconds(6.0);
  EXPECT_EQ(Gm().Gold(), gold + multiplied);
  EXPECT_EQ(Shows(AdType::Interstitial), 0) << "a rewarded ad was watched on this screen";
}

// The progression panel the same: with GET IT's ad running, NO THANKS is gone; the skin is given
// and the way on is taken once.
TEST_F(RewardGrantTest, TheProgressionPanelTakesOneChoice) {
  engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", 0.75f);
  LoadToStageStart();
  adNetwork->FinishLoad(AdType::Rewarded);
  auto& panel = FullProgression();
  int ways = 0;
  panel.OnButtonPress().Subscribe([&ways] { ++ways; });
  TapOn("UI/ProgressionPanel/GetButton");
  ASSERT_EQ(Shows(AdType::Rewarded), 1);
  EXPECT_FALSE(Find("UI/ProgressionPanel/NoButton").activeInHierarchy());
  TapOn("UI/ProgressionPanel/NoButton");
  adNetwork->Complete(AdType::Rewarded);
  adNetwork->Close(AdType::Rewarded);
  H().Step();
  TapOn("UI/ProgressionPanel/NoButton");
  H().StepSeconds(0.6);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RewardSkin1"), 1);
  EXPECT_EQ(ways, 1);

  // Turned down first, GET IT is gone with it.
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::SetFloat("ProgressionRewardSkinValue", 0.75f);
  LoadToStageStart();
  adNetwork->FinishLoad(AdType::Rewarded);
  auto& again = FullProgression();
  ways = 0;
  again.OnButtonPress().Subscribe([&ways] { ++ways; });
  const int shows = Shows(AdType::Rewarded);
  TapOn("UI/ProgressionPanel/NoButton");
  TapOn("UI/ProgressionPanel/GetButton");
  H().StepSeconds(0.6);
  EXPECT_EQ(Shows(AdType::Rewarded), shows);
  EXPECT_EQ(ways, 1);
}

}  // namespace

namespace {

// A panel that opens under a finger already down takes nothing from it: the press began on the
// stage, so its release over a button that appeared meanwhile is no click.
TEST_F(RewardGrantTest, APressBegunBeforeAPanelOpenedDoesNotPressItsButtons) {
  ResultWithAdsReady(45);
  const engine::Vector3 at = Find("UI/ResultPanel/CollectButton").transform().position();
  Find("UI/ResultPanel").SetActive(false);
  const int gold = Gm().Gold();
  H().Press(at.x, 1920.0f - at.y);
  H().Step();
  Find("UI/ResultPanel").SetActive(true);
  H().Step();
  H().Release(at.x, 1920.0f - at.y);
  H().Step(2);
  EXPECT_EQ(Gm().Gold(), gold) << "the held finger did not collect";
  TapOn("UI/ResultPanel/CollectButton");
  EXPECT_EQ(Gm().Gold(), gold + 45) << "a tap begun on the button does";
}

// The progression panel's buttons sit in the upper half of every screen shape, away from where
// the player taps to hop and where the collect button was.
TEST_F(RewardGrantTest, TheProgressionButtonsSitInTheUpperHalfOfEveryScreen) {
  for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2400}, {1440, 3200}, {1536, 2048}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetSize(w, h);
    LoadToStageStart();
    Find("UI/ProgressionPanel").SetActive(true);
    for (const char* path : {"UI/ProgressionPanel/GetButton", "UI/ProgressionPanel/NoButton"}) {
      Find(path).SetActive(true);
      H().Step();
      engine::Vector3 corners[4];
      Find(path).GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
      EXPECT_GT(corners[0].y, 0.5f * static_cast<float>(h)) << path << ": its lower edge, from the bottom";
      EXPECT_LT(corners[1].y, static_cast<float>(h)) << path;
    }
  }
  engine::Screen::SetSize(1080, 1920);
}

}  // namespace
