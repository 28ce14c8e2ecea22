#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Font.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRegistry.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

namespace {

// One parsed element of the text: a character, an inline sprite or a line break.
struct Element {
  enum Kind { Char, SpriteRef, Break } kind = Char;
  char32_t cp = 0;
  int sprite = -1;
  // Holds a meaning only while spanColor is set; otherwise the label's colour is used at layout
  // time.
  Color color;
  bool spanColor = false;
  bool bold = false;
  // Positive values multiply the label's size; negative ones are absolute points, so -24 means 24
  // points.
  float sizeScale = 1.0f;
};

// Reads one code point and moves i past it; i must be inside the string on entry. The lead byte
// tells how many bytes follow: 0xC3 0xA9 has one, so 0xC3 keeps its low bits, 3, and (3 << 6) |
// 0x29 gives 0xE9. A sequence cut short by the end of the string stops there instead of reading
// on.
char32_t DecodeUtf8(const std::string& s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Removes one pair of matching quotes; a lone or mismatched quote stays in the value.
std::string Unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

// Open colour and size tags are stacks and bold is a depth count, so a closing tag returns to the
// enclosing style. A closing tag with nothing open is consumed without effect, and an unclosed one
// lasts to the end of the text.
struct Parser {
  const SpriteSheet& sheet;
  bool rich;
  bool baseBold;
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;

  // Applies a tag; false when it is not one this label knows (it then shows as text).
  bool Tag(const std::string& body, std::vector<Element>& out) {
    // The lowered copy serves only to recognise the tag. Values are cut from body, because sprite
    // names are compared with their case intact.
    std::string t = Lower(body);
    if (t == "b") return ++bold, true;
    if (t == "/b") return bold = std::max(0, bold - 1), true;
    if (t == "/color") {
      if (!colors.empty()) colors.pop_back();
      return true;
    }
    if (t == "/size") {
      if (!sizes.empty()) sizes.pop_back();
      return true;
    }
    if (t == "br") {
      Element e = Base();
      e.kind = Element::Break;
      out.push_back(e);
      return true;
    }
    if (t.rfind("color=", 0) == 0) {
      Color c;
      if (!ColorUtility::TryParseHtmlString(Unquote(body.substr(6)), c)) return false;
      colors.push_back(c);
      return true;
    }
    if (t.rfind("size=", 0) == 0) {
      std::string v = Unquote(body.substr(5));
      try {
        float f = std::stof(v);
        // "50%" is stored as 0.5 and "24" as -24. An empty value makes stof throw, so v.back() is
        // reached only when there is a last character.
        sizes.push_back(v.back() == '%' ? f / 100.0f : -f);  // negative: absolute points
      } catch (...) {
        return false;
      }
      return true;
    }
    if (t.rfind("sprite", 0) == 0) {
      // <sprite=3>, <sprite index=3>, <sprite name="Coin">
      std::string rest = body.substr(6);
      int index = -1;
      auto eq = rest.find('=');
      if (eq == std::string::npos) return false;
      // For <sprite=3> the key before the equals sign is empty; for <sprite index=3> it is "
      // index", whose leading blank is trimmed next.
      std::string key = Lower(rest.substr(0, eq)), value = Unquote(rest.substr(eq + 1));
      while (!key.empty() && key.front() == ' ') key.erase(key.begin());
      if (key.empty() || key == "index") {
        try {
          index = std::stoi(value);
        } catch (...) {
          return false;
        }
      } else if (key == "name") {
        // An unknown name gives -1, yet the tag still counts as recognised: the element takes up
        // room in the line and draws nothing.
        index = sheet.IndexOf(value);
      } else {
        return false;
      }
      Element e = Base();
      e.kind = Element::SpriteRef;
      e.sprite = index;
      out.push_back(e);
      return true;
    }
    return false;
  }

  // A snapshot of the style in force, with the innermost colour and size winning, so later tags
  // cannot alter elements already emitted.
  Element Base() const {
    Element e;
    if (!colors.empty()) {
      e.color = colors.back();
      e.spanColor = true;
    }
    e.bold = baseBold || bold > 0;
    if (!sizes.empty()) e.sizeScale = sizes.back();
    return e;
  }

  void Parse(const std::string& text, std::vector<Element>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (rich && text[i] == '<') {
        auto close = text.find('>', i + 1);
        // When the tag is unknown or has no closing bracket, the '<' falls through as a plain
        // character and parsing resumes right after it. A real tag later in the same stretch is
        // therefore still found.
        if (close != std::string::npos && Tag(text.substr(i + 1, close - i - 1), out)) {
          i = close + 1;
          continue;
        }
      }
      char32_t cp = DecodeUtf8(text, i);
      // Dropping carriage returns makes "\r\n" a single line break.
      if (cp == '\r') continue;
      Element e = Base();
      if (cp == '\n') e.kind = Element::Break;
      e.cp = cp;
      out.push_back(e);
    }
  }
};

}  // namespace

