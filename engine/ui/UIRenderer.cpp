#include "engine/ui/UIRenderer.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRegistry.h"

namespace engine {

namespace {

// Depth first in hierarchy order; a mask clips its own graphics and everything below it.
void PopulateNode(GameObject& go, QuadBatch& batch) {
  // An inactive object drops its whole subtree, since the recursion below is not reached.
  if (!go.activeSelf()) return;
  // The caller's clip state is put back at the end, so a mask does not leak onto later siblings.
  const bool wasClipping = batch.clipping;
  const Rect outer = batch.clipRect;
  if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled()) {
    Rect r = mask->worldRect();
    if (wasClipping) {
      float x0 = std::max(r.xMin(), outer.xMin()), y0 = std::max(r.yMin(), outer.yMin());
      // The outer max calls keep disjoint masks from giving a negative size: an outer range of
      // 0..100 with a mask at 150..200 yields 150..150, an empty clip.
      r = Rect::MinMaxRect(x0, y0, std::max(x0, std::min(r.xMax(), outer.xMax())), std::max(y0, std::min(r.yMax(), outer.yMax())));
    }
    batch.clipping = true;
    batch.clipRect = r;
  }
  for (auto& c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->Populate(batch);
  Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) PopulateNode(t.GetChild(i).gameObject(), batch);
  batch.clipping = wasClipping;
  batch.clipRect = outer;
}

void PopulateTree(GameObject& root, QuadBatch& batch) {
  // PopulateNode tests activeSelf alone, so inactive ancestors of the root have to be ruled out
  // here.
  if (root.activeInHierarchy()) PopulateNode(root, batch);
}

}  // namespace

UIRenderer& UIRenderer::Instance() { return Runtime::Current().GetSubsystem<UIRenderer>(); }

UIRenderer::UIRenderer() {
  batch_.dropTransparent = true;  // both passes blend with source alpha
  // The pipeline lives as long as this runtime, and so does this: the passes are never removed.
  RenderPipeline& pipeline = RenderPipeline::Current();
  pipeline.AddOverlayPass([this](RenderPipeline& p) { DrawOverlay(p); });
  pipeline.AddWorldPass([this](RenderPipeline& p, const Camera& c, const Matrix4x4& vp) { DrawWorld(p, c, vp); });
}

void UIRenderer::BuildOverlay(QuadBatch& batch) const {
  batch.Clear();
  std::vector<Canvas*> canvases;
  UIRegistry::ScreenCanvases(canvases);
  for (Canvas* c : canvases) {
    // Layout comes before the walk, so that graphics are written from updated rectangles.
    c->UpdateLayout();
    PopulateTree(c->gameObject(), batch);
  }
}

void UIRenderer::DrawOverlay(RenderPipeline& pipeline) {
  if (UIRegistry::canvases().empty()) return;
  BuildOverlay(batch_);
  const float w = static_cast<float>(pipeline.frameWidth()), h = static_cast<float>(pipeline.frameHeight());
  // One unit is one pixel: in a frame 1080 wide, x runs from 0 to 1080.
  pipeline.DrawQuads(batch_, Matrix4x4::Ortho(0, w, 0, h, -10000.0f, 10000.0f), false);
}

void UIRenderer::DrawWorld(RenderPipeline& pipeline, const Camera& camera, const Matrix4x4& viewProjection) {
  if (UIRegistry::worldLabels().empty() && UIRegistry::canvases().empty()) return;
  world_.clear();
  const int mask = camera.cullingMask();
  const Vector3 eye = camera.transform().position();
  const Vector3 fwd = camera.transform().forward();
  auto visible = [&](GameObject& go) { return (mask & (1 << go.layer())) != 0; };
  // Nested canvases are skipped because the tree walk from their root reaches them.
  for (Canvas* c : UIRegistry::canvases())
    if (!c->isScreenSpace() && c->isRootCanvas() && visible(c->gameObject()))
      world_.emplace_back(Vector3::Dot(c->transform().position() - eye, fwd), &c->gameObject());
  for (TextLabel* l : UIRegistry::worldLabels())
    if (l->enabled() && visible(l->gameObject()))
      world_.emplace_back(Vector3::Dot(l->transform().position() - eye, fwd), &l->gameObject());
  if (world_.empty()) return;
  // The key is depth along the view direction, not straight-line distance. Farthest go first so
  // nearer ones draw over them, and ties keep the order of insertion, canvases before labels.
  std::stable_sort(world_.begin(), world_.end(), [](auto& a, auto& b) { return a.first > b.first; });
  batch_.Clear();
  for (auto& [d, go] : world_) {
    // A canvas brings its whole tree, a label just the text components of its own object.
    if (go->GetComponent<Canvas>()) {
      PopulateTree(*go, batch_);
    } else {
      for (auto& comp : go->components())
        if (auto* l = dynamic_cast<TextLabel*>(comp.get()); l && l->enabled()) l->Populate(batch_);
    }
  }
  pipeline.DrawQuads(batch_, viewProjection, true);
}

}  // namespace engine
