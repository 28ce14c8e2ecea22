#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/GpuDevice.h"

namespace engine {

using detail::GpuDevice;

// ---- QuadBatch ----

void QuadBatch::Use(const Texture2D* texture, std::uint32_t addedIndices, bool text) {
  if (!commands.empty() && commands.back().firstIndex + commands.back().indexCount == indices.size() - addedIndices) {
    Command& last = commands.back();
    if (last.text == text && (text || last.texture == texture)) {
      last.indexCount += addedIndices;
      return;
    }
  }
  commands.push_back({text ? nullptr : texture, static_cast<std::uint32_t>(indices.size() - addedIndices), addedIndices, text});
}

void QuadBatch::Push(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  vertices.push_back(d);
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

bool QuadBatch::Clip(std::size_t first) {
  const std::size_t n = vertices.size() - first;
  if (n < 3) return false;
  QuadVertex* v = &vertices[first];
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (std::size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  if (x1 <= clipRect.xMin() || x0 >= clipRect.xMax() || y1 <= clipRect.yMin() || y0 >= clipRect.yMax()) return false;
  if (x0 >= clipRect.xMin() && x1 <= clipRect.xMax() && y0 >= clipRect.yMin() && y1 <= clipRect.yMax()) return true;
  // UI geometry maps texture coordinates affinely from positions (quads are parallelograms,
  // fans are cut from one), so the map taken from three corners holds at the cut positions.
  std::size_t j = 2;
  const Vector2 p0(v[0].position.x, v[0].position.y), e1 = Vector2(v[1].position.x, v[1].position.y) - p0;
  Vector2 e2;
  float det = 0.0f;
  for (; j < n; ++j) {
    e2 = Vector2(v[j].position.x, v[j].position.y) - p0;
    det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) > 1e-6f) break;
  }
  const bool affine = j < n;
  const Vector2 uv0 = v[0].uv, du1 = v[1].uv - uv0, du2 = affine ? v[j].uv - uv0 : Vector2::zero;
  for (std::size_t i = 0; i < n; ++i) {
    Vector3& p = v[i].position;
    p.x = Mathf::Clamp(p.x, clipRect.xMin(), clipRect.xMax());
    p.y = Mathf::Clamp(p.y, clipRect.yMin(), clipRect.yMax());
    if (!affine) continue;
    const Vector2 d(p.x - p0.x, p.y - p0.y);
    const float s = (d.x * e2.y - d.y * e2.x) / det, t = (e1.x * d.y - e1.y * d.x) / det;
    v[i].uv = uv0 + du1 * s + du2 * t;
  }
  return true;
}

namespace {
bool Transparent(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) {
  return a.color.a == 0 && b.color.a == 0 && c.color.a == 0 && d.color.a == 0;
}
}  // namespace

void QuadBatch::AddQuad(const Texture2D* texture, const QuadVertex& a, const QuadVertex& b, const QuadVertex& c,
                        const QuadVertex& d) {
  if (dropTransparent && Transparent(a, b, c, d)) return;
  Push(a, b, c, d);
  if (clipping && !Clip(vertices.size() - 4)) {
    vertices.resize(vertices.size() - 4);
    indices.resize(indices.size() - 6);
    return;
  }
  Use(texture, 6);
}

void QuadBatch::AddTextQuad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) {
  if (dropTransparent && Transparent(a, b, c, d)) return;
  Push(a, b, c, d);
  if (clipping && !Clip(vertices.size() - 4)) {
    vertices.resize(vertices.size() - 4);
    indices.resize(indices.size() - 6);
    return;
  }
  Use(nullptr, 6, true);
  hasText = true;
}

void QuadBatch::AddFan(const Texture2D* texture, const std::vector<QuadVertex>& fan) {
  if (fan.size() < 3) return;
  if (dropTransparent && std::all_of(fan.begin(), fan.end(), [](const QuadVertex& v) { return v.color.a == 0; })) return;
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), fan.begin(), fan.end());
  if (clipping && !Clip(base)) {
    vertices.resize(base);
    return;
  }
  std::uint32_t added = 0;
  for (std::uint32_t i = 1; i + 1 < fan.size(); ++i) {
    indices.insert(indices.end(), {base, base + i, base + i + 1});
    added += 3;
  }
  Use(texture, added);
}

// ---- passes ----

namespace {

struct OverlayEntry {
  EventToken token;
  int order;
  RenderPipeline::OverlayPass pass;
};
struct WorldEntry {
  EventToken token;
  RenderPipeline::WorldPass pass;
};
struct Passes {
  std::vector<OverlayEntry> overlays;
  std::vector<WorldEntry> world;
  EventToken next = 0;
};
Passes& P() {
  static Passes p;
  return p;
}

GLenum GlBlend(BlendMode m) {
  switch (m) {
    case BlendMode::Zero: return GL_ZERO;
    case BlendMode::One: return GL_ONE;
    case BlendMode::DstColor: return GL_DST_COLOR;
    case BlendMode::SrcColor: return GL_SRC_COLOR;
    case BlendMode::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendMode::SrcAlpha: return GL_SRC_ALPHA;
    case BlendMode::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendMode::DstAlpha: return GL_DST_ALPHA;
    case BlendMode::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendMode::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendMode::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

void SetBlend(BlendMode src, BlendMode dst) {
  if (src == BlendMode::One && dst == BlendMode::Zero) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Alpha accumulates as coverage so that the frame's alpha stays meaningful.
  glBlendFuncSeparate(GlBlend(src), GlBlend(dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Visible(const Bounds& b) const {
    for (const auto& p : planes) {
      float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
      float r = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
      if (d + r < 0) return false;
    }
    return true;
  }
};

bool InMask(int mask, int layer) { return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0; }

// Counts the cameras drawn, across pipelines and devices, so that a program knows whether it
// holds the current camera's uniforms.
std::uint64_t NextCameraSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

}  // namespace

EventToken RenderPipeline::AddOverlayPass(OverlayPass pass, int order) {
  auto& p = P();
  EventToken t = ++p.next;
  p.overlays.push_back({t, order, std::move(pass)});
  std::stable_sort(p.overlays.begin(), p.overlays.end(),
                   [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
  return t;
}

EventToken RenderPipeline::AddWorldPass(WorldPass pass) {
  auto& p = P();
  EventToken t = ++p.next;
  p.world.push_back({t, std::move(pass)});
  return t;
}

void RenderPipeline::RemovePass(EventToken token) {
  auto& p = P();
  std::erase_if(p.overlays, [&](const OverlayEntry& e) { return e.token == token; });
  std::erase_if(p.world, [&](const WorldEntry& e) { return e.token == token; });
}

// ---- the pipeline ----

struct RenderPipeline::Impl {
  struct Item {
    Renderer* renderer;
    Mesh* mesh;
    Material* material;
    glm::mat4 model;
    Color color;
    float distance;
    int queue;
    bool instanceable;
  };
  std::vector<Camera*> cameras;
  std::vector<Item> opaque, transparent;
  std::vector<float> instanceData;
  std::vector<std::pair<float, SpriteRenderer*>> sprites;
  QuadBatch quads;
  bool fontBound = false;

  struct CameraState {
    Matrix4x4 viewProj;
    Vector3 position, right, up, forward;
    float pixelsPerUnit = 1.0f;  // at distance 1 (perspective) or anywhere (orthographic)
    std::uint64_t serial = 0;
    // The mesh programs' lighting.
    Vector3 lightDir;
    Color lightColor, ambientSky, ambientEquator, ambientGround;
  } cam;

  using SkyLook = detail::SkyLook;
  // How a camera's sky is drawn: worked out after the opaque geometry, where nothing covers it;
  // or, the second frame in a row with the same look, worked out over the whole viewport before
  // the geometry and kept; or, while the look stays, put back from the kept picture after the
  // opaque geometry, where nothing covers it.
  enum class SkyWay { Direct, Keep, Kept };
  SkyLook skyLast{};
  bool haveSkyLast = false;

  void SetCameraState(const Camera& camera);
  detail::Program& UseMeshProgram(GpuDevice& dev, unsigned features);
  SkyLook LookOf(const Material& sky, const Camera& camera, int x, int y, int w, int h) const;
  SkyWay ChooseSkyWay(const GpuDevice& dev, const SkyLook& look) const;
  void DrawSky(GpuDevice& dev, const SkyLook& look, SkyWay way, RenderStats& stats);
  void Collect(const Camera& camera, const Frustum& frustum);
  void DrawItems(GpuDevice& dev, std::vector<Item>& items, RenderStats& stats);
  void ApplyMaterial(GpuDevice& dev, const Material& m, const Renderer* overrides);
  void DrawSprites(RenderPipeline& self, const Camera& camera);
  void DrawParticles(RenderPipeline& self, const Camera& camera);
};

RenderPipeline::RenderPipeline() : impl_(std::make_unique<Impl>()) {}
RenderPipeline::~RenderPipeline() = default;

RenderPipeline& RenderPipeline::Current() { return Runtime::Current().GetSubsystem<RenderPipeline>(); }
bool RenderPipeline::HasContext() { return GpuDevice::Current() && GpuDevice::Current()->ok(); }

void RenderPipeline::Impl::SetCameraState(const Camera& camera) {
  Light* sun = RenderSettings::sun();
  cam.lightDir = sun ? sun->transform().forward() : Vector3(0.35f, -0.8f, 0.5f).normalized();
  cam.lightColor = sun ? sun->color() * sun->intensity() : Color(0.6f, 0.58f, 0.55f);
  float ai = RenderSettings::ambientIntensity();
  cam.ambientSky = RenderSettings::ambientSkyColor() * ai;
  cam.ambientEquator = RenderSettings::ambientEquatorColor() * ai;
  cam.ambientGround = RenderSettings::ambientGroundColor() * ai;
  if (RenderSettings::ambientMode() != AmbientMode::Trilight) cam.ambientEquator = cam.ambientGround = cam.ambientSky;
  const Transform& ct = camera.transform();
  cam.viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  cam.position = ct.position();
  cam.forward = ct.forward();
  cam.right = ct.right();
  cam.up = ct.up();
  cam.serial = NextCameraSerial();
}

detail::Program& RenderPipeline::Impl::UseMeshProgram(GpuDevice& dev, unsigned features) {
  detail::Program& p = dev.MeshProgram(features);
  glUseProgram(p.id);
  if (p.cameraSerial == cam.serial) return p;
  p.cameraSerial = cam.serial;
  glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, cam.viewProj.data());
  if (features & detail::kMeshLit) {
    const Vector3& d = cam.lightDir;
    const Color &lc = cam.lightColor, &sky = cam.ambientSky, &eq = cam.ambientEquator, &gr = cam.ambientGround;
    glUniform3f(p.U("uLightDir"), d.x, d.y, d.z);
    glUniform3f(p.U("uLightColor"), lc.r, lc.g, lc.b);
    glUniform3f(p.U("uAmbSky"), sky.r, sky.g, sky.b);
    glUniform3f(p.U("uAmbEquator"), eq.r, eq.g, eq.b);
    glUniform3f(p.U("uAmbGround"), gr.r, gr.g, gr.b);
    glUniform3f(p.U("uCameraPos"), cam.position.x, cam.position.y, cam.position.z);
  }
  return p;
}

detail::SkyLook RenderPipeline::Impl::LookOf(const Material& sky, const Camera& camera, int x, int y, int w,
                                                           int h) const {
  SkyLook look{};
  // Directions only: the view without its translation.
  Matrix4x4 view = camera.worldToCameraMatrix();
  view.SetColumn(3, Vector4(0, 0, 0, 1));
  const Matrix4x4 inv = (camera.projectionMatrix() * view).inverse();
  std::copy(inv.data(), inv.data() + 16, look.invRotProj);
  auto put = [](float* out, const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
  };
  Color top = sky.GetColor("_TopColor"), hor = sky.GetColor("_HorizonColor"), bot = sky.GetColor("_BottomColor");
  if (!sky.HasColor("_HorizonColor")) hor = Color::Lerp(top, bot, 0.5f);
  if (!sky.HasColor("_BottomColor")) bot = hor;
  put(look.top, top);
  put(look.horizon, hor);
  put(look.bottom, bot);
  look.exponent = std::max(0.05f, sky.HasFloat("_Exponent") ? sky.GetFloat("_Exponent") : 1.0f);
  // The sun (or moon) where the material puts it: altitude above the horizon and azimuth from
  // +Z toward +X, in degrees; its size is the disc's angular radius in degrees.
  const float sunSize = sky.HasFloat("_SunSize") ? sky.GetFloat("_SunSize") : 0.0f;
  const float alt = sky.GetFloat("_SunAltitude") * Mathf::Deg2Rad, az = sky.GetFloat("_SunAzimuth") * Mathf::Deg2Rad;
  look.sun[0] = std::cos(alt) * std::sin(az);
  look.sun[1] = std::sin(alt);
  look.sun[2] = std::cos(alt) * std::cos(az);
  look.sun[3] = std::max(0.0f, sunSize) * Mathf::Deg2Rad;
  put(look.sunColor, sky.HasColor("_SunColor") ? sky.GetColor("_SunColor") : Color(1.0f, 0.95f, 0.8f));
  look.stars = std::clamp(sky.GetFloat("_StarDensity"), 0.0f, 1.0f);
  put(look.cloud, sky.HasColor("_CloudColor") ? sky.GetColor("_CloudColor") : Color::white);
  look.cloud[3] = std::clamp(sky.GetFloat("_CloudCover"), 0.0f, 1.0f);
  look.x = x;
  look.y = y;
  look.width = w;
  look.height = h;
  return look;
}

RenderPipeline::Impl::SkyWay RenderPipeline::Impl::ChooseSkyWay(const GpuDevice& dev, const SkyLook& look) const {
  if (dev.multisampled()) return SkyWay::Direct;
  if (dev.skyCache.valid && look == dev.skyCache.look) return SkyWay::Kept;
  // Drawn first, the sky would show under opaque geometry that writes no depth, which the sky
  // drawn after it covers: such a frame keeps the usual order.
  for (const Item& item : opaque)
    if (!item.material->zWrite()) return SkyWay::Direct;
  if (haveSkyLast && look == skyLast) return SkyWay::Keep;
  return SkyWay::Direct;  // a view on the move
}

void RenderPipeline::Impl::DrawSky(GpuDevice& dev, const SkyLook& look, SkyWay way, RenderStats& stats) {
  if (way == SkyWay::Kept) {
    dev.DrawKeptSky();
    ++stats.drawCalls;
    ++stats.triangles;
    return;
  }
  detail::Program& p = dev.sky;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.U("uInvRotProj"), 1, GL_FALSE, look.invRotProj);
  glUniform3fv(p.U("uTop"), 1, look.top);
  glUniform3fv(p.U("uHorizon"), 1, look.horizon);
  glUniform3fv(p.U("uBottom"), 1, look.bottom);
  glUniform1f(p.U("uExponent"), look.exponent);
  glUniform4fv(p.U("uSun"), 1, look.sun);
  glUniform3fv(p.U("uSunColor"), 1, look.sunColor);
  glUniform1f(p.U("uStars"), look.stars);
  glUniform4fv(p.U("uCloud"), 1, look.cloud);
  // Before the geometry, over all of the viewport; after it, at the far plane behind it.
  if (way == SkyWay::Keep) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(dev.skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats.drawCalls;
  ++stats.triangles;
}

void RenderPipeline::Impl::Collect(const Camera& camera, const Frustum& frustum) {
  opaque.clear();
  transparent.clear();
  sprites.clear();
  const int mask = camera.cullingMask();
  for (Renderer* r : RenderRegistry::renderers()) {
    if (!InMask(mask, r->gameObject().layer())) continue;
    if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
      if (!sr->sprite()) continue;
      float d = Vector3::Dot(r->transform().position() - cam.position, cam.forward);
      sprites.emplace_back(d, sr);
      continue;
    }
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (!mr) continue;
    Mesh* mesh = mr->mesh();
    if (!mesh || mesh->triangles().empty()) continue;
    const glm::mat4& model = r->transform().localToWorldMatrix();
    Bounds wb = TransformBounds(mesh->bounds(), model);
    if (!frustum.Visible(wb)) continue;
    // Coarser versions where the mesh is small on screen.
    while (Mesh* coarse = mesh->lowerDetail()) {
      float diameter = 2.0f * std::max(wb.extents.x, std::max(wb.extents.y, wb.extents.z));
      float distance = std::max(Vector3::Dot(wb.center - cam.position, cam.forward), 1e-3f);
      float pixels = camera.orthographic() ? diameter * cam.pixelsPerUnit : diameter * cam.pixelsPerUnit / distance;
      if (pixels >= mesh->lowerDetailBelowPixels()) break;
      mesh = coarse;
    }
    Material* mat = r->sharedMaterial();
    Item item{r, mesh, mat, model, mat->color(), 0.0f, mat->renderQueue(), true};
    if (r->HasPropertyBlock()) {
      const auto& block = r->propertyBlock();
      const std::string& main = mat->shader().mainColorProperty();
      for (auto& [name, value] : block.colors()) {
        if (mat->shader().Canonical(name) == main) item.color = value;
        else item.instanceable = false;
      }
      if (!block.floats().empty() || !block.textures().empty()) item.instanceable = false;
    }
    if (item.queue >= 2500) {
      item.distance = Vector3::Dot(wb.center - cam.position, cam.forward);
      transparent.push_back(item);
    } else {
      item.distance = Vector3::Dot(wb.center - cam.position, cam.forward);
      opaque.push_back(item);
    }
  }
  std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.instanceable != b.instanceable) return a.instanceable;  // one unbroken instanced run
    return a.distance < b.distance;  // near first, so that depth testing saves shading
  });
  std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.distance > b.distance;
  });
}

void RenderPipeline::Impl::ApplyMaterial(GpuDevice& dev, const Material& m, const Renderer* overrides) {
  const ShaderKind kind = m.shader().kind();
  const bool cutout = m.renderMode() == RenderMode::Cutout || m.IsKeywordEnabled("_ALPHATEST_ON");
  const std::string& texName = m.shader().mainTextureProperty();
  Texture2D* tex = m.mainTexture();
  Color emission = m.GetColor("_EmissionColor");
  float smooth = m.GetFloat("_Smoothness");
  if (overrides && overrides->HasPropertyBlock()) {
    const auto& b = overrides->propertyBlock();
    for (auto& [name, t] : b.textures())
      if (m.shader().Canonical(name) == texName) tex = t;
    for (auto& [name, c] : b.colors())
      if (m.shader().Canonical(name) == "_EmissionColor") emission = c;
    for (auto& [name, v] : b.floats())
      if (m.shader().Canonical(name) == "_Smoothness") smooth = v;
  }
  const unsigned features = (kind == ShaderKind::Lit ? detail::kMeshLit : 0u) | (cutout ? detail::kMeshAlphaTest : 0u) |
                            (tex ? detail::kMeshBaseMap : 0u);
  detail::Program& prog = UseMeshProgram(dev, features);
  SetBlend(m.srcBlend(), m.dstBlend());
  glDepthMask(m.zWrite() ? GL_TRUE : GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  switch (m.cullMode()) {
    case CullMode::Off: glDisable(GL_CULL_FACE); break;
    case CullMode::Front: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
    case CullMode::Back: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, dev.Texture(tex));
  Vector2 s = m.mainTextureScale(), o = m.mainTextureOffset();
  glUniform4f(prog.U("uST"), s.x, s.y, o.x, o.y);
  glUniform1f(prog.U("uCutoff"), cutout ? m.GetFloat("_Cutoff") : -1.0f);
  glUniform1f(prog.U("uPremultiply"), m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON") ? 1.0f : 0.0f);
  if (kind == ShaderKind::Lit) {
    glUniform3f(prog.U("uEmission"), emission.r, emission.g, emission.b);
    glUniform1f(prog.U("uSmoothness"), Mathf::Clamp01(smooth));
  }
}

void RenderPipeline::Impl::DrawItems(GpuDevice& dev, std::vector<Item>& items, RenderStats& stats) {
  if (items.empty()) return;
  instanceData.resize(items.size() * 20);
  for (std::size_t i = 0; i < items.size(); ++i) {
    float* d = &instanceData[i * 20];
    const float* m = &items[i].model[0][0];
    std::copy(m, m + 16, d);
    const Color& c = items[i].color;
    d[16] = c.r;
    d[17] = c.g;
    d[18] = c.b;
    d[19] = c.a;
  }
  glBindBuffer(GL_ARRAY_BUFFER, dev.instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
               GL_STREAM_DRAW);
  const Material* boundMaterial = nullptr;
  const Renderer* boundOverrides = nullptr;
  std::size_t i = 0;
  while (i < items.size()) {
    std::size_t j = i + 1;
    if (items[i].instanceable)
      while (j < items.size() && items[j].instanceable && items[j].mesh == items[i].mesh &&
             items[j].material == items[i].material)
        ++j;
    const Item& first = items[i];
    const Renderer* overrides = first.instanceable ? nullptr : first.renderer;
    if (first.material != boundMaterial || overrides != boundOverrides) {
      ApplyMaterial(dev, *first.material, overrides);
      boundMaterial = first.material;
      boundOverrides = overrides;
    }
    detail::GpuMesh* gm = dev.Upload(*first.mesh);
    glBindVertexArray(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, dev.instanceBuffer);
    const GLsizei stride = 20 * sizeof(float);
    const std::size_t base = i * 20 * sizeof(float);
    for (int k = 0; k < 5; ++k) {
      glEnableVertexAttribArray(4 + k);
      glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + k * 4 * sizeof(float)));
      if (!gm->instanceAttribs) glVertexAttribDivisor(4 + k, 1);
    }
    gm->instanceAttribs = true;
    const auto count = static_cast<GLsizei>(j - i);
    glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    if (count > 1) ++stats.instancedDraws;
    stats.triangles += gm->indexCount / 3 * count;
    stats.renderersDrawn += count;
    i = j;
  }
  glBindVertexArray(0);
}

