#pragma once
// A rich-text label, on a canvas or standing in the world (gate signs). Rich text:
// <color=#RRGGBB[AA]> or <color=red> ... </color>, <b> ... </b>, <size=N> ... </size>,
// <sprite=N> (sprite N of the label's sprite sheet, inline), <br>; other text between angle
// brackets stays as written. DejaVu Sans, regular or bold, drawn from a distance-field atlas.
// An outline (outlineWidth above 0, in distance-field units up to 0.4: 0.1 is about a
// fortieth of the font size) is the same glyphs drawn fatter beneath, in outlineColor: it keeps
// a text readable on any background at no cost in the shader.
//
// Units: on a canvas the font size is in canvas units (reference pixels); in the world
// without a canvas one point is 0.1 world units, and the label is laid out around its own
// origin unless it has a RectTransform.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteSheet.h"

namespace engine {

class Texture2D;

enum class FontStyles { Normal = 0, Bold = 1 };
// Horizontal bits 1 left, 2 centre, 4 right; vertical (x256) 1 top, 2 middle, 4 bottom.
enum class TextAlignmentOptions {
  TopLeft = 257, Top = 258, TopRight = 260,
  Left = 513, Center = 514, Right = 516,
  BottomLeft = 1025, Bottom = 1026, BottomRight = 1028,
};

// One laid-out character or inline sprite, in the label's local space.
struct TextQuad {
  Rect rect;
  Rect uv;
  Color color;               // its span's colour, or the label's colour
  bool spanColor = false;    // coloured by a <color> tag
  bool sprite = false;
  const Texture2D* texture = nullptr;  // the sprite's texture; null for glyphs
  bool bold = false;
  char32_t character = 0;
  int line = 0;
};

class TextLabel : public Graphic {
 public:
  static constexpr float kWorldUnitsPerPoint = 0.1f;
  static constexpr float kMaxOutlineWidth = 0.4f;

  ~TextLabel() override;

  const std::string& text() const { return text_; }
  // Copied into the label's own string, whose room is kept: a pooled label shown again with
  // new text makes no new string.
  void SetText(std::string_view text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  FontStyles fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyles s);
  TextAlignmentOptions alignment() const { return alignment_; }
  void SetAlignment(TextAlignmentOptions a);
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  bool enableWordWrapping() const { return wordWrap_; }
  void SetEnableWordWrapping(bool on);
  bool enableAutoSizing() const { return autoSize_; }
  void SetEnableAutoSizing(bool on);
  float fontSizeMin() const { return fontSizeMin_; }
  void SetFontSizeMin(float v);
  float fontSizeMax() const { return fontSizeMax_; }
  void SetFontSizeMax(float v);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float v);
  float characterSpacing() const { return characterSpacing_; }
  void SetCharacterSpacing(float v);
  float outlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(float w);
  const Color& outlineColor() const { return outlineColor_; }
  void SetOutlineColor(const Color& c) { outlineColor_ = c; }
  SpriteSheet& spriteAsset() const;
  void SetSpriteAsset(SpriteSheet* sheet);

  // The text without its tags.
  std::string GetParsedText() const;
  // The layout (computed when something changed).
  const std::vector<TextQuad>& layout();
  void ForceMeshUpdate();
  // The font size used after auto-sizing.
  float renderedFontSize();
  // Size of the laid-out text.
  Vector2 renderedSize();
  float preferredWidth();
  float preferredHeight();

  void Populate(QuadBatch& batch) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFieldsChanged() override { dirty_ = true; }

  static void Reflect(TypeInfo<TextLabel>& t) {
    Graphic::Reflect(t);
    t.Field("text", &TextLabel::text_);
    t.Field("fontSize", &TextLabel::fontSize_);
    t.Field("fontStyle", &TextLabel::fontStyle_);
    t.Field("alignment", &TextLabel::alignment_);
    t.Field("richText", &TextLabel::richText_);
    t.Field("enableWordWrapping", &TextLabel::wordWrap_);
    t.Field("enableAutoSizing", &TextLabel::autoSize_);
    t.Field("fontSizeMin", &TextLabel::fontSizeMin_);
    t.Field("fontSizeMax", &TextLabel::fontSizeMax_);
    t.Field("lineSpacing", &TextLabel::lineSpacing_);
    t.Field("characterSpacing", &TextLabel::characterSpacing_);
    t.Field("spriteAsset", &TextLabel::spriteAsset_);
    t.Field("outlineWidth", &TextLabel::outlineWidth_);
    t.Field("outlineColor", &TextLabel::outlineColor_);
  }

 private:
  Rect LayoutRect() const;
  float Layout(float size, const Rect& box, std::vector<TextQuad>& out, Vector2& extent) const;
  void Update();

  std::string text_;
  float fontSize_ = 36.0f;
  FontStyles fontStyle_ = FontStyles::Normal;
  TextAlignmentOptions alignment_ = TextAlignmentOptions::TopLeft;
  bool richText_ = true;
  bool wordWrap_ = true;
  bool autoSize_ = false;
  float fontSizeMin_ = 18.0f;
  float fontSizeMax_ = 72.0f;
  float lineSpacing_ = 0.0f;       // extra space between lines, in hundredths of the font size
  float characterSpacing_ = 0.0f;  // extra space between characters, in hundredths of an em
  mutable AssetRef<SpriteSheet> spriteAsset_;
  float outlineWidth_ = 0.0f;
  Color outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};

  std::vector<TextQuad> quads_;
  Vector2 extent_;
  float renderedSize_ = 0.0f;
  Rect lastRect_;
  bool dirty_ = true;
  bool inWorld_ = false;
};

}  // namespace engine
