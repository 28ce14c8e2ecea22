// Remote configuration values that arrive as text: comma-separated 3-vectors.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "helper/StringHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    engine::Vector3 v = Tavo::Helper::StringHelper::StringToVector3(text);
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
