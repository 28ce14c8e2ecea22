// Remote configuration values arrive as text: whole numbers, decimals, switches and
// comma-separated 3-vectors, each read by the rules the tuned components rely on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/RemoteValueText.h"

using Tavo::HyperCasualGame::RemoteService::ParseRemoteValue;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int i = 7;
  ParseRemoteValue("K", text, i);
  // A whole number written plainly reads back as itself.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 9 &&
      i != std::stoi(text))
    __builtin_trap();
  float f = 2.5f;
  ParseRemoteValue("K", text, f);
  if (!std::isfinite(f)) __builtin_trap();
  bool b = false;
  ParseRemoteValue("K", text, b);
  engine::Vector3 v{1, 2, 3};
  ParseRemoteValue("K", text, v);
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
  if (text.empty() && (i != 7 || f != 2.5f || b || v != engine::Vector3(1, 2, 3))) __builtin_trap();
  return 0;
}
