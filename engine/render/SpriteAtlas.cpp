#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr int kCell = 128;
constexpr int kCellsPerRow = 8;
constexpr int kRows = 4;
constexpr int kAtlasWidth = kCell * kCellsPerRow;
constexpr int kAtlasHeight = kCell * kRows;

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
  float x = py, y = px;  // the apex of the upright triangle turned onto +x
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

// The band of a circle of radius r around (cx, cy), w thick on each side.
float SdRing(float px, float py, float cx, float cy, float r, float w) { return std::abs(Length(px - cx, py - cy) - r) - w; }

// Icon shapes in pixels from the cell centre (y up); negative inside.
float SdHand(float x, float y) {
  float finger = SdRoundBox(x + 8.0f, y - 16.0f, 11.0f, 36.0f, 11.0f);
  float palm = SdRoundBox(x - 6.0f, y + 28.0f, 30.0f, 24.0f, 14.0f);
  float knuckles = std::min(SdRoundBox(x - 14.0f, y + 2.0f, 10.0f, 16.0f, 10.0f), SdRoundBox(x - 32.0f, y + 6.0f, 9.0f, 14.0f, 9.0f));
  float thumb = SdSegment(x, y, -30.0f, -34.0f, -44.0f, -12.0f) - 10.0f;
  return std::min({finger, palm, knuckles, thumb});
}

float SdLock(float x, float y) {
  float shackle = std::max(SdRing(x, y, 0.0f, 12.0f, 24.0f, 7.0f), -(y - 12.0f));
  float legs = std::min(SdSegment(x, y, -24.0f, 12.0f, -24.0f, -4.0f), SdSegment(x, y, 24.0f, 12.0f, 24.0f, -4.0f)) - 7.0f;
  float body = SdRoundBox(x, y + 24.0f, 40.0f, 30.0f, 8.0f);
  float keyhole = std::min(Length(x, y + 18.0f) - 8.0f, SdRoundBox(x, y + 30.0f, 3.5f, 10.0f, 2.0f));
  return std::min({shackle, legs, std::max(body, -keyhole)});
}

float SdSpeaker(float x, float y) {
  float box = SdRoundBox(x + 34.0f, y, 12.0f, 16.0f, 3.0f);
  // The cone widens to the right: |y| below a line rising from the box.
  float cone = std::max({std::abs(y) - (16.0f + (x + 22.0f) * 1.1f), x - 4.0f, -(x + 24.0f)});
  float waves = 1e9f;
  for (float r : {22.0f, 40.0f}) waves = std::min(waves, std::max(SdRing(x, y, 4.0f, 0.0f, r, 5.0f), std::abs(y) - (x - 4.0f) * 0.9f));
  return std::min({box, cone, waves});
}

float SdNote(float x, float y) {
  float heads = std::min(Length((x + 26.0f) / 1.25f, y + 30.0f) - 13.0f, Length((x - 30.0f) / 1.25f, y + 20.0f) - 13.0f);
  float stems = std::min(SdRoundBox(x + 11.0f, y - 6.0f, 4.0f, 36.0f, 1.0f), SdRoundBox(x - 45.0f, y - 14.0f, 4.0f, 36.0f, 1.0f));
  float beam = SdSegment(x, y, -11.0f, 40.0f, 45.0f, 48.0f) - 8.0f;
  return std::min({heads, stems, beam});
}

float SdVibration(float x, float y) {
  float phone = std::abs(SdRoundBox(x, y, 22.0f, 38.0f, 8.0f)) - 4.5f;
  float lines = 1e9f;
  for (float side : {-1.0f, 1.0f}) {
    lines = std::min(lines, SdSegment(x, y, side * 36.0f, -18.0f, side * 36.0f, 18.0f) - 4.0f);
    lines = std::min(lines, SdSegment(x, y, side * 48.0f, -10.0f, side * 48.0f, 10.0f) - 4.0f);
  }
  return std::min(phone, lines);
}

