#pragma once
// Draws the UI through the renderer's hooks: every screen-space canvas after the cameras, in
// order of sortingOrder and hierarchy, batched into as few draws as textures allow (the
// code-drawn sprites and the font share one batch); world-space canvases and labels inside
// each camera that sees their layer, back to front. One for each runtime, made when its first
// canvas or world label enables; it hooks into that runtime's pipeline.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

class Camera;
class Canvas;
class TextLabel;

class UIRenderer : public Subsystem {
 public:
  UIRenderer();
  // The current runtime's.
  static UIRenderer& Instance();
  // The overlay geometry of the current canvases (what the next frame would draw).
  void BuildOverlay(QuadBatch& batch) const;

 private:
  void DrawOverlay(RenderPipeline& pipeline);
  void DrawWorld(RenderPipeline& pipeline, const Camera& camera, const Matrix4x4& viewProjection);

  QuadBatch batch_;
  std::vector<std::pair<float, GameObject*>> world_;
};

}  // namespace engine
