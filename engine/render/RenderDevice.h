#pragma once
// What the render pipeline asks of a graphics device: frames, viewports, the sky, instanced
// meshes and quad batches, in the pipeline's own terms (no GL type or call here). The GL ES 3.0
// device (detail/GpuDevice) is the one a window makes; another (GL ES 2, a recording device
// in tests) can stand in its place through SetCurrent.
#include <cstddef>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;
class Texture2D;
struct QuadBatch;

// Everything the sky's pixels depend on, in the order its program takes them, and the
// viewport. Two frames with the same look draw the same sky, to the bit.
struct SkyLook {
  float invRotProj[16];
  float top[3], horizon[3], bottom[3];
  float exponent;
  float sun[4];
  float sunColor[3];
  float stars;
  float cloud[4];
  int x, y, width, height;
  bool operator==(const SkyLook&) const = default;
};

// A camera's view and the light its meshes are lit by.
struct CameraLighting {
  Matrix4x4 viewProj;
  Vector3 position;
  Vector3 lightDir;
  Color lightColor, ambientSky, ambientEquator, ambientGround;
};

// How a mesh draw is shaded: the material with a renderer's overrides applied.
struct MeshMaterial {
  bool lit = false;
  bool cutout = false;
  const Texture2D* texture = nullptr;  // null: none (white)
  BlendMode src = BlendMode::One, dst = BlendMode::Zero;
  bool zWrite = true;
  CullMode cull = CullMode::Back;
  Vector2 textureScale{1, 1}, textureOffset{0, 0};
  float cutoff = 0.5f;
  bool premultiply = false;
  Color emission = Color::black;
  float smoothness = 0.0f;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // The device the pipeline draws with (null: none, as headless runs have).
  static RenderDevice* Current();
  static void SetCurrent(RenderDevice* device);

  virtual bool ok() const = 0;
  // Frames with several samples a pixel (a kept sky needs a frame without).
  virtual bool multisampled() const = 0;

  // The frame. `clear` false: the first camera clears (or covers) the whole frame itself.
  virtual void BeginFrame(int width, int height, bool clear) = 0;
  virtual void EndFrame() = 0;
  virtual void SetViewport(int x, int y, int width, int height) = 0;
  // Clears the rectangle: its colour when `color` is given, its depth when `depth`.
  virtual void ClearRect(int x, int y, int width, int height, const Color* color, bool depth) = 0;

  // The sky, worked out: `behindGeometry` at the far plane where nothing was drawn, otherwise
  // over the whole viewport.
  virtual void DrawSky(const SkyLook& look, bool behindGeometry) = 0;
  // A kept picture of the sky: whether one of this look is kept; keep the viewport's pixels,
  // just covered by the sky alone; put the kept picture back behind the geometry.
  virtual bool HasKeptSky(const SkyLook& look) const = 0;
  virtual void KeepSky(const SkyLook& look) = 0;
  virtual void DrawKeptSky() = 0;

  // Meshes: the camera, then per run of draws its material, the per-instance data (a model
  // matrix by columns and a colour, 20 floats an instance) and the draws, each a run of
  // consecutive instances of one mesh. DrawMesh gives the triangles drawn.
  virtual void SetCamera(const CameraLighting& camera) = 0;
  virtual void SetMaterial(const MeshMaterial& material) = 0;
  virtual void SetInstances(const float* data, std::size_t instances) = 0;
  virtual int DrawMesh(const Mesh& mesh, std::size_t firstInstance, std::size_t instances) = 0;

  // A batch of quads through `mvp` (depth tested or not, blended by the factors), then its
  // commands one draw each.
  virtual void BeginQuads(const QuadBatch& batch, const Matrix4x4& mvp, bool depthTest, BlendMode src,
                          BlendMode dst) = 0;
  virtual void DrawQuads(const QuadBatch& batch, std::size_t command) = 0;
};

}  // namespace engine
