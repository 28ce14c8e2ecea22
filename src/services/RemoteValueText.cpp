/*
 * Every overload returns at once on empty text and otherwise reads it. The numeric ones share
 * ParseNumber, which writes its result only on full success, so the fallback of 0 is set by the
 * caller. The switch tries a number before the word, and the direction relies on StringHelper
 * throwing std::invalid_argument for text it rejects.
 */
#include "services/RemoteValueText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Log.h"
#include "helper/StringHelper.h"

namespace Tavo::HyperCasualGame::RemoteService {

namespace {

std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

template <class N>
bool ParseNumber(std::string_view text, N& out) {
  text = Trim(text);
  // from_chars accepts neither leading spaces nor a plus sign, so both go first: " +12 " is read
  // as "12".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  N n{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text has to be used up: "12abc" stops at the a and fails, as does a number too large
  // for N.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if constexpr (std::is_floating_point_v<N>)
    if (!std::isfinite(n)) return false;  // a tuning value of infinity or NaN is no number
  out = n;
  return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

void ParseRemoteValue(std::string_view, const std::string& text, int& value) {
  if (text.empty()) return;
  if (!ParseNumber(text, value)) value = 0;
}

void ParseRemoteValue(std::string_view, const std::string& text, float& value) {
  if (text.empty()) return;
  if (!ParseNumber(text, value)) value = 0.0f;
}

void ParseRemoteValue(std::string_view, const std::string& text, bool& value) {
  if (text.empty()) return;
  long long n = 0;
  // "2" switches on and "0" off here; "TRUE" fails as a number and goes on to the word test.
  if (ParseNumber(text, n)) {
    value = n != 0;
    return;
  }
  const std::string_view word = Trim(text);
  value = EqualsIgnoreCase(word, "true");
}

void ParseRemoteValue(std::string_view key, const std::string& text, engine::Vector3& value) {
  if (text.empty()) return;
  try {
    value = Helper::StringHelper::StringToVector3(text);
  } catch (const std::invalid_argument&) {
    // Half a direction is worse than the scene's: keep it.
    engine::Log::Warning("remote value " + std::string(key) + " is not three numbers, kept: " + text);
  }
}

}  // namespace Tavo::HyperCasualGame::RemoteService
