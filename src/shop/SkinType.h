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

enum class SkinType : std::int32_t {
  Default = 0,
  ColorA = 1,
  ColorB = 2,
  ColorC = 3,
  ColorD = 4,
  Mirror = 5,
  Diamond = 6,
  Donut = 7,
  Poop = 8,
  RewardSkin1 = 1000,
  RewardSkin2 = 1001,
  RewardSkin3 = 1002,
  // From here on, skins of the cola bottle.
  ColaA = 5000,
  ColaB = 5001,
  ColaC = 5002,
  ColaD = 5003,
};

struct SkinTypeName {
  SkinType type;
  std::string_view name;
};

// Every member in ascending order of value.
inline constexpr std::array<SkinTypeName, 16> kSkinTypes{{
    {SkinType::Default, "Default"},
    {SkinType::ColorA, "ColorA"},
    {SkinType::ColorB, "ColorB"},
    {SkinType::ColorC, "ColorC"},
    {SkinType::ColorD, "ColorD"},
    {SkinType::Mirror, "Mirror"},
    {SkinType::Diamond, "Diamond"},
    {SkinType::Donut, "Donut"},
    {SkinType::Poop, "Poop"},
    {SkinType::RewardSkin1, "RewardSkin1"},
    {SkinType::RewardSkin2, "RewardSkin2"},
    {SkinType::RewardSkin3, "RewardSkin3"},
    {SkinType::ColaA, "ColaA"},
    {SkinType::ColaB, "ColaB"},
    {SkinType::ColaC, "ColaC"},
    {SkinType::ColaD, "ColaD"},
}};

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
