#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/RenderPipeline.h"
#include "engine/testing/Harness.h"
#include "engine/tests/ui/UiBuilder.h"

namespace {

using namespace engine;
namespace et = engine::testing;

struct LabelFixture : ::testing::Test {
  et::Harness h;
  TextLabel* label = nullptr;
  void SetUp() override {
    h.NewScene();
    Canvas& canvas = et::MakeCanvas();
    RectTransform& rt = et::MakeElement(canvas, "Label", {800, 200});
    label = &rt.gameObject().AddComponent<TextLabel>();
    label->SetFontSize(60);
    label->SetColor(Color::white);
  }
};

TEST_F(LabelFixture, ASpriteTagPlacesTheSheetsSpriteInlineBetweenTheCharacters) {
  label->SetText("250 <sprite=0> x");
  const auto& q = label->layout();
  // Spaces produce no quad, so indices into the layout are not indices into the text.
  ASSERT_EQ(q.size(), 5u);  // 2 5 0, the coin, x
  EXPECT_EQ(q[2].character, U'0');
  ASSERT_TRUE(q[3].sprite);
  EXPECT_EQ(q[3].texture, Sprite::Find("Coin")->texture());
  EXPECT_EQ(q[3].uv, Sprite::Find("Coin")->uvRect());
  EXPECT_EQ(q[4].character, U'x');
  EXPECT_GT(q[3].rect.xMin(), q[2].rect.xMax());
  EXPECT_GT(q[4].rect.xMin(), q[3].rect.xMax());
  // About a line high, sitting on the line rather than above or below it.
  EXPECT_GT(q[3].rect.height, 60 * 0.8f);
  EXPECT_LT(q[3].rect.height, 60 * 1.3f);
  EXPECT_LT(q[3].rect.yMin(), q[2].rect.yMin() + 5);
  EXPECT_GT(q[3].rect.yMax(), q[2].rect.yMax() - 5);
  // Only the tag is removed; the spaces on both sides of it stay, hence two in a row.
  EXPECT_EQ(label->GetParsedText(), "250  x");
  // An index the sheet lacks draws nothing and breaks nothing.
  label->SetText("a<sprite=99>b");
  EXPECT_EQ(label->layout().size(), 2u);
}

TEST_F(LabelFixture, AColorTagColoursOnlyItsSpan) {
  label->SetColor(Color(0.2f, 0.2f, 0.2f));
  label->SetText("ab<color=red>cd</color>e<color=#00FF0080>f");
  const auto& q = label->layout();
  ASSERT_EQ(q.size(), 6u);
  // Tags take no index: 0 and 1 are a and b, 2 and 3 are c and d, 4 is e and 5 is f.
  for (int i : {0, 1, 4}) {
    EXPECT_FALSE(q[i].spanColor) << i;
    EXPECT_EQ(q[i].color, Color(0.2f, 0.2f, 0.2f)) << i;
  }
  for (int i : {2, 3}) {
    EXPECT_TRUE(q[i].spanColor);
    EXPECT_EQ(q[i].color, Color::red) << i;
  }
  // Hex 80 is 128, which gives the alpha. The tag is not closed, so its colour holds to the end of
  // the text.
  EXPECT_EQ(q[5].color, Color(0, 1, 0, 128 / 255.0f));
  // The drawn vertices carry those colours.
  QuadBatch batch;
  label->Populate(batch);
  // Each quad has four vertices, so 2 * 4 is the first vertex of c and 4 * 4 that of e.
  EXPECT_EQ(batch.vertices[2 * 4].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(batch.vertices[4 * 4].color, Color32(Color(0.2f, 0.2f, 0.2f)));
}

TEST_F(LabelFixture, AnOutlineDrawsTheGlyphsFatterBeneathInItsColourAndFadesWithTheLabel) {
  label->SetText("+1 <sprite=0>");
  label->SetColor(Color(1, 1, 1, 0.5f));
  QuadBatch plain;
  label->Populate(plain);
  ASSERT_EQ(plain.vertices.size(), 3u * 4u);  // + 1 and the coin
  label->SetOutlineWidth(0.25f);
  label->SetOutlineColor(Color(0.2f, 0.1f, 0.0f));
  QuadBatch outlined;
  label->Populate(outlined);
  // The two glyphs once more, first, and not the sprite.
  ASSERT_EQ(outlined.vertices.size(), 5u * 4u);
  for (std::size_t i = 0; i < 8; ++i) {
    const QuadVertex& v = outlined.vertices[i];
    EXPECT_EQ(v.color, Color32(Color(0.2f, 0.1f, 0.0f, 0.5f))) << i;
    EXPECT_FLOAT_EQ(v.mode, plain.vertices[i].mode + 0.25f) << i;
    EXPECT_EQ(v.position, plain.vertices[i].position) << i;
  }
  for (std::size_t i = 0; i < plain.vertices.size(); ++i) EXPECT_EQ(outlined.vertices[i + 8].color, plain.vertices[i].color);
  // Wider than the distance field reaches would draw the whole glyph box.
  label->SetOutlineWidth(3.0f);
  QuadBatch clamped;
  label->Populate(clamped);
  EXPECT_FLOAT_EQ(clamped.vertices[0].mode, plain.vertices[0].mode + TextLabel::kMaxOutlineWidth);
}

TEST_F(LabelFixture, BoldTagsUseTheBoldFontAndUnknownTagsStayText) {
  label->SetText("a<b>b</b>c <i>");
  const auto& q = label->layout();
  ASSERT_EQ(q.size(), 6u);  // a b c < i >
  EXPECT_FALSE(q[0].bold);
  EXPECT_TRUE(q[1].bold);
  EXPECT_FALSE(q[2].bold);
  EXPECT_EQ(q[3].character, U'<');
  label->SetRichText(false);
  // With tags taken literally the text has 14 characters, and all but the space get a quad.
  EXPECT_EQ(label->layout().size(), 13u);
}

TEST_F(LabelFixture, DivisionSignAndAlignmentAndWrapping) {
  label->SetText("÷3");
  label->SetAlignment(TextAlignmentOptions::Center);
  const auto& q = label->layout();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].character, U'÷');
  // Centred in the 800x200 box around its pivot.
  float mid = (q[0].rect.xMin() + q[1].rect.xMax()) * 0.5f;
  EXPECT_NEAR(mid, 0, 6);
  label->SetAlignment(TextAlignmentOptions::TopRight);
  // The box runs from -400 to 400 across and from -100 to 100 upwards, so top right means near x =
  // 400 and well above 0.
  EXPECT_NEAR(label->layout().back().rect.xMax(), 400, 8);
  EXPECT_GT(label->layout().front().rect.yMax(), 50);

