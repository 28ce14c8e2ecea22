/*
 * Converts colours between sRGB and linear, RGB and HSV, and Color and HTML strings. The string
 * functions go through Color32, so text carries 8 bits a channel, while the other conversions stay
 * in float. Nothing here keeps state between calls; the name table is constant.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

namespace {

// The sRGB curve, straight near zero and a power above it: 0.5 gives about 0.214. Negative input
// takes the straight part, so pow never gets a negative base.
float ToLinear(float c) {
  if (c <= 0.04045f) return c / 12.92f;
  return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The inverse of ToLinear, with the threshold on the linear side: 0.214 gives about 0.5. Values
// above 1 are not clamped.
float ToGamma(float c) {
  if (c <= 0.0031308f) return c * 12.92f;
  return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Returns -1 for a character that is no hex digit, which the parser takes as failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

// Packed as 0xRRGGBB. Names must be lower case here, since the comparison folds only the text
// being parsed.
constexpr NamedColor kNames[] = {
    {"red", 0xff0000},     {"cyan", 0x00ffff},      {"blue", 0x0000ff},    {"darkblue", 0x0000a0},
    {"lightblue", 0xadd8e6}, {"purple", 0x800080},  {"yellow", 0xffff00},  {"lime", 0x00ff00},
    {"fuchsia", 0xff00ff}, {"white", 0xffffff},     {"silver", 0xc0c0c0},  {"grey", 0x808080},
    {"gray", 0x808080},    {"black", 0x000000},     {"orange", 0xffa500},  {"brown", 0xa52a2a},
    {"maroon", 0x800000},  {"green", 0x008000},     {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},    {"aqua", 0x00ffff},      {"magenta", 0xff00ff},
};

// Lowers a but not b, so b must already be lower case. Folds ASCII letters only, whatever the
// locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// High half first: 175 is 10 * 16 + 15 and gives "AF".
void AppendHex(std::string& out, uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[v >> 4]);
  out.push_back(kDigits[v & 15]);
}

}  // namespace

Color Color::linear() const { return {ToLinear(r), ToLinear(g), ToLinear(b), a}; }
Color Color::gamma() const { return {ToGamma(r), ToGamma(g), ToGamma(b), a}; }

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  // Starting from white sets alpha to 1; the branches below write just r, g and b.
  Color result = white;
  if (s == 0.0f) {
    result.r = result.g = result.b = v;
  } else if (v == 0.0f) {
    result.r = result.g = result.b = 0.0f;
  } else {
    // The circle has six sectors; the whole part picks one and the fraction t is the place within
    // it. For h = 0.5, s = 1, v = 1: sector 3, t = 0, v1 = 0, v2 = 1, so the result is (0, 1, 1),
    // cyan.
    float hToFloor = h * 6.0f;
    int sector = static_cast<int>(std::floor(hToFloor));
    float t = hToFloor - static_cast<float>(sector);
    float v1 = v * (1.0f - s);
    float v2 = v * (1.0f - s * t);
    float v3 = v * (1.0f - s * (1.0f - t));
    // Wraps the hue after t is taken, so the fraction is unaffected. h = 1 gives sector 6, then 0,
    // red again. The remainder keeps its sign in C++, so -1 needs the added 6 to become 5.
    sector %= 6;
    if (sector < 0) sector += 6;
    switch (sector) {
      case 0: result.r = v; result.g = v3; result.b = v1; break;
      case 1: result.r = v2; result.g = v; result.b = v1; break;
      case 2: result.r = v1; result.g = v; result.b = v3; break;
      case 3: result.r = v1; result.g = v2; result.b = v; break;
      case 4: result.r = v3; result.g = v1; result.b = v; break;
      default: result.r = v; result.g = v1; result.b = v2; break;
    }
    if (!hdr) {
      result.r = Mathf::Clamp01(result.r);
      result.g = Mathf::Clamp01(result.g);
      result.b = Mathf::Clamp01(result.b);
    }
  }
  return result;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  float offset, dominant, one, two;
  // Finds the largest channel and the hue sector where it is centred: red 0, green 2, blue 4.
  // Comparisons are strict, so grey falls through to red. Cyan (0, 1, 1) picks green: h = (2 + (1
  // - 0) / 1) / 6 = 0.5.
  if (rgb.b > rgb.g && rgb.b > rgb.r) {
    offset = 4.0f; dominant = rgb.b; one = rgb.r; two = rgb.g;
  } else if (rgb.g > rgb.r) {
    offset = 2.0f; dominant = rgb.g; one = rgb.b; two = rgb.r;
  } else {
    offset = 0.0f; dominant = rgb.r; one = rgb.g; two = rgb.b;
  }
  v = dominant;
  if (v != 0.0f) {
    float smallest = one > two ? two : one;
    float diff = v - smallest;
    // Equal channels have no hue and would divide by zero; they end up with s = 0 and h = 0.
    if (diff != 0.0f) {
      s = diff / v;
      h = offset + (one - two) / diff;
    } else {
      s = 0.0f;
      h = offset + (one - two);
    }
    h /= 6.0f;
    // Red with more blue than green lands below zero: (1, 0, 0.5) gives -0.5 / 6, about -0.083,
    // which wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
  } else {
    s = 0.0f;
    h = 0.0f;
  }
}

bool ColorUtility::TryParseHtmlString(std::string_view html, Color& color) {
  if (html.empty()) return false;
  if (html[0] == '#') {
    std::string_view hex = html.substr(1);
    size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int digits[8] = {};
    for (size_t i = 0; i < n; ++i) {
      // Digits are gathered first and color is assigned only once all are valid, so a bad last
      // digit leaves it untouched.
      digits[i] = HexDigit(hex[i]);
      if (digits[i] < 0) return false;
    }
    // Alpha starts at 255 and stays so for the forms with 3 or 6 digits.
    uint8_t c[4] = {255, 255, 255, 255};
    if (n == 3 || n == 4) {
      // Times 17 doubles the digit: 8 becomes 136, or 0x88, and f becomes 255.
      for (size_t i = 0; i < n; ++i) c[i] = static_cast<uint8_t>(digits[i] * 17);
    } else {
      // Two digits make a byte: in "#ff8000" the pair at i = 1 is 8 * 16 + 0 = 128.
      for (size_t i = 0; i < n / 2; ++i) c[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    color = Color(Color32(c[0], c[1], c[2], c[3]));
    return true;
  }
  for (const NamedColor& named : kNames) {
    if (EqualsIgnoreCase(html, named.name)) {
      color = Color(Color32(static_cast<uint8_t>(named.rgb >> 16), static_cast<uint8_t>((named.rgb >> 8) & 0xff),
                            static_cast<uint8_t>(named.rgb & 0xff), 255));
      return true;
    }
  }
  return false;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
  // Channels outside 0..1 are clamped by this conversion, so each always fits two digits; 0.5
  // rounds to 128 and prints as "80". Alpha is dropped.
  Color32 c(color);
  std::string out;
  out.reserve(6);
  AppendHex(out, c.r);
  AppendHex(out, c.g);
  AppendHex(out, c.b);
  return out;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
  Color32 c(color);
  std::string out;
  out.reserve(8);
  AppendHex(out, c.r);
  AppendHex(out, c.g);
  AppendHex(out, c.b);
  AppendHex(out, c.a);
  return out;
}

}  // namespace engine
