#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void ParticleSystem::Reflect(TypeInfo<ParticleSystem>& t) {
  Renderer::Reflect(t);
  t.Field("duration", &ParticleSystem::duration);
  t.Field("looping", &ParticleSystem::looping);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("startDelay", &ParticleSystem::startDelay);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startLifetimeMax", &ParticleSystem::startLifetimeMax);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSpeedMax", &ParticleSystem::startSpeedMax);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startSizeMax", &ParticleSystem::startSizeMax);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("startColorMax", &ParticleSystem::startColorMax);
  t.Field("randomRotation", &ParticleSystem::randomRotation);
  t.Field("angularVelocity", &ParticleSystem::angularVelocity);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("simulationSpace", &ParticleSystem::simulationSpace);
  t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("burstCount", &ParticleSystem::burstCount);
  t.Field("shapeType", &ParticleSystem::shapeType);
  t.Field("shapeRadius", &ParticleSystem::shapeRadius);
  t.Field("shapeAngle", &ParticleSystem::shapeAngle);
  t.Field("shapeBox", &ParticleSystem::shapeBox);
  t.Field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart);
  t.Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd);
  t.Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart);
  t.Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd);
  t.Field("texture", &ParticleSystem::texture);
}

ParticleSystem::~ParticleSystem() { RenderRegistry::Remove(RenderRegistry::particleSystems(), this); }

void ParticleSystem::OnEnable() {
  Runtime::Current().GetSubsystem<ParticleSimulation>();
  RenderRegistry::Add(RenderRegistry::particleSystems(), this);
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() { RenderRegistry::Remove(RenderRegistry::particleSystems(), this); }

Material& ParticleSystem::fallbackMaterial() const { return *Material::Find("Default-Particle"); }

Sprite* ParticleSystem::particleSprite() const {
  Sprite* s = ResolveAssetRef(const_cast<AssetRef<Sprite>&>(texture), [](const std::string& key) { return Sprite::Find(key); });
  return s ? s : Sprite::Find("SoftCircle");
}

double ParticleSystem::Now() const {
  return useUnscaledTime ? static_cast<double>(Time::unscaledTime()) : Time::timeAsDouble();
}

void ParticleSystem::Play() {
  if (paused_) {
    // Moves the start forward by the time spent paused: started at 10, paused at 12 and resumed at
    // 15 gives a start of 13, so 2 seconds have still elapsed.
    startTime_ += Now() - pausedAt_;
    paused_ = false;
    playing_ = true;
    return;
  }
  // playing_ stays true after a system that does not loop has run out, so isPlaying() decides
  // here; a finished one starts over.
  if (playing_ && isPlaying()) return;
  playing_ = true;
  emittingStopped_ = false;
  startTime_ = Now();
  simTime_ = 0.0f;
  emitAccumulator_ = 0.0f;
  burstDone_ = false;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  playing_ = false;
  paused_ = false;
  emittingStopped_ = true;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  pausedAt_ = Now();
}

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::time() const {
  if (!playing_) return 0.0f;
  float t = static_cast<float>((paused_ ? pausedAt_ : Now()) - startTime_);
  if (looping && duration > 0) t = std::fmod(t, duration);
  return std::max(0.0f, t);
}

bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  if (paused_ || looping) return true;
  double elapsed = Now() - startTime_;
  // A max of 0 loses to the plain lifetime. With looping off, no delay, duration 5 and lifetime 5,
  // this stays true for 10 seconds after Play.
  float longest = std::max(startLifetime, startLifetimeMax);
  return elapsed < startDelay + duration + longest;
}

bool ParticleSystem::isEmitting() const {
  if (!playing_ || paused_ || emittingStopped_) return false;
  if (looping) return true;
  return Now() - startTime_ < startDelay + duration;
}

