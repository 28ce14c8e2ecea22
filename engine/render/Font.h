#pragma once
// DejaVu Sans and DejaVu Sans Bold, rasterised once with stb_truetype as signed distance fields
// into one shared alpha atlas, so that text stays crisp at any size and every label draws in
// the same batch as the code-drawn sprites. Metrics are in atlas pixels (pixelSize() to the em);
// a label scales them by its font size. Works headless: layout needs no GL.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1 };

struct Glyph {
  float advance = 0.0f;
  // The quad from the pen position on the baseline, Y up, in atlas pixels.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Its place in the atlas, in texture coordinates.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class Font {
 public:
  static Font& Get(FontStyle style = FontStyle::Normal);
  // The atlas both styles share (alpha: distance to the outline, 0.5 on the edge).
  static Texture2D& atlas();
  // How far, in atlas pixels, the distance field reaches on each side of an outline.
  static float spread();

  bool loaded() const { return loaded_; }
  float pixelSize() const { return pixelSize_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // The glyph of a code point; the '?' glyph for one the font or atlas lacks.
  const Glyph& GetGlyph(char32_t codepoint) const;
  bool HasGlyph(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
  float Kerning(char32_t left, char32_t right) const;

  Font(FontStyle style, Texture2D& atlas, int& packX, int& packY, int& rowHeight);
  ~Font();

 private:
  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<unsigned char> data_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  Glyph missing_;
  float pixelSize_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0, scale_ = 0;
  bool loaded_ = false;
};

}  // namespace engine
