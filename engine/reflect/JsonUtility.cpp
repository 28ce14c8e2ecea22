#include "engine/reflect/JsonUtility.h"

namespace engine {

nlohmann::json JsonUtility::Parse(std::string_view text, std::string_view what) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    throw JsonError(std::string(what) + ": byte " + std::to_string(e.byte) + ": " + e.what());
  }
}

}  // namespace engine