float ParticleSystem::Range(float a, float b) {
  // An upper value of 0 or less means a is used as it is, with no draw from the generator.
  // Otherwise the ends may come in either order, since the distribution needs the smaller first: 5
  // and 3 give 3 to 5.
  if (b <= 0.0f || b == a) return a;
  std::uniform_real_distribution<float> d(std::min(a, b), std::max(a, b));
  return d(rng_);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  Particle p;
  // Direction and start point by shape, in the emitter's local space (+Z is the cone's axis).
  Vector3 dir, pos;
  switch (shapeType) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
      // A uniform height z and a uniform angle give directions spread evenly over the sphere; the
      // max guards the root against rounding below 0.
      float z = u(rng_) * 2.0f - 1.0f, a = u(rng_) * 2.0f * Mathf::PI;
      float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = Vector3(r * std::cos(a), r * std::sin(a), z);
      if (shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::abs(dir.z);
      // The cube root spreads points evenly through the volume: a draw of 0.125 lands at half the
      // radius, which holds an eighth of it.
      pos = dir * (shapeRadius * std::cbrt(u(rng_)));
      break;
    }
    case ParticleSystemShapeType::Box:
      pos = Vector3((u(rng_) - 0.5f) * shapeBox.x, (u(rng_) - 0.5f) * shapeBox.y, (u(rng_) - 0.5f) * shapeBox.z);
      dir = Vector3::forward;
      break;
    case ParticleSystemShapeType::Cone:
    default: {
      // The square root spreads points evenly over the disc. The tilt grows with the distance from
      // the centre, so the middle goes straight along +Z and the rim leaves at shapeAngle; the
      // clamp to 89 keeps the tangent finite.
      float a = u(rng_) * 2.0f * Mathf::PI, rr = std::sqrt(u(rng_));
      Vector3 onDisc(std::cos(a) * rr, std::sin(a) * rr, 0);
      pos = onDisc * shapeRadius;
      float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
      dir = (Vector3::forward + onDisc * spread).normalized();
      break;
    }
  }
  p.velocity = dir * Range(startSpeed, startSpeedMax);
  p.position = pos;
  if (simulationSpace == ParticleSystemSimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(p.velocity);
  }
  // The floor keeps the renderer's age / lifetime from dividing by zero.
  p.lifetime = std::max(0.01f, Range(startLifetime, startLifetimeMax));
  p.size = Range(startSize, startSizeMax);
  p.color = startColorMax.a > 0.0f ? Color::Lerp(startColor, startColorMax, u(rng_)) : startColor;
  p.rotation = randomRotation ? u(rng_) * 360.0f : 0.0f;
  p.angularVelocity = angularVelocity;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0.0f) return;
  // A long frame is cut to 0.1 s, so a stall can't fling particles far or release a flood of them
  // at once.
  dt = std::min(dt, 0.1f);
  // Age and move the living.
  Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
  if (simulationSpace == ParticleSystemSimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Emit the new.
  if (!playing_) return;
  float before = simTime_;
  simTime_ += dt;
  if (simTime_ < startDelay) return;
  if (!burstDone_) {
    Emit(burstCount);
    burstDone_ = true;
  }
  float emitEnd = startDelay + duration;
  if (!looping && before >= emitEnd) return;
  if (emittingStopped_) return;
  // Without looping, only the part of the step inside the emission window counts: with a window
  // ending at 5, a step from 4.95 to 5.05 earns 0.05 s.
  float span = looping ? dt : std::max(0.0f, std::min(simTime_, emitEnd) - std::max(before, startDelay));
  emitAccumulator_ += rateOverTime * span;
  // The fraction carries over: at 10 per second and 0.016 s steps, the seventh brings 1.12, emits
  // one and keeps 0.12.
  int n = static_cast<int>(emitAccumulator_);
  emitAccumulator_ -= static_cast<float>(n);
  Emit(n);
  // Taking off the duration alone leaves simTime_ at or past startDelay, so the delay applies to
  // the first cycle only.
  if (looping && duration > 0 && simTime_ - startDelay >= duration) {
    // A new cycle brings its burst again.
    simTime_ -= duration;
    burstDone_ = false;
  }
}

Bounds ParticleSystem::localBounds() const {
  float reach = std::max(startSpeed, startSpeedMax) * std::max(startLifetime, startLifetimeMax);
  float r = shapeRadius + reach + std::max(startSize, startSizeMax);
  return Bounds(Vector3::zero, Vector3(2 * r, 2 * r, 2 * r));
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return TransformBounds(localBounds(), transform().localToWorldMatrix());
  bool world = simulationSpace == ParticleSystemSimulationSpace::World;
  Bounds b;
  bool first = true;
  for (auto& p : particles_) {
    Vector3 w = world ? p.position : transform().TransformPoint(p.position);
    if (first) b = Bounds(w, Vector3::zero), first = false;
    else b.Encapsulate(w);
  }
  // The box so far holds centres, so it grows by the largest start size.
  b.Expand(std::max(startSize, startSizeMax));
  return b;
}

void ParticleSimulation::Render() {
  if (!RenderPipeline::HasContext()) return;
  for (ParticleSystem* ps : RenderRegistry::particleSystems())
    ps->Simulate(ps->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::ParticleSystem)
