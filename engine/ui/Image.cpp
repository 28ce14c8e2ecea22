/*
 * Builds the quads and fans that draw a sprite in a UI rectangle. Populate gathers the matrix,
 * rectangle, texture area and colour into a Frame, narrows the rectangle if the aspect is to be
 * kept, then takes one path: nine-slice, full quad, straight fill or radial fill. Shapes are
 * worked out in the unit square, and Frame::At maps each point to both world position and texture
 * coordinate, so a partial fill crops the sprite instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct Frame {
  glm::mat4 m;
  Rect r;   // the drawn rectangle, local
  Rect uv;  // the sprite's texture rectangle
  Color32 color;
  const Texture2D* texture;

  // A vertex at normalised position (u, v) of the rectangle.
  QuadVertex At(float u, float v) const {
    float x = r.x + r.width * u, y = r.y + r.height * v;
    glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
    return {Vector3(p.x, p.y, p.z), color, {uv.x + uv.width * u, uv.y + uv.height * v}, 0.0f};
  }
  void Quad(QuadBatch& b, float u0, float v0, float u1, float v1) const {
    // Corners go round from bottom-left through top-left and top-right to bottom-right.
    b.AddQuad(texture, At(u0, v0), At(u0, v1), At(u1, v1), At(u1, v0));
  }
};

Vector2 Rotate(Vector2 d, float radians, bool clockwise) {
  float a = clockwise ? -radians : radians;
  float c = std::cos(a), s = std::sin(a);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// The point where a ray from `c` inside the unit square leaves it.
Vector2 Exit(Vector2 c, Vector2 d) {
  // Takes the nearest of the edges the ray is heading for; near-zero components are skipped to
  // avoid dividing by them. From (0.5, 0.5) along (1, 0), t is 0.5 and the exit is (1, 0.5).
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

// The swept part of the unit square as a fan around `c`: from `start`, turning by `angle`.
void RadialFan(const Frame& f, QuadBatch& b, Vector2 c, Vector2 start, float angle, bool clockwise) {
  // The outline needs each square corner the sweep passes, or the fan would cut across it. A
  // clockwise quarter turn from (0, -1) around the middle gives (0.5, 0), the corner (0, 0) at 45
  // degrees, then (0, 0.5).
  std::vector<std::pair<float, Vector2>> points;
  points.emplace_back(0.0f, Exit(c, start));
  const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Vector2& k : corners) {
    Vector2 v = k - c;
    // A corner that is the centre itself has no direction to measure.
    if (v.sqrMagnitude() < 1e-8f) continue;
    // The cross and dot products give the signed angle from start, which is then turned to the
    // sweep's direction and wrapped to 0 to 2 pi.
    float ccw = std::atan2(start.x * v.y - start.y * v.x, start.x * v.x + start.y * v.y);
    float a = clockwise ? -ccw : ccw;
    if (a < 0) a += 2.0f * Mathf::PI;
    if (a > 1e-5f && a < angle) points.emplace_back(a, k);
  }
  std::sort(points.begin(), points.end(), [](auto& x, auto& y) { return x.first < y.first; });
  // Added after the sort because every corner kept lies before the end angle.
  points.emplace_back(angle, Exit(c, Rotate(start, angle, clockwise)));
  std::vector<QuadVertex> fan;
  fan.push_back(f.At(c.x, c.y));
  for (auto& [a, p] : points) fan.push_back(f.At(p.x, p.y));
  b.AddFan(f.texture, fan);
}

}  // namespace

Sprite* Image::sprite() const {
  return ResolveAssetRef(sprite_, [](const std::string& key) { return Sprite::Find(key); });
}

void Image::SetNativeSize() {
  Sprite* s = sprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  // A 64 pixel wide sprite at 50 pixels per unit gets k = 2 and a width of 128.
  float k = 100.0f / s->pixelsPerUnit();
  rt->SetSizeDelta({s->rect().width * k, s->rect().height * k});
}

void Image::Populate(QuadBatch& batch) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Sprite* s = sprite();
  if (!s) s = SpriteAtlas::Builtin().Get("White");
  Frame f{transform().localToWorldMatrix(), rt->rect(), s->uvRect(), Color32(drawColor()), s->texture()};
  if (f.r.width <= 0 || f.r.height <= 0) return;
  if (preserveAspect_ && s->rect().height > 0 && type_ != Type::Sliced) {
    float aspect = s->rect().width / s->rect().height;
    if (f.r.width / f.r.height > aspect) {
      float w = f.r.height * aspect;
      // The pivot shares out the spare width: a square sprite in a 200x100 rectangle is drawn 100
      // wide, moved right by 50 at pivot 0.5.
      f.r.x += (f.r.width - w) * rt->pivot().x;
      f.r.width = w;
    } else {
      float h = f.r.width / aspect;
      f.r.y += (f.r.height - h) * rt->pivot().y;
      f.r.height = h;
    }
  }

  // A sliced image whose sprite has no border falls through to the single quad below.
  if (type_ == Type::Sliced && s->border() != Vector4()) {
    // Borders in canvas units: sprite pixels at the reference 100 pixels per unit.
    const Vector4 bpx = s->border();
    float k = 100.0f / s->pixelsPerUnit() / std::max(0.01f, pixelsPerUnitMultiplier_);
    float l = bpx.x * k, bo = bpx.y * k, ri = bpx.z * k, t = bpx.w * k;
    // A rectangle smaller than its borders shrinks them alike, keeping corners round.
    float sx = l + ri > f.r.width ? f.r.width / (l + ri) : 1.0f;
    // Borders of 30 and 30 in a height of 40 scale by 2/3 to 20 each, leaving no middle row.
    float sy = bo + t > f.r.height ? f.r.height / (bo + t) : 1.0f;
    l *= sx, ri *= sx, bo *= sy, t *= sy;
    float xs[4] = {0, l / f.r.width, 1 - ri / f.r.width, 1};
    float ys[4] = {0, bo / f.r.height, 1 - t / f.r.height, 1};
    float sw = s->rect().width, sh = s->rect().height;
    // Texture cuts come from the unscaled sprite borders while xs and ys use the drawn ones, so
    // corners keep their part of the sprite whatever the rectangle's size.
    float us[4] = {0, bpx.x / sw, 1 - bpx.z / sw, 1};
    float vs[4] = {0, bpx.y / sh, 1 - bpx.w / sh, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Skips cells without area, such as those of a zero border.
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
        auto V = [&](int a, int c) {
          QuadVertex q = f.At(xs[a], ys[c]);
          q.uv = {f.uv.x + f.uv.width * us[a], f.uv.y + f.uv.height * vs[c]};
          return q;
        };
        batch.AddQuad(f.texture, V(i, j), V(i, j + 1), V(i + 1, j + 1), V(i + 1, j));
      }
    return;
  }

  // Tiled images also take this path and are stretched, not repeated.
  if (type_ != Type::Filled || fillAmount_ >= 1.0f) {
    f.Quad(batch, 0, 0, 1, 1);
    return;
  }
  const float a = fillAmount_;
  if (a <= 0.0f) return;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      if (fillOrigin_ == 1) f.Quad(batch, 1 - a, 0, 1, 1);
      else f.Quad(batch, 0, 0, a, 1);
      break;
    case FillMethod::Vertical:
      if (fillOrigin_ == 1) f.Quad(batch, 0, 1 - a, 1, 1);
      else f.Quad(batch, 0, 0, 1, a);
      break;
    case FillMethod::Radial90: {
      // Around a corner: bottom-left, top-left, top-right, bottom-right.
      const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const Vector2 starts[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      int o = std::clamp(fillOrigin_, 0, 3);
      // A counter-clockwise sweep begins at the corner's other edge: for bottom-left, (0, 1)
      // becomes (1, 0), so both directions cover the same quarter when full.
      Vector2 start = fillClockwise_ ? starts[o] : Rotate(starts[o], Mathf::PI * 0.5f, true);
      RadialFan(f, batch, centres[o], start, a * Mathf::PI * 0.5f, fillClockwise_);
      break;
    }
    case FillMethod::Radial180: {
      // Around the middle of an edge: bottom, left, top, right.
      const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      const Vector2 starts[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
      int o = std::clamp(fillOrigin_, 0, 3);
      // Reversing the start along the edge keeps the sweep inside the square in either direction.
      Vector2 start = fillClockwise_ ? starts[o] : Vector2(-starts[o].x, -starts[o].y);
      RadialFan(f, batch, centres[o], start, a * Mathf::PI, fillClockwise_);
      break;
    }
    case FillMethod::Radial360:
    default: {
      const Vector2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      // Clamping keeps an out-of-range origin from a setter or scene file inside the table.
      RadialFan(f, batch, {0.5f, 0.5f}, starts[std::clamp(fillOrigin_, 0, 3)], a * 2.0f * Mathf::PI, fillClockwise_);
      break;
    }
  }
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Image)
