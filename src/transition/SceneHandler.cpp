#include "transition/SceneHandler.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "transition/LevelChanger.h"
#include "helper/CoroutineHelper.h"
#include "pool/PoolManager.h"

namespace Tavo::HyperCasualGame {

namespace {
void ReturnPools() {
  if (Pool::PoolManager* pools = Pool::PoolManager::sSingleton()) pools->ReturnEverythingBackToPool();
}
void FadeOut() {
  if (LevelChanger* fader = LevelChanger::sSingleton()) fader->FadeOut();
}
}  // namespace

void SceneHandler::RestartGame() {
  onRestartGame.Invoke();
  onLoadScene.Invoke();
  FadeOutAndStopAllCoroutine(engine::SceneManager::GetActiveScene().buildIndex());
}

void SceneHandler::NextStage() { RestartGame(); }

void SceneHandler::LoadStage(int /*index*/) { RestartGame(); }

void SceneHandler::LoadScene(int index) {
  onLoadScene.Invoke();
  FadeOutAndStopAllCoroutine(index);
}

void SceneHandler::QuitGame() {
  ReturnPools();
  FadeOut();
  Helper::CoroutineHelper::WaitFor(
      1.0f,
      [] {
        engine::Application::Quit();
        Helper::CoroutineHelper::StopAllCoroutine();
      },
      nullptr, true);
}

void SceneHandler::FadeOutAndStopAllCoroutine(int nextSceneIndex) {
  ReturnPools();
  FadeOut();
  // Real time, so that the reload comes while the game is paused too.
  Helper::CoroutineHelper::WaitFor(
      1.0f,
      [nextSceneIndex] {
        engine::SceneManager::LoadScene(nextSceneIndex);
        engine::Time::SetTimeScale(1.0f);
        Helper::CoroutineHelper::StopAllCoroutine();
      },
      nullptr, true);
}

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::SceneHandler)
