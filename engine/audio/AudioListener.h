#pragma once
// The ears of the scene. Its statics are the global pause and volume: while paused, every
// source except those that ignore the listener pause holds where it is (and still counts as
// playing), and resumes from there.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float volume);  // clamped to [0, 1]
};

}  // namespace engine
