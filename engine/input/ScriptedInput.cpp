#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/JsonError.h"
#include "engine/reflect/JsonUtility.h"

namespace engine {
namespace {
Vector2 ReadPosition(const nlohmann::json& j, const std::string& where) {
  auto coordinate = [&](const nlohmann::json& c) {
    // Positions far off the screen are allowed (a tap that misses); ones no float holds are not.
    if (!c.is_number() || !(std::fabs(c.get<double>()) <= std::numeric_limits<float>::max()))
      throw JsonError(where + ": expected a position [x, y]");
    // The range was checked as a double first, because converting a value outside float's range is
    // undefined; 1e39 is thus refused instead of cast.
    return static_cast<float>(c.get<double>());
  };
  if (!j.is_array() || j.size() != 2) throw JsonError(where + ": expected a position [x, y]");
  return {coordinate(j[0]), coordinate(j[1])};
}
}  // namespace

std::vector<ScriptedEvent> ScriptedInput::Parse(const std::string& text, const std::string& source) {
  std::vector<ScriptedEvent> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so an error names the line an editor shows.
    ++number;
    std::string where = source + ":" + std::to_string(number);
    // Including \r here lets blank lines of files with Windows line ends pass as blank.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const nlohmann::json j = JsonUtility::Parse(line, where);
    if (!j.is_object() || !j.contains("t") || !j["t"].is_number()) throw JsonError(where + ": expected {\"t\": seconds, ...}");
    ScriptedEvent e;
    e.t = j["t"].get<double>();
    if (e.t < 0) throw JsonError(where + ": t must not be negative");
    // The first key found in this chain decides the kind: a line with both "tap" and "down" is a
    // tap, and its "down" is ignored.
    if (j.contains("tap")) {
      e.kind = ScriptedEvent::Tap;
      e.position = ReadPosition(j["tap"], where);
    } else if (j.contains("down")) {
      e.kind = ScriptedEvent::Down;
      e.position = ReadPosition(j["down"], where);
    } else if (j.contains("up")) {
      e.kind = ScriptedEvent::Up;
      e.position = ReadPosition(j["up"], where);
    } else if (j.contains("key")) {
      e.kind = ScriptedEvent::Key;
      if (!j["key"].is_string()) throw JsonError(where + ": expected a key name");
      auto key = KeyCodeFromName(j["key"].get<std::string>());
      if (!key) throw JsonError(where + ": unknown key '" + j["key"].get<std::string>() + "'");
      e.key = *key;
    } else if (j.contains("pause")) {
      e.kind = ScriptedEvent::Pause;
      if (!j["pause"].is_boolean()) throw JsonError(where + ": expected \"pause\": true or false");
      e.paused = j["pause"].get<bool>();
    } else {
      throw JsonError(where + ": expected one of \"tap\", \"down\", \"up\", \"key\", \"pause\"");
    }
    out.push_back(e);
  }
  // Stable, so events with equal t keep their order in the script; a down and an up at the same
  // time must not swap.
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.t < b.t; });
  return out;
}

std::vector<ScriptedEvent> ScriptedInput::LoadFile(const std::string& path) {
  return Parse(JsonUtility::ReadTextFile(path), path);
}

void ScriptedInput::Add(std::vector<ScriptedEvent> events) {
  // Events already applied go first: the autoplayer adds a tap at a time for as long as it plays,
  // and a list that kept them all grew with every stage.
  events_.erase(events_.begin(), events_.begin() + static_cast<long>(next_));
  next_ = 0;
  events_.insert(events_.end(), events.begin(), events.end());
  std::stable_sort(events_.begin() + static_cast<long>(next_), events_.end(), [](auto& a, auto& b) { return a.t < b.t; });
}

void ScriptedInput::BeginFrame() {
  // Converts when an event is sent, not when it is parsed, so the screen size of that moment
  // counts.
  auto to = [](Vector2 p) { return Input::FromTopLeft(p, kRefWidth, kRefHeight); };
  // Follow-ups of the previous frame come first, one frame after their press.
  for (auto& f : followUps_) {
    // Releases are queued ahead of this frame's new events, so a tap that follows another directly
    // finds the button's release before its own press.
    if (f.kind == ScriptedEvent::Tap) Input::QueuePointerUp(to(f.position));
    else Input::QueueKeyUp(f.key);
  }
  // Must come before the loop below, which fills the list again for the next frame.
  followUps_.clear();
  // The small slack lets an event play on time when the clock falls short of its t by a rounding
  // error, such as 0.29999999 for 0.3.
  const double now = Time::unscaledTime() + 1e-6;
  // Sends everything that is due, so after a long frame several events go out together in time
  // order.
  while (next_ < events_.size() && events_[next_].t <= now) {
    const ScriptedEvent& e = events_[next_++];
    switch (e.kind) {
      case ScriptedEvent::Down: Input::QueuePointerDown(to(e.position)); break;
      case ScriptedEvent::Up: Input::QueuePointerUp(to(e.position)); break;
      case ScriptedEvent::Tap:
        Input::QueuePointerDown(to(e.position));
        followUps_.push_back(e);
        break;
      case ScriptedEvent::Key:
        Input::QueueKeyDown(e.key);
        followUps_.push_back(e);
        break;
      // Acts at once instead of going through the input queue, so pointer and key events sent
      // earlier in this loop are still waiting there when it is called.
      case ScriptedEvent::Pause: Application::SetPaused(e.paused); break;
    }
  }
}

}  // namespace engine