// The registry holds raw pointers, so a label must be out of it before it dies.
TextLabel::~TextLabel() { RenderRegistry::Remove(UIRegistry::worldLabels(), this); }

void TextLabel::OnEnable() {
  inWorld_ = GetComponentInParent<Canvas>() == nullptr;
  if (inWorld_) RenderRegistry::Add(UIRegistry::worldLabels(), this);
  if (inWorld_ && Runtime::CurrentOrNull()) UIRenderer::Instance();  // drawn by its runtime's UI renderer
  dirty_ = true;
}

void TextLabel::OnDisable() { RenderRegistry::Remove(UIRegistry::worldLabels(), this); }

void TextLabel::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  dirty_ = true;
}
void TextLabel::SetFontSize(float size) { fontSize_ = size, dirty_ = true; }
void TextLabel::SetOutlineWidth(float w) { outlineWidth_ = w; }
void TextLabel::SetFontStyle(FontStyles s) { fontStyle_ = s, dirty_ = true; }
void TextLabel::SetAlignment(TextAlignmentOptions a) { alignment_ = a, dirty_ = true; }
void TextLabel::SetRichText(bool on) { richText_ = on, dirty_ = true; }
void TextLabel::SetEnableWordWrapping(bool on) { wordWrap_ = on, dirty_ = true; }
void TextLabel::SetEnableAutoSizing(bool on) { autoSize_ = on, dirty_ = true; }
void TextLabel::SetFontSizeMin(float v) { fontSizeMin_ = v, dirty_ = true; }
void TextLabel::SetFontSizeMax(float v) { fontSizeMax_ = v, dirty_ = true; }
void TextLabel::SetLineSpacing(float v) { lineSpacing_ = v, dirty_ = true; }
void TextLabel::SetCharacterSpacing(float v) { characterSpacing_ = v, dirty_ = true; }

// Falls back to the default sheet, so callers always have a sheet to index.
SpriteSheet& TextLabel::spriteAsset() const {
  SpriteSheet* s = ResolveAssetRef(spriteAsset_, [](const std::string& key) { return SpriteSheet::Find(key); });
  return s ? *s : SpriteSheet::defaultSheet();
}
void TextLabel::SetSpriteAsset(SpriteSheet* sheet) {
  spriteAsset_ = AssetRef<SpriteSheet>(sheet);
  dirty_ = true;
}

// Inline sprites leave nothing behind, while <br> and newlines both come out as '\n'.
std::string TextLabel::GetParsedText() const {
  std::vector<Element> els;
  Parser p{spriteAsset(), richText_, fontStyle_ == FontStyles::Bold, {}, {}, 0};
  p.Parse(text_, els);
  std::string out;
  for (auto& e : els) {
    if (e.kind == Element::Char) EncodeUtf8(e.cp, out);
    else if (e.kind == Element::Break) out += '\n';
  }
  return out;
}

Rect TextLabel::LayoutRect() const {
  if (RectTransform* rt = rectTransform()) return rt->rect();
  return Rect(0, 0, 0, 0);
}

