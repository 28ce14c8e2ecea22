/*
 * Maps key names to codes and back by linear search through one shared table. Both directions
 * return the first match, so the order of entries would decide between duplicates.
 */
#include "engine/input/KeyCode.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
// Built on the first call and kept for the life of the process; the static initialisation runs
// once even if threads race to it.
const std::vector<std::pair<std::string, KeyCode>>& Names() {
  static const std::vector<std::pair<std::string, KeyCode>> names = [] {
    std::vector<std::pair<std::string, KeyCode>> n = {
        {"None", KeyCode::None}, {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
        {"Return", KeyCode::Return}, {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space},
        {"Delete", KeyCode::Delete}, {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow},
        {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow},
        {"RightShift", KeyCode::RightShift}, {"LeftShift", KeyCode::LeftShift},
        {"RightControl", KeyCode::RightControl}, {"LeftControl", KeyCode::LeftControl},
        {"RightAlt", KeyCode::RightAlt}, {"LeftAlt", KeyCode::LeftAlt},
        {"Mouse0", KeyCode::Mouse0}, {"Mouse1", KeyCode::Mouse1}, {"Mouse2", KeyCode::Mouse2}};
    // Appended rather than "Alpha" + text: gcc 12 reads that as an overlapping copy (-Wrestrict).
    for (int i = 0; i < 10; ++i) n.push_back({std::string("Alpha").append(std::to_string(i)), static_cast<KeyCode>(48 + i)});
    // The name is upper case but the code is that of the lower-case letter: i = 2 gives "C" with
    // 99.
    for (int i = 0; i < 26; ++i) n.push_back({std::string(1, static_cast<char>('A' + i)), static_cast<KeyCode>(97 + i)});
    // Names count from 1 and codes from 282, so F1 is 282 and F12 is 293.
    for (int i = 0; i < 12; ++i) n.push_back({std::string("F").append(std::to_string(i + 1)), static_cast<KeyCode>(282 + i)});
    return n;
  }();
  return names;
}
}  // namespace

// The match is exact and case-sensitive: "space" finds nothing, "Space" does.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (auto& [n, k] : Names())
    if (n == name) return k;
  return std::nullopt;
}

std::string KeyCodeName(KeyCode key) {
  for (auto& [n, k] : Names())
    if (k == key) return n;
  // A code without a name comes out as its decimal number, which KeyCodeFromName does not read
  // back.
  return std::to_string(static_cast<int>(key));
}

}  // namespace engine
