#pragma once
// The desktop backend: an SDL window with a GL ES 3.0 context (SDL's offscreen one with
// SDL_VIDEODRIVER=offscreen), its events into Input, SDL's clock and preferences folder, and
// the console log.
#include <memory>
#include <string>

#include "engine/core/Backend.h"
#include "engine/platform/sdl/Window.h"

namespace engine {

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(WindowOptions options) : options_(std::move(options)) {}
  bool Start() override;
  bool PumpEvents() override { return window_->PumpEvents(); }
  void Present() override { window_->Present(); }
  double Seconds() const override { return Window::Seconds(); }
  std::string PreferencesFolder(const std::string& organisation, const std::string& app) const override;
  bool SaveScreenshot(const std::string& path) const override { return window_->SaveScreenshot(path); }

 protected:
  WindowOptions options_;
  std::unique_ptr<Window> window_;
};

// The backend with a window on the platform the game was built for: SdlBackend on the desktop
// and the phone, the page's canvas (platform/web) in a browser.
std::unique_ptr<Backend> MakeWindowBackend(WindowOptions options);

}  // namespace engine
