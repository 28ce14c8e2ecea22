/*
 * Forwards static reads and writes to the TimeState of the current runtime and keeps no state of
 * its own. During a fixed step deltaTime, unscaledDeltaTime and time() switch to fixed-step
 * values. The setters for the fixed step and the time scale limit their input before storing it.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
Runtime::TimeState& T() { return Runtime::Current().time(); }
}  // namespace

// Inside FixedUpdate the frame time is the fixed step, as game code expects.
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor lets the frame loop drain its accumulator, which a step of zero would never do. NaN
// fails the comparison and also becomes 0.0001.
void Time::SetFixedDeltaTime(float v) { T().fixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
float Time::fixedUnscaledDeltaTime() { return T().fixedDeltaTime; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().time; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
// Beyond 65536 s a float moves in steps of about 0.008 s, so long sessions lose precision without
// the double.
double Time::realtimeSinceStartupAsDouble() { return T().realtime; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float v) { T().timeScale = v < 0 ? 0 : v; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float v) { T().maximumDeltaTime = v; }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine
