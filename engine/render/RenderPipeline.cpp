#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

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

// Only the buffers grow here, as two triangles sharing the a-c diagonal; the caller must then
// either record the indices with Use or take both back off.
void QuadBatch::Push(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  vertices.push_back(d);
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Clamps the vertices from first on to clipRect and moves their texture coordinates along. False
// means nothing is left to show and the caller must drop them; touching an edge from outside
// counts as nothing.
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
  // Two edges from the first corner span the map; a third corner in line with the first two can't
  // serve, so the search goes on until the cross product is clearly not 0.
  for (; j < n; ++j) {
    e2 = Vector2(v[j].position.x, v[j].position.y) - p0;
    det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) > 1e-6f) break;
  }
  const bool affine = j < n;
  // Copied before the loop, because it overwrites the very corners the map is taken from.
  const Vector2 uv0 = v[0].uv, du1 = v[1].uv - uv0, du2 = affine ? v[j].uv - uv0 : Vector2::zero;
  for (std::size_t i = 0; i < n; ++i) {
    Vector3& p = v[i].position;
    p.x = Mathf::Clamp(p.x, clipRect.xMin(), clipRect.xMax());
    p.y = Mathf::Clamp(p.y, clipRect.yMin(), clipRect.yMax());
    if (!affine) continue;
    const Vector2 d(p.x - p0.x, p.y - p0.y);
    // Solves d = e1 * s + e2 * t. For corners (0,0), (0,50), (100,50) with uv (0,0), (0,1), (1,1),
    // det is -5000; cutting the third at x = 50 gives s = t = 0.5 and uv (0.5, 1).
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

// The six planes come from the rows of the view-projection matrix: a point is inside when -w <= x,
// y, z <= w in clip space, so row 3 plus or minus another row is non-negative there. They are not
// normalised, which is enough for the sign tests in Visible.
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
      // Distance of the centre against the box's reach toward the plane. For x >= -1, plane (1, 0,
      // 0, 1), and half-width 1, a centre at -3 gives -2 + 1 < 0 and is culled, while -1.5 gives
      // 0.5 and stays. A box outside near a corner of the frustum may still pass.
      float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
      float r = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
      if (d + r < 0) return false;
    }
    return true;
  }
};

// Layers outside 0 to 31 have no bit in the mask and count as visible to every camera; the range
// test also keeps the shift valid.
bool InMask(int mask, int layer) { return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0; }

}  // namespace

EventToken RenderPipeline::AddOverlayPass(OverlayPass pass, int order) {
  EventToken t = ++nextPass_;
  overlays_.push_back({t, order, std::move(pass)});
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
  return t;
}

EventToken RenderPipeline::AddWorldPass(WorldPass pass) {
  EventToken t = ++nextPass_;
  world_.push_back({t, std::move(pass)});
  return t;
}

void RenderPipeline::RemovePass(EventToken token) {
  std::erase_if(overlays_, [&](const OverlayEntry& e) { return e.token == token; });
  std::erase_if(world_, [&](const WorldEntry& e) { return e.token == token; });
}

// ---- the pipeline ----

struct RenderPipeline::Impl {
  // One mesh to draw. instanceable is false when a property block changes more than the main
  // colour, since those values are uniforms and can't vary inside an instanced draw.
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
    Vector3 position, right, up, forward;
    float pixelsPerUnit = 1.0f;  // at distance 1 (perspective) or anywhere (orthographic)
  } cam;
  CameraLighting lighting;

  // How a camera's sky is drawn: worked out after the opaque geometry, where nothing covers it;
  // or, the second frame in a row with the same look, worked out over the whole viewport before
  // the geometry and kept; or, while the look stays, put back from the kept picture after the
  // opaque geometry, where nothing covers it.
  enum class SkyWay { Direct, Keep, Kept };
  SkyLook skyLast{};
  bool haveSkyLast = false;

  void SetCameraState(const Camera& camera);
  SkyLook LookOf(const Material& sky, const Camera& camera, int x, int y, int w, int h) const;
  SkyWay ChooseSkyWay(const RenderDevice& dev, const SkyLook& look) const;
  void DrawSky(RenderDevice& dev, const SkyLook& look, SkyWay way, RenderStats& stats);
  void Collect(const Camera& camera, const Frustum& frustum);
  void DrawItems(RenderDevice& dev, std::vector<Item>& items, RenderStats& stats);
  static MeshMaterial MaterialOf(const Material& m, const Renderer* overrides);
  void DrawSprites(RenderPipeline& self, const Camera& camera);
  void DrawParticles(RenderPipeline& self, const Camera& camera);
};

RenderPipeline::RenderPipeline() : impl_(std::make_unique<Impl>()) {}
RenderPipeline::~RenderPipeline() = default;

RenderPipeline& RenderPipeline::Current() { return Runtime::Current().GetSubsystem<RenderPipeline>(); }
bool RenderPipeline::HasContext() { return RenderDevice::Current() && RenderDevice::Current()->ok(); }

void RenderPipeline::Impl::SetCameraState(const Camera& camera) {
  CameraLighting& l = lighting;
  Light* sun = RenderSettings::sun();
  l.lightDir = sun ? sun->transform().forward() : Vector3(0.35f, -0.8f, 0.5f).normalized();
  l.lightColor = sun ? sun->color() * sun->intensity() : Color(0.6f, 0.58f, 0.55f);
  float ai = RenderSettings::ambientIntensity();
  l.ambientSky = RenderSettings::ambientSkyColor() * ai;
  l.ambientEquator = RenderSettings::ambientEquatorColor() * ai;
  l.ambientGround = RenderSettings::ambientGroundColor() * ai;
  if (RenderSettings::ambientMode() != AmbientMode::Trilight) l.ambientEquator = l.ambientGround = l.ambientSky;
  const Transform& ct = camera.transform();
  l.viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  l.position = cam.position = ct.position();
  cam.forward = ct.forward();
  cam.right = ct.right();
  cam.up = ct.up();
}

SkyLook RenderPipeline::Impl::LookOf(const Material& sky, const Camera& camera, int x, int y, int w, int h) const {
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

RenderPipeline::Impl::SkyWay RenderPipeline::Impl::ChooseSkyWay(const RenderDevice& dev, const SkyLook& look) const {
  if (dev.multisampled()) return SkyWay::Direct;
  if (dev.HasKeptSky(look)) return SkyWay::Kept;
  // Drawn first, the sky would show under opaque geometry that writes no depth, which the sky
  // drawn after it covers: such a frame keeps the usual order.
  for (const Item& item : opaque)
    if (!item.material->zWrite()) return SkyWay::Direct;
  if (haveSkyLast && look == skyLast) return SkyWay::Keep;
  return SkyWay::Direct;  // a view on the move
}

void RenderPipeline::Impl::DrawSky(RenderDevice& dev, const SkyLook& look, SkyWay way, RenderStats& stats) {
  if (way == SkyWay::Kept) dev.DrawKeptSky();
  else dev.DrawSky(look, way == SkyWay::Direct);
  ++stats.drawCalls;
  ++stats.triangles;
}

void RenderPipeline::Impl::Collect(const Camera& camera, const Frustum& frustum) {
  opaque.clear();
  transparent.clear();
  sprites.clear();
  const int mask = camera.cullingMask();
  for (SpriteRenderer* sr : RenderRegistry::spriteRenderers()) {
    if (!sr->sprite() || !InMask(mask, sr->gameObject().layer())) continue;
    float d = Vector3::Dot(sr->transform().position() - cam.position, cam.forward);
    sprites.emplace_back(d, sr);
  }
  for (MeshRenderer* mr : RenderRegistry::meshRenderers()) {
    if (!InMask(mask, mr->gameObject().layer())) continue;
    Renderer* r = mr;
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

MeshMaterial RenderPipeline::Impl::MaterialOf(const Material& m, const Renderer* overrides) {
  MeshMaterial out;
  out.lit = m.shader().kind() == ShaderKind::Lit;
  out.cutout = m.renderMode() == RenderMode::Cutout || m.IsKeywordEnabled("_ALPHATEST_ON");
  const std::string& texName = m.shader().mainTextureProperty();
  out.texture = m.mainTexture();
  out.emission = m.GetColor("_EmissionColor");
  out.smoothness = m.GetFloat("_Smoothness");
  if (overrides && overrides->HasPropertyBlock()) {
    const auto& b = overrides->propertyBlock();
    for (auto& [name, t] : b.textures())
      if (m.shader().Canonical(name) == texName) out.texture = t;
    for (auto& [name, c] : b.colors())
      if (m.shader().Canonical(name) == "_EmissionColor") out.emission = c;
    for (auto& [name, v] : b.floats())
      if (m.shader().Canonical(name) == "_Smoothness") out.smoothness = v;
  }
  out.src = m.srcBlend();
  out.dst = m.dstBlend();
  out.zWrite = m.zWrite();
  out.cull = m.cullMode();
  out.textureScale = m.mainTextureScale();
  out.textureOffset = m.mainTextureOffset();
  out.cutoff = out.cutout ? m.GetFloat("_Cutoff") : -1.0f;
  out.premultiply = m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
  return out;
}

void RenderPipeline::Impl::DrawItems(RenderDevice& dev, std::vector<Item>& items, RenderStats& stats) {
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
  dev.SetInstances(instanceData.data(), items.size());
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
      dev.SetMaterial(MaterialOf(*first.material, overrides));
      boundMaterial = first.material;
      boundOverrides = overrides;
    }
    const std::size_t count = j - i;
    stats.triangles += dev.DrawMesh(*first.mesh, i, count);
    ++stats.drawCalls;
    if (count > 1) ++stats.instancedDraws;
    stats.renderersDrawn += static_cast<int>(count);
    i = j;
  }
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
  self.DrawQuads(quads, lighting.viewProj, true);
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
    self.DrawQuads(quads, lighting.viewProj, true, mat->srcBlend(), mat->dstBlend());
  }
}

