#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/PlatformLogSink.h"

namespace engine {

bool SdlBackend::Start() {
  // On Android SDL owns the surface, context and events as on the desktop; only the log has
  // another home there.
  if (auto system = PlatformLogSink::SystemWriter()) Log::SetPlatformSink(std::make_shared<PlatformLogSink>(system));
  else Log::SetPlatformSink(std::make_shared<ConsoleSink>());
  window_ = Window::Open(options_);
  return window_ != nullptr;
}

std::string SdlBackend::PreferencesFolder(const std::string& organisation, const std::string& app) const {
  char* dir = SDL_GetPrefPath(organisation.c_str(), app.c_str());
  std::string folder = dir ? dir : "";
  if (!dir) Log::Warning(std::string("the preferences folder cannot be made (") + SDL_GetError() + ")");
  SDL_free(dir);
  return folder;
}

}  // namespace engine