// Works in two passes: elements are first placed on lines with x counted from the line's start,
// then each line is aligned in the box and turned into quads. It writes only to out and extent,
// which lets Update try sizes and the preferred sizes use temporaries. The size comes back
// unchanged.
float TextLabel::Layout(float size, const Rect& box, std::vector<TextQuad>& out, Vector2& extent) const {
  out.clear();
  // A 36-point label in the world without a RectTransform is thus laid out at 3.6 units.
  const float unit = inWorld_ && !rectTransform() ? kWorldUnitsPerPoint : 1.0f;
  const float pts = size * unit;
  Font& regular = Font::Get(FontStyle::Normal);
  Font* boldFont = nullptr;
  // Converts font pixels to label units: 36 points from a font with a pixel size of 48 would give
  // 0.75.
  const float s = regular.pixelSize() > 0 ? pts / regular.pixelSize() : 0.0f;
  std::vector<Element> els;
  Parser parser{spriteAsset(), richText_, fontStyle_ == FontStyles::Bold, {}, {}, 0};
  parser.Parse(text_, els);
  // A box without width turns wrapping off, which preferredWidth relies on.
  const bool wrap = wordWrap_ && box.width > 0;

  struct Placed {
    // Points into els, so els must not change once placing has begun.
    const Element* e;
    float x, advance, scale;
    const Glyph* glyph;
  };
  struct Line {
    std::vector<Placed> items;
    float width = 0;
  };
  std::vector<Line> lines(1);
  float x = 0;
  // Index of the latest blank within the current line's items, or -1; it has to be reset with each
  // new line.
  int lastSpace = -1;
  char32_t prev = 0;
  const float spacing = characterSpacing_ / 100.0f * pts;
  for (const Element& e : els) {
    if (e.kind == Element::Break) {
      lines.back().width = x;
      lines.emplace_back();
      x = 0;
      lastSpace = -1;
      prev = 0;
      continue;
    }
    // Absolute sizes ignore the label's own size, so auto-sizing does not shrink or grow such
    // spans.
    float es = e.sizeScale < 0 ? (-e.sizeScale * unit) / regular.pixelSize() : s * e.sizeScale;
    Placed p{&e, x, 0, es, nullptr};
    if (e.kind == Element::SpriteRef) {
      Sprite* sp = spriteAsset().Get(e.sprite);
      // A sprite stands 95% of the font's height and keeps its aspect ratio; a missing one
      // reserves a square. The gap added after it is taken off again when the quad is built, so
      // both places must use the same amount.
      float h = (regular.ascent() - regular.descent()) * es * 0.95f;
      float w = sp && sp->rect().height > 0 ? h * sp->rect().width / sp->rect().height : h;
      p.advance = w + 0.05f * pts;
      prev = 0;
    } else {
      Font& f = e.bold ? (boldFont ? *boldFont : *(boldFont = &Font::Get(FontStyle::Bold))) : regular;
      p.glyph = &f.GetGlyph(e.cp);
      // Kerning moves the pen before the glyph is placed, so the x already stored in p must
      // follow. Breaks and sprites clear prev, so no pair is kerned across them.
      if (prev) x += f.Kerning(prev, e.cp) * es, p.x = x;
      p.advance = p.glyph->advance * es + spacing;
      prev = e.cp;
    }
    // Past the box's right edge: break at the last blank, or before this element.
    if (wrap && x + p.advance > box.width + 1e-3f && !lines.back().items.empty() && e.cp != U' ') {
      // A blank never starts a new line itself, so it may hang over the edge. An element wider
      // than the box still gets placed, because an empty line is not broken.
      Line next;
      auto& cur = lines.back().items;
      if (lastSpace >= 0) {
        float shift = cur[static_cast<std::size_t>(lastSpace) + 1 < cur.size() ? lastSpace + 1 : lastSpace].x;
        // Items after the blank move down with the pen: if their word began at x = 50 and the pen
        // is at 70, the word restarts at 0 and the next element goes to 20.
        for (std::size_t k = static_cast<std::size_t>(lastSpace) + 1; k < cur.size(); ++k) {
          Placed q = cur[k];
          q.x -= shift;
          next.items.push_back(q);
        }
        // The line ends where the blank began, and the resize drops the blank along with the items
        // already copied.
        lines.back().width = cur[static_cast<std::size_t>(lastSpace)].x;
        cur.resize(static_cast<std::size_t>(lastSpace));
        x -= shift;
      } else {
        // With no blank to break at, a long word is split just before this element.
        lines.back().width = x;
        x = 0;
      }
      lines.push_back(std::move(next));
      lastSpace = -1;
      p.x = x;
    }
    if (e.kind == Element::Char && e.cp == U' ') lastSpace = static_cast<int>(lines.back().items.size());
    lines.back().items.push_back(p);
    x += p.advance;
  }
  lines.back().width = x;
  // Trailing blanks do not count for alignment.
  for (auto& l : lines)
    while (!l.items.empty() && l.items.back().e->kind == Element::Char && l.items.back().e->cp == U' ') {
      l.width = l.items.back().x;
      l.items.pop_back();
    }

  const float ascent = regular.ascent() * s, descent = regular.descent() * s;
  const float lineHeight = regular.lineHeight() * s + lineSpacing_ / 100.0f * pts;
  // The first line counts from ascent to descent and each further one adds a line height: with 30,
  // -8 and 40, three lines take 38 + 80 = 118. These metrics use the label's size, so size tags do
  // not change the line spacing.
  const float blockHeight = (ascent - descent) + lineHeight * static_cast<float>(lines.size() - 1);
  float maxWidth = 0;
  for (auto& l : lines) maxWidth = std::max(maxWidth, l.width);
  extent = {maxWidth, blockHeight};

  const int a = static_cast<int>(alignment_);
  // The low byte is horizontal and the rest vertical: BottomRight, 1028, splits into 4 and 4.
  const int h = a & 0xFF, v = a >> 8;
  float top;
  // Here y grows upwards, so top is the block's upper edge and lines step down from it.
  if (v & 4) top = box.yMin() + blockHeight;
  else if (v & 2) top = box.center().y + blockHeight * 0.5f;
  else top = box.yMax();
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float baseline = top - ascent - lineHeight * static_cast<float>(li);
    float x0 = (h & 4) ? box.xMax() - l.width : (h & 2) ? box.center().x - l.width * 0.5f : box.xMin();
    for (const Placed& p : l.items) {
      TextQuad q;
      q.color = p.e->spanColor ? p.e->color : color();
      q.spanColor = p.e->spanColor;
      q.line = static_cast<int>(li);
      q.bold = p.e->bold;
      if (p.e->kind == Element::SpriteRef) {
        Sprite* sp = spriteAsset().Get(p.e->sprite);
        if (!sp) continue;
        float hh = (regular.ascent() - regular.descent()) * p.scale * 0.95f;
        float w = p.advance - 0.05f * pts;
        float y0 = baseline + regular.descent() * p.scale * 0.6f;
        q.rect = Rect(x0 + p.x, y0, w, hh);
        q.uv = sp->uvRect();
        q.sprite = true;
        q.texture = sp->texture();
      } else {
        const Glyph& g = *p.glyph;
        if (g.x1 <= g.x0) continue;  // blanks draw nothing
        q.character = p.e->cp;
        q.rect = Rect::MinMaxRect(x0 + p.x + g.x0 * p.scale, baseline + g.y0 * p.scale, x0 + p.x + g.x1 * p.scale,
                                  baseline + g.y1 * p.scale);
        q.uv = Rect::MinMaxRect(g.u0, g.v0, g.u1, g.v1);
      }
      out.push_back(q);
    }
  }
  return size;
}

