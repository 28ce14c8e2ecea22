#pragma once
// The fader: a full-screen image that covers the screen when a scene starts, fades in once
// the start-up delay has passed and fades out before the next scene load. Its animator has the
// triggers "FadeIn", "FadeOut" and "FadeOutLevelChange" and stays disabled in the scene until
// the delay has passed.
#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {

class LevelChanger : public engine::MonoBehaviour {
 public:
  static LevelChanger* sSingleton() { return sInstance.get(); }

  engine::Animator* Animator() const { return animator.get(); }
  float InitialDelay() const { return initialDelay; }

  void FadeIn();
  void FadeOut();
  void FadeOutLevelChange();
  // Meant for an animation event at the end of a fade-out.
  void OnFadeComplete(int levelIndex);
  // Unscaled time keeps the fades playing while the game is paused.
  void ChangeUpdateMode(engine::AnimatorUpdateMode mode);

  static void Reflect(engine::TypeInfo<LevelChanger>& t) {
    t.Field("animator", &LevelChanger::animator).Field("initialDelay", &LevelChanger::initialDelay);
  }

 protected:
  void Awake() override;

 private:
  void SetTrigger(const char* name);

  engine::Ref<engine::Animator> animator;
  float initialDelay = 0.5f;
  static inline engine::Ref<LevelChanger> sInstance;
};

}  // namespace Tavo::HyperCasualGame