  label->SetText("one two three four five six seven eight nine ten");
  // Line numbers start at 0, so the last quad's line plus one is the number of lines.
  int lines = label->layout().back().line + 1;
  EXPECT_GE(lines, 2);
  // Glyph quads carry the distance field's margin beyond the ink.
  const float margin = Font::spread() * 60 / Font::Get().pixelSize();
  for (const TextQuad& t : label->layout()) EXPECT_LE(t.rect.xMax(), 400 + margin + 1);
  label->SetEnableWordWrapping(false);
  EXPECT_EQ(label->layout().back().line, 0);
}

TEST_F(LabelFixture, AutoSizingShrinksLongTextIntoItsBox) {
  // With wrapping off the text cannot move to a second line, so only a smaller size can make it
  // fit the width.
  label->SetEnableWordWrapping(false);
  label->SetEnableAutoSizing(true);
  label->SetFontSizeMin(10);
  label->SetFontSizeMax(100);
  label->SetText("Hi");
  // Short text grows to the maximum, past the 60 set by the fixture.
  EXPECT_FLOAT_EQ(label->renderedFontSize(), 100);
  label->SetText("A rather long line that cannot fit at full size");
  float size = label->renderedFontSize();
  EXPECT_LT(size, 60);
  EXPECT_LE(label->renderedSize().x, 800 + 1);
}

}  // namespace
