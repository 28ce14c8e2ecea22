#include "game/StageBounds.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "goal/EndRewardMultiplier.h"
#include "stage/OnPlayerContactChangeToState.h"

namespace Tavo::HyperCasualGame {

namespace {
// A stage without fall-outs still ends a fall this far below its floors.
constexpr float kDepthWithoutFallOuts = 10.0f;
// Below the lowest fall-out by this much, a body has passed it by.
constexpr float kBelowFallOut = 1.0f;
}  // namespace

StageBounds StageBounds::FromScene() {
  StageBounds b;
  for (auto* contact : engine::GameObject::FindObjectsOfType<Stage::OnPlayerContactChangeToState>()) {
    auto* collider = contact->GetComponent<engine::Collider>();
    if (!collider || !collider->enabled()) continue;
    if (contact->ChangeToGameState() == GameState::Goal) b.AddGoalLine(collider->bounds());
    else if (contact->ChangeToGameState() == GameState::GameOver) b.AddFallOut(collider->bounds());
  }
  for (auto* floors : engine::GameObject::FindObjectsOfType<Goal::EndRewardMultiplier>())
    for (auto* collider : floors->GetComponentsInChildren<engine::Collider>())
      if (!collider->isTrigger()) b.AddFloor(collider->bounds());
  return b;
}

void StageBounds::AddGoalLine(const engine::Bounds& line) {
  const float z = line.max().z;
  if (!hasGoal) {
    goalLineZ = z;
    if (floors.empty()) {
      floorsTop = line.min().y;
      floorsBottom = floorsTop - 1.0f;
    }
  }
  goalLineZ = std::min(goalLineZ, z);
  hasGoal = true;
  if (!hasFallOutDepth) fallOutDepth = floorsBottom - kDepthWithoutFallOuts;
}

void StageBounds::AddFloor(const engine::Bounds& floor) {
  if (floors.empty()) {
    floorsTop = floor.max().y;
    floorsBottom = floor.min().y;
  } else {
    floorsTop = std::max(floorsTop, floor.max().y);
    floorsBottom = std::min(floorsBottom, floor.min().y);
  }
  floors.push_back(floor);
  if (!hasFallOutDepth) fallOutDepth = floorsBottom - kDepthWithoutFallOuts;
}

void StageBounds::AddFallOut(const engine::Bounds& fallOut) {
  const float depth = fallOut.min().y - kBelowFallOut;
  fallOutDepth = hasFallOutDepth ? std::min(fallOutDepth, depth) : depth;
  hasFallOutDepth = true;
}

engine::Vector3 StageBounds::NearestFloorPoint(const engine::Vector3& p, float lift, float inset) const {
  const engine::Bounds* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& floor : floors) {
    // In plan: height does not choose the floor, only where over the floors the body is.
    const engine::Vector3 q{p.x, floor.center.y, p.z};
    const float d = floor.SqrDistance(q);
    if (d < best) {
      best = d;
      nearest = &floor;
    }
  }
  if (!nearest) return p;
  const engine::Vector3 mn = nearest->min(), mx = nearest->max();
  auto inside = [inset](float v, float lo, float hi) {
    if (hi - lo <= 2.0f * inset) return (lo + hi) * 0.5f;
    return std::clamp(v, lo + inset, hi - inset);
  };
  return {inside(p.x, mn.x, mx.x), mx.y + lift, inside(p.z, mn.z, mx.z)};
}

}  // namespace Tavo::HyperCasualGame
