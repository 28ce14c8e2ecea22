#pragma once
// Fits a user-interface panel into the part of the screen that notches and rounded corners leave
// free: the panel's anchors become the safe area's corners as fractions of the screen. A panel
// with buttons also keeps `bannerReserve` canvas units free at the bottom, where the banner ad
// lies over the game (its strip is 168 units of the same 1080 x 1920 design).
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::UI {

class SafeArea : public engine::MonoBehaviour {
 public:
  void CalculateSafeArea();

  static void Reflect(engine::TypeInfo<SafeArea>& t) {
    t.Field("isExecuteUpdate", &SafeArea::isExecuteUpdate).Field("bannerReserve", &SafeArea::bannerReserve);
  }

 protected:
  void Start() override { CalculateSafeArea(); }
  // A phone turned on its side moves the notch; panels that must follow it set this.
  void Update() override {
    if (isExecuteUpdate) CalculateSafeArea();
  }

 private:
  bool isExecuteUpdate = false;
  float bannerReserve = 0.0f;
};

}  // namespace Tavo::HyperCasualGame::UI
