#include "skin/SkinType.h"

#include <string>

namespace Tavo::HyperCasualGame::Character::Skin {

std::string ToString(SkinType type) {
  for (const auto& entry : kSkinTypes)
    if (entry.type == type) return std::string(entry.name);
  return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<SkinType> ParseSkinType(std::string_view name) {
  for (const auto& entry : kSkinTypes)
    if (entry.name == name) return entry.type;
  return std::nullopt;
}

}  // namespace Tavo::HyperCasualGame::Character::Skin