void RenderPipeline::Impl::DrawSprites(RenderPipeline& self, const Camera&) {
  if (sprites.empty()) return;
  std::stable_sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) {
    if (a.second->sortingOrder() != b.second->sortingOrder()) return a.second->sortingOrder() < b.second->sortingOrder();
    return a.first > b.first;
  });
  quads.Clear();
  for (auto& [d, sr] : sprites) {
    Sprite* s = sr->sprite();
    Bounds lb = sr->localBounds();
    Vector3 mn = lb.min(), mx = lb.max();
    const glm::mat4& m = sr->transform().localToWorldMatrix();
    auto W = [&](float x, float y) {
      glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
      return Vector3(p.x, p.y, p.z);
    };
    Rect uv = s->uvRect();
    float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
    if (sr->flipX()) std::swap(u0, u1);
    if (sr->flipY()) std::swap(v0, v1);
    Color32 c(sr->color() * sr->sharedMaterial()->color());
    quads.AddQuad(s->texture(), {W(mn.x, mn.y), c, {u0, v0}, 0}, {W(mn.x, mx.y), c, {u0, v1}, 0},
                  {W(mx.x, mx.y), c, {u1, v1}, 0}, {W(mx.x, mn.y), c, {u1, v0}, 0});
  }
  self.DrawQuads(quads, cam.viewProj, true);
}

