#pragma once
// Test harness: a runtime on a manual clock, a scene built in code or loaded from a file, frames
// stepped one by one, taps and keys injected, and the log captured.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace engine::testing {

struct HarnessOptions {
  double fps = 60.0;
  unsigned seed = 1;
  bool quietConsole = true;  // keep test output short; the capture still sees every line
  // The capture keeps every line for the test to read back. A benchmark of long play leaves
  // it out: it is the test's record, not the game's work, and grows with every line.
  bool captureLog = true;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  Runtime& runtime() { return *runtime_; }
  Scene& scene() { return runtime_->activeScene(); }
  CaptureSink& log() { return *capture_; }
  double frameTime() const { return 1.0 / options_.fps; }

  // A new empty active scene; objects added to it wake as they are added.
  Scene& NewScene(const std::string& name = "Test");
  GameObject& Create(const std::string& name = "GameObject");
  GameObject& Create(const std::string& name, GameObject& parent);
  // Build index scenes from the build list, or a file.
  void LoadScene(int buildIndex);
  void LoadSceneFile(const std::string& path);

  void Step(int frames = 1);
  void StepSeconds(double seconds);  // unscaled seconds, whole frames
  // Steps until `done` holds; false if it did not within `maxFrames`.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000);
  // Steps one frame of a given real length (for odd frame times).
  void StepFrame(double unscaledDt);

  // Pointer input in top-left pixels of a 1080x1920 screen, applied at the next frame.
  void Press(float x, float y);
  void Release(float x, float y);
  void Tap(float x, float y);  // press now, release one frame later (steps one frame)
  void Key(KeyCode key);       // pressed next frame, released the frame after (steps one frame)

 private:
  HarnessOptions options_;
  std::unique_ptr<Runtime> runtime_;
  std::shared_ptr<CaptureSink> capture_;
};

}  // namespace engine::testing
