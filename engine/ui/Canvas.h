#pragma once
// The root of a UI. A screen-space canvas covers the screen: it places its own transform so
// that world positions below it are screen pixels, and sizes its rectangle to the screen over
// the scale factor of its CanvasScaler; it draws after every camera, in order of sortingOrder.
// A world-space canvas is laid out in its own transform's units and drawn by the cameras.
// A screen-space-camera canvas is laid out and drawn as an overlay; its worldCamera is kept
// for code that binds canvases to cameras.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  ~Canvas() override;

  CanvasRenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode m) { renderMode_ = m; }
  bool isScreenSpace() const { return renderMode_ != CanvasRenderMode::WorldSpace; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }

  // The CanvasScaler's factor (1 without one).
  float scaleFactor() const;
  // The outermost canvas above (or at) this one.
  Canvas& rootCanvas();
  bool isRootCanvas() const;

  // Brings a screen-space root canvas's transform and rectangle up to the screen's size.
  void UpdateLayout();
  static void ForceUpdateCanvases();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeInfo<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode_);
    t.Field("sortingOrder", &Canvas::sortingOrder_);
    t.Field("worldCamera", &Canvas::worldCamera_);
    t.Field("planeDistance", &Canvas::planeDistance_);
  }

 private:
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  EventToken resizedToken_ = 0;
};

}  // namespace engine
