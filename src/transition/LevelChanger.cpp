#include "transition/LevelChanger.h"

#include "engine/assets/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "helper/ColorExtensions.h"
#include "helper/CoroutineHelper.h"

namespace Tavo::HyperCasualGame {

void LevelChanger::Awake() {
  if (sInstance && sInstance.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  sInstance = this;

  if (animator) {
    // The new scene starts fully covered; the animator's fade-in uncovers it.
    if (auto* image = animator->GetComponentInChildren<engine::Image>(true))
      image->SetColor(Helper::ColorExtensions::With(image->GetColor(), std::nullopt, std::nullopt, std::nullopt, 1.0f));
  }
  engine::Ref<engine::Animator> fader = animator;
  Helper::CoroutineHelper::WaitFor(initialDelay, [fader] {
    if (fader) fader->SetEnabled(true);
  });
}

void LevelChanger::SetTrigger(const char* name) {
  if (animator) animator->SetTrigger(name);
}

void LevelChanger::FadeIn() { SetTrigger("FadeIn"); }
void LevelChanger::FadeOut() { SetTrigger("FadeOut"); }
void LevelChanger::FadeOutLevelChange() { SetTrigger("FadeOutLevelChange"); }

void LevelChanger::OnFadeComplete(int levelIndex) { engine::SceneManager::LoadScene(levelIndex); }

void LevelChanger::ChangeUpdateMode(engine::AnimatorUpdateMode mode) {
  if (animator) animator->SetUpdateMode(mode);
}

}  // namespace Tavo::HyperCasualGame

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::LevelChanger)
