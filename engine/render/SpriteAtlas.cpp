#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr int kCell = 128;
constexpr int kCellsPerRow = 4;
constexpr int kAtlasSize = kCell * kCellsPerRow;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float SdRoundBox(float px, float py, float hx, float hy, float r) {
  float qx = std::abs(px) - hx + r, qy = std::abs(py) - hy + r;
  float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdSegment(float px, float py, float ax, float ay, float bx, float by) {
  float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
  float h = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
  return Length(pax - bax * h, pay - bay * h);
}

// A regular five-pointed star (after Inigo Quilez's sdStar5).
float SdStar5(float px, float py, float r, float rf) {
  const float k1x = 0.809016994f, k1y = -0.587785252f;
  const float k2x = -k1x, k2y = k1y;
  px = std::abs(px);
  float d1 = std::max(k1x * px + k1y * py, 0.0f);
  px -= 2.0f * d1 * k1x;
  py -= 2.0f * d1 * k1y;
  float d2 = std::max(k2x * px + k2y * py, 0.0f);
  px -= 2.0f * d2 * k2x;
  py -= 2.0f * d2 * k2y;
  px = std::abs(px);
  py -= r;
  float bax = -k1y * rf, bay = k1x * rf - 1.0f;
  float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, r);
  float dx = px - bax * h, dy = py - bay * h;
  float s = (py * bax - px * bay) > 0 ? 1.0f : -1.0f;
  return Length(dx, dy) * s;
}

float SdHeart(float px, float py) {
  // Unit-sized heart, point down at y = 0, lobes around y = 0.75.
  px = std::abs(px);
  if (py + px > 1.0f) return Length(px - 0.25f, py - 0.75f) - std::sqrt(2.0f) / 4.0f;
  float a = Length(px, py - 1.0f);
  float m = 0.5f * std::max(px + py, 0.0f);
  float b = Length(px - m, py - m);
  return std::sqrt(std::min(a * a, b * b)) * ((px - py) < 0 ? -1.0f : 1.0f);
}

float SdTriangle(float px, float py, float r) {
  // Equilateral, pointing right, centred.
  const float k = std::sqrt(3.0f);
  float x = py, y = -px;  // rotate so the apex points along +x
  x = std::abs(x) - r;
  y = y + r / k;
  if (x + k * y > 0.0f) {
    float nx = (x - k * y) / 2.0f, ny = (-k * x - y) / 2.0f;
    x = nx;
    y = ny;
  }
  x -= std::clamp(x, -2.0f * r, 0.0f);
  return -Length(x, y) * (y < 0 ? -1.0f : 1.0f);
}

struct Cell {
  int col, row;
};

}  // namespace

SpriteAtlas& SpriteAtlas::Builtin() {
  static SpriteAtlas atlas;
  return atlas;
}

