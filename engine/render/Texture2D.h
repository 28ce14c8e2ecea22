#pragma once
// A 2D image in CPU memory (RGBA bytes, or one alpha byte per pixel for font atlases). Loaded
// from PNG files under content/ (the asset key of "art/Coin.png" is "Coin") or made in code.
// The renderer uploads it on first use and again after Apply().
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

enum class TextureFormat { RGBA32 = 4, Alpha8 = 1 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture2D : public Object {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipChain() const { return mipChain_; }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode m) { filterMode_ = m; ++version_; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode m) { wrapMode_ = m; ++version_; }

  // Pixels row by row from the bottom row up, as the usual engine has them.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  void SetPixels32(const std::vector<Color32>& pixels);
  void Fill(const Color& c);
  // Marks the pixels changed; the renderer uploads them before it next draws with them.
  void Apply() { ++version_; }
  const std::vector<std::uint8_t>& rawData() const { return Pixels(); }
  std::vector<std::uint8_t>& rawData() { return Pixels(); }
  std::uint64_t version() const { return version_; }

  // Decodes a PNG (or JPEG) file; false, with a log line, when it cannot.
  bool LoadImageFile(const std::string& path);
  // Where nothing is drawn (a headless run), files are only measured when they load, and
  // decoded the first time their pixels are read: most never are, and decoding every image
  // of the scenes is most of the time to a headless run's first frame.
  static void SetDecodeOnUse(bool onUse) { sDecodeOnUse = onUse; }
  // Writes the pixels as a PNG file.
  bool EncodeToPNGFile(const std::string& path) const;

  // A 4x4 opaque white texture, for materials without a texture.
  static Texture2D* whiteTexture();
  // A texture by asset key: a texture asset, or the texture of a sprite asset.
  static Texture2D* Find(std::string_view key);

 private:
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipChain_ = true;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  // The pixels, decoded from the file's bytes first if they are still waiting.
  std::vector<std::uint8_t>& Pixels() const;

  mutable std::vector<std::uint8_t> data_;
  mutable std::string encoded_;      // the file, while its decoding waits for a reader
  mutable std::string encodedPath_;  // for the error, should that decoding fail
  std::uint64_t version_ = 1;
  static inline bool sDecodeOnUse = false;
};

}  // namespace engine
