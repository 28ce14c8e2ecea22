/*
 * Shows one of two faces on the image of its own object. Both setters resolve their sprite and go
 * through Flash, which fades the image in and, from the completion callback, out again.
 */
#include "ui/EmojiHandler.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "helper/CoroutineHelper.h"

namespace Tavo::HyperCasualGame::UI {

namespace {
engine::Sprite* SpriteOf(engine::AssetRef<engine::Sprite>& ref) {
  return engine::ResolveAssetRef(ref, [](const std::string& key) { return engine::Sprite::Find(key); });
}
}  // namespace

engine::Sprite* EmojiHandler::SmileSprite() const { return SpriteOf(smileSprite); }
engine::Sprite* EmojiHandler::SadSprite() const { return SpriteOf(sadSprite); }

void EmojiHandler::Start() { image = GetComponent<engine::Image>(); }

void EmojiHandler::SetHappyEmoji() { Flash(SmileSprite()); }
void EmojiHandler::SetSadEmoji() { Flash(SadSprite()); }

void EmojiHandler::Flash(engine::Sprite* sprite) {
  // A call before the first frame finds the image itself.
  if (!image) image = GetComponent<engine::Image>();
  if (!image) return;
  image->SetSprite(sprite);
  // `cr` holds the fade in either direction, so this stops an earlier flash that would otherwise
  // work against the new one.
  if (cr) cr->StopCoroutine();
  engine::Ref<EmojiHandler> self(this);
  cr = Helper::CoroutineHelper::FadeTo(*image, 1.0f, 0.5f, [self] {
    // The fade-in takes half a second, in which the component or its image may be destroyed.
    if (!self || !self->image) return;
    self->cr = Helper::CoroutineHelper::FadeTo(*self->image, 0.0f, 0.5f);
  });
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::EmojiHandler)