SpriteAtlas::SpriteAtlas() {
  texture_ = std::make_unique<Texture2D>(kAtlasSize, kAtlasSize, TextureFormat::RGBA32, false);
  texture_->SetName("SpriteAtlas");
  texture_->SetWrapMode(TextureWrapMode::Clamp);
  int next = 0;

  // Coverage from a signed distance in pixels, one pixel of antialiasing.
  auto cover = [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); };
  using Shader = std::function<Color(float x, float y)>;  // x, y in pixels from the cell centre
  auto draw = [&](const char* key, const Shader& shade, Vector4 border = {}, float inset = 0.0f) {
    Cell c{next % kCellsPerRow, next / kCellsPerRow};
    ++next;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        float px = x + 0.5f - kCell * 0.5f, py = y + 0.5f - kCell * 0.5f;
        Color col = shade(px, py);
        // Store straight alpha, but keep the colour of transparent pixels so that filtering
        // at edges does not darken.
        texture_->SetPixel(c.col * kCell + x, c.row * kCell + y, col);
      }
    Rect r(static_cast<float>(c.col * kCell) + inset, static_cast<float>(c.row * kCell) + inset, kCell - 2 * inset,
           kCell - 2 * inset);
    auto sprite = Sprite::Create(*texture_, r, {0.5f, 0.5f}, 100.0f, border);
    sprite->SetName(key);
    sprites_.emplace(key, std::move(sprite));
  };
  auto white = [](float a) { return Color(1, 1, 1, a); };
  const float R = kCell * 0.5f - 2.0f;  // shapes keep a two-pixel margin against bleeding

  draw("White", [&](float, float) { return Color::white; }, {}, 8.0f);
  draw("RoundedRect", [&](float x, float y) { return white(cover(SdRoundBox(x, y, R, R, 36.0f))); },
       {44, 44, 44, 44}, 0.0f);
  draw("Pill", [&](float x, float y) { return white(cover(SdRoundBox(x, y, R, R, R))); }, {63, 63, 63, 63}, 0.0f);
  draw("Circle", [&](float x, float y) { return white(cover(Length(x, y) - R)); });
  draw("SoftCircle", [&](float x, float y) {
    float t = std::clamp(1.0f - Length(x, y) / R, 0.0f, 1.0f);
    return white(t * t * (3.0f - 2.0f * t));
  });
  draw("Ring", [&](float x, float y) { return white(cover(std::abs(Length(x, y) - (R - 9.0f)) - 9.0f)); });
  draw("Coin", [&](float x, float y) {
    float d = Length(x, y);
    Color rim(0.85f, 0.55f, 0.08f), face(1.0f, 0.80f, 0.18f), shine(1.0f, 0.93f, 0.55f);
    Color c = Color::Lerp(face, rim, std::clamp((d - (R - 14.0f)) + 0.5f, 0.0f, 1.0f));
    // A soft highlight towards the upper left, and an inner ring.
    float h = std::clamp(1.0f - Length(x + 18.0f, y - 18.0f) / 40.0f, 0.0f, 1.0f);
    c = Color::Lerp(c, shine, h * 0.6f * (d < R - 14.0f ? 1.0f : 0.0f));
    float ring = cover(std::abs(d - (R - 26.0f)) - 3.0f);
    c = Color::Lerp(c, rim, ring * 0.6f);
    c.a = cover(d - R);
    return c;
  });
  draw("Star", [&](float x, float y) { return white(cover(SdStar5(x, y + 4.0f, R, 0.45f) - 2.0f)); });
  draw("Heart", [&](float x, float y) {
    const float s = 2.0f * R * 0.8f;
    return white(cover(SdHeart(x / s, (y + s * 0.55f) / s) * s));
  });
  draw("Play", [&](float x, float y) { return white(cover(SdTriangle(x + 8.0f, y, R * 0.8f) - 6.0f)); });
  draw("Check", [&](float x, float y) {
    float d = std::min(SdSegment(x, y, -38, 2, -10, -28), SdSegment(x, y, -10, -28, 40, 30));
    return white(cover(d - 11.0f));
  });
  draw("Cross", [&](float x, float y) {
    float d = std::min(SdSegment(x, y, -34, -34, 34, 34), SdSegment(x, y, -34, 34, 34, -34));
    return white(cover(d - 11.0f));
  });
  draw("Gear", [&](float x, float y) {
    float d = Length(x, y), a = std::atan2(y, x);
    float teeth = 0.5f + 0.5f * std::cos(a * 8.0f);
    float outer = d - (R * 0.78f + R * 0.16f * std::clamp(teeth * 2.0f - 0.5f, 0.0f, 1.0f));
    return white(cover(std::max(outer, -(d - R * 0.32f))));
  });
  draw("Arrow", [&](float x, float y) {
    float shaft = SdRoundBox(x + 12.0f, y, 30.0f, 11.0f, 4.0f);
    float head = SdTriangle(x - 22.0f, y, 30.0f);
    return white(cover(std::min(shaft, head)));
  });
  texture_->Apply();
}

Sprite* SpriteAtlas::Get(std::string_view key) const {
  auto it = sprites_.find(key);
  return it == sprites_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SpriteAtlas::keys() const {
  std::vector<std::string> out;
  for (auto& [k, v] : sprites_) out.push_back(k);
  return out;
}

}  // namespace engine
