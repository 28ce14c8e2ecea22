#pragma once
// Fades its sprite in and out every time it is switched on, once or over and over.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::Effects {

class OnEnableFadeInOut : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<OnEnableFadeInOut>& t) {
    t.Field("fadeInDuration", &OnEnableFadeInOut::fadeInDuration)
        .Field("fadeOutDuration", &OnEnableFadeInOut::fadeOutDuration)
        .Field("isLoop", &OnEnableFadeInOut::isLoop);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FadeInOut();

  float fadeInDuration = 1.0f;
  float fadeOutDuration = 1.0f;
  bool isLoop = false;
  engine::Ref<engine::SpriteRenderer> sr;
  Helper::CoroutineRunPtr cr;
};

}  // namespace Tavo::HyperCasualGame::Effects
