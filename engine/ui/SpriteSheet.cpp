/*
 * Resolves inline sprites for text: an index or a name leads to a slot in the sheet's list, and a
 * key leads to a sheet.
 */
#include "engine/ui/SpriteSheet.h"

#include <memory>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

Sprite* SpriteSheet::Get(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  const AssetRef<Sprite>& ref = sprites[static_cast<std::size_t>(index)];
  // The key is looked up first; the reference itself is the fallback.
  if (!ref.key().empty())
    if (Sprite* s = Sprite::Find(ref.key())) return s;
  return ref.get();
}

int SpriteSheet::IndexOf(std::string_view name) const {
  for (int i = 0; i < count(); ++i) {
    Sprite* s = Get(i);
    // The slot's key also counts, so a slot whose sprite does not resolve can still be found.
    if ((s && s->name() == name) || sprites[static_cast<std::size_t>(i)].key() == name) return i;
  }
  return -1;
}

SpriteSheet& SpriteSheet::defaultSheet() {
  static std::unique_ptr<SpriteSheet> sheet = [] {
    auto s = std::make_unique<SpriteSheet>();
    s->SetName("DefaultSpriteSheet");
    for (const char* key : {"Coin", "Star", "Heart", "Check", "Cross", "Play", "Gear"}) s->sprites.emplace_back(key);
    return s;
  }();
  return *sheet;
}

SpriteSheet* SpriteSheet::Find(std::string_view key) {
  if (key.empty() || key == "DefaultSpriteSheet") return &defaultSheet();
  return Assets::Load<SpriteSheet>(key);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::SpriteSheet)
