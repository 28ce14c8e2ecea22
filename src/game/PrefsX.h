#pragma once
// Booleans in the store, as the int 1 (true) or 0 (false).
#include <string_view>

#include "engine/store/PlayerPrefs.h"

namespace Tavo::HyperCasualGame {

class PrefsX {
 public:
  PrefsX() = delete;
  static void SetBool(std::string_view name, bool value) { engine::PlayerPrefs::SetInt(name, value ? 1 : 0); }
  // A missing key reads as false.
  static bool GetBool(std::string_view name) { return engine::PlayerPrefs::GetInt(name) == 1; }
  static bool GetBool(std::string_view name, bool defaultValue) {
    if (!engine::PlayerPrefs::HasKey(name)) return defaultValue;
    return engine::PlayerPrefs::GetInt(name) == 1;
  }
};

}  // namespace Tavo::HyperCasualGame
