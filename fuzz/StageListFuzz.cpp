// The stage list's JSON form, as remote configuration delivers it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/reflect/JsonUtility.h"
#include "stage/StageCollidableDefinitionData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Tavo::HyperCasualGame::Stage::StageCollidableDefinitionData list;
  list.OverwriteFromJson(text);  // refuses with one log line, never throws
  // A list that was taken writes back out and reads in again the same.
  const std::string written = engine::JsonUtility::ToJson(list);
  Tavo::HyperCasualGame::Stage::StageCollidableDefinitionData again;
  if (!again.OverwriteFromJson(written) || engine::JsonUtility::ToJson(again) != written) __builtin_trap();
  return 0;
}
