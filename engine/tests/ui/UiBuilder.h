#pragma once
// Test support: a screen-space canvas and UI elements in a few lines.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine::testing {

inline Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
  GameObject& go = GameObject::Create(name);
  go.SetLayer(5);
  go.AddComponent<RectTransform>();
  auto& canvas = go.AddComponent<Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  go.AddComponent<CanvasScaler>();
  return canvas;
}

// A child element of `parent`, centred on it unless anchored elsewhere, at `pos` from the anchors.
inline RectTransform& MakeElement(Component& parent, const std::string& name, Vector2 size, Vector2 pos = {0, 0}) {
  GameObject& go = GameObject::Create(name, parent.transform());
  go.SetLayer(5);
  auto& rt = go.AddComponent<RectTransform>();
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

inline Image& MakeImage(Component& parent, const std::string& name, Vector2 size, Vector2 pos = {0, 0},
                        const std::string& sprite = "") {
  RectTransform& rt = MakeElement(parent, name, size, pos);
  auto& img = rt.gameObject().AddComponent<Image>();
  if (!sprite.empty()) img.SetSprite(Sprite::Find(sprite));
  return img;
}

}  // namespace engine::testing
