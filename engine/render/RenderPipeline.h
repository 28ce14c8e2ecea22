#pragma once
// The renderer of a runtime: at the render step of each frame it draws every enabled camera in
// order of depth (sky, opaque meshes batched into instanced draws, transparent meshes back to
// front, sprites, particles, then the world passes other modules add), and then the overlay
// passes (the UI's screen-space canvases) over the whole screen, all through the current
// RenderDevice (RenderDevice.h).
//
// It draws only while a device exists (a window's, Window::Open); without one, as in headless
// runs, Render() returns at once and the components stay plain data.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class Texture2D;

struct RenderStats {
  int drawCalls = 0;         // the sky copied from an earlier frame counts as its draw
  int triangles = 0;
  int instancedDraws = 0;   // draws that carried more than one renderer
  int renderersDrawn = 0;   // mesh renderers that passed culling
  int cameras = 0;
};

// 2D and camera-facing geometry: UI, sprites, particles, text. Four vertices per quad.
struct QuadVertex {
  Vector3 position;
  Color32 color;
  Vector2 uv;
  float mode = 0.0f;  // 0: sprite texture; 1 and up: distance-field text (1 + extra weight)
};

struct QuadBatch {
  struct Command {
    const Texture2D* texture = nullptr;  // null: white
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Text reads the font atlas through a program of its own: a software rasterizer pays for
    // every instruction of a program on every pixel it covers, so sprites never share text's.
    bool text = false;
  };
  std::vector<QuadVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Command> commands;

  bool hasText = false;
  // While set, geometry added is cut to this rectangle (x and y of the positions): a scroll
  // view's mask. Texture coordinates follow the cut.
  bool clipping = false;
  Rect clipRect;
  // While set, geometry whose every corner is fully transparent is left out. Only for batches
  // drawn with source-alpha blending, where it would change no pixel and yet be shaded all
  // the same (a faded-out full-screen panel costs a full-screen pass). Kept across Clear().
  bool dropTransparent = false;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    hasText = false;
    clipping = false;
  }
  // Appends a quad (corners in order around it) with one texture; merges with the previous
  // command when the texture is the same.
  void AddQuad(const Texture2D* texture, const QuadVertex& a, const QuadVertex& b, const QuadVertex& c,
               const QuadVertex& d);
  // A quad of text (the font atlas as a distance field); joins the text just before it.
  void AddTextQuad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d);
  // Appends a triangle fan around vertices[first] (for shapes such as radial fills).
  void AddFan(const Texture2D* texture, const std::vector<QuadVertex>& fan);
  bool empty() const { return indices.empty(); }

 private:
  void Use(const Texture2D* texture, std::uint32_t addedIndices, bool text = false);
  // Cuts vertices [first, end) to clipRect; false when nothing of them is left.
  bool Clip(std::size_t first);
  void Push(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d);
};

class RenderPipeline : public Subsystem {
 public:
  RenderPipeline();
  ~RenderPipeline() override;

  void Render() override;
  int Order() const override { return 1000; }

  // Counts of the last rendered frame.
  const RenderStats& stats() const { return stats_; }
  // The current runtime's pipeline, made on first use.
  static RenderPipeline& Current();
  // Whether a GL context exists to draw into.
  static bool HasContext();

  // Drawing hooks for modules above this one (the UI registers its canvases here), this
  // runtime's only. Overlay passes run after all cameras, lowest order first; world passes
  // inside each camera, after its transparent geometry.
  using OverlayPass = std::function<void(RenderPipeline&)>;
  using WorldPass = std::function<void(RenderPipeline&, const Camera&, const Matrix4x4& viewProjection)>;
  EventToken AddOverlayPass(OverlayPass pass, int order = 0);
  EventToken AddWorldPass(WorldPass pass);
  void RemovePass(EventToken token);

  // Draws quads through `mvp` with alpha blending (or the given factors). Depth test on
  // when drawing inside a camera, off for overlays.
  void DrawQuads(const QuadBatch& batch, const Matrix4x4& mvp, bool depthTest,
                 BlendMode src = BlendMode::SrcAlpha, BlendMode dst = BlendMode::OneMinusSrcAlpha);

  // The size of the frame being drawn, in pixels.
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }

 private:
  struct OverlayEntry {
    EventToken token;
    int order;
    OverlayPass pass;
  };
  struct WorldEntry {
    EventToken token;
    WorldPass pass;
  };
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
  int frameWidth_ = 0, frameHeight_ = 0;
  std::vector<OverlayEntry> overlays_;
  std::vector<WorldEntry> world_;
  EventToken nextPass_ = 0;
};


}  // namespace engine
