#pragma once
// The skins of the didozi and of the cola bottle. Each member's name is also its key in the
// store for bought skins, and the equipped skins are stored by name: never rename a member.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/Codec.h"

namespace Tavo::HyperCasualGame::Character::Skin {

// Every member in ascending order of value; from 5000 on, skins of the cola bottle.
#define DIDOZI_SKIN_TYPES(E)                                                                     \
  E(Default, 0) E(ColorA, 1) E(ColorB, 2) E(ColorC, 3) E(ColorD, 4) E(Mirror, 5) E(Diamond, 6)   \
  E(Donut, 7) E(Poop, 8) E(RewardSkin1, 1000) E(RewardSkin2, 1001) E(RewardSkin3, 1002)          \
  E(ColaA, 5000) E(ColaB, 5001) E(ColaC, 5002) E(ColaD, 5003)

#define DIDOZI_SKIN_TYPE_MEMBER(name, value) name = (value),
enum class SkinType : std::int32_t { DIDOZI_SKIN_TYPES(DIDOZI_SKIN_TYPE_MEMBER) };
#undef DIDOZI_SKIN_TYPE_MEMBER

struct SkinTypeName {
  SkinType type;
  std::string_view name;
};

#define DIDOZI_SKIN_TYPE_NAME(name, value) SkinTypeName{SkinType::name, #name},
inline constexpr std::array kSkinTypes{DIDOZI_SKIN_TYPES(DIDOZI_SKIN_TYPE_NAME)};
#undef DIDOZI_SKIN_TYPE_NAME
static_assert(kSkinTypes.size() == 16);

// The member's name; a value that names no member gives its number as text.
std::string ToString(SkinType type);
// The member of that exact name (case counts), or nothing.
std::optional<SkinType> ParseSkinType(std::string_view name);
// Values from 5000 on are skins of the cola bottle.
constexpr bool IsColaSkin(SkinType type) { return static_cast<std::int32_t>(type) > 4999; }

}  // namespace Tavo::HyperCasualGame::Character::Skin

// Written by name; read by name, or as the plain int of the remote values and older files. An
// int that names no member is kept as it is: a remote list may know skins this build does not,
// and such an entry simply matches nothing.
template <>
struct engine::Codec<Tavo::HyperCasualGame::Character::Skin::SkinType> {
  using SkinType = Tavo::HyperCasualGame::Character::Skin::SkinType;
  static void Read(const nlohmann::json& j, SkinType& v, ReadContext& ctx) {
    if (j.is_number_integer()) {
      const long long raw = j.get<long long>();
      if (raw < INT32_MIN || raw > INT32_MAX) ctx.Fail("a skin type");
      v = static_cast<SkinType>(raw);
      return;
    }
    if (j.is_string())
      if (auto parsed = Tavo::HyperCasualGame::Character::Skin::ParseSkinType(j.get_ref<const std::string&>())) {
        v = *parsed;
        return;
      }
    ctx.Fail("a skin type (a name like \"Mirror\" or its number)");
  }
  static void Write(nlohmann::json& j, const SkinType& v, WriteContext&) {
    const std::string name = Tavo::HyperCasualGame::Character::Skin::ToString(v);
    if (Tavo::HyperCasualGame::Character::Skin::ParseSkinType(name)) j = name;
    else j = static_cast<long long>(v);
  }
  static void Copy(SkinType& d, const SkinType& s, RemapContext&) { d = s; }
};
