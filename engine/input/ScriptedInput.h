#pragma once
// Scripted input for tests, bots and headless runs: one JSON object a line,
//   {"t":1.5,"down":[540,1200]}  {"t":1.6,"up":[540,1200]}
//   {"t":2.0,"tap":[540,1200]}   (down, then up one frame later)
//   {"t":3.0,"key":"UpArrow"}    (pressed, released the next frame)
//   {"t":5.0,"pause":true}       (the app goes to the background; false: it comes back)
// t is unscaled seconds since start; positions are top-left pixels of a 1080x1920 screen.
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct ScriptedEvent {
  enum Kind { Down, Up, Tap, Key, Pause } kind = Tap;
  double t = 0;
  Vector2 position;  // top-left reference pixels
  KeyCode key = KeyCode::None;
  bool paused = false;  // Pause: to the background (true) or back (false)
};

class ScriptedInput : public Subsystem {
 public:
  static constexpr float kRefWidth = 1080.0f;
  static constexpr float kRefHeight = 1920.0f;

  // Throws JsonError naming the file and line for a malformed script.
  static std::vector<ScriptedEvent> Parse(const std::string& text, const std::string& source);
  static std::vector<ScriptedEvent> LoadFile(const std::string& path);

  void Add(std::vector<ScriptedEvent> events);
  void BeginFrame() override;
  int Order() const override { return -200; }  // before the input system applies its queue
  bool Finished() const { return next_ >= events_.size() && followUps_.empty(); }

 private:
  std::vector<ScriptedEvent> events_;
  std::size_t next_ = 0;
  std::vector<ScriptedEvent> followUps_;  // the up of a tap, the release of a key
};

}  // namespace engine
