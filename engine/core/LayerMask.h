#pragma once
// A set of layers (bit i for layer i) and the names of the layers. The engine names its
// built-in ones (Default 0, TransparentFX 1, Ignore Raycast 2, Water 4, UI 5); the game names
// its own at start-up. In JSON a mask is a list of layer names (["Player","Minion"]) or, in
// older files, its number; a layer is a name or a number. Both are written as numbers.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/reflect/Codec.h"

namespace engine {

struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::uint32_t bits) : value(bits) {}
  constexpr operator std::uint32_t() const { return value; }

  // The layer of that name, or -1.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" for one without.
  static std::string LayerToName(int layer);
  // Names a layer (0 .. 31); a name given twice moves to the later layer.
  static void SetLayerName(int layer, std::string_view name);
};

// A layer number read from a name or a number.
void ReadLayer(const nlohmann::json& j, int& layer, ReadContext& ctx);

template <>
struct Codec<LayerMask> {
  static void Read(const nlohmann::json& j, LayerMask& v, ReadContext& ctx);
  static void Write(nlohmann::json& j, const LayerMask& v, WriteContext&) { j = v.value; }
  static void Copy(LayerMask& d, const LayerMask& s, RemapContext&) { d = s; }
};

}  // namespace engine
