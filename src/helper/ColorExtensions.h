/*
 * Builds a changed colour by value, so the original stays as it was, and a component given as 0
 * still counts as given, unlike one left out.
 */
#pragma once
#include <optional>

#include "engine/math/Color.h"

namespace Tavo::Helper {

class ColorExtensions {
 public:
  ColorExtensions() = delete;
  // A copy with each given component replaced.
  static engine::Color With(const engine::Color& original, std::optional<float> r = std::nullopt,
                            std::optional<float> g = std::nullopt, std::optional<float> b = std::nullopt,
                            std::optional<float> a = std::nullopt) {
    return {r.value_or(original.r), g.value_or(original.g), b.value_or(original.b), a.value_or(original.a)};
  }
};

}  // namespace Tavo::Helper
