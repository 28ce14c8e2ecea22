/*
 * Holds a fixed table of built-in shader descriptions and answers name lookups against it. The
 * table is built once, on the first call to Find() or Lit(), and lives until the program exits, so
 * the pointers and references handed out stay valid and callers own nothing. Aliases work on two
 * levels: Find() takes a shader's alternative names to its entry, and Canonical() takes a
 * property's alternative names to the one name that entry uses. Matching is exact and
 * case-sensitive throughout.
 */
#include "engine/render/Shader.h"

#include <memory>

namespace engine {

Shader::Shader(std::string name, std::vector<std::string> names, ShaderKind kind, std::string mainColor,
               std::string mainTexture, int queue, std::vector<Property> properties)
    : name_(std::move(name)),
      names_(std::move(names)),
      kind_(kind),
      mainColor_(std::move(mainColor)),
      mainTexture_(std::move(mainTexture)),
      renderQueue_(queue),
      properties_(std::move(properties)) {}

// An alias counts as having the property, so "_Color" is found on "Lit", which declares it under
// "_BaseColor".
bool Shader::HasProperty(std::string_view property) const {
  for (auto& p : properties_) {
    if (p.name == property) return true;
    for (auto& a : p.aliases)
      if (a == property) return true;
  }
  return false;
}

// Only aliases are searched: a property's own name and an unknown name both fall through and come
// back unchanged, so the result does not prove that the property exists. The direction depends on
// the shader: "_Color" becomes "_BaseColor" on "Lit", while "_BaseColor" becomes "_Color" on
// "Sprites/Default". A returned alias match views the shader's string; otherwise the view is the
// caller's own and lives only as long as its characters do.
std::string_view Shader::Canonical(std::string_view property) const {
  for (auto& p : properties_)
    for (auto& a : p.aliases)
      if (a == property) return p.name;
  return property;
}

namespace {

// Blend and depth switches every surface shader has, so that the usual engine's way of
// turning a material transparent works on all of them.
std::vector<Shader::Property> Surface(std::vector<Shader::Property> own) {
  // These have no aliases, so Canonical() returns them as they are.
  for (const char* p : {"_Mode", "_Surface", "_Blend", "_SrcBlend", "_DstBlend", "_ZWrite", "_Cull", "_Cutoff"})
    own.push_back({p, {}});
  return own;
}

// Shaders are held by pointer so that their addresses survive the vector growing; Find() hands
// those addresses out.
struct Library {
  std::vector<std::unique_ptr<Shader>> shaders;
  Library() {
    // Must stay the first entry, because Shader::Lit() returns the front of the vector.
    shaders.push_back(std::make_unique<Shader>(
        "Lit", std::vector<std::string>{"Standard", "Universal Render Pipeline/Lit", "Universal Render Pipeline/Simple Lit",
                                        "Mobile/Diffuse", "Legacy Shaders/Diffuse"},
        ShaderKind::Lit, "_BaseColor", "_BaseMap", 2000,
        Surface({{"_BaseColor", {"_Color"}},
                 {"_BaseMap", {"_MainTex"}},
                 {"_EmissionColor", {}},
                 {"_Smoothness", {"_Glossiness"}},
                 {"_Metallic", {}},
                 {"_RimColor", {}}})));
    shaders.push_back(std::make_unique<Shader>(
        "Unlit", std::vector<std::string>{"Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Universal Render Pipeline/Unlit"},
        ShaderKind::Unlit, "_BaseColor", "_BaseMap", 2000, Surface({{"_BaseColor", {"_Color"}}, {"_BaseMap", {"_MainTex"}}})));
    shaders.push_back(std::make_unique<Shader>("Sprites/Default", std::vector<std::string>{"Sprites-Default"},
                                               ShaderKind::Sprite, "_Color", "_MainTex", 3000,
                                               Surface({{"_Color", {"_BaseColor"}}, {"_MainTex", {"_BaseMap"}}})));
    shaders.push_back(std::make_unique<Shader>("UI/Default", std::vector<std::string>{"UI-Default"}, ShaderKind::UI, "_Color",
                                               "_MainTex", 3000,
                                               Surface({{"_Color", {"_BaseColor"}}, {"_MainTex", {"_BaseMap"}}})));
    shaders.push_back(std::make_unique<Shader>(
        "Particles/Unlit",
        std::vector<std::string>{"Particles/Standard Unlit", "Universal Render Pipeline/Particles/Unlit", "Legacy Shaders/Particles/Additive",
                                 "Legacy Shaders/Particles/Alpha Blended"},
        ShaderKind::Particle, "_BaseColor", "_BaseMap", 3000,
        Surface({{"_BaseColor", {"_Color", "_TintColor"}}, {"_BaseMap", {"_MainTex"}}})));
    // Built without Surface(), so HasProperty() denies the blend and depth switches here, and
    // "_Color" leads to the top colour of the gradient.
    shaders.push_back(std::make_unique<Shader>(
        "Skybox/Gradient", std::vector<std::string>{"Skybox/Procedural", "Skybox/Horizon"}, ShaderKind::Skybox, "_TopColor", "",
        1000,
        std::vector<Shader::Property>{{"_TopColor", {"_SkyTint", "_Color"}},
                                      {"_HorizonColor", {}},
                                      {"_BottomColor", {"_GroundColor"}},
                                      {"_Exponent", {}},
                                      {"_SunColor", {}},
                                      {"_SunSize", {}},
                                      {"_SunAltitude", {}},
                                      {"_SunAzimuth", {}},
                                      {"_StarDensity", {}},
                                      {"_CloudColor", {}},
                                      {"_CloudCover", {}}}));
  }
};

Library& Lib() {
  // A function-local static is built on first use, so lookups made from static initialisers of
  // other source files also find a complete table.
  static Library lib;
  return lib;
}

}  // namespace

// Entries are tried in table order, own name before alternatives, and the first match wins; a name
// added to two shaders would reach only the earlier one.
const Shader* Shader::Find(std::string_view name) {
  for (auto& s : Lib().shaders) {
    if (s->name_ == name) return s.get();
    for (auto& n : s->names_)
      if (n == name) return s.get();
  }
  return nullptr;
}

const Shader& Shader::Lit() { return *Lib().shaders.front(); }

}  // namespace engine
