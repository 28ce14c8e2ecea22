// Scripted input files (--input): one JSON object a line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/reflect/JsonError.h"

// JsonError is the one accepted refusal; an exception of another type escapes and fails the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto events = engine::ScriptedInput::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
    for (std::size_t i = 0; i < events.size(); ++i) {
      const auto& e = events[i];
      // Equal times pass: 1, 1, 2 is accepted, while 1, 3, 2 traps at the third event.
      if (!std::isfinite(e.t) || e.t < 0 || (i > 0 && e.t < events[i - 1].t)) __builtin_trap();
      if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) __builtin_trap();
    }
  } catch (const engine::JsonError&) {
  }
  return 0;
}
