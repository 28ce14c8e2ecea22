#pragma once
// A gate: multiplies or divides the didozi count by its number once, shows its sign ("x2",
// "÷3") on the first text label under the gate object, and switches the gate object off at the
// first touch, so a swarm entering together changes the count once.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"
#include "helper/ArithmeticOperator.h"
#include "stage/OnTagContactSpawnObject.h"

namespace engine {
class Collider;
}

namespace Tavo::HyperCasualGame::Character {
class PlayerController;
}

namespace Tavo::HyperCasualGame::Stage {

class OnTagContactSpawnObjectMultiplyDivide : public OnTagContactSpawnObject {
 public:
  Tavo::Helper::ArithmeticOperator ArithmeticOperator() const { return arithmeticOperator; }
  int MultiplyDivideBy() const { return multiplyDivideBy; }
  engine::TextLabel* TextLabel() const { return textLabel.get(); }

  // The sign for a number: "÷" and the number for a divide gate, "x" and the number otherwise.
  std::string SignFor(int value) const;
  // What pops up at the gate when it is passed: its sign and the change of the count, in the
  // gate's colour ("x2!" over "+12", "÷2" over "-6"). Written into a string the gate keeps,
  // so that passing a gate in play makes none.
  const std::string& PassedText(int before, int after) const;
  // A gate that grows the count reads green from far off, one that shrinks it red: the hues
  // of the panels, lightened for text.
  static constexpr const char* kGoodTextColor = "#6BFF95";
  static constexpr const char* kBadTextColor = "#FF7A7A";
  void SetText(int value);
  // A new number at once; the sign follows one frame later, after the gate's first frame.
  void ChangeValue(int value);
  void Contact(engine::GameObject& go) override;

  static void Reflect(engine::TypeInfo<OnTagContactSpawnObjectMultiplyDivide>& t) {
    OnTagContactSpawnObject::Reflect(t);
    t.Field("arithmeticOperator", &OnTagContactSpawnObjectMultiplyDivide::arithmeticOperator)
        .Field("multiplyDivideBy", &OnTagContactSpawnObjectMultiplyDivide::multiplyDivideBy);
  }
  void DumpState(nlohmann::json& out) const override;
  OnTagContactSpawnObjectMultiplyDivide() { passedText.reserve(96); }

 protected:
  void Start() override;

 private:
  Tavo::Helper::ArithmeticOperator arithmeticOperator = Tavo::Helper::ArithmeticOperator::Multiplication;
  int multiplyDivideBy = 2;
  engine::Ref<Character::PlayerController> pc;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::TextLabel> textLabel;
  mutable std::string passedText;
};

}  // namespace Tavo::HyperCasualGame::Stage
