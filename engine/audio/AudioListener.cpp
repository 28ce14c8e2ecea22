/*
 * Forwards the global pause and volume to the current runtime's AudioSystem, so both belong to the
 * runtime and not to a listener component.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
AudioSystem* System() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? &rt->GetSubsystem<AudioSystem>() : nullptr;
}
}  // namespace

bool AudioListener::pause() {
  auto* s = System();
  return s && s->paused();
}

void AudioListener::SetPause(bool paused) {
  if (auto* s = System()) s->SetPaused(paused);
}

// Without a runtime this reports full volume, and the setters drop their value.
float AudioListener::volume() {
  auto* s = System();
  return s ? s->volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  if (auto* s = System()) s->SetVolume(volume);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioListener)
