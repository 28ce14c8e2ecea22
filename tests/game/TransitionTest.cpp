// Scene reloads, the fader, the quit flag and the objects that outlive a scene.
#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "helper/ApplicationManager.h"
#include "transition/LevelChanger.h"
#include "game/PersistentObject.h"
#include "transition/SceneHandler.h"
#include "helper/CoroutineHelper.h"

namespace {

using gametest::GameManager;
using Tavo::HyperCasualGame::LevelChanger;
using Tavo::HyperCasualGame::PersistentObject;
using Tavo::HyperCasualGame::SceneHandler;

// Drives the loaded game scene through reloads, the fade animation and the delayed quit, and reads
// the outcome from the singletons and the store. The first four tests load the scene, ask the
// scene handler for a change and then step time, because a reload or quit takes effect about a
// second after the request. A reload brings a new manager, so it has to be fetched again
// afterwards. The last test registers a small scene of its own.
class TransitionTest : public gametest::GameSceneTest {
 protected:
  engine::Animator& Fader() { return *Find("GameManager/LevelChanger/Fader").GetComponent<engine::Animator>(); }
};

TEST_F(TransitionTest, TheFaderStartsAfterItsDelayAndFadesOutBeforeAReload) {
  Load();
  ASSERT_EQ(LevelChanger::sSingleton()->Animator(), &Fader());
  EXPECT_FALSE(Fader().enabled());
  // The steps of 0.45 s and 0.1 s bracket the delay: still off at 0.45 s, on by 0.55 s.
  H().StepSeconds(0.45);
  EXPECT_FALSE(Fader().enabled());
  H().StepSeconds(0.1);
  EXPECT_TRUE(Fader().enabled());
  H().Step();
  EXPECT_EQ(Fader().GetCurrentAnimatorStateInfo(0).name, "FadeIn");

  Gm().SceneHandler()->NextStage();
  H().Step();
  EXPECT_EQ(Fader().GetCurrentAnimatorStateInfo(0).name, "FadeOut");
}

TEST_F(TransitionTest, RestartRaisesItsEventsAndStopsTheOldScenesRoutines) {
  Load();
  SceneHandler* scenes = Gm().SceneHandler();
  int restarts = 0, loads = 0;
  scenes->OnRestartGame().Subscribe([&] { ++restarts; });
  scenes->OnLoadScene().Subscribe([&] { ++loads; });
  bool stale = false;
  // Five seconds outlast the reload, so this wait is still pending when its scene goes; the test
  // then runs to 6.1 s, past its due time.
  Tavo::Helper::CoroutineHelper::WaitFor(5.0f, [&] { stale = true; });
  scenes->RestartGame();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(loads, 1);
  // Kept for comparison alone and not dereferenced after the reload.
  GameManager* old = &Gm();
  H().StepSeconds(1.1);
  ASSERT_NE(GameManager::sSingleton(), old);
  H().StepSeconds(5.0);
  EXPECT_FALSE(stale) << "no routine of the old scene survives the reload";
}

TEST_F(TransitionTest, LoadStageReloadsWithWhateverTheStoreHolds) {
  Load();
  H().Step();
  // The store says 4 while 5 is requested, so ending on 4 shows that the new scene reads the
  // store.
  engine::PlayerPrefs::SetInt("Stage", 4);
  Gm().SceneHandler()->LoadStage(5);
  H().StepSeconds(1.1);
  H().Step();
  EXPECT_EQ(Gm().Stage(), 4);
}

TEST_F(TransitionTest, QuittingSetsTheFlagOnce) {
  Load();
  EXPECT_FALSE(Tavo::Helper::ApplicationManager::IsQuit());
  Gm().SceneHandler()->QuitGame();
  H().StepSeconds(0.9);
  EXPECT_FALSE(Tavo::Helper::ApplicationManager::IsQuit());
  H().StepSeconds(0.2);
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  H().Step();
  EXPECT_TRUE(Tavo::Helper::ApplicationManager::IsQuit());
}

TEST_F(TransitionTest, APersistentObjectOutlivesReloadsAndItsCopiesGoAtOnce) {
  engine::SceneManager::RegisterScene(1, "Kept", [](engine::Scene& scene) {
    engine::GameObject::Create("Keeper", &scene).AddComponent<PersistentObject>();
  });
  engine::SceneManager::LoadSceneNow(1);
  PersistentObject* first = PersistentObject::sSingleton();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject().scene()->IsPersistent());
  engine::SceneManager::LoadSceneNow(1);
  EXPECT_EQ(PersistentObject::sSingleton(), first);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Find("Keeper"), nullptr) << "removed at once, not at frame end";
}

}  // namespace
