#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/assets/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format), mipChain_(mipChain) {
  // The format's enum value doubles as its bytes per pixel, here and in the pixel indexing. The
  // cast comes first so that the product is computed in size_t, not int.
  data_.assign(static_cast<std::size_t>(width_) * height_ * static_cast<int>(format_), 0);
}

Color Texture2D::GetPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return Color::clear;
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const int bpp = static_cast<int>(format_);
  const std::uint8_t* p = &Pixels()[(static_cast<std::size_t>(y) * width_ + x) * bpp];
  if (format_ == TextureFormat::Alpha8) return Color(1, 1, 1, p[0] / 255.0f);
  return Color(Color32(p[0], p[1], p[2], p[3]));
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const int bpp = static_cast<int>(format_);
  std::uint8_t* p = &Pixels()[(static_cast<std::size_t>(y) * width_ + x) * bpp];
  Color32 b(c);
  if (format_ == TextureFormat::Alpha8) {
    p[0] = b.a;
  } else {
    p[0] = b.r;
    p[1] = b.g;
    p[2] = b.b;
    p[3] = b.a;
  }
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  const std::size_t n = std::min(pixels.size(), static_cast<std::size_t>(width_) * height_);
  Pixels();
  for (std::size_t i = 0; i < n; ++i) {
    if (format_ == TextureFormat::Alpha8) {
      data_[i] = pixels[i].a;
    } else {
      std::memcpy(&data_[i * 4], &pixels[i], 4);
    }
  }
}

void Texture2D::Fill(const Color& c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

bool Texture2D::LoadImageFile(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Files store the top row first; the engine keeps the bottom row first.
  std::string bytes, error;
  if (!Files::Read(path, bytes, error)) {
    Log::Error("cannot read image " + path + ": " + error);
    return false;
  }
  if (sDecodeOnUse) {
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n)) {
      Log::Error("cannot decode image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
      return false;
    }
    width_ = w;
    height_ = h;
    format_ = TextureFormat::RGBA32;
    data_.clear();
    encoded_ = std::move(bytes);
    encodedPath_ = path;
    ++version_;
    return true;
  }
  stbi_set_flip_vertically_on_load_thread(1);
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n, 4),
      &stbi_image_free);
  stbi_set_flip_vertically_on_load_thread(0);
  if (!pixels) {
    Log::Error("cannot decode image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    return false;
  }
  width_ = w;
  height_ = h;
  format_ = TextureFormat::RGBA32;
  data_.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * h * 4);
  std::string().swap(encoded_);
  ++version_;
  return true;
}

std::vector<std::uint8_t>& Texture2D::Pixels() const {
  if (encoded_.empty()) return data_;
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load_thread(1);
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded_.data()), static_cast<int>(encoded_.size()), &w, &h, &n, 4),
      &stbi_image_free);
  stbi_set_flip_vertically_on_load_thread(0);
  const std::size_t size = static_cast<std::size_t>(width_) * height_ * 4;
  if (pixels && w == width_ && h == height_) {
    data_.assign(pixels.get(), pixels.get() + size);
  } else {
    Log::Error("cannot decode image " + encodedPath_ + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    data_.assign(size, 0);
  }
  std::string().swap(encoded_);
  std::string().swap(encodedPath_);
  return data_;
}

bool Texture2D::EncodeToPNGFile(const std::string& path) const {
  if (width_ == 0 || height_ == 0) return false;
  Pixels();
  stbi_flip_vertically_on_write(1);
  const int bpp = static_cast<int>(format_);
  int ok = stbi_write_png(path.c_str(), width_, height_, bpp, data_.data(), width_ * bpp);
  stbi_flip_vertically_on_write(0);
  return ok != 0;
}

Texture2D* Texture2D::whiteTexture() {
  static std::unique_ptr<Texture2D> white = [] {
    auto t = std::make_unique<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    t->SetName("White");
    t->Fill(Color::white);
    return t;
  }();
  return white.get();
}

Texture2D* Texture2D::Find(std::string_view key) {
  if (key.empty()) return nullptr;
  // "White" is also an atlas key; testing it first yields the small plain texture instead of the
  // whole atlas.
  if (key == "White" || key == "white") return whiteTexture();
  // The result is the whole shared atlas, not the shape's cell; the cell needs the sprite's
  // uvRect().
  if (Sprite* s = SpriteAtlas::Builtin().Get(key)) return s->texture();
  Object* obj = Assets::LoadObject(key);
  if (auto* t = dynamic_cast<Texture2D*>(obj)) return t;
  if (auto* s = dynamic_cast<Sprite*>(obj)) return s->texture();
  return nullptr;
}

namespace {

// PNG and JPEG files are sprites over their whole image; materials take their texture.
const bool imageLoadersRegistered = [] {
  auto load = [](const std::string& path) -> std::unique_ptr<Object> {
    auto tex = std::make_unique<Texture2D>();
    if (!tex->LoadImageFile(path)) return nullptr;
    return Sprite::CreateOwning(std::move(tex));
  };
  // Runs during static initialisation, as part of setting `imageLoadersRegistered`.
  Assets::RegisterLoader(".png", load);
  Assets::RegisterLoader(".jpg", load);
  return true;
}();

}  // namespace

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Texture2D)
