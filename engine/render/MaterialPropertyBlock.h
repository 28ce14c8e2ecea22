/*
 * Stores overrides in three unsorted lists, for colours, floats and textures, which the typed
 * setters and getters reach through the shared templates Set, Find and Get. Vectors live in the
 * colour list and ints in the float list. Names are compared as written, without the aliasing that
 * Material does through its shader, so "_Color" and "_BaseColor" would be separate entries here.
 */
#pragma once
// Per-renderer overrides of material values, without a material copy. A block that holds only
// the main colour keeps the renderer in its instanced batch (the colour travels per instance).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture2D;

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, const Color& c) { Set(colors_, name, c); }
  void SetFloat(std::string_view name, float v) { Set(floats_, name, v); }
  void SetInt(std::string_view name, int v) { Set(floats_, name, static_cast<float>(v)); }
  // Takes over the entry of a colour with the same name, and HasColor then reports it.
  void SetVector(std::string_view name, const Vector4& v) { Set(colors_, name, Color(v)); }
  void SetTexture(std::string_view name, Texture2D* t) { Set(textures_, name, t); }
  Color GetColor(std::string_view name) const { return Get(colors_, name, Color::clear); }
  float GetFloat(std::string_view name) const { return Get(floats_, name, 0.0f); }
  // The cast cuts toward zero, so a stored 2.9 reads as 2; an unset name gives 0.
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  Vector4 GetVector(std::string_view name) const { return Get(colors_, name, Color::clear); }
  Texture2D* GetTexture(std::string_view name) const { return Get(textures_, name, static_cast<Texture2D*>(nullptr)); }
  bool HasColor(std::string_view name) const { return Find(colors_, name) != nullptr; }
  bool HasFloat(std::string_view name) const { return Find(floats_, name) != nullptr; }
  bool HasTexture(std::string_view name) const { return Find(textures_, name) != nullptr; }
  bool isEmpty() const { return colors_.empty() && floats_.empty() && textures_.empty(); }
  void Clear() {
    colors_.clear();
    floats_.clear();
    textures_.clear();
  }

  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, Texture2D*>>& textures() const { return textures_; }

 private:
  template <class T>
  static const T* Find(const std::vector<std::pair<std::string, T>>& v, std::string_view name) {
    for (auto& [k, val] : v)
      if (k == name) return &val;
    return nullptr;
  }
  template <class T>
  static void Set(std::vector<std::pair<std::string, T>>& v, std::string_view name, const T& value) {
    // Replacing in place keeps one entry per name, in the order the names were first set.
    for (auto& [k, val] : v)
      if (k == name) {
        val = value;
        return;
      }
    v.emplace_back(std::string(name), value);
  }
  template <class T>
  static T Get(const std::vector<std::pair<std::string, T>>& v, std::string_view name, T fallback) {
    const T* p = Find(v, name);
    return p ? *p : fallback;
  }

  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  // Plain pointers, not owned. A null set here still counts as an entry: HasTexture is true while
  // GetTexture returns null.
  std::vector<std::pair<std::string, Texture2D*>> textures_;
};

}  // namespace engine
