#include "engine/render/Font.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <stb/stb_truetype.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kAtlasHeight = 1024;
constexpr float kPixelSize = 36.0f;
constexpr int kPadding = 5;

std::vector<char32_t> Charset() {
  std::vector<char32_t> cs;
  for (char32_t c = 32; c < 127; ++c) cs.push_back(c);
  for (char32_t c = 160; c < 256; ++c) cs.push_back(c);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192,
                     0x2193, 0x2212, 0x221E, 0x2605, 0x2606, 0x2665, 0x2713, 0x2714, 0x2717})
    cs.push_back(c);
  return cs;
}

std::vector<unsigned char> ReadFontFile(FontStyle style) {
  const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  // The game's font ships with its content, so every platform draws the same letters; a
  // content folder of a test's own may carry none.
  for (const std::string& root : {Assets::ContentRoot(), Assets::ShippedContentRoot()}) {
    std::ifstream in(root + "/fonts/" + file, std::ios::binary);
    if (in) return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }
  Log::Error(std::string("font ") + file + " not found in the content's fonts/ folder");
  return {};
}

struct Library {
  Texture2D atlas{kAtlasWidth, kAtlasHeight, TextureFormat::Alpha8, false};
  int x = 0, y = 0, row = 0;
  std::unique_ptr<Font> normal, bold;
  Library() { atlas.SetName("FontAtlas"); atlas.SetWrapMode(TextureWrapMode::Clamp); }
};

Library& Lib() {
  static Library lib;
  return lib;
}

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

Font& Font::Get(FontStyle style) {
  Library& lib = Lib();
  auto& slot = style == FontStyle::Bold ? lib.bold : lib.normal;
  if (!slot) {
    slot = std::make_unique<Font>(style, lib.atlas, lib.x, lib.y, lib.row);
    lib.atlas.Apply();
  }
  return *slot;
}

Texture2D& Font::atlas() {
  Get(FontStyle::Normal);
  return Lib().atlas;
}

float Font::spread() { return static_cast<float>(kPadding); }

Font::Font(FontStyle style, Texture2D& atlas, int& packX, int& packY, int& rowHeight) : info_(std::make_unique<Info>()) {
  data_ = ReadFontFile(style);
  if (data_.empty() || !stbtt_InitFont(&info_->font, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    if (!data_.empty()) Log::Error("font data cannot be read");
    return;
  }
  scale_ = stbtt_ScaleForPixelHeight(&info_->font, kPixelSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &asc, &desc, &gap);
  pixelSize_ = kPixelSize;
  ascent_ = asc * scale_;
  descent_ = desc * scale_;
  lineGap_ = gap * scale_;
  auto& pixels = atlas.rawData();
  const float onEdge = 128.0f, distScale = 128.0f / kPadding;
  for (char32_t cp : Charset()) {
    int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
    if (index == 0 && cp != U' ') continue;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &adv, &lsb);
    Glyph g;
    g.advance = adv * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info_->font, scale_, index, kPadding, static_cast<unsigned char>(onEdge),
                                           distScale, &w, &h, &xoff, &yoff);
    if (sdf) {
      // Shelf packing: glyphs are similar in height, so rows waste little.
      if (packX + w + 1 > kAtlasWidth) {
        packX = 0;
        packY += rowHeight + 1;
        rowHeight = 0;
      }
      if (packY + h + 1 > kAtlasHeight) {
        stbtt_FreeSDF(sdf, nullptr);
        Log::Warning("font atlas full; some glyphs are missing");
        break;
      }
      // The bitmap has its top row first; the atlas keeps the bottom row first.
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
          pixels[static_cast<std::size_t>(packY + (h - 1 - row)) * kAtlasWidth + packX + col] = sdf[row * w + col];
      stbtt_FreeSDF(sdf, nullptr);
      g.x0 = static_cast<float>(xoff);
      g.x1 = static_cast<float>(xoff + w);
      g.y1 = static_cast<float>(-yoff);
      g.y0 = static_cast<float>(-(yoff + h));
      g.u0 = static_cast<float>(packX) / kAtlasWidth;
      g.u1 = static_cast<float>(packX + w) / kAtlasWidth;
      g.v0 = static_cast<float>(packY) / kAtlasHeight;
      g.v1 = static_cast<float>(packY + h) / kAtlasHeight;
      packX += w + 1;
      rowHeight = std::max(rowHeight, h);
    }
    glyphs_[cp] = g;
  }
  if (auto it = glyphs_.find(U'?'); it != glyphs_.end()) missing_ = it->second;
  loaded_ = true;
}

Font::~Font() = default;

const Glyph& Font::GetGlyph(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? missing_ : it->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
  if (!loaded_) return 0.0f;
  return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right)) * scale_;
}

}  // namespace engine
