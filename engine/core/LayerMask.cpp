/*
 * Keeps one process-wide table of 32 layer names behind a mutex and translates between names and
 * numbers. The JSON readers build on that lookup: a single layer may be a string or a number, and
 * a mask given as an array reads each entry that way and sets its bit.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

struct LayerNames {
  std::mutex mutex;
  std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

LayerNames& Names() {
  static LayerNames names;
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  // Unnamed layers hold an empty string, so without this test an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (n.names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  return n.names[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer > 31) return;
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  // Cleared before the write, so that a name never belongs to two layers.
  for (auto& other : n.names)
    if (other == name) other.clear();
  n.names[static_cast<std::size_t>(layer)] = std::string(name);
}

void ReadLayer(const nlohmann::json& j, int& layer, ReadContext& ctx) {
  if (j.is_string()) {
    const int named = LayerMask::NameToLayer(j.get_ref<const std::string&>());
    if (named < 0) ctx.Fail("a layer's name or number (not \"" + j.get<std::string>() + "\")");
    layer = named;
    return;
  }
  Codec<int>::Read(j, layer, ctx);
}

void Codec<LayerMask>::Read(const nlohmann::json& j, LayerMask& v, ReadContext& ctx) {
  if (!j.is_array()) {
    Codec<std::uint32_t>::Read(j, v.value, ctx);
    return;
  }
  std::uint32_t bits = 0;
  for (const auto& entry : j) {
    int layer = 0;
    ReadLayer(entry, layer, ctx);
    if (layer < 0 || layer > 31) ctx.Fail("a layer from 0 to 31");
    // Layers 0 and 5 give 1 | 32 = 33; a repeated layer changes nothing.
    bits |= 1u << layer;
  }
  v.value = bits;
}

}  // namespace engine