void RenderPipeline::DrawQuads(const QuadBatch& batch, const Matrix4x4& mvp, bool depthTest, BlendMode src,
                               BlendMode dst) {
  RenderDevice* dev = RenderDevice::Current();
  if (!dev || batch.empty()) return;
  dev->BeginQuads(batch, mvp, depthTest, src, dst);
  for (std::size_t i = 0; i < batch.commands.size(); ++i) {
    dev->DrawQuads(batch, i);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(batch.commands[i].indexCount / 3);
  }
}

void RenderPipeline::Render() {
  RenderDevice* dev = RenderDevice::Current();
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

  for (Camera* camera : m.cameras) {
    const auto [x, y, w, h] = rectOf(*camera);
    if (w <= 0 || h <= 0) continue;
    ++stats_.cameras;
    dev->SetViewport(x, y, w, h);
    m.SetCameraState(*camera);
    m.cam.pixelsPerUnit = camera->orthographic()
                              ? h / (2.0f * std::max(camera->orthographicSize(), 1e-4f))
                              : h / (2.0f * std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad));
    m.Collect(*camera, Frustum(m.lighting.viewProj.ToGlm()));
    Material* skyMaterial = camera->clearFlags() == CameraClearFlags::Skybox ? RenderSettings::skybox() : nullptr;
    SkyLook look{};
    Impl::SkyWay skyWay = Impl::SkyWay::Direct;
    if (skyMaterial) {
      look = m.LookOf(*skyMaterial, *camera, x, y, w, h);
      skyWay = m.ChooseSkyWay(*dev, look);
      m.skyLast = look;
      m.haveSkyLast = true;
    }
    const Color background = camera->backgroundColor();
    switch (camera->clearFlags()) {
      case CameraClearFlags::Skybox:
        // The sky covers every pixel that nothing else does; without a sky material the
        // background colour shows.
        dev->ClearRect(x, y, w, h, skyMaterial ? nullptr : &background, true);
        break;
      case CameraClearFlags::SolidColor:
        dev->ClearRect(x, y, w, h, &background, true);
        break;
      case CameraClearFlags::Depth:
        dev->ClearRect(x, y, w, h, nullptr, true);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    dev->SetCamera(m.lighting);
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
    for (auto& e : world_) e.pass(*this, *camera, m.lighting.viewProj);
  }

  dev->SetViewport(0, 0, frameWidth_, frameHeight_);
  for (auto& e : overlays_) e.pass(*this);
  dev->EndFrame();
}

}  // namespace engine
