#pragma once
// The sprites a text label can place inline with <sprite=N>. A data asset
// ({"type": "SpriteSheet", "sprites": ["Coin", "Star"]}) or the default sheet, whose sprite 0 is
// the coin icon: Coin, Star, Heart, Check, Cross, Play, Gear.
#include <string_view>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteSheet : public Object {
 public:
  int count() const { return static_cast<int>(sprites.size()); }
  // Null for an index outside the sheet.
  Sprite* Get(int index) const;
  // By sprite name, -1 when none has it.
  int IndexOf(std::string_view name) const;

  static SpriteSheet& defaultSheet();
  static SpriteSheet* Find(std::string_view key);

  static void Reflect(TypeInfo<SpriteSheet>& t) { t.Field("sprites", &SpriteSheet::sprites); }

  std::vector<AssetRef<Sprite>> sprites;
};

}  // namespace engine
