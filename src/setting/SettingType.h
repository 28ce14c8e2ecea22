/*
 * Defines the settings switches together with their names and the engine codec built on them.
 */
#pragma once
#include <array>
#include <cstdint>

#include "engine/anim/NamedEnumCodec.h"

namespace Tavo::HyperCasualGame::Setting {

// The three switches of the options menu.
enum class SettingType : std::int32_t { BGM = 0, SFX = 1, Vibration = 2 };

// A new switch needs an entry here and a larger array size.
inline constexpr std::array<engine::EnumName<SettingType>, 3> kSettingTypeNames{{
    {SettingType::BGM, "BGM"},
    {SettingType::SFX, "SFX"},
    {SettingType::Vibration, "Vibration"},
}};

}  // namespace Tavo::HyperCasualGame::Setting

// Must be visible before the codec is first used for this type.
template <>
struct engine::Codec<Tavo::HyperCasualGame::Setting::SettingType>
    : engine::NamedEnumCodec<Tavo::HyperCasualGame::Setting::SettingType, Tavo::HyperCasualGame::Setting::kSettingTypeNames> {};
