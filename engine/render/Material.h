#pragma once
// A shader with values: named colours, floats and textures, an opaque / cutout / fade /
// transparent mode, keywords and a render queue. Materials are data assets
// ("DidoziWhite.asset.json": {"type": "Material", "shader": "Lit",
//  "colors": {"_BaseColor": "#FFFFFF"}, "textures": [{"name": "_BaseMap", "texture": "Candy"}],
//  "floats": {"_Smoothness": 0.6}, "mode": 0, "renderQueue": -1}) or made in code.
//
// The usual engine's switch to alpha blending works as it does there: "_Mode", "_SrcBlend",
// "_DstBlend" (BlendMode codes), "_ZWrite" and the render queue decide how the renderer draws.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class RenderMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };
enum class BlendMode {
  Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5,
  OneMinusSrcColor = 6, DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9, OneMinusSrcAlpha = 10,
};
enum class CullMode { Off = 0, Front = 1, Back = 2 };

// A name -> value list whose JSON form is an object ({"_BaseColor": ..., "_Cutoff": 0.5}).
template <class T>
struct NamedValues {
  std::vector<std::pair<std::string, T>> items;
  const T* Find(std::string_view name) const {
    for (auto& [k, v] : items)
      if (k == name) return &v;
    return nullptr;
  }
  void Set(std::string_view name, const T& value) {
    for (auto& [k, v] : items)
      if (k == name) {
        v = value;
        return;
      }
    items.emplace_back(std::string(name), value);
  }
};

template <class T>
struct Codec<NamedValues<T>> {
  static void Read(const nlohmann::json& j, NamedValues<T>& v, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object of named values");
    NamedValues<T> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
      ctx.path.push_back(it.key());
      T value{};
      if constexpr (std::is_same_v<T, Color>) {
        // Colours may also be written as HTML strings ("#FFD23F", "white").
        if (it.value().is_string()) {
          if (!ColorUtility::TryParseHtmlString(it.value().get<std::string>(), value)) ctx.Fail("a colour");
        } else {
          Codec<T>::Read(it.value(), value, ctx);
        }
      } else {
        Codec<T>::Read(it.value(), value, ctx);
      }
      ctx.path.pop_back();
      out.items.emplace_back(it.key(), value);
    }
    v = std::move(out);
  }
  static void Write(nlohmann::json& j, const NamedValues<T>& v, WriteContext& ctx) {
    j = nlohmann::json::object();
    for (auto& [k, val] : v.items) Codec<T>::Write(j[k], val, ctx);
  }
  static void Copy(NamedValues<T>& d, const NamedValues<T>& s, RemapContext&) { d = s; }
};

struct MaterialTexture {
  std::string name;           // the property, "_BaseMap"
  std::string texture;        // asset key of a texture or sprite
  Vector2 offset{0.0f, 0.0f};
  Vector2 scale{1.0f, 1.0f};
  Ref<Texture2D> resolved;    // set in code, or found from the key on first use

  static void Reflect(TypeInfo<MaterialTexture>& t) {
    t.Field("name", &MaterialTexture::name);
    t.Field("texture", &MaterialTexture::texture);
    t.Field("offset", &MaterialTexture::offset);
    t.Field("scale", &MaterialTexture::scale);
  }
};

class Material : public Object {
 public:
  Material();
  explicit Material(std::string_view shaderName);
  explicit Material(const Shader& shader);
  // A copy of every value (the usual engine's `new Material(source)`); named "<source> (Instance)".
  explicit Material(const Material& source);

  const Shader& shader() const { return *shader_; }
  void SetShader(const Shader& shader);

  // The main colour and texture: the shader's own (the "_BaseColor" / "_BaseMap" of the lit
  // shader, which also answers to "_Color" / "_MainTex").
  Color color() const { return GetColor(shader_->mainColorProperty()); }
  void SetColor(const Color& c) { SetColor(shader_->mainColorProperty(), c); }
  Texture2D* mainTexture() const { return GetTexture(shader_->mainTextureProperty()); }
  void SetMainTexture(Texture2D* t) { SetTexture(shader_->mainTextureProperty(), t); }
  Vector2 mainTextureOffset() const { return GetTextureOffset(shader_->mainTextureProperty()); }
  void SetMainTextureOffset(Vector2 o) { SetTextureOffset(shader_->mainTextureProperty(), o); }
  Vector2 mainTextureScale() const { return GetTextureScale(shader_->mainTextureProperty()); }
  void SetMainTextureScale(Vector2 s) { SetTextureScale(shader_->mainTextureProperty(), s); }

  // Properties the shader declares, or that were given a value.
  bool HasProperty(std::string_view name) const;
  bool HasColor(std::string_view name) const { return colors_.Find(Canonical(name)) != nullptr; }
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& c);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  bool HasFloat(std::string_view name) const { return floats_.Find(Canonical(name)) != nullptr; }
  Texture2D* GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Texture2D* texture);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

  // -1 means the shader's own queue. Below 2500 draws as opaque geometry, from 2500 on as
  // transparent geometry sorted back to front.
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
  void SetRenderQueue(int queue) { renderQueue_ = queue; Touch(); }
  int rawRenderQueue() const { return renderQueue_; }

  // Sets "_Mode" and the blend, depth, keyword and queue values that go with the mode.
  void SetRenderMode(RenderMode mode);
  RenderMode renderMode() const;

  // How the renderer draws: blend factors, depth write and face culling from the values above.
  BlendMode srcBlend() const;
  BlendMode dstBlend() const;
  bool blends() const { return !(srcBlend() == BlendMode::One && dstBlend() == BlendMode::Zero); }
  bool zWrite() const;
  CullMode cullMode() const;
  bool isTransparent() const { return renderQueue() >= 2500; }

  void CopyPropertiesFromMaterial(const Material& other);
  std::uint64_t version() const { return version_; }

  // A material asset by key, or one of the defaults: "Default-Material" (lit white),
  // "Sprites-Default", "UI-Default", "Default-Particle", "Default-Skybox" (a soft blue gradient).
  static Material* Find(std::string_view key);
  static Material& defaultMaterial();

  void OnFieldsChanged() override;

  static void Reflect(TypeInfo<Material>& t) {
    t.Field("shader", &Material::shaderName_);
    t.Field("colors", &Material::colors_);
    t.Field("floats", &Material::floats_);
    t.Field("textures", &Material::textures_);
    t.Field("mode", &Material::mode_);
    t.Field("renderQueue", &Material::renderQueue_);
    t.Field("keywords", &Material::keywords_);
  }

 private:
  std::string_view Canonical(std::string_view name) const { return shader_->Canonical(name); }
  MaterialTexture* FindTexture(std::string_view name);
  const MaterialTexture* FindTexture(std::string_view name) const;
  MaterialTexture& TextureSlot(std::string_view name);
  void CanonicalizeNames();
  void Touch() { ++version_; }

  const Shader* shader_;
  std::string shaderName_;
  NamedValues<Color> colors_;
  NamedValues<float> floats_;
  std::vector<MaterialTexture> textures_;
  RenderMode mode_ = RenderMode::Opaque;
  int renderQueue_ = -1;
  std::vector<std::string> keywords_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