void RenderPipeline::Impl::DrawParticles(RenderPipeline& self, const Camera& camera) {
  const int mask = camera.cullingMask();
  for (ParticleSystem* ps : RenderRegistry::particleSystems()) {
    if (ps->particles().empty() || ps->drawnByCanvas() || !InMask(mask, ps->gameObject().layer())) continue;
    Sprite* s = ps->particleSprite();
    Material* mat = ps->sharedMaterial();
    Texture2D* tex = mat->mainTexture();
    // A sprite sheet as the material's texture (the default material takes the built-in one)
    // still gives each particle only its own sprite.
    Rect uv = s && (!tex || tex == s->texture()) ? s->uvRect() : Rect(0, 0, 1, 1);
    if (!tex && s) tex = s->texture();
    Color tint = mat->color();
    const bool world = ps->simulationSpace == ParticleSystemSimulationSpace::World;
    const Transform& t = ps->transform();
    quads.Clear();
    for (const auto& p : ps->particles()) {
      float life = Mathf::Clamp01(p.age / p.lifetime);
      float size = p.size * Mathf::Lerp(ps->sizeOverLifetimeStart, ps->sizeOverLifetimeEnd, life) * 0.5f;
      Color c = p.color * Color::Lerp(ps->colorOverLifetimeStart, ps->colorOverLifetimeEnd, life) * tint;
      Vector3 center = world ? p.position : t.TransformPoint(p.position);
      float a = p.rotation * Mathf::Deg2Rad;
      Vector3 r = (cam.right * std::cos(a) + cam.up * std::sin(a)) * size;
      Vector3 u = (cam.up * std::cos(a) - cam.right * std::sin(a)) * size;
      Color32 c32(c);
      quads.AddQuad(tex, {center - r - u, c32, {uv.xMin(), uv.yMin()}, 0}, {center - r + u, c32, {uv.xMin(), uv.yMax()}, 0},
                    {center + r + u, c32, {uv.xMax(), uv.yMax()}, 0}, {center + r - u, c32, {uv.xMax(), uv.yMin()}, 0});
    }
    self.DrawQuads(quads, cam.viewProj, true, mat->srcBlend(), mat->dstBlend());
  }
}

