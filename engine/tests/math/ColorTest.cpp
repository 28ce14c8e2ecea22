/*
 * Checks colour arithmetic, HSV conversion, the conversions between float and byte colours, and
 * the parsing and printing of HTML colour strings. Near from MathTestUtil.h is used where float
 * rounding may show, exact comparison elsewhere. The last test joins printing and parsing in a
 * round trip.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Color.h"

using engine::Color;
using engine::Color32;
using engine::ColorUtility;
using mathtest::Near;

TEST(Color, Constants) {
  EXPECT_EQ(Color::red, Color(1, 0, 0, 1));
  EXPECT_EQ(Color::green, Color(0, 1, 0, 1));
  EXPECT_EQ(Color::blue, Color(0, 0, 1, 1));
  EXPECT_EQ(Color::white, Color(1, 1, 1));
  EXPECT_EQ(Color::black, Color(0, 0, 0));
  // This yellow is not (1, 1, 0): green is 235 / 255 and blue is 4 / 255.
  EXPECT_EQ(Color::yellow, Color(1, 0.92156863f, 0.015686275f, 1));
  EXPECT_EQ(Color::cyan, Color(0, 1, 1));
  EXPECT_EQ(Color::magenta, Color(1, 0, 1));
  EXPECT_EQ(Color::gray, Color(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::grey, Color::gray);
  EXPECT_EQ(Color::clear, Color(0, 0, 0, 0));
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
}

TEST(Color, OperatorsLerpGrayscale) {
  Color a(0.2f, 0.4f, 0.6f, 0.8f), b(0.1f, 0.1f, 0.1f, 0.1f);
  EXPECT_TRUE(Near(a + b, Color(0.3f, 0.5f, 0.7f, 0.9f)));
  EXPECT_TRUE(Near(a - b, Color(0.1f, 0.3f, 0.5f, 0.7f)));
  EXPECT_TRUE(Near(a * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.4f)));
  EXPECT_TRUE(Near(0.5f * a, Color(0.1f, 0.2f, 0.3f, 0.4f)));
  // The product is taken channel by channel, alpha included: 0.8 * 0.1 = 0.08.
  EXPECT_TRUE(Near(a * b, Color(0.02f, 0.04f, 0.06f, 0.08f)));
  EXPECT_TRUE(Near(a / 2.0f, Color(0.1f, 0.2f, 0.3f, 0.4f)));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  // Lerp limits t to 0..1, so 3 gives the end colour, while LerpUnclamped below extrapolates 0.5 *
  // 2 to 1.
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, -3.0f), Color::black);
  EXPECT_EQ(Color::LerpUnclamped(Color::black, Color(0.5f, 0.5f, 0.5f), 2.0f), Color::white);
  EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
  // Grayscale is a weighted sum, not an average, so pure red returns just the red weight.
  EXPECT_FLOAT_EQ(Color::red.grayscale(), 0.299f);
  EXPECT_EQ(a[2], 0.6f);
}

TEST(Color, HSV) {
  // Hue runs from 0 to 1 around the circle, so 1 comes back to red. With zero saturation or zero
  // value the hue has no effect.
  EXPECT_TRUE(Near(Color::HSVToRGB(0.0f, 1.0f, 1.0f), Color::red));
  EXPECT_TRUE(Near(Color::HSVToRGB(1.0f / 3.0f, 1.0f, 1.0f), Color::green));
  EXPECT_TRUE(Near(Color::HSVToRGB(2.0f / 3.0f, 1.0f, 1.0f), Color::blue));
  EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red));
  EXPECT_TRUE(Near(Color::HSVToRGB(0.5f, 0.0f, 0.5f), Color::gray));
  EXPECT_TRUE(Near(Color::HSVToRGB(0.5f, 1.0f, 0.0f), Color::black));
  EXPECT_TRUE(Near(Color::HSVToRGB(1.0f / 6.0f, 1.0f, 1.0f), Color(1, 1, 0)));
  // White and black have equal channels and therefore no hue; dividing by the channel spread would
  // be a division by zero there. The range checks below also fail on NaN.
  const Color colors[] = {{0.2f, 0.4f, 0.6f}, {0.9f, 0.1f, 0.3f}, {0.5f, 0.5f, 0.1f}, {0.3f, 0.8f, 0.8f},
                          {1, 1, 1},           {0, 0, 0}};
  for (const Color& c : colors) {
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    EXPECT_GE(h, 0.0f);
    EXPECT_LE(h, 1.0f);
    EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), c, 1e-5f)) << h << " " << s << " " << v;
  }
  float h, s, v;
  Color::RGBToHSV(Color::blue, h, s, v);
  EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(v, 1.0f);
}

TEST(Color, Color32Conversions) {
  Color32 c = Color(1.0f, 0.5f, 0.0f, 1.0f);
  // 0.5 * 255 = 127.5 becomes 128, so this conversion does not truncate.
  EXPECT_EQ(c, Color32(255, 128, 0, 255));
  // Channels outside 0..1 are clamped before they become bytes: 2 gives 255 and -1 gives 0.
  EXPECT_EQ(Color32(Color(2.0f, -1.0f, 0.2f, 0.0f)), Color32(255, 0, 51, 0));
  Color back = Color32(255, 0, 51, 255);
  EXPECT_TRUE(Near(back, Color(1.0f, 0.0f, 0.2f, 1.0f)));
  // Here the alpha of 127.5 drops to 127, unlike the conversion from Color above.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f), Color32(100, 50, 25, 127));
}

TEST(ColorUtility, ParsesHexForms) {
  Color c;
  // In the short forms each digit is doubled, so F means FF, and the alpha digit 8 in #0F08 means
  // 0x88. Forms without alpha give an opaque colour.
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#F00", c));
  EXPECT_EQ(c, Color::red);
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#ff8000", c));
  EXPECT_TRUE(Near(c, Color(1.0f, 128 / 255.0f, 0.0f, 1.0f)));
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#11223344", c));
  EXPECT_TRUE(Near(c, Color(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f)));
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#0F08", c));
  EXPECT_TRUE(Near(c, Color(0, 1, 0, 0x88 / 255.0f)));
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#AbCdEf", c));
  EXPECT_TRUE(Near(c, Color(0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f)));
}

TEST(ColorUtility, ParsesRichTextNames) {
  struct Named {
    const char* name;
    Color32 value;
  };
  // The names do not follow the Color constants: "green" is (0, 128, 0), while "lime" is the full
  // green, and "yellow" is a pure (255, 255, 0).
  const Named names[] = {
      {"red", {255, 0, 0}},        {"cyan", {0, 255, 255}},     {"blue", {0, 0, 255}},
      {"darkblue", {0, 0, 160}},   {"lightblue", {173, 216, 230}}, {"purple", {128, 0, 128}},
      {"yellow", {255, 255, 0}},   {"lime", {0, 255, 0}},       {"fuchsia", {255, 0, 255}},
      {"white", {255, 255, 255}},  {"silver", {192, 192, 192}}, {"grey", {128, 128, 128}},
      {"gray", {128, 128, 128}},   {"black", {0, 0, 0}},        {"orange", {255, 165, 0}},
      {"brown", {165, 42, 42}},    {"maroon", {128, 0, 0}},     {"green", {0, 128, 0}},
      {"olive", {128, 128, 0}},    {"navy", {0, 0, 128}},       {"teal", {0, 128, 128}},
      {"aqua", {0, 255, 255}},     {"magenta", {255, 0, 255}},
  };
  for (const Named& n : names) {
    Color c;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(n.name, c)) << n.name;
    EXPECT_EQ(Color32(c), n.value) << n.name;
    EXPECT_EQ(c.a, 1.0f);
  }
  Color c;
  // Names match whatever their case.
  EXPECT_TRUE(ColorUtility::TryParseHtmlString("Red", c));
  EXPECT_EQ(c, Color::red);
}

TEST(ColorUtility, RejectsBadInputAndLeavesTheColour) {
  // Covers digit counts of 0, 2, 5 and 7, digits that are not hex, an unknown name, hex without
  // its #, and a name after a space.
  const char* bad[] = {"", "#", "#12", "#12345", "#1234567", "#GGGGGG", "notacolor", "ff0000", " red", "#ff00001"};
  for (const char* s : bad) {
    // An unusual starting colour makes any write to the output by a failed parse show up.
    Color c(0.25f, 0.5f, 0.75f, 0.125f);
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(s, c)) << s;
    EXPECT_EQ(c, Color(0.25f, 0.5f, 0.75f, 0.125f)) << s;
  }
}

TEST(ColorUtility, ToHtmlString) {
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1.0f, 0.5f, 0.0f)), "FF8000");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1.0f, 0.5f, 0.0f, 0.5f)), "FF800080");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2.0f, -1.0f, 0.0f)), "FF0000");
  Color c;
  ASSERT_TRUE(ColorUtility::TryParseHtmlString(std::string("#").append(ColorUtility::ToHtmlStringRGBA(Color(0.2f, 0.4f, 0.6f, 0.8f))), c));
  // The string keeps 8 bits a channel, so a difference of one byte step is allowed.
  EXPECT_TRUE(Near(c, Color(0.2f, 0.4f, 0.6f, 0.8f), 1.0f / 255.0f));
}
