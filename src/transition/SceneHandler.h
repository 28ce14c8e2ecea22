#pragma once
// Every change of stage is a reload of the one game scene: the pools take their copies back,
// the fader covers the screen, and one real second later the scene loads again (so a reload
// also happens while the game is paused at time scale 0).
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {

class SceneHandler : public engine::MonoBehaviour {
 public:
  engine::Event<>& OnRestartGame() { return onRestartGame; }
  engine::Event<>& OnLoadScene() { return onLoadScene; }

  // Reloads the active scene.
  void RestartGame();
  // The stage index has already advanced in the game manager and reaches the next scene
  // through the store.
  void NextStage();
  // The caller writes the stage to the store itself; the index is not used here.
  void LoadStage(int index);
  void LoadScene(int index);
  void QuitGame();

  static void Reflect(engine::TypeInfo<SceneHandler>&) {}

 private:
  void FadeOutAndStopAllCoroutine(int nextSceneIndex);

  engine::Event<> onRestartGame;
  engine::Event<> onLoadScene;
};

}  // namespace Tavo::HyperCasualGame
