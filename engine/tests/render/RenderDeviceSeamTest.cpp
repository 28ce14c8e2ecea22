// The pipeline draws through the RenderDevice seam alone: a device that only records what it is
// asked stands in for the GL one, with no window and no GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;
namespace et = engine::testing;

class RecordingDevice final : public RenderDevice {
 public:
  std::vector<std::string> calls;
  int meshInstances = 0;

  bool ok() const override { return true; }
  bool multisampled() const override { return false; }
  void BeginFrame(int, int, bool) override { calls.push_back("BeginFrame"); }
  void EndFrame() override { calls.push_back("EndFrame"); }
  void SetViewport(int, int, int, int) override { calls.push_back("SetViewport"); }
  void ClearRect(int, int, int, int, const Color* color, bool depth) override {
    calls.push_back(std::string("ClearRect") + (color ? " color" : "") + (depth ? " depth" : ""));
  }
  void DrawSky(const SkyLook&, bool) override { calls.push_back("DrawSky"); }
  bool HasKeptSky(const SkyLook&) const override { return false; }
  void KeepSky(const SkyLook&) override { calls.push_back("KeepSky"); }
  void DrawKeptSky() override { calls.push_back("DrawKeptSky"); }
  void SetCamera(const CameraLighting&) override { calls.push_back("SetCamera"); }
  void SetMaterial(const MeshMaterial& m) override { calls.push_back(m.lit ? "SetMaterial lit" : "SetMaterial unlit"); }
  void SetInstances(const float*, std::size_t) override { calls.push_back("SetInstances"); }
  int DrawMesh(const Mesh& mesh, std::size_t, std::size_t instances) override {
    calls.push_back("DrawMesh");
    meshInstances += static_cast<int>(instances);
    return static_cast<int>(mesh.triangles().size() / 3 * instances);
  }
  void BeginQuads(const QuadBatch&, const Matrix4x4&, bool, BlendMode, BlendMode) override { calls.push_back("BeginQuads"); }
  void DrawQuads(const QuadBatch&, std::size_t) override { calls.push_back("DrawQuads"); }
};

struct Recording {
  RecordingDevice device;
  Recording() { RenderDevice::SetCurrent(&device); }
  ~Recording() { RenderDevice::SetCurrent(nullptr); }
};

TEST(RenderDeviceSeam, AFrameIsDrawnThroughTheDeviceAloneInTheOrderOfThePasses) {
  et::Harness h;
  h.NewScene();
  Recording rec;
  GameObject& cam = h.Create("Camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().SetClearFlags(CameraClearFlags::SolidColor);
  Material lit("Lit");
  for (int i = 0; i < 3; ++i) {
    GameObject& box = h.Create("Box");
    box.transform().SetPosition({i - 1.0f, 0, 0});
    auto& mr = box.AddComponent<MeshRenderer>();
    mr.SetMesh(Mesh::Builtin("Cube"));
    mr.SetSharedMaterial(&lit);
  }
  h.Create("Sign").AddComponent<SpriteRenderer>().SetSprite(Sprite::Find("Circle"));
  int worldPasses = 0;
  RenderPipeline::Current().AddWorldPass([&](RenderPipeline&, const Camera&, const Matrix4x4&) { ++worldPasses; });

  h.Step();
  const std::vector<std::string> want = {
      "BeginFrame", "SetViewport", "ClearRect color depth", "SetCamera",
      "SetInstances", "SetMaterial lit", "DrawMesh",  // the three boxes in one instanced draw
      "BeginQuads", "DrawQuads",                      // the sprite
      "SetViewport", "EndFrame"};
  EXPECT_EQ(rec.device.calls, want);
  EXPECT_EQ(rec.device.meshInstances, 3);
  EXPECT_EQ(worldPasses, 1);
  const int draws = static_cast<int>(std::count(rec.device.calls.begin(), rec.device.calls.end(), "DrawMesh") +
                                     std::count(rec.device.calls.begin(), rec.device.calls.end(), "DrawQuads"));
  EXPECT_EQ(RenderPipeline::Current().stats().drawCalls, draws);
}

TEST(RenderDeviceSeam, PassesBelongToTheirRuntimesPipeline) {
  Recording rec;
  int first = 0;
  {
    et::Harness h;
    h.NewScene();
    h.Create("Camera").AddComponent<Camera>();
    RenderPipeline::Current().AddOverlayPass([&](RenderPipeline&) { ++first; });
    h.Step();
    EXPECT_EQ(first, 1);
  }
  // A new runtime has a pipeline of its own, without the old runtime's passes (whose captures
  // are gone with it).
  et::Harness h;
  h.NewScene();
  h.Create("Camera").AddComponent<Camera>();
  RenderPipeline::Current();
  h.Step();
  EXPECT_EQ(first, 1);
}

TEST(RenderDeviceSeam, ParticlesAreSimulatedBeforeTheFrameOnlyWhileADeviceDraws) {
  et::Harness h;
  h.NewScene();
  h.Create("Camera").AddComponent<Camera>();
  RenderPipeline::Current();  // a window's loop makes it; headless runs have it idle
  auto& ps = h.Create("Sparks").AddComponent<ParticleSystem>();
  ps.burstCount = 12;
  ps.rateOverTime = 0;
  ps.startLifetime = 5;
  h.Step();
  EXPECT_EQ(ps.particleCount(), 0);  // headless: nothing simulated

  Recording rec;
  h.Step();
  EXPECT_EQ(ps.particleCount(), 12);
  // Simulated before the pipeline drew: this frame's particles are in this frame's draw.
  EXPECT_NE(std::find(rec.device.calls.begin(), rec.device.calls.end(), "DrawQuads"), rec.device.calls.end());
}

}  // namespace
