// The options menu's hidden developer gesture: the gear pressed ten times in a row, each press
// within two seconds of the last, before the first tap of a stage, unlocks the debug tools.
#include "../game/GameFixture.h"
#include "debugging/DebugHandler.h"
#include "setting/OptionSelection.h"

namespace {

class OptionGestureTest : public gametest::GameSceneTest {
 protected:
  Tavo::HyperCasualGame::Setting::OptionSelection& Menu() {
    return *Find("UI/OptionPanel/Menu").GetComponent<Tavo::HyperCasualGame::Setting::OptionSelection>();
  }
  bool Unlocked() { return Gm().DebugHandler()->IsEnableDebug(); }
};

TEST_F(OptionGestureTest, TenQuickPressesBeforeTheFirstTapUnlockTheDebugTools) {
  struct Case {
    const char* what;
    bool playing;
    double gap;  // seconds between presses
    bool unlocked;
  };
  for (Case c : {Case{"quick, before the first tap", false, 0.5, true},
                 Case{"a pause of two seconds starts the count again", false, 2.05, false},
                 Case{"in play", true, 0.5, false}}) {
    SCOPED_TRACE(c.what);
    adNetwork->debuggerOpened = 0;
    if (c.playing) LoadToPlaying();
    else LoadToStageStart();
    for (int i = 0; i < 9; ++i) {
      Menu().ToggleMenu();
      H().StepSeconds(c.gap);
    }
    EXPECT_FALSE(Unlocked()) << "nine presses are not enough";
    Menu().ToggleMenu();
    EXPECT_EQ(Unlocked(), c.unlocked);
    EXPECT_EQ(Find("UI/DebugPanel").activeSelf(), c.unlocked);
    EXPECT_EQ(adNetwork->debuggerOpened, c.unlocked ? 1 : 0) << "the ad network's own debugging screen";
  }
}

}  // namespace
