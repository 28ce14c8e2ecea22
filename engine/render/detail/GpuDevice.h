#pragma once
// The GL ES 3.0 render device: programs, uploaded meshes and textures, the frame's render
// target and streaming buffers. One exists while a window's context does; every GL call of the
// engine is made here (and in Gl.h). Internal to engine/render and the window that makes it
// (includes GL headers).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/detail/Gl.h"

#include "engine/core/Object.h"

namespace engine {

class Mesh;
class Texture2D;

namespace detail {

// What a mesh program does: lighting, alpha testing, a texture. A software rasterizer pays per
// pixel for every instruction of a shader, both sides of a branch and a texture that is all
// white, so each draw takes the program with only what its material uses; and a shader that
// can discard turns off early depth testing, which the opaque swarm needs.
enum MeshFeature : unsigned { kMeshLit = 1, kMeshAlphaTest = 2, kMeshBaseMap = 4, kMeshFeatures = 8 };

class GpuDevice final : public RenderDevice {
 public:
  // `keepLastFrame`: the frame is drawn offscreen and copied to the window, so that it can be
  // read back after it was shown. Otherwise it is drawn straight into the window's framebuffer
  // (resolved into it when multisampled): a copy of every pixel less each frame, and readable
  // only until it is shown.
  GpuDevice(int msaaSamples, bool keepLastFrame);
  ~GpuDevice() override;

  bool ok() const override { return ok_; }
  bool multisampled() const override { return msaaFbo_ != 0; }
  // The context these objects lived in is gone (an Android app sent to the background): the
  // names mean nothing now, so the destructor leaves them alone.
  void Abandon() { abandoned_ = true; }
  // Whether the context still holds this device's objects (a context lost while the app was
  // away holds none).
  bool ContextHoldsObjects() const;
  // Waits until the GPU has finished every command given.
  static void Finish();

  void BeginFrame(int width, int height, bool clear) override;
  void EndFrame() override;
  void SetViewport(int x, int y, int width, int height) override;
  void ClearRect(int x, int y, int width, int height, const Color* color, bool depth) override;
  int width() const { return width_; }
  int height() const { return height_; }
  // The last finished frame as RGBA rows, top row first (drawn into the window, only until the
  // window shows it).
  bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);

  void DrawSky(const SkyLook& look, bool behindGeometry) override;
  bool HasKeptSky(const SkyLook& look) const override { return skyCache_.valid && look == skyCache_.look; }
  // Copies the frame's rectangle of the look's viewport, just covered by the sky and nothing
  // else, into the kept picture: copying it back is a copy of memory, working it out again a
  // long shader for every pixel. Only for a frame without samples, which a copy can be made from.
  void KeepSky(const SkyLook& look) override;
  void DrawKeptSky() override;

  void SetCamera(const CameraLighting& camera) override;
  void SetMaterial(const MeshMaterial& material) override;
  void SetInstances(const float* data, std::size_t instances) override;
  int DrawMesh(const Mesh& mesh, std::size_t firstInstance, std::size_t instances) override;

  void BeginQuads(const QuadBatch& batch, const Matrix4x4& mvp, bool depthTest, BlendMode src, BlendMode dst) override;
  void DrawQuads(const QuadBatch& batch, std::size_t command) override;

 private:
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name);
    std::uint64_t cameraSerial = 0;  // the camera whose uniforms it holds
  };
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
  // The sky of a viewport kept as a picture, for frames whose sky is the same.
  struct SkyCache {
    GLuint fbo = 0, texture = 0;
    int width = 0, height = 0;
    bool valid = false;
    SkyLook look{};  // what it shows, where
  };

  bool BuildPrograms();
  bool LinkMeshProgram(unsigned features);
  Program& MeshProgram(unsigned features);
  void UseMeshProgram(Program& p);
  GpuMesh* Upload(const Mesh& mesh);
  GLuint Texture(const Texture2D* texture);
  void EnsureTargets(int width, int height);
  void DestroyTargets();
  void BindFrameTarget();
  static void SetBlend(BlendMode src, BlendMode dst);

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
  Program sky_, quads_, text_, keptSky_;
  GLuint instanceBuffer_ = 0, quadVbo_ = 0, quadIbo_ = 0, quadVao_ = 0, skyVao_ = 0;
  SkyCache skyCache_;
  CameraLighting camera_{};
  std::uint64_t cameraSerial_ = 0;  // counts SetCamera calls: a program knows whether it holds the camera's uniforms
  Program* meshProgram_ = nullptr;  // the program of the material set last
  bool textInUse_ = false;          // which of the quad programs is bound
  std::unordered_map<std::uint32_t, GpuMesh> meshes_;
  std::unordered_map<std::uint32_t, GpuTexture> textures_;
};

}  // namespace detail
}  // namespace engine
