#pragma once
// Pointer events for the UI of a runtime: which raycast targets lie under a screen point
// (top-most first, with their objects' layers), whether the pointer is over any, and button
// presses from the first pointer, and drags of scroll views. It works from data alone, so
// headless tests click buttons and turn pages.
// It runs at the start of each frame, after input.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  int layer = 0;          // the hit object's layer
  int sortingOrder = 0;   // its canvas's
  int depth = 0;          // drawing order within the canvases; higher is on top
  Vector2 screenPosition;
};

class EventSystem : public Subsystem {
 public:
  // The current runtime's event system, made on first use.
  static EventSystem* current();

  // Whether the pointer is over a raycast target now.
  bool IsPointerOverGameObject() const;
  // Every raycast target under a screen point (bottom-left pixels), top-most first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;

  // The button a press went down on, until the pointer is released.
  Button* pressedButton() const { return pressed_.get(); }

  void BeginFrame() override;
  int Order() const override { return -50; }

 private:
  Button* ButtonUnder(Vector2 screenPosition) const;
  Ref<Button> pressed_;
  Ref<ScrollRect> scroll_;  // the scroll view a press went down in
  Vector2 downAt_, lastAt_;
  bool dragging_ = false;
  mutable std::vector<RaycastResult> scratch_;
  mutable std::vector<Canvas*> canvasScratch_;
};

}  // namespace engine
