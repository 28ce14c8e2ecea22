/*
 * The picture itself holds the state: there is no separate flag, and a press decides by comparing
 * the sprite shown with the alternate one. ToggleSetting sends the starting state to Initialize
 * and receives each flip through onToggleEvent.
 */
#include "setting/TextureChange.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "setting/ToggleSetting.h"

namespace Tavo::HyperCasualGame::Setting {

engine::Sprite* TextureChange::AlternateSprite() const {
  return engine::ResolveAssetRef(alternateSprite, [](const std::string& key) { return engine::Sprite::Find(key); });
}

void TextureChange::Start() {
  image = GetComponentInChildren<engine::Image>();
  // Taken before anything swaps the picture, since this is what ToggleSprite restores when
  // switching on.
  if (image) defaultSprite = image->sprite();
  toggleSetting = GetComponent<ToggleSetting>();
  if (toggleSetting) toggleSetting->OnInitializeEvent().Subscribe(this, &TextureChange::Initialize);
}

void TextureChange::OnDestroy() {
  if (toggleSetting) toggleSetting->OnInitializeEvent().Unsubscribe(this, &TextureChange::Initialize);
}

void TextureChange::Initialize(bool isEnable) {
  // On needs no work, because the designed picture is already showing.
  if (!isEnable && image) image->SetSprite(AlternateSprite());
}

void TextureChange::ToggleSprite() {
  if (!image) return;
  if (image->sprite() != AlternateSprite()) {
    image->SetSprite(AlternateSprite());
    onToggleEvent.Invoke(false);
  } else {
    image->SetSprite(defaultSprite.get());
    onToggleEvent.Invoke(true);
  }
}

}  // namespace Tavo::HyperCasualGame::Setting

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Setting::TextureChange)
