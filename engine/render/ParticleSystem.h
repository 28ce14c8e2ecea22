#pragma once
// CPU particles drawn as camera-facing quads. One module set, flattened: duration, looping,
// start lifetime / speed / size / colour (each with an optional random upper value), gravity,
// emission rate and a burst, an emitter shape, size and colour over the particle's life.
//
// Play state is game-time data (isPlaying works headless); particles themselves are only
// simulated when something renders (ParticleSimulation), so headless runs pay nothing for them.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Renderer {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 1.0f;
    float rotation = 0.0f;        // degrees around the view axis
    float angularVelocity = 0.0f; // degrees per second
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  ~ParticleSystem() override;

  void Play();
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause();
  void Clear();
  void Emit(int count);
  // Playing from Play() until Stop(), or, for a system that does not loop, until its last
  // particle can have died (duration plus the longest lifetime).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  bool isEmitting() const;
  bool IsAlive() const { return isPlaying() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds since Play, wrapped at the duration when looping.
  float time() const;

  // Advances the particles; ParticleSimulation calls this once per drawn frame.
  void Simulate(float dt);

  Bounds bounds() const override;
  Bounds localBounds() const override;

  void OnEnable() override;
  void OnDisable() override;

  // Module values (the usual engine's main, emission, shape, sizeOverLifetime and
  // colorOverLifetime modules, flattened).
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  float startLifetime = 5.0f, startLifetimeMax = 0.0f;  // Max 0: no randomness
  float startSpeed = 5.0f, startSpeedMax = 0.0f;
  float startSize = 1.0f, startSizeMax = 0.0f;
  Color startColor = Color::white;
  Color startColorMax = Color(0, 0, 0, 0);  // alpha 0: no randomness
  bool randomRotation = false;
  float angularVelocity = 0.0f;
  float gravityModifier = 0.0f;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  float rateOverTime = 10.0f;
  int burstCount = 0;  // particles emitted at once when the system starts
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;
  Vector3 shapeBox{1, 1, 1};
  float sizeOverLifetimeStart = 1.0f, sizeOverLifetimeEnd = 1.0f;
  Color colorOverLifetimeStart = Color::white, colorOverLifetimeEnd = Color::white;
  AssetRef<Sprite> texture;  // the particle's sprite; a soft dot when none

  Sprite* particleSprite() const;

  // Set by a UI element that draws this system inside its canvas; cameras then skip it.
  bool drawnByCanvas() const { return drawnByCanvas_; }
  void SetDrawnByCanvas(bool v) { drawnByCanvas_ = v; }

  static void Reflect(TypeInfo<ParticleSystem>& t);

 protected:
  Material& fallbackMaterial() const override;

 private:
  double Now() const;
  void EmitOne();
  float Range(float a, float b);

  std::vector<Particle> particles_;
  std::minstd_rand rng_{12345};  // its own generator: drawing must not shift the game's randomness
  bool playing_ = false;
  bool paused_ = false;
  bool emittingStopped_ = false;
  double startTime_ = 0.0;
  double pausedAt_ = 0.0;
  float emitAccumulator_ = 0.0f;
  float simTime_ = 0.0f;  // simulated seconds since Play
  bool burstDone_ = false;
  bool drawnByCanvas_ = false;
};

// Advances every playing particle system once a frame, before the frame is drawn: in the order
// the systems were enabled, each with its own random numbers, so that a recorded run replays
// the same particles. Only while something draws (headless runs pay nothing for particles).
class ParticleSimulation : public Subsystem {
 public:
  void Render() override;
  int Order() const override { return 900; }  // before RenderPipeline
};

}  // namespace engine
