#pragma once
// The emoji that flashes a happy or a sad face: it fades in over half a second and out again.
#include "engine/assets/Assets.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "helper/CoroutineRun.h"

namespace Tavo::HyperCasualGame::UI {

class EmojiHandler : public engine::MonoBehaviour {
 public:
  engine::Sprite* SmileSprite() const;
  engine::Sprite* SadSprite() const;

  void SetHappyEmoji();
  void SetSadEmoji();

  static void Reflect(engine::TypeInfo<EmojiHandler>& t) {
    t.Field("smileSprite", &EmojiHandler::smileSprite).Field("sadSprite", &EmojiHandler::sadSprite);
  }

 protected:
  void Start() override;

 private:
  void Flash(engine::Sprite* sprite);

  mutable engine::AssetRef<engine::Sprite> smileSprite;
  mutable engine::AssetRef<engine::Sprite> sadSprite;
  engine::Ref<engine::Image> image;
  Helper::CoroutineRunPtr cr;
};

}  // namespace Tavo::HyperCasualGame::UI
