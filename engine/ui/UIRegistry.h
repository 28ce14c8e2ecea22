#pragma once
// The enabled canvases and world-space labels, kept as they enable, so that drawing and
// raycasts never search the scene.
#include <vector>

namespace engine {

class Canvas;
class TextLabel;

class UIRegistry {
 public:
  static std::vector<Canvas*>& canvases();
  static std::vector<TextLabel*>& worldLabels();
  // Root canvases in drawing order: screen-space ones by sortingOrder (ties in enable order).
  static void ScreenCanvases(std::vector<Canvas*>& out);
};

}  // namespace engine
