#pragma once
// Pointer, touch and keys, as game code reads them each frame. Nothing here knows SDL: the app
// feeds events from its window, tests and bots feed scripted ones. Screen positions are pixels
// with the origin at the bottom left, as the usual engine has them; the first touch is the mouse.
#include <set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // Feeding, applied at the start of the next frame in order. A button changes at most once a
  // frame, so a down and an up queued together are seen in two frames.
  static void QueuePointerDown(Vector2 position, int button = 0);
  static void QueuePointerUp(Vector2 position, int button = 0);
  static void QueuePointerMove(Vector2 position);
  static void QueueKeyDown(KeyCode key);
  static void QueueKeyUp(KeyCode key);
  // Converts a position in top-left pixels of a `refWidth` x `refHeight` screen to the
  // engine's screen coordinates (bottom-left pixels of the current screen).
  static Vector2 FromTopLeft(Vector2 topLeft, float refWidth, float refHeight);

  // With recording on, every press and release of the first button as the frame applied it
  // (whether a finger on the window or a script made it): the frame's unscaled time, the
  // position in screen pixels and the screen's size then. A run's record replays it.
  struct Press {
    bool down = true;
    double t = 0;
    Vector2 position;
    Vector2 screen;
  };
  static void SetRecording(bool on);
  static const std::vector<Press>& Recorded();
};

// The per-runtime input state behind Input.
class InputSystem : public Subsystem {
 public:
  void BeginFrame() override;
  int Order() const override { return -100; }

  struct QueuedEvent {
    enum Kind { Down, Up, Move, KeyDown, KeyUp } kind;
    Vector2 position;
    int button = 0;
    KeyCode key = KeyCode::None;
  };
  std::vector<QueuedEvent> queue;

  bool held[3] = {false, false, false};
  bool down[3] = {false, false, false};
  bool up[3] = {false, false, false};
  Vector2 pointer;
  Vector2 previousPointer;
  bool recording = false;
  std::vector<Input::Press> recorded;
  std::set<KeyCode> keysHeld, keysDown, keysUp;
};

}  // namespace engine
