#pragma once
// The process-wide settings behind the Physics statics: gravity, the layer matrix and whether
// queries see triggers. The world compares `version` with what it applied last.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine::physics_detail {

struct PhysicsSettings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, 32> ignore{};  // bit j of ignore[i]: layers i and j do not touch
  bool queriesHitTriggers = true;
  unsigned version = 1;

  int RowMask(int layer) const { return static_cast<int>(~ignore[static_cast<std::size_t>(layer & 31)]); }
  // The layers that touch any of the layers in `group`.
  int MaskFor(int group) const {
    std::uint32_t m = 0;
    for (auto g = static_cast<std::uint32_t>(group); g; g &= g - 1) m |= ~ignore[static_cast<std::size_t>(__builtin_ctz(g))];
    return static_cast<int>(m);
  }
  bool Ignored(int a, int b) const { return (ignore[static_cast<std::size_t>(a & 31)] >> (b & 31)) & 1u; }
};
PhysicsSettings& Settings();

}  // namespace engine::physics_detail
