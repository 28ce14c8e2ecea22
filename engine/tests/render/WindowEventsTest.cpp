/*
 * Drives the engine with synthetic SDL events on an offscreen window and checks the input and
 * application state that results. Each test queues events and has the window pump them. Input is
 * read after a further harness step, while focus, pause and closing are read straight after the
 * pump.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/tests/render/OffscreenWindow.h"

namespace {

using namespace engine;
namespace et = engine::testing;

class PauseLog : public MonoBehaviour {
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// Takes the event by value to stamp it with the current tick count; SDL copies it into its queue,
// so the local may die on return.
void Push(SDL_Event e) {
  e.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = 0;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(WindowEvents, TheMouseIsTheFirstTouchInBottomLeftPixels) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(540, 960, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  ASSERT_TRUE(window->PumpEvents());
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  ASSERT_TRUE(window->PumpEvents());
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL counts y from the top and the engine from the bottom, so 200 in a window 960 high becomes
  // 760.
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 960 - 200, 0));
  Push(Mouse(SDL_MOUSEBUTTONUP, 110, 210));
  window->PumpEvents();
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // A finger, in normalised coordinates, is the same pointer.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  Push(f);
  window->PumpEvents();
  h.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Normalised values scale by the window size: 0.5 * 540 = 270, and (1 - 0.25) * 960 = 720 after
  // the flip.
  EXPECT_EQ(Input::mousePosition(), Vector3(270, 720, 0));

  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_SPACE;
  Push(k);
  window->PumpEvents();
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST(WindowEvents, FocusAndMinimisingPauseAndResumeTheAppAndClosingEndsTheLoop) {
  et::Harness h;
  h.NewScene();
  auto window = et::OpenOffscreenWindow(270, 480, 0);
  ASSERT_OFFSCREEN_WINDOW(window, h);
  auto& log = h.Create("Listener").AddComponent<PauseLog>();
  window->PumpEvents();
  // Forgets pauses logged while the window came up, so the final comparison covers just the events
  // below.
  log.pauses.clear();

  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  window->PumpEvents();
  EXPECT_FALSE(Application::isFocused());
  EXPECT_TRUE(Application::isPaused());
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  window->PumpEvents();
  EXPECT_TRUE(Application::isFocused());
  EXPECT_TRUE(Application::isPaused());  // still minimised
  Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  window->PumpEvents();
  EXPECT_FALSE(Application::isPaused());
  // Four events give two callbacks: minimising while already paused adds none, and regaining focus
  // while minimised does not resume.
  EXPECT_EQ(log.pauses, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(window->PumpEvents());
  EXPECT_TRUE(window->closed());
}

}  // namespace
