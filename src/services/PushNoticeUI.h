#pragma once
// A debug label listing the reminders: "True" or "False" (the switch), then one line per
// reminder with its delay in seconds directly followed by its title.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame {

class PushNoticeUI : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<PushNoticeUI>&) {}

 protected:
  void Start() override;
};

}  // namespace Tavo::HyperCasualGame
