#pragma once
// Test support: a hidden window on SDL's offscreen driver (Mesa's EGL, no display needed),
// the path of a file beside the test executable, and reading back PNG pixels.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "engine/core/Log.h"
#include "engine/platform/sdl/Window.h"

namespace engine::testing {

// Mesa unloads its driver when the window's EGL display closes; the driver's own leaks would
// then show under the sanitizers with no module name, which no suppression can match. Keeping
// the GL libraries loaded until exit lets tools/lsan.supp name them.
inline void KeepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string name = info->dlpi_name ? info->dlpi_name : "";
        for (const char* part : {"dri", "gallium", "LLVM", "EGL", "GLES", "glapi", "epoxy"})
          if (name.find(part) != std::string::npos) {
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        return 0;
      },
      nullptr);
}

// `keepLastFrame`: a screenshot after Present (as the app takes one); otherwise frames are read
// between the frame and Present.
inline std::unique_ptr<Window> OpenOffscreenWindow(int width = 540, int height = 960, int msaa = 4,
                                                   bool keepLastFrame = false) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.vsync = false;
  o.msaaSamples = msaa;
  o.keepLastFrame = keepLastFrame;
  auto w = Window::Open(o);
  if (w) KeepGlDriversLoaded();
  return w;
}

inline std::string BesideExecutable(const std::string& file) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::current_path() : exe.parent_path()) / file).string();
}

inline std::string JoinLog(const CaptureSink& log) {
  std::string out;
  for (auto& t : log.Texts()) out += t + "\n";
  return out;
}

struct PngImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::string& path) {
    int n = 0;
    unsigned char* p = stbi_load(path.c_str(), &width, &height, &n, 3);
    if (!p) return false;
    rgb.assign(p, p + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(p);
    return true;
  }
  // Pixel at (x, y) with y from the bottom, as engine screen positions are.
  struct Px {
    int r, g, b;
  };
  Px At(float x, float y) const {
    int ix = std::clamp(static_cast<int>(x), 0, width - 1);
    int iy = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
    const unsigned char* p = &rgb[(static_cast<std::size_t>(iy) * width + ix) * 3];
    return {p[0], p[1], p[2]};
  }
};

// Presents the frame and reads it back through the window's own screenshot (a window opened
// with `keepLastFrame`), written beside the test executable for a person to look at.
inline PngImage ShotAfterPresent(Window& window, const std::string& file) {
  window.Present();
  const std::string path = BesideExecutable(file);
  EXPECT_TRUE(window.SaveScreenshot(path));
  PngImage img;
  EXPECT_TRUE(img.Load(path)) << path;
  return img;
}

}  // namespace engine::testing

#define ASSERT_OFFSCREEN_WINDOW(window, harness)                                                        \
  ASSERT_TRUE(window) << "SDL's offscreen driver gave no GL ES 3.0 context (Mesa EGL missing?); log:\n" \
                      << ::engine::testing::JoinLog((harness).log())
