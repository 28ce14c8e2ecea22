#pragma once
// The kinds of player the autoplayer can be (docs/players.md says what each does and why).
#include <array>
#include <optional>
#include <string_view>

namespace didozi {

enum class PlayerModel { Steady, Casual, Frantic, Slow };

inline constexpr std::array<std::string_view, 4> kPlayerModelNames{"steady", "casual", "frantic", "slow"};

inline std::string_view PlayerModelName(PlayerModel m) { return kPlayerModelNames[static_cast<int>(m)]; }

inline std::optional<PlayerModel> PlayerModelNamed(std::string_view name) {
  for (std::size_t i = 0; i < kPlayerModelNames.size(); ++i)
    if (kPlayerModelNames[i] == name) return static_cast<PlayerModel>(i);
  return std::nullopt;
}

}  // namespace didozi