void RenderPipeline::DrawQuads(const QuadBatch& batch, const Matrix4x4& mvp, bool depthTest, BlendMode src,
                               BlendMode dst) {
  GpuDevice* dev = GpuDevice::Current();
  if (!dev || batch.empty()) return;
  glBindVertexArray(dev->quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, dev->quadVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(QuadVertex)),
               batch.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint32_t)),
               batch.indices.data(), GL_STREAM_DRAW);
  for (detail::Program* p : {&dev->quads, &dev->text}) {
    if (p == &dev->text && !batch.hasText) continue;
    glUseProgram(p->id);
    glUniformMatrix4fv(p->U("uMVP"), 1, GL_FALSE, mvp.data());
  }
  SetBlend(src, dst);
  if (depthTest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (batch.hasText) {
    // Only text needs the font; binding it otherwise would load the fonts for nothing.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, dev->Texture(&Font::atlas()));
  }
  glActiveTexture(GL_TEXTURE0);
  bool textBound = batch.hasText;  // the program used last above
  for (const auto& cmd : batch.commands) {
    if (cmd.text != textBound) {
      glUseProgram(cmd.text ? dev->text.id : dev->quads.id);
      textBound = cmd.text;
    }
    if (!cmd.text) glBindTexture(GL_TEXTURE_2D, dev->Texture(cmd.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(cmd.indexCount / 3);
  }
  glBindVertexArray(0);
}

void RenderPipeline::Render() {
  GpuDevice* dev = GpuDevice::Current();
  if (!dev || !dev->ok()) return;
  stats_ = RenderStats();
  frameWidth_ = std::max(1, Screen::width());
  frameHeight_ = std::max(1, Screen::height());

  Impl& m = *impl_;
  m.cameras = RenderRegistry::cameras();
  std::stable_sort(m.cameras.begin(), m.cameras.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  struct PixelRect {
    int x, y, w, h;
  };
  auto rectOf = [](const Camera& camera) {
    Rect pr = camera.pixelRect();
    return PixelRect{static_cast<int>(pr.x + 0.5f), static_cast<int>(pr.y + 0.5f), static_cast<int>(pr.width + 0.5f),
                     static_cast<int>(pr.height + 0.5f)};
  };
  // The frame is cleared unless its first camera clears all of it (or its sky covers it).
  bool clearFrame = true;
  for (Camera* camera : m.cameras) {
    const PixelRect r = rectOf(*camera);
    if (r.w <= 0 || r.h <= 0) continue;
    const CameraClearFlags f = camera->clearFlags();
    clearFrame = !(r.x == 0 && r.y == 0 && r.w == frameWidth_ && r.h == frameHeight_ &&
                   (f == CameraClearFlags::Skybox || f == CameraClearFlags::SolidColor));
    break;
  }
  dev->BeginFrame(frameWidth_, frameHeight_, clearFrame);

  for (ParticleSystem* ps : RenderRegistry::particleSystems())
    ps->Simulate(ps->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());

  for (Camera* camera : m.cameras) {
    const auto [x, y, w, h] = rectOf(*camera);
    if (w <= 0 || h <= 0) continue;
    ++stats_.cameras;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    m.SetCameraState(*camera);
    m.cam.pixelsPerUnit = camera->orthographic()
                              ? h / (2.0f * std::max(camera->orthographicSize(), 1e-4f))
                              : h / (2.0f * std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad));
    m.Collect(*camera, Frustum(m.cam.viewProj.ToGlm()));
    Material* skyMaterial = camera->clearFlags() == CameraClearFlags::Skybox ? RenderSettings::skybox() : nullptr;
    Impl::SkyLook look{};
    Impl::SkyWay skyWay = Impl::SkyWay::Direct;
    if (skyMaterial) {
      look = m.LookOf(*skyMaterial, *camera, x, y, w, h);
      skyWay = m.ChooseSkyWay(*dev, look);
      m.skyLast = look;
      m.haveSkyLast = true;
    }
    switch (camera->clearFlags()) {
      case CameraClearFlags::Skybox: {
        // The sky covers every pixel that nothing else does; without a sky material the
        // background colour shows.
        Color c = camera->backgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(skyMaterial ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClearFlags::SolidColor: {
        Color c = camera->backgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    glDisable(GL_SCISSOR_TEST);
    if (skyMaterial && skyWay == Impl::SkyWay::Keep) {
      m.DrawSky(*dev, look, skyWay, stats_);
      dev->KeepSky(look);
    }
    m.DrawItems(*dev, m.opaque, stats_);
    // Otherwise the sky after the opaque geometry, at the far plane: only what shows of it is
    // shaded.
    if (skyMaterial && skyWay != Impl::SkyWay::Keep) m.DrawSky(*dev, look, skyWay, stats_);
    m.DrawItems(*dev, m.transparent, stats_);
    m.DrawSprites(*this, *camera);
    m.DrawParticles(*this, *camera);
    for (auto& e : P().world) e.pass(*this, *camera, m.cam.viewProj);
  }

  glViewport(0, 0, frameWidth_, frameHeight_);
  for (auto& e : P().overlays) e.pass(*this);
  dev->EndFrame();
}

}  // namespace engine
