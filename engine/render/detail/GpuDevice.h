#pragma once
// The GL ES 3.0 side of the renderer: programs, uploaded meshes and textures, the frame's
// render target and streaming buffers. One exists while a window's context does; every GL call
// of the engine goes through here. Internal to engine/render (includes GL headers).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/detail/Gl.h"

#include "engine/core/Object.h"

namespace engine {

class Mesh;
class Texture2D;

namespace detail {

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> uniforms;
  GLint U(const char* name);
  std::uint64_t cameraSerial = 0;  // the camera whose uniforms it holds (RenderPipeline's count)
};

// What a mesh program does: lighting, alpha testing, a texture. A software rasterizer pays per
// pixel for every instruction of a shader, both sides of a branch and a texture that is all
// white, so each draw takes the program with only what its material uses; and a shader that
// can discard turns off early depth testing, which the opaque swarm needs.
enum MeshFeature : unsigned { kMeshLit = 1, kMeshAlphaTest = 2, kMeshBaseMap = 4, kMeshFeatures = 8 };

struct GpuMesh {
  std::uint32_t generation = 0;
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool instanceAttribs = false;
};

struct GpuTexture {
  std::uint32_t generation = 0;
  std::uint64_t version = 0;
  GLuint id = 0;
};

// Everything the sky's pixels depend on: its program's uniforms, in the order it takes them,
// and the viewport. Two frames with the same look draw the same sky, to the bit.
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

class GpuDevice {
 public:
  // `keepLastFrame`: the frame is drawn offscreen and copied to the window, so that it can be
  // read back after it was shown. Otherwise it is drawn straight into the window's framebuffer
  // (resolved into it when multisampled): a copy of every pixel less each frame, and readable
  // only until it is shown.
  GpuDevice(int msaaSamples, bool keepLastFrame);
  ~GpuDevice();
  static GpuDevice* Current();
  static void SetCurrent(GpuDevice* device);

  bool ok() const { return ok_; }
  // The context these objects lived in is gone (an Android app sent to the background): the
  // names mean nothing now, so the destructor leaves them alone.
  void Abandon() { abandoned_ = true; }

  // The frame, in the window's framebuffer or (see the constructor) an offscreen target the
  // size of the drawable. `clear` false: the first camera clears (or covers) the whole frame
  // itself.
  void BeginFrame(int width, int height, bool clear = true);
  void EndFrame();
  void BindFrameTarget();
  int width() const { return width_; }
  int height() const { return height_; }
  // The last finished frame as RGBA rows, top row first (drawn into the window, only until the
  // window shows it).
  bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);

  GpuMesh* Upload(const Mesh& mesh);
  GLuint Texture(const Texture2D* texture);

  Program& MeshProgram(unsigned features);
  Program sky, quads, text, keptSky;
  GLuint instanceBuffer = 0, quadVbo = 0, quadIbo = 0, quadVao = 0, skyVao = 0;

  // The sky of a viewport kept as a picture, for frames whose sky is the same (RenderPipeline
  // tells when): copying it is a copy of memory, working it out again a long shader for every
  // pixel. Only for a frame without samples, which a copy can be made from.
  struct SkyCache {
    GLuint fbo = 0, texture = 0;
    int width = 0, height = 0;
    bool valid = false;
    SkyLook look{};  // what it shows, where
  } skyCache;
  bool multisampled() const { return msaaFbo_ != 0; }
  // Copies the frame's rectangle of the look's viewport, just covered by the sky and nothing
  // else, into skyCache.
  void KeepSky(const SkyLook& look);
  // Draws skyCache where it was taken from, at the far plane: after the opaque geometry only
  // the pixels where the sky shows are touched.
  void DrawKeptSky();

 private:
  bool BuildPrograms();
  bool LinkMeshProgram(unsigned features);
  void EnsureTargets(int width, int height);
  void DestroyTargets();

  bool ok_ = false;
  bool abandoned_ = false;
  int samples_ = 0;
  bool keepLastFrame_ = false;
  bool targetsMade_ = false;
  int width_ = 0, height_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;  // 0: the window's framebuffer
  bool haveFrame_ = false;
  Program meshPrograms_[kMeshFeatures];
  bool meshProgramFailed_[kMeshFeatures] = {};
  std::unordered_map<std::uint32_t, GpuMesh> meshes_;
  std::unordered_map<std::uint32_t, GpuTexture> textures_;
};

}  // namespace detail
}  // namespace engine
