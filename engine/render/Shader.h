#pragma once
// The renderer's built-in shaders, by name. A shader here is what a material needs to know:
// which properties exist, which one is the main colour and texture, its default render queue.
// The names of the usual engine's shaders ("Standard", "Universal Render Pipeline/Lit",
// "Unlit/Color", "Sprites/Default", ...) find the matching built-in one.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderKind { Lit = 0, Unlit = 1, Sprite = 2, UI = 3, Particle = 4, Skybox = 5 };

class Shader {
 public:
  struct Property {
    std::string name;
    std::vector<std::string> aliases;  // other names that reach the same value
  };

  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  const std::string& mainColorProperty() const { return mainColor_; }
  const std::string& mainTextureProperty() const { return mainTexture_; }
  int renderQueue() const { return renderQueue_; }
  bool HasProperty(std::string_view property) const;
  // The property's own name when `property` is one of its aliases; else `property` unchanged.
  std::string_view Canonical(std::string_view property) const;

  // A built-in shader by its name or one of its alias names; null when unknown.
  static const Shader* Find(std::string_view name);
  static const Shader& Lit();

  Shader(std::string name, std::vector<std::string> names, ShaderKind kind, std::string mainColor,
         std::string mainTexture, int queue, std::vector<Property> properties);

 private:
  std::string name_;
  std::vector<std::string> names_;
  ShaderKind kind_;
  std::string mainColor_, mainTexture_;
  int renderQueue_;
  std::vector<Property> properties_;
};

}  // namespace engine
