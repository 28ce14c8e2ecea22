#pragma once
// Routes the character body's contacts by the layer of what it touched: terrain bounces a lone
// didozi back, the cola funnel swallows it, pickups add one didozi with a pop-up and a buzz.
#include <functional>
#include <unordered_map>

#include "engine/core/MonoBehaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Character {

class PlayerController;
class PlayerEffect;

class PlayerCollision : public engine::MonoBehaviour {
 public:
  PlayerCollision();

  void GetPickupable(engine::Transform* trans);
  void Vibrate_HitMultiply(int multiply);
  void SpawnPointsUI(engine::Transform* trans);
  void DisableTheGO(engine::Transform* trans);
  static bool IsAllChildrenDisabled(const engine::Transform& parent);

  static void Reflect(engine::TypeInfo<PlayerCollision>&) {}

 protected:
  void Start() override;
  void OnCollisionEnter(engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void HitTerrainLayer(engine::Collision& collision);
  void HitColaFunnel(engine::Collision& collision);
  void HitPickupableLayer(engine::Collider& other);

  std::unordered_map<int, std::function<void(engine::Collision&)>> onCollisionHitLayerDict;
  std::unordered_map<int, std::function<void(engine::Collider&)>> onTriggerHitLayerDict;
  // Pickups taken within kSeriesGap of each other make a series, whose chime climbs.
  static constexpr double kSeriesGap = 0.6;
  int pickupSeries = -1;
  double lastPickupAt = -1.0e9;
  engine::Ref<PlayerController> playerController;
  engine::Ref<PlayerEffect> playerEffect;
};

}  // namespace Tavo::HyperCasualGame::Character
