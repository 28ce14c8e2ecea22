#include "stage/OnTagContactSpawnObjectMultiplyDivide.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "audio/AudioHandler.h"
#include "character/PlayerCollision.h"
#include "character/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextLabel.h"
#include "roles/IGameManager.h"
#include "helper/CoroutineHelper.h"
#include "effects/PopUpTMP.h"
#include "pool/SpawnablePool.h"

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Stage::OnTagContactSpawnObjectMultiplyDivide)

namespace Tavo::HyperCasualGame::Stage {

using Tavo::Helper::ArithmeticOperator;

void OnTagContactSpawnObjectMultiplyDivide::Start() {
  if (IGameManager* gm = IGameManager::sSingleton()) pc = gm->Found<Character::PlayerController>();
  col = GetComponent<engine::Collider>();
  engine::Transform* parent = transform().parent();
  textLabel = parent ? parent->GetComponentInChildren<engine::TextLabel>(true) : GetComponentInChildren<engine::TextLabel>(true);
  SetText(multiplyDivideBy);
}

std::string OnTagContactSpawnObjectMultiplyDivide::SignFor(int value) const {
  // A value of 3 reads "÷3" on a Division gate and "x3" on a Multiplication gate.
  return (arithmeticOperator == ArithmeticOperator::Division ? "\u00F7" : "x") + std::to_string(value);
}

const std::string& OnTagContactSpawnObjectMultiplyDivide::PassedText(int before, int after) const {
  const bool down = arithmeticOperator == ArithmeticOperator::Division || arithmeticOperator == ArithmeticOperator::Subtraction;
  std::string& text = passedText;
  text.clear();
  text += "<color=";
  text += down ? kBadTextColor : kGoodTextColor;
  text += "><size=120>";
  text += SignFor(multiplyDivideBy);
  if (!down) text += "!";
  text += "</size>";
  if (after != before) {
    text += after > before ? "<br>+" : "<br>-";
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, after > before ? after - before : before - after);
    text.append(digits, end);
  }
  text += "</color>";
  return text;
}

void OnTagContactSpawnObjectMultiplyDivide::SetText(int value) {
  if (textLabel) textLabel->SetText(SignFor(value));
}

void OnTagContactSpawnObjectMultiplyDivide::ChangeValue(int value) {
  multiplyDivideBy = value;
  engine::Ref<OnTagContactSpawnObjectMultiplyDivide> self(this);
  // On a freshly instantiated gate Start has not yet found the label, so writing the sign now
  // would do nothing. The reference is tested because the gate may be destroyed within that frame.
  Tavo::Helper::CoroutineHelper::WaitNextFrame([self, value] {
    if (self) self->SetText(value);
  });
}

void OnTagContactSpawnObjectMultiplyDivide::Contact(engine::GameObject& go) {
  if (!Passes(go)) return;
  if (!pc) {
    if (IGameManager* gm = IGameManager::sSingleton()) pc = gm->Found<Character::PlayerController>();
    if (!pc) return;
  }
  engine::Ref<Character::PlayerController> player = pc;
  engine::Ref<OnTagContactSpawnObjectMultiplyDivide> self(this);
  const int value = multiplyDivideBy;
  const auto op = arithmeticOperator;
  // Over the top of the panel, where the player was looking, above the swarm's own count.
  const engine::Vector3 at = transform().position() + engine::Vector3::up * 1.6f;
  Tavo::Helper::CoroutineHelper::WaitFor(0.0f, [player, self, value, op, at] {
    if (!player) return;
    const int before = player->DidoziCollected();
    player->CollectCoin(value, op);
    if (self) Effects::PopUpTMP::ShowAt(at, self->PassedText(before, player->DidoziCollected()));
    auto kind = op == ArithmeticOperator::Division ? Pool::PoolType::Effect_Skull : Pool::PoolType::Effect_GetGold;
    if (Pool::SpawnablePool* pool = Pool::SpawnablePool::GetPool(kind))
      pool->SpawnOut(player->transform().position(), player->transform().parent());
  });
  const bool down = op == ArithmeticOperator::Division || op == ArithmeticOperator::Subtraction;
  Audio::AudioHandler::PlaySfx(down ? &Audio::AudioDefinition::GateDownClip : &Audio::AudioDefinition::GateUpClip);
  if (Character::PlayerCollision* collision = pc->PlayerCollision()) collision->Vibrate_HitMultiply(value);
  // A gate works once, however many minions touch it.
  if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
  else gameObject().SetActive(false);
}

// The sign is rebuilt from the number, so right after ChangeValue the dump shows the new value
// while the label still shows the old one.
void OnTagContactSpawnObjectMultiplyDivide::DumpState(nlohmann::json& out) const {
  out["sign"] = SignFor(multiplyDivideBy);
}

}  // namespace Tavo::HyperCasualGame::Stage
