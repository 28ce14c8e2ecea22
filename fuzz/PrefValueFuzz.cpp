// --pref KEY=VALUE: typed, range-checked, or refused with std::invalid_argument.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string kv(reinterpret_cast<const char*>(data), size);
  try {
    didozi::PrefEntry e = didozi::ParsePref(kv);
    // The key must be a non-empty prefix of the input, as "volume" is of "volume=0.5".
    if (e.key.empty() || kv.compare(0, e.key.size(), e.key) != 0) __builtin_trap();
    // get_if gives null for the other value types, so they skip the finite check.
    if (auto* f = std::get_if<float>(&e.value); f && !std::isfinite(*f)) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