// The shape struck through from upper left to lower right, with a gap cut around the stroke.
float StruckThrough(float shape, float x, float y) {
  float stroke = SdSegment(x, y, -46.0f, 46.0f, 46.0f, -46.0f);
  return std::min(std::max(shape, -(stroke - 12.0f)), stroke - 6.0f);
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
  texture_ = std::make_unique<Texture2D>(kAtlasWidth, kAtlasHeight, TextureFormat::RGBA32, false);
  texture_->SetName("SpriteAtlas");
  texture_->SetWrapMode(TextureWrapMode::Clamp);
  int next = 0;

  // Coverage from a signed distance in pixels, one pixel of antialiasing.
  auto cover = [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); };
  using Shader = std::function<Color(float x, float y)>;  // x, y in pixels from the cell centre
  // `part`, when given, is the sprite's rectangle inside its cell, in pixels from the cell's corner.
  auto draw = [&](const char* key, const Shader& shade, Vector4 border = {}, float inset = 0.0f, Rect part = {}) {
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
    if (part.width > 0) r = Rect(static_cast<float>(c.col * kCell) + part.x, static_cast<float>(c.row * kCell) + part.y,
                                 part.width, part.height);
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
  // The upper half of a disc, twice as wide as high, its centre on the bottom edge: dials and
  // gauges, filled radially. The disc goes on below the edge so that filtering keeps it sharp.
  const float half = kCell * 0.5f - 2.0f;
  draw("HalfDisc", [&](float x, float y) { return white(cover(Length(x, y + half * 0.5f) - half)); }, {}, 0.0f,
       Rect(2.0f, kCell * 0.5f - half * 0.5f, 2.0f * half, half));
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
  // A face: a warm disc with dark eyes and a mouth that curves up (smile) or down (sad).
  auto face = [&](bool smile) {
    return [&, smile](float x, float y) {
      const Color skin(1.0f, 0.80f, 0.20f), rim(0.93f, 0.60f, 0.10f), ink(0.35f, 0.20f, 0.06f);
      float d = Length(x, y);
      Color c = Color::Lerp(skin, rim, std::clamp(d - (R - 6.0f) + 0.5f, 0.0f, 1.0f));
      float eyes = std::min(Length((x + 20.0f) / 0.75f, y - 14.0f), Length((x - 20.0f) / 0.75f, y - 14.0f)) - 8.0f;
      float mouth = smile ? std::max(SdRing(x, y, 0.0f, 4.0f, 32.0f, 5.0f), y + 6.0f)
                          : std::max(SdRing(x, y, 0.0f, -50.0f, 32.0f, 5.0f), -(y + 30.0f));
      c = Color::Lerp(c, ink, cover(std::min(eyes, mouth)));
      c.a = cover(d - R);
      return c;
    };
  };
  draw("Smile", face(true));
  draw("Sad", face(false));
  // White with a dark outline, so that the guide's hand shows over any sky.
  draw("Hand", [&](float x, float y) {
    float d = SdHand(x, y);
    Color c = Color::Lerp(Color(0.15f, 0.15f, 0.2f), Color::white, cover(d + 5.0f));
    c.a = cover(d);
    return c;
  });
  draw("Lock", [&](float x, float y) { return white(cover(SdLock(x, y))); });
  draw("Sound", [&](float x, float y) { return white(cover(SdSpeaker(x, y))); });
  draw("SoundOff", [&](float x, float y) { return white(cover(StruckThrough(SdSpeaker(x, y), x, y))); });
  draw("Music", [&](float x, float y) { return white(cover(SdNote(x, y))); });
  draw("MusicOff", [&](float x, float y) { return white(cover(StruckThrough(SdNote(x, y), x, y))); });
  draw("Vibration", [&](float x, float y) { return white(cover(SdVibration(x, y))); });
  draw("VibrationOff", [&](float x, float y) { return white(cover(StruckThrough(SdVibration(x, y), x, y))); });
  draw("Arrow", [&](float x, float y) {
    float shaft = SdRoundBox(x + 12.0f, y, 30.0f, 11.0f, 4.0f);
    float head = SdTriangle(x - 22.0f, y, 30.0f);
    return white(cover(std::min(shaft, head)));
  });
  // A paper strip, twice as long as it is wide, for confetti.
  draw("Confetti", [&](float x, float y) { return white(cover(SdRoundBox(x, y, R, R * 0.5f, 6.0f))); });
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
