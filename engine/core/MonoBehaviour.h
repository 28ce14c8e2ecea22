#pragma once
// Base of game behaviours: per-frame steps, physics messages and timed routines.
#include "engine/core/Component.h"
#include "engine/routine/Callback.h"
#include "engine/routine/Routine.h"

namespace engine {

class MonoBehaviour : public Behaviour {
 public:
  ~MonoBehaviour() override;

  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}

  // Contact messages: sent to every behaviour on the collider's object and on its body's object.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnCollisionExit(Collision&) {}

  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines run on this behaviour as their host; its first step runs inside this call.
  // Deactivating or destroying the host stops them. `onEnd` runs when the body ends by itself,
  // never when it is stopped.
  Coroutine StartCoroutine(Routine routine, Callback<void()> onEnd = nullptr);
  void StopCoroutine(Coroutine handle);
  void StopAllCoroutines();
  std::size_t RunningCoroutineCount() const;

 protected:
  bool ReceivesUpdates() const override { return true; }

 private:
  friend class Runtime;
  friend class GameObject;
};

}  // namespace engine
