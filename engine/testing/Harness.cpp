#include "engine/testing/Harness.h"

#include "engine/core/Application.h"

namespace engine::testing {

Harness::Harness(HarnessOptions options) : options_(options) {
  capture_ = std::make_shared<CaptureSink>();
  if (options_.captureLog) Log::AddSink(capture_);
  if (options_.quietConsole) Log::SetConsole(false);
  Screen::SetSize(1080, 1920);
  RuntimeOptions ro;
  ro.seed = options_.seed;
  runtime_ = std::make_unique<Runtime>(ro);
}

Harness::~Harness() {
  runtime_.reset();
  Log::RemoveSink(capture_);
  Log::SetConsole(true);
}

Scene& Harness::NewScene(const std::string& name) {
  Scene& s = runtime_->ResetActiveScene(name, -1);
  runtime_->ActivateScene(s);
  return s;
}

GameObject& Harness::Create(const std::string& name) { return GameObject::Create(name); }
GameObject& Harness::Create(const std::string& name, GameObject& parent) { return GameObject::Create(name, parent.transform()); }

void Harness::LoadScene(int buildIndex) { SceneManager::LoadSceneNow(buildIndex); }
void Harness::LoadSceneFile(const std::string& path) { SceneManager::LoadSceneFile(path); }

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->Frame(frameTime());
}

void Harness::StepSeconds(double seconds) {
  // Rounds to the nearest frame: 0.99 s at 60 fps gives 59.9, cut to 59.
  int frames = static_cast<int>(seconds * options_.fps + 0.5);
  Step(frames);
}

bool Harness::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // Tests once more after the last step, so a maxFrames of 0 still checks the condition.
  return done();
}

void Harness::StepFrame(double unscaledDt) { runtime_->Frame(unscaledDt); }

void Harness::Press(float x, float y) {
  Input::QueuePointerDown(Input::FromTopLeft({x, y}, ScriptedInput::kRefWidth, ScriptedInput::kRefHeight));
}

void Harness::Release(float x, float y) {
  Input::QueuePointerUp(Input::FromTopLeft({x, y}, ScriptedInput::kRefWidth, ScriptedInput::kRefHeight));
}

void Harness::Tap(float x, float y) {
  Press(x, y);
  Step();
  Release(x, y);
}

void Harness::Key(KeyCode key) {
  Input::QueueKeyDown(key);
  Step();
  Input::QueueKeyUp(key);
}

}  // namespace engine::testing
