/*
 * Holds a material's shader together with its named colours, floats, textures and keywords, and
 * derives blend, depth and cull state from the floats. Setters and getters pass names through
 * Canonical, so different spellings of a property meet in one entry, and setters end with Touch to
 * mark the change. Values loaded by reflection bypass the setters, so OnFieldsChanged has to run
 * afterwards to find the shader and fill in what the file left out. Built-in materials are created
 * on first use and are looked up before assets.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// Sprites, UI and particles get alpha blending, no depth writes and no culling. Other kinds store
// nothing and rely on the fallbacks in GetFloat.
void ApplyKindDefaults(Material& m) {
  switch (m.shader().kind()) {
    case ShaderKind::Sprite:
    case ShaderKind::UI:
    case ShaderKind::Particle:
      m.SetFloat("_SrcBlend", static_cast<float>(BlendMode::SrcAlpha));
      m.SetFloat("_DstBlend", static_cast<float>(BlendMode::OneMinusSrcAlpha));
      m.SetFloat("_ZWrite", 0);
      m.SetFloat("_Cull", static_cast<float>(CullMode::Off));
      break;
    default:
      break;
  }
}

}  // namespace

Material::Material() : Material(Shader::Lit()) {}

// Starts out as Lit so that the material has a valid shader even when the name is unknown.
Material::Material(std::string_view shaderName) : Material(Shader::Lit()) {
  if (const Shader* s = Shader::Find(shaderName)) {
    SetShader(*s);
    // Must follow SetShader, because the defaults depend on the kind of the current shader.
    ApplyKindDefaults(*this);
  } else {
    Log::Warning("unknown shader '" + std::string(shaderName) + "', using Lit");
  }
}

Material::Material(const Shader& shader) : shader_(&shader), shaderName_(shader.name()) { ApplyKindDefaults(*this); }

// Property values are copied, so later changes to the instance do not reach the source. Only the
// name differs.
Material::Material(const Material& source)
    : Object(source.name() + " (Instance)"),
      shader_(source.shader_),
      shaderName_(source.shaderName_),
      colors_(source.colors_),
      floats_(source.floats_),
      textures_(source.textures_),
      mode_(source.mode_),
      renderQueue_(source.renderQueue_),
      keywords_(source.keywords_) {}

void Material::SetShader(const Shader& shader) {
  shader_ = &shader;
  shaderName_ = shader.name();
  CanonicalizeNames();
  Touch();
}

// Lookups search for canonical names, so a stored name in another spelling would not be found.
// Names set through the setters are canonical already; those read from a file may not be.
void Material::CanonicalizeNames() {
  for (auto& [k, v] : colors_.items) k = std::string(Canonical(k));
  for (auto& [k, v] : floats_.items) k = std::string(Canonical(k));
  for (auto& t : textures_) t.name = std::string(Canonical(t.name));
}

void Material::OnFieldsChanged() {
  const Shader* s = Shader::Find(shaderName_);
  if (!s) {
    Log::Warning("material '" + name() + "': unknown shader '" + shaderName_ + "', using Lit");
    // Only the pointer falls back to Lit; shaderName_ keeps the name that was asked for.
    s = &Shader::Lit();
  }
  shader_ = s;
  // Has to come before the checks below, which look for properties by name.
  CanonicalizeNames();
  // A mode given in the file brings its blend values unless the file sets them itself.
  if (!HasFloat("_Mode")) SetFloat("_Mode", static_cast<float>(mode_));
  // If the file sets either blend factor, its values are left as they are.
  if (!HasFloat("_SrcBlend") && !HasFloat("_DstBlend")) {
    if (mode_ != RenderMode::Opaque) {
      // SetRenderMode overwrites the queue, so one given in the file is put back: Fade with queue
      // 3100 stays at 3100 instead of 3000. A negative value means none was given.
      int queue = renderQueue_;
      SetRenderMode(mode_);
      if (queue >= 0) renderQueue_ = queue;
    } else {
      // Opaque is also the mode of a sprite or UI material whose file names none, and those still
      // need their alpha blending.
      ApplyKindDefaults(*this);
    }
  }
  // The texture keys may have changed, so cached textures are dropped and GetTexture finds them
  // again when asked.
  for (auto& t : textures_) t.resolved = nullptr;
  Touch();
}

bool Material::HasProperty(std::string_view name) const {
  // A value stored on the material counts too, even if the shader does not declare it.
  if (shader_->HasProperty(name)) return true;
  std::string_view c = Canonical(name);
  return colors_.Find(c) || floats_.Find(c) || FindTexture(c);
}

Color Material::GetColor(std::string_view name) const {
  std::string_view c = Canonical(name);
  if (const Color* v = colors_.Find(c)) return *v;
  // An unset main colour reads as white, which leaves a texture's colours unchanged when
  // multiplied; other unset colours read as transparent black.
  return c == shader_->mainColorProperty() ? Color::white : Color(0, 0, 0, 0);
}

void Material::SetColor(std::string_view name, const Color& c) {
  colors_.Set(Canonical(name), c);
  Touch();
}

float Material::GetFloat(std::string_view name) const {
  std::string_view c = Canonical(name);
  if (const float* v = floats_.Find(c)) return *v;
  // Fallbacks for floats that were not set. The blend and depth values agree with what
  // SetRenderMode stores for Opaque.
  if (c == "_SrcBlend") return static_cast<float>(BlendMode::One);
  if (c == "_ZWrite") return 1.0f;
  if (c == "_Cull") return static_cast<float>(CullMode::Back);
  if (c == "_Smoothness") return 0.5f;
  if (c == "_Cutoff") return 0.5f;
  return 0.0f;
}

void Material::SetFloat(std::string_view name, float v) {
  floats_.Set(Canonical(name), v);
  Touch();
}

// Compares names exactly, so callers pass a name that has been through Canonical.
MaterialTexture* Material::FindTexture(std::string_view name) {
  for (auto& t : textures_)
    if (t.name == name) return &t;
  return nullptr;
}
const MaterialTexture* Material::FindTexture(std::string_view name) const {
  for (auto& t : textures_)
    if (t.name == name) return &t;
  return nullptr;
}
// Finds or adds an entry, with offset 0 and scale 1 for a new one. The reference points into a
// vector, so it must not be kept across a call that may add another.
MaterialTexture& Material::TextureSlot(std::string_view name) {
  std::string_view c = Canonical(name);
  if (MaterialTexture* t = FindTexture(c)) return *t;
  textures_.push_back(MaterialTexture{std::string(c), {}, {0, 0}, {1, 1}, {}});
  return textures_.back();
}

Texture2D* Material::GetTexture(std::string_view name) const {
  const MaterialTexture* t = FindTexture(Canonical(name));
  if (!t) return nullptr;
  // A lookup that finds nothing leaves resolved null, so the next call tries again.
  if (!t->resolved && !t->texture.empty()) {
    // Found from the key once; the slot is a cache, not a value of the material.
    const_cast<MaterialTexture*>(t)->resolved = Texture2D::Find(t->texture);
  }
  return t->resolved.get();
}

void Material::SetTexture(std::string_view name, Texture2D* texture) {
  MaterialTexture& t = TextureSlot(name);
  t.resolved = texture;
  // The name is kept as the key by which the texture can be found again. Passing null clears both,
  // so GetTexture does not bring the old one back.
  t.texture = texture ? texture->name() : std::string();
  Touch();
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const MaterialTexture* t = FindTexture(Canonical(name));
  // Reading a missing texture gives the default without adding an entry.
  return t ? t->offset : Vector2(0, 0);
}
void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  TextureSlot(name).offset = offset;
  Touch();
}
Vector2 Material::GetTextureScale(std::string_view name) const {
  const MaterialTexture* t = FindTexture(Canonical(name));
  return t ? t->scale : Vector2(1, 1);
}
void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  TextureSlot(name).scale = scale;
  Touch();
}

void Material::EnableKeyword(std::string_view keyword) {
  // A keyword is stored at most once.
  if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
  Touch();
}
void Material::DisableKeyword(std::string_view keyword) {
  std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
  Touch();
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Sets blend factors, depth writes, keywords and queue together. Each mode sets or clears all
// three alpha keywords, so nothing is left over from the previous mode.
void Material::SetRenderMode(RenderMode mode) {
  mode_ = mode;
  SetFloat("_Mode", static_cast<float>(mode));
  switch (mode) {
    case RenderMode::Opaque:
    case RenderMode::Cutout:
      SetFloat("_SrcBlend", static_cast<float>(BlendMode::One));
      SetFloat("_DstBlend", static_cast<float>(BlendMode::Zero));
      SetFloat("_ZWrite", 1);
      DisableKeyword("_ALPHABLEND_ON");
      DisableKeyword("_ALPHAPREMULTIPLY_ON");
      if (mode == RenderMode::Cutout) EnableKeyword("_ALPHATEST_ON");
      else DisableKeyword("_ALPHATEST_ON");
      // Cutout gets a queue of its own, while -1 stands for no explicit queue, as OnFieldsChanged
      // also reads it.
      renderQueue_ = mode == RenderMode::Cutout ? 2450 : -1;
      break;
    case RenderMode::Fade:
      // Alpha fades the whole surface: at 0.25 the result is a quarter of the source plus three
      // quarters of the background.
      SetFloat("_SrcBlend", static_cast<float>(BlendMode::SrcAlpha));
      SetFloat("_DstBlend", static_cast<float>(BlendMode::OneMinusSrcAlpha));
      SetFloat("_ZWrite", 0);
      DisableKeyword("_ALPHATEST_ON");
      EnableKeyword("_ALPHABLEND_ON");
      DisableKeyword("_ALPHAPREMULTIPLY_ON");
      renderQueue_ = 3000;
      break;
    case RenderMode::Transparent:
      // The source is added at full strength and only the background is reduced by alpha, so the
      // shader has to output colour that is already multiplied by alpha.
      SetFloat("_SrcBlend", static_cast<float>(BlendMode::One));
      SetFloat("_DstBlend", static_cast<float>(BlendMode::OneMinusSrcAlpha));
      SetFloat("_ZWrite", 0);
      DisableKeyword("_ALPHATEST_ON");
      DisableKeyword("_ALPHABLEND_ON");
      EnableKeyword("_ALPHAPREMULTIPLY_ON");
      renderQueue_ = 3000;
      break;
  }
  Touch();
}

RenderMode Material::renderMode() const {
  // The float wins over mode_, so setting "_Mode" directly shows up here. Clamping comes before
  // the cast: 7 reads as mode 3.
  if (const float* m = floats_.Find("_Mode")) return static_cast<RenderMode>(std::clamp(static_cast<int>(*m), 0, 3));
  return mode_;
}

// The floats can hold any number, so they are clamped to the enum's range before the cast.
BlendMode Material::srcBlend() const { return static_cast<BlendMode>(std::clamp(GetInt("_SrcBlend"), 0, 10)); }
BlendMode Material::dstBlend() const { return static_cast<BlendMode>(std::clamp(GetInt("_DstBlend"), 0, 10)); }
bool Material::zWrite() const { return GetFloat("_ZWrite") != 0.0f; }
CullMode Material::cullMode() const { return static_cast<CullMode>(std::clamp(GetInt("_Cull"), 0, 2)); }

// Copies the values but keeps this material's own shader and name.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  colors_ = other.colors_;
  floats_ = other.floats_;
  textures_ = other.textures_;
  keywords_ = other.keywords_;
  mode_ = other.mode_;
  renderQueue_ = other.renderQueue_;
  CanonicalizeNames();
  Touch();
}

namespace {

struct DefaultMaterials {
  std::map<std::string, std::unique_ptr<Material>, std::less<>> byKey;
  DefaultMaterials() {
    // The map owns the material through a pointer, so the returned reference stays valid while
    // more are added.
    auto add = [&](const char* key, const char* shader) -> Material& {
      auto m = std::make_unique<Material>(shader);
      m->SetName(key);
      Material& ref = *m;
      byKey.emplace(key, std::move(m));
      return ref;
    };
    add("Default-Material", "Lit");
    add("Sprites-Default", "Sprites/Default");
    add("UI-Default", "UI/Default");
    Material& particle = add("Default-Particle", "Particles/Unlit");
    particle.SetTexture("_BaseMap", Texture2D::Find("SoftCircle"));
    Material& sky = add("Default-Skybox", "Skybox/Gradient");
    sky.SetColor("_TopColor", Color(0.36f, 0.64f, 0.98f));
    sky.SetColor("_HorizonColor", Color(0.80f, 0.91f, 1.0f));
    sky.SetColor("_BottomColor", Color(0.98f, 0.94f, 0.90f));
    sky.SetFloat("_Exponent", 0.8f);
  }
};

// Built on first use rather than during static initialisation, since the constructor needs shaders
// and a texture to be available.
DefaultMaterials& Defaults() {
  static DefaultMaterials d;
  return d;
}

}  // namespace

Material* Material::Find(std::string_view key) {
  if (key.empty()) return nullptr;
  auto& d = Defaults().byKey;
  // A built-in name hides an asset with the same key. The pointer is to the shared material, so a
  // change made through it affects everyone using it.
  if (auto it = d.find(key); it != d.end()) return it->second.get();
  return Assets::Load<Material>(key);
}

// Not checked for a missing entry, so the key must match the one added in the DefaultMaterials
// constructor.
Material& Material::defaultMaterial() { return *Defaults().byKey.find("Default-Material")->second; }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Material)