void TextLabel::Update() {
  Rect box = LayoutRect();
  // Edits made inside a sprite sheet are not noticed here; ForceMeshUpdate is the way to pick them
  // up.
  if (!dirty_ && box == lastRect_) return;
  lastRect_ = box;
  dirty_ = false;
  float size = fontSize_;
  if (autoSize_ && box.width > 0 && box.height > 0) {
    // The largest size between the bounds at which the text fits the box.
    float lo = std::min(fontSizeMin_, fontSizeMax_), hi = std::max(fontSizeMin_, fontSizeMax_);
    Vector2 ext;
    Layout(hi, box, quads_, ext);
    if (ext.x > box.width + 1e-3f || ext.y > box.height + 1e-3f) {
      // Ten halvings narrow a range of 18 to 72 to about 0.05 points. The low end moves only to
      // sizes that fit, so if none does, the minimum is used and the text overflows.
      for (int i = 0; i < 10; ++i) {
        float mid = (lo + hi) * 0.5f;
        Layout(mid, box, quads_, ext);
        if (ext.x > box.width + 1e-3f || ext.y > box.height + 1e-3f) hi = mid;
        else lo = mid;
      }
      size = lo;
    } else {
      size = hi;
    }
  }
  renderedSize_ = size;
  // Needed even after the search, which uses quads_ as scratch and may have ended on a size that
  // did not fit.
  Layout(size, box, quads_, extent_);
}

