#pragma once
// Draws the UI through the renderer's hooks: every screen-space canvas after the cameras, in
// order of sortingOrder and hierarchy, batched into as few draws as textures allow (the
// code-drawn sprites and the font share one batch); world-space canvases and labels inside
// each camera that sees their layer, back to front. Registered once at start-up.
#include <vector>

#include "engine/render/RenderPipeline.h"

namespace engine {

class Camera;
class Canvas;
class TextLabel;

class UIRenderer {
 public:
  static UIRenderer& Instance();
  // The overlay geometry of the current canvases (what the next frame would draw).
  void BuildOverlay(QuadBatch& batch) const;

 private:
  UIRenderer();
  void DrawOverlay(RenderPipeline& pipeline);
  void DrawWorld(RenderPipeline& pipeline, const Camera& camera, const Matrix4x4& viewProjection);

  QuadBatch batch_;
  std::vector<std::pair<float, GameObject*>> world_;
};

}  // namespace engine
