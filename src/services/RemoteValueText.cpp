#include "services/RemoteValueText.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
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

// A decimal number for a float, on strtod: the phone's libc++ has no floating-point from_chars.
// The game never changes the C locale, so the decimal point is '.'. Hexadecimal, a second sign,
// infinity, NaN and values a float cannot hold are no number, as from_chars would have it.
bool ParseDecimal(std::string_view text, float& out) {
  if (text.empty() || text.front() == '+' || text.find_first_of("xX") != std::string_view::npos) return false;
  const std::string s(text);  // strtod wants the end marked
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(d)) return false;
  if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

template <class N>
bool ParseNumber(std::string_view text, N& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  if constexpr (std::is_floating_point_v<N>) {
    return ParseDecimal(text, out);
  } else {
    N n{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = n;
    return true;
  }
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
