/*
 * Turns queued pointer and key events into per-frame state that the getters then read without
 * changing it. The Queue functions only append; BeginFrame consumes the queue from the front once
 * a frame and stops early when a button or key would change twice. What a getter returns therefore
 * stays the same between two BeginFrame calls, however much is queued meanwhile. All state lives
 * in the current runtime's InputSystem, reached through Sys().
 */
#include "engine/input/Input.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
InputSystem& Sys() { return Runtime::Current().GetSubsystem<InputSystem>(); }
bool Valid(int b) { return b >= 0 && b < 3; }
}  // namespace

void InputSystem::BeginFrame() {
  // Down and up are edges that last a single frame, so they are wiped here, while held carries
  // over until an opposite event arrives.
  for (int b = 0; b < 3; ++b) down[b] = up[b] = false;
  keysDown.clear();
  keysUp.clear();
  // Taken before the queue is applied, so a touch's deltaPosition spans all the moves of this
  // frame, not just the last one.
  previousPointer = pointer;
  bool changed[3] = {false, false, false};
  std::set<KeyCode> keysChanged;
  std::size_t i = 0;
  for (; i < queue.size(); ++i) {
    auto& e = queue[i];
    if (e.kind == QueuedEvent::Down || e.kind == QueuedEvent::Up) {
      if (!Valid(e.button)) continue;
      // Stops before the pointer moves, so a postponed event's position is not seen early. With
      // Down and Up queued, this frame applies Down and leaves with i = 1; the next one starts at
      // Up. Later events wait too, even for other buttons, which keeps the order.
      if (changed[e.button]) break;  // the rest waits for the next frame
      bool press = e.kind == QueuedEvent::Down;
      pointer = e.position;
      // A press of a held button, or a release of a free one, still moves the pointer but makes no
      // edge, is not recorded and does not use up the button's change for this frame.
      if (held[e.button] == press) continue;
      held[e.button] = press;
      (press ? down : up)[e.button] = true;
      changed[e.button] = true;
      if (recording && e.button == 0)
        recorded.push_back({press, Time::unscaledTime(), e.position,
                            Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))});
    } else if (e.kind == QueuedEvent::Move) {
      pointer = e.position;
    } else {
      // Unlike a button, a key uses up its turn with its first event even if that changes nothing,
      // such as a repeated KeyDown for a held key.
      if (keysChanged.count(e.key)) break;
      keysChanged.insert(e.key);
      if (e.kind == QueuedEvent::KeyDown) {
        if (keysHeld.insert(e.key).second) keysDown.insert(e.key);
      } else if (keysHeld.erase(e.key)) {
        keysUp.insert(e.key);
      }
    }
  }
  // Drops just the i events handled; the one that caused a break becomes the first of the next
  // frame.
  queue.erase(queue.begin(), queue.begin() + static_cast<long>(i));
}

bool Input::GetMouseButton(int b) { return Valid(b) && Sys().held[b]; }
bool Input::GetMouseButtonDown(int b) { return Valid(b) && Sys().down[b]; }
bool Input::GetMouseButtonUp(int b) { return Valid(b) && Sys().up[b]; }
Vector3 Input::mousePosition() { return Vector3(Sys().pointer.x, Sys().pointer.y, 0.0f); }

int Input::touchCount() {
  auto& s = Sys();
  // The frame of the release still counts as a touch; otherwise code that loops over touchCount
  // would miss the Ended phase.
  return (s.held[0] || s.up[0]) ? 1 : 0;
}

Touch Input::GetTouch(int) {
  auto& s = Sys();
  Touch t;
  t.position = s.pointer;
  t.deltaPosition = s.pointer - s.previousPointer;
  // Began and Ended outrank movement, so a touch that starts or ends while moving reports its
  // motion through deltaPosition alone. Both edges cannot be set in the same frame.
  if (s.down[0]) t.phase = TouchPhase::Began;
  else if (s.up[0]) t.phase = TouchPhase::Ended;
  else if (t.deltaPosition.sqrMagnitude() > 0) t.phase = TouchPhase::Moved;
  else t.phase = TouchPhase::Stationary;
  return t;
}

bool Input::GetKey(KeyCode k) { return Sys().keysHeld.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return Sys().keysDown.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return Sys().keysUp.count(k) > 0; }
bool Input::anyKey() { return !Sys().keysHeld.empty() || Sys().held[0]; }
bool Input::anyKeyDown() { return !Sys().keysDown.empty() || Sys().down[0]; }

void Input::QueuePointerDown(Vector2 p, int button) { Sys().queue.push_back({InputSystem::QueuedEvent::Down, p, button}); }
void Input::QueuePointerUp(Vector2 p, int button) { Sys().queue.push_back({InputSystem::QueuedEvent::Up, p, button}); }
void Input::QueuePointerMove(Vector2 p) { Sys().queue.push_back({InputSystem::QueuedEvent::Move, p, 0}); }
void Input::QueueKeyDown(KeyCode k) { Sys().queue.push_back({InputSystem::QueuedEvent::KeyDown, {}, 0, k}); }
void Input::QueueKeyUp(KeyCode k) { Sys().queue.push_back({InputSystem::QueuedEvent::KeyUp, {}, 0, k}); }

// Flips the flag only: presses recorded so far stay, and a later start appends to them.
void Input::SetRecording(bool on) { Sys().recording = on; }
const std::vector<Input::Press>& Input::Recorded() { return Sys().recorded; }

// Scales each axis on its own, then flips y. On a 540x960 screen with a 1080x1920 reference, (540,
// 1200) becomes (270, 960 - 600) = (270, 360).
Vector2 Input::FromTopLeft(Vector2 p, float refWidth, float refHeight) {
  float sx = static_cast<float>(Screen::width()) / refWidth;
  float sy = static_cast<float>(Screen::height()) / refHeight;
  return {p.x * sx, static_cast<float>(Screen::height()) - p.y * sy};
}

}  // namespace engine
