#pragma once
// One skin of the catalogue: its price, its 3D model and its four button pictures.
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "skin/SkinType.h"

namespace Tavo::HyperCasualGame::Character::Skin {

class SkinInfo {
 public:
  Skin::SkinType SkinType() const { return skinType; }
  // The template of the skin's model; null when its key names no template.
  engine::Transform* Skin() const {
    engine::GameObject* go = skin.get();
    return go ? &go->transform() : nullptr;
  }
  int Price() const { return price; }
  const std::string& Name() const { return name; }
  engine::Sprite* SpriteOn() const { return spriteOn.get(); }
  engine::Sprite* SpriteOff() const { return spriteOff.get(); }
  engine::Sprite* SpriteBlack() const { return spriteBlack.get(); }
  engine::Sprite* SpriteOffNoButton() const { return spriteOffNoButton.get(); }

  void RCPriceUpdate(int newPrice) { price = newPrice; }

  static void Reflect(engine::TypeInfo<SkinInfo>& t) {
    t.Field("skinType", &SkinInfo::skinType)
        .Field("skin", &SkinInfo::skin)
        .Field("price", &SkinInfo::price)
        .Field("name", &SkinInfo::name)
        .Field("spriteOn", &SkinInfo::spriteOn)
        .Field("spriteOff", &SkinInfo::spriteOff)
        .Field("spriteBlack", &SkinInfo::spriteBlack)
        .Field("spriteOffNoButton", &SkinInfo::spriteOffNoButton);
  }

 private:
  Skin::SkinType skinType = Skin::SkinType::Default;
  engine::AssetRef<engine::GameObject> skin;
  int price = 0;
  std::string name;
  engine::AssetRef<engine::Sprite> spriteOn;
  engine::AssetRef<engine::Sprite> spriteOff;
  engine::AssetRef<engine::Sprite> spriteBlack;
  engine::AssetRef<engine::Sprite> spriteOffNoButton;
};

}  // namespace Tavo::HyperCasualGame::Character::Skin