const std::vector<TextQuad>& TextLabel::layout() {
  Update();
  return quads_;
}

void TextLabel::ForceMeshUpdate() {
  dirty_ = true;
  Update();
}

float TextLabel::renderedFontSize() {
  Update();
  return renderedSize_;
}

Vector2 TextLabel::renderedSize() {
  Update();
  return extent_;
}

// The empty box prevents wrapping, so this is the longest line at the set font size, whatever
// auto-sizing chose.
float TextLabel::preferredWidth() {
  std::vector<TextQuad> tmp;
  Vector2 ext;
  Layout(fontSize_, Rect(0, 0, 0, 0), tmp, ext);
  return ext.x;
}

// Wraps at the current box width, so the result changes with the box.
float TextLabel::preferredHeight() {
  std::vector<TextQuad> tmp;
  Vector2 ext;
  Layout(fontSize_, LayoutRect(), tmp, ext);
  return ext.y;
}

void TextLabel::Populate(QuadBatch& batch) {
  if (text_.empty()) return;
  Update();
  const glm::mat4& m = transform().localToWorldMatrix();
  const Color base = drawColor();
  const Color t = tint();
  auto W = [&](float x, float y) {
    glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
    return Vector3(p.x, p.y, p.z);
  };
  // The outline first, all of it, so that no glyph's outline covers its neighbour's fill.
  const float outline = std::clamp(outlineWidth_, 0.0f, kMaxOutlineWidth);
  if (outline > 0.0f) {
    Color32 c32(Color(outlineColor_.r * t.r, outlineColor_.g * t.g, outlineColor_.b * t.b, outlineColor_.a * base.a));
    for (const TextQuad& q : quads_) {
      if (q.sprite) continue;
      const float mode = 1.0f + (q.bold ? 0.02f : 0.0f) + outline;
      const Rect& r = q.rect;
      const Rect& uv = q.uv;
      batch.AddTextQuad({W(r.xMin(), r.yMin()), c32, {uv.xMin(), uv.yMin()}, mode},
                        {W(r.xMin(), r.yMax()), c32, {uv.xMin(), uv.yMax()}, mode},
                        {W(r.xMax(), r.yMax()), c32, {uv.xMax(), uv.yMax()}, mode},
                        {W(r.xMax(), r.yMin()), c32, {uv.xMax(), uv.yMin()}, mode});
    }
  }
  for (const TextQuad& q : quads_) {
    Color c = q.sprite ? Color(t.r, t.g, t.b, base.a)
                       : q.spanColor ? Color(q.color.r * t.r, q.color.g * t.g, q.color.b * t.b, q.color.a * base.a) : base;
    Color32 c32(c);
    // Bold glyphs come from the bold font; the weight nudge keeps thin sizes readable.
    float mode = q.sprite ? 0.0f : 1.0f + (q.bold ? 0.02f : 0.0f);
    const Rect& r = q.rect;
    const Rect& uv = q.uv;
    QuadVertex a{W(r.xMin(), r.yMin()), c32, {uv.xMin(), uv.yMin()}, mode};
    QuadVertex b{W(r.xMin(), r.yMax()), c32, {uv.xMin(), uv.yMax()}, mode};
    QuadVertex d{W(r.xMax(), r.yMax()), c32, {uv.xMax(), uv.yMax()}, mode};
    QuadVertex e{W(r.xMax(), r.yMin()), c32, {uv.xMax(), uv.yMin()}, mode};
    if (q.sprite) batch.AddQuad(q.texture, a, b, d, e);
    else batch.AddTextQuad(a, b, d, e);
  }
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::TextLabel)
