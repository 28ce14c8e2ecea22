/*
 * Checks the camera's conversions between world, viewport and screen, and how its pixel size
 * follows the window. The first test resizes a real offscreen window between frames while a
 * component derives the field of view from the current shape. The second needs no window and
 * relies on the harness's default screen size.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/tests/render/OffscreenWindow.h"

namespace {

using namespace engine;
namespace et = engine::testing;

// Sets the field of view from the camera's pixel shape each frame, as a camera rig does.
class FovFromShape : public MonoBehaviour {
 public:
  float hFov = 35.0f;
  void Update() override {
    Camera* cam = GetComponent<Camera>();
    // Both sizes are converted to float first, since 540 / 960 in integers would be 0 and the
    // division by it meaningless.
    cam->SetFieldOfView(hFov / (static_cast<float>(cam->pixelWidth()) / static_cast<float>(cam->pixelHeight())));
  }
};

TEST(Camera, PixelSizeAspectAndFieldOfViewFollowTheResizedWindow) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(540, 960, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  GameObject& go = h.Create("Main Camera");
  auto& cam = go.AddComponent<Camera>();
  go.AddComponent<FovFromShape>();
  // Events are pumped before the frame, so a resize reaches the screen size and the camera before
  // Update reads them.
  auto frame = [&] {
    window->PumpEvents();
    h.runtime().Frame(1.0 / 60.0);
  };
  frame();
  EXPECT_EQ(cam.pixelWidth(), 540);
  EXPECT_EQ(cam.pixelHeight(), 960);
  EXPECT_NEAR(cam.aspect(), 0.5625f, 1e-4);
  EXPECT_NEAR(cam.fieldOfView(), 35.0f / 0.5625f, 1e-3);  // 62.2 degrees

  int resizedTo[2] = {0, 0};
  EventToken t = Screen::resized().Subscribe([&](int w, int h2) { resizedTo[0] = w, resizedTo[1] = h2; });
  window->SetSize(720, 960);
  frame();
  // The handler writes to a local array, so it must be gone before the test returns.
  Screen::resized().Unsubscribe(t);
  EXPECT_EQ(resizedTo[0], 720);
  EXPECT_EQ(resizedTo[1], 960);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(cam.pixelWidth(), 720);
  EXPECT_NEAR(cam.aspect(), 0.75f, 1e-4);
  EXPECT_NEAR(cam.fieldOfView(), 35.0f / 0.75f, 1e-3);
  // The projection uses the new shape: a point at the right edge of the view stays there.
  Vector3 edge = cam.ViewportToWorldPoint({1, 0.5f, 10});
  // Viewport x = 1 is the right edge, which must land on pixel 720; a projection kept from the old
  // shape would miss it.
  EXPECT_NEAR(cam.WorldToScreenPoint(edge).x, 720, 0.5);

  // Half a viewport: half the pixels.
  cam.SetRect(Rect(0, 0, 0.5f, 1));
  EXPECT_EQ(cam.pixelWidth(), 360);
  // 360 by 960 pixels gives 0.375: the aspect follows the camera's rectangle, not the window.
  EXPECT_NEAR(cam.aspect(), 0.375f, 1e-4);
}

TEST(Camera, ScreenPointsRaysAndTheMainCameraHeadless) {
  et::Harness h;  // 1080x1920, no window
  h.NewScene();
  GameObject& go = h.Create("Main Camera");
  go.SetTag("MainCamera");
  // Ten units behind the origin, looking along +z, so the origin projects to the centre (540, 960)
  // at depth 10.
  go.transform().SetPosition({0, 0, -10});
  auto& cam = go.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &cam);
  Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 540, 1e-2);
  EXPECT_NEAR(centre.y, 960, 1e-2);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  Vector3 up = cam.WorldToScreenPoint({0, 1, 0});
  EXPECT_GT(up.y, 960);  // Y up on screen
  Vector3 right = cam.WorldToScreenPoint({1, 0, 0});
  EXPECT_GT(right.x, 540);
  // The z of a screen point is its distance in front of the camera, so giving 10 leads back to the
  // plane of the original point.
  Vector3 back = cam.ScreenToWorldPoint({right.x, right.y, 10});
  EXPECT_NEAR(back.x, 1, 1e-3);
  Ray ray = cam.ScreenPointToRay({540, 960, 0});
  EXPECT_NEAR(ray.direction.z, 1, 1e-4);
  // The tag remains, but a camera on an inactive object no longer counts as the main one.
  go.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
