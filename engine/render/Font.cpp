/*
 * Loads a font, renders a fixed character set into distance fields and packs them into an atlas
 * that both styles share. Font::Get builds a style on first request and keeps it; the constructor
 * checks the data, then fills the glyph table and the atlas pixels. Later calls look glyphs up in
 * that table, while kerning still reads the font data, which therefore stays in memory as long as
 * the font.
 */
#include "engine/render/Font.h"


#include <stb/stb_truetype.h>

#include "engine/assets/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kAtlasHeight = 1024;
constexpr float kPixelSize = 36.0f;
// Both the margin around each glyph and the reach of its distance field, which spread() reports.
constexpr int kPadding = 5;

// Order matters: glyphs are packed in this order, so if the atlas fills up it is the last ones
// that go missing.
std::vector<char32_t> Charset() {
  std::vector<char32_t> cs;
  for (char32_t c = 32; c < 127; ++c) cs.push_back(c);
  for (char32_t c = 160; c < 256; ++c) cs.push_back(c);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192,
                     0x2193, 0x2212, 0x221E, 0x2605, 0x2606, 0x2665, 0x2713, 0x2714, 0x2717})
    cs.push_back(c);
  return cs;
}

// stb_truetype trusts the file's table directory and reads wherever it points: a file cut
// short must be refused before it is handed over.
bool TablesInside(const std::vector<unsigned char>& d, std::size_t start) {
  // Font files are big-endian: bytes 0x01 0x02 read as 258.
  auto u16 = [&d](std::size_t at) { return std::size_t(d[at]) << 8 | d[at + 1]; };
  auto u32 = [&u16](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
  // A 12-byte header comes first, then 16 bytes per table. Both sizes are checked before the bytes
  // are read.
  if (d.size() < start + 12) return false;
  const std::size_t tables = u16(start + 4);
  if (d.size() < start + 12 + 16 * tables) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = start + 12 + 16 * i, offset = u32(entry + 8), length = u32(entry + 12);
    // Table offsets count from the beginning of the file, not from start. Subtracting instead of
    // adding keeps a huge length from wrapping past the check.
    if (offset > d.size() || length > d.size() - offset) return false;
  }
  return tables > 0;
}

bool ReadFontFile(FontStyle style, std::vector<unsigned char>& data) {
  const std::string file = std::string("fonts/") + (style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  // The game's font ships with its content, so every platform draws the same letters; a
  // content folder of a test's own may carry none.
  std::string bytes, error;
  if (!Assets::ReadContent(file, bytes, &error)) {
    auto shipped = Files::Join(Assets::ShippedContentRoot(), file);
    if (!shipped || !Files::Read(*shipped, bytes, error)) {
      Log::Error("font " + file + " cannot be read: " + error);
      return false;
    }
  }
  data.assign(bytes.begin(), bytes.end());
  return true;
}

struct Library {
  Texture2D atlas{kAtlasWidth, kAtlasHeight, TextureFormat::Alpha8, false};
  // The packing cursor and the height of the current row. The constructor takes them by reference,
  // so the second style continues where the first stopped.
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
  // A font that failed to load also fills its slot, so loading is not tried again; callers can
  // tell from loaded().
  if (!slot) {
    slot = std::make_unique<Font>(style, lib.atlas, lib.x, lib.y, lib.row);
    lib.atlas.Apply();
  }
  return *slot;
}

Texture2D& Font::atlas() {
  // Makes sure the normal glyphs are in the atlas before it is handed out. Bold ones are added
  // when that style is first requested.
  Get(FontStyle::Normal);
  return Lib().atlas;
}

float Font::spread() { return static_cast<float>(kPadding); }

Font::Font(FontStyle style, Texture2D& atlas, int& packX, int& packY, int& rowHeight) : info_(std::make_unique<Info>()) {
  // After an early return the font stays usable but empty: metrics are zero, GetGlyph returns a
  // blank glyph and Kerning returns 0.
  if (!ReadFontFile(style, data_)) return;
  const int offset = data_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data_.data(), 0) : -1;
  if (offset < 0 || !TablesInside(data_, static_cast<std::size_t>(offset)) ||
      !stbtt_InitFont(&info_->font, data_.data(), offset)) {
    Log::Error("font data cannot be read (not a font, or cut short)");
    data_.clear();
    return;
  }
  // Scales the font so that ascent minus descent comes to 36 pixels.
  scale_ = stbtt_ScaleForPixelHeight(&info_->font, kPixelSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &asc, &desc, &gap);
  pixelSize_ = kPixelSize;
  ascent_ = asc * scale_;
  descent_ = desc * scale_;
  lineGap_ = gap * scale_;
  auto& pixels = atlas.rawData();
  // The outline is stored as 128 and each pixel of distance changes that by 25.6, so the value
  // reaches 0 five pixels outside.
  const float onEdge = 128.0f, distScale = 128.0f / kPadding;
  for (char32_t cp : Charset()) {
    int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
    // Index 0 means the font lacks the character. Space is kept regardless, because text needs its
    // advance.
    if (index == 0 && cp != U' ') continue;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &adv, &lsb);
    Glyph g;
    g.advance = adv * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info_->font, scale_, index, kPadding, static_cast<unsigned char>(onEdge),
                                           distScale, &w, &h, &xoff, &yoff);
    // Null for a glyph without an outline, such as space, which keeps its advance and an empty
    // quad.
    if (sdf) {
      // Shelf packing: glyphs are similar in height, so rows waste little.
      if (packX + w + 1 > kAtlasWidth) {
        // Starts a new row above the tallest glyph of the last one. The spare pixel between
        // neighbours keeps filtering from mixing them.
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
      // stb_truetype measures yoff downwards from the baseline and the quad has Y up: yoff -26
      // with height 31 gives y1 = 26 and y0 = -5.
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

// Defined here because unique_ptr needs the complete Info type to delete it.
Font::~Font() = default;

const Glyph& Font::GetGlyph(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? missing_ : it->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
  // Without a loaded font info_ was not set up, so stb_truetype must not be called with it.
  if (!loaded_) return 0.0f;
  return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right)) * scale_;
}

}  // namespace engine
