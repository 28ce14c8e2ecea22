#pragma once
#include <optional>

#include "engine/math/Vector3.h"

namespace Tavo::Helper {

class Vector3Extensions {
 public:
  Vector3Extensions() = delete;
  // A copy with each given component replaced.
  static engine::Vector3 With(const engine::Vector3& original, std::optional<float> x = std::nullopt,
                              std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt) {
    return {x.value_or(original.x), y.value_or(original.y), z.value_or(original.z)};
  }
  static engine::Vector3 Flat(const engine::Vector3& original) { return {original.x, 0.0f, original.z}; }
  // The unit vector from source towards destination; zero where they coincide.
  static engine::Vector3 DirectionTo(const engine::Vector3& source, const engine::Vector3& destination) {
    return engine::Vector3::Normalize(destination - source);
  }
  static engine::Vector3 SpanTo(const engine::Vector3& source, const engine::Vector3& destination) {
    return destination - source;
  }
};

}  // namespace Tavo::Helper
