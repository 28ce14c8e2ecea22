#pragma once
// A test screen: one button per stage of the stage list, made from the first child (the
// template button) and laid out by the parent's layout group; pressing "Stage N" plays stage N.
#include <functional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
class GameObject;
}

namespace Tavo::HyperCasualGame::Debugging {

class StageSelection : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<StageSelection>&) {}

  // Makes `count` active copies of the first child of `owner`'s object under the same parent,
  // labelled `label` + (firstNumber + i), and hands each to `wire` with its index. Without a
  // template child it logs once and makes nothing. The rope screen makes its list the same way.
  static void MakeButtons(engine::MonoBehaviour& owner, int count, const std::string& label, int firstNumber,
                          const std::function<void(engine::GameObject&, int)>& wire);

 protected:
  void Start() override;
};

}  // namespace Tavo::HyperCasualGame::Debugging
