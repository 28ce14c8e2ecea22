#include "engine/platform/sdl/SdlBackend.h"

namespace engine {

std::unique_ptr<Backend> MakeWindowBackend(WindowOptions options) { return std::make_unique<SdlBackend>(std::move(options)); }

}  // namespace engine
