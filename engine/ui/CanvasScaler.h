#pragma once
// How a canvas's units map to pixels. The game's UI is designed for 1080x1920: with
// ScaleWithScreenSize a canvas unit is a reference pixel, scaled between matching the width and
// the height by matchWidthOrHeight (0 width, 1 height).
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode m) { uiScaleMode_ = m; Relayout(); }
  const Vector2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; Relayout(); }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; Relayout(); }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; Relayout(); }
  float constantScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f) { scaleFactor_ = f; Relayout(); }

  // Canvas units to pixels for a screen of this size.
  float ScaleFor(float screenWidth, float screenHeight) const;

  static void Reflect(TypeInfo<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode_);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution_);
    t.Field("screenMatchMode", &CanvasScaler::screenMatchMode_);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor_);
  }

 private:
  void Relayout();
  ScaleMode uiScaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0.5f;
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
