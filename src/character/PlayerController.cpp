#include "character/PlayerController.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "audio/AudioHandler.h"
#include "character/FollowTransformPosition.h"
#include "character/PlayerCollision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "roles/IGameManager.h"
#include "layers/LayerHandler.h"
#include "helper/CoroutineHelper.h"
#include "pool/PoolManager.h"
#include "pool/SpawnablePool.h"
#include "helper/UIHelper.h"
#include "skin/SkinController.h"
#include "motion/AddGravity.h"
#include "motion/SelfRotate.h"
#include "motion/SelfRotateAddSpeed.h"

namespace Tavo::HyperCasualGame::Character {

using Helper::ArithmeticOperator;
using Helper::CoroutineHelper;
using Pool::PoolType;
using Pool::SpawnableObject;
using Pool::SpawnablePool;

namespace {

// The count is a 32-bit int that wraps, as the stage data expects of huge gates.
int Wrap(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

bool IsEndState(IGameManager* gm) { return gm && gm->IsReachTheEnd(); }

}  // namespace

void PlayerController::Awake() {
  CharacterHandler::Awake();
  // Minions fly as a loose cloud: they never push each other, which also keeps the physics of a
  // full swarm cheap.
  engine::Physics::IgnoreLayerCollision(LayerHandler::MinionLayer(), LayerHandler::MinionLayer());
  // The character's feet stand on the track floor and touch nothing else: in the swarm display
  // its box is off, and without them the character (and the swarm that follows its height)
  // would sink through the track between taps.
  for (int layer = 0; layer < 32; ++layer)
    engine::Physics::IgnoreLayerCollision(kFeetLayer, layer, layer != kTrackFloorLayer);
}

void PlayerController::Start() {
  CharacterHandler::Start();
  if (SkinController()) SkinController()->ChangeSkin(false);
  totalHorizontalForce = defaultHorizontalForce;
  totalRotateSpeed = defaultRotateSpeed;
  pool = Pool::PoolManager::sSingleton() ? Pool::PoolManager::sSingleton()->GetPool(PoolType::Spawnable_GoldCoin)
                                   : SpawnablePool::GetPool(PoolType::Spawnable_GoldCoin);
  if (minionSphere)
    if (auto* sphere = minionSphere->GetComponent<engine::SphereCollider>()) sphere->SetRadius(sphereSize);
  goalHitLayer = (1 << LayerHandler::TerrainLayer()) | (1 << LayerHandler::TriggerLayer());
  if (currentCharacter) followTransformPosition = currentCharacter->GetComponentInChildren<FollowTransformPosition>(true);
  didoziCollected = 0;
  minionList.clear();
  minionSelfRotateList.clear();
  // A full swarm's lists, and its container's children, made now rather than grown gate by gate.
  const auto room = static_cast<std::size_t>(std::max(maxMinion, 0)) + 1;
  minionList.reserve(room);
  minionSelfRotateList.reserve(room);
  if (minionSphere && minionSphere->transform().parent())
    minionSphere->transform().parent()->gameObject().ReserveChildren(room + minionSphere->transform().parent()->childCount());
  engine::Ref<PlayerController> self(this);
  CoroutineHelper::WaitFor(1.5f, [self]() {
    if (self) self->FirstSpawn();
  });
  if (gm) gm->OnStartPlayingEvent().Subscribe(this, &PlayerController::EnableCollider);
}

void PlayerController::OnDestroy() {
  // The minions are borrowed from the pool, so they go back before this object disappears.
  DespawnMinion(static_cast<int>(minionList.size()));
  if (gm) gm->OnStartPlayingEvent().Unsubscribe(this, &PlayerController::EnableCollider);
  CharacterHandler::OnDestroy();
}

void PlayerController::StartAnimation() { CharacterHandler::StartAnimation(); }

void PlayerController::EnableCollider() {
  if (boxCol) boxCol->SetEnabled(true);
}

void PlayerController::FirstSpawn() {
  if (isDoneSpawnFirstMinion) return;
  if (didoziCollected < std::numeric_limits<int>::max()) didoziCollected += 1;
  SpawnMinion(1, true);
  isDoneSpawnFirstMinion = true;
}

void PlayerController::Update() {
  // After the landing only the spin code still runs, whatever the game state, and taps are no
  // longer read.
  if (isGoalHitGround) {
    HandleRotate();
    return;
  }
  if (!gm) return;
  switch (gm->GameState()) {
    case HyperCasualGame::GameState::Playing:
    case HyperCasualGame::GameState::ClearStage:
      HandleRotate();
      HandleInput();
      break;
    case HyperCasualGame::GameState::Goal:
      // Until the ray finds ground below the character, it is carried forward frame by frame; the
      // first hit also lets the minions drop.
      if (engine::Physics::Raycast(Center(), engine::Vector3::down, downRaycastLength, goalHitLayer)) {
        isGoalHitGround = true;
        EnableMinionRgBody();
      } else {
        CarryOntoGoal();
      }
      HandleRotate();
      HandleInput();
      break;
    default:
      break;
  }
}

void PlayerController::CarryOntoGoal() {
  // A minion of the swarm can cross the goal line while the character is still behind it; the
  // character then keeps going until it is over the goal's floors, where it can land.
  if (!rgBody) return;
  const engine::Vector3 v = rgBody->velocity();
  // Raises a slow or backward speed to the approach speed and leaves a faster one alone.
  if (v.z < kGoalApproachSpeed) rgBody->SetVelocity({v.x, v.y, kGoalApproachSpeed});
  // Caught on the seam where the track meets the goal floor, it is lifted over it.
  const engine::Vector3 p = transform().position();
  // Less than 0.001 of progress since the last call counts as stuck. The stored depth is read
  // after the lift, so the next call measures from the new place.
  if (p.z - lastCarryZ < 0.001f) transform().SetPosition(p + engine::Vector3{0.0f, kGoalLiftStep, kGoalLiftStep});
  lastCarryZ = transform().position().z;
}

void PlayerController::FixedUpdate() {
  if (!gm || !rgBody || gm->GameState() != HyperCasualGame::GameState::Playing) return;
  engine::Vector3 v = rgBody->velocity();
  // Taken off per physics step without a time factor, so the fixed step length decides how strong
  // this extra weight is.
  rgBody->SetVelocity({v.x, v.y - addedWeight, v.z});
}

// Adds one step to the speed, stops the easing that would overwrite it, and returns how many whole
// steps it now lies above the default. From 200 with a step of 100, a maximum of 300 and a default
// of 100, the speed becomes 300 and the result is 2. The step must not be zero, because it
// divides.
int PlayerController::HandleSpeed(float& totalSpeed, float addSpeed, float maxSpeed,
                                  const Helper::CoroutineRunPtr& cr, float defaultSpeed) {
  totalSpeed = std::min(totalSpeed + addSpeed, maxSpeed);
  if (cr) cr->StopCoroutine();
  return static_cast<int>((totalSpeed - defaultSpeed) / addSpeed);
}

void PlayerController::HandleInput() {
  if (!isControl || !engine::Input::GetMouseButtonDown(0) ||
      Helper::UIHelper::IsHittingUILayer(LayerHandler::UILayer()))
    return;
  if (PlayerCollision()) PlayerCollision()->Vibrate_HitMultiply(1);
  if (audioHandler && audioHandler->AudioDefinition())
    audioHandler->OnSFXPlayOneShot(audioHandler->AudioDefinition()->TapCoinFlipClip());
  Squash();
  if (!rgBody) return;
  engine::Vector3 v = rgBody->velocity();
  rgBody->SetVelocity({v.x, 0.0f, v.z});
  if (isBouncedBack) {
    isBouncedBack = false;
    v = rgBody->velocity();
    rgBody->SetVelocity({v.x, v.y, 0.0f});
  }
  const int steps = HandleSpeed(totalHorizontalForce, addedHorizontalForce, maxHorizontalForce, horizontalCR,
                                defaultHorizontalForce);
  engine::Ref<PlayerController> self(this);
  horizontalCR = CoroutineHelper::LerpWithinSeconds<float>(
      totalHorizontalForce, defaultHorizontalForce, returnDefaultRotateDuration * static_cast<float>(steps),
      [self](float value) {
        if (self) self->totalHorizontalForce = value;
      });
  rgBody->AddForce(engine::Vector3::up * verticalForce + engine::Vector3::forward * totalHorizontalForce,
                   engine::ForceMode::Force);
  HandleInputRotate();
  MinionRotate();
}

void PlayerController::HandleInputRotate() {
  const int steps = HandleSpeed(totalRotateSpeed, addedRotateSpeed, maxRotateSpeed, rotateSpeedCR, defaultRotateSpeed);
  engine::Ref<PlayerController> self(this);
  rotateSpeedCR = CoroutineHelper::LerpWithinSeconds<float>(
      totalRotateSpeed, defaultRotateSpeed, returnDefaultRotateDuration * static_cast<float>(steps),
      [self](float value) {
        if (self) self->totalRotateSpeed = value;
      });
}

void PlayerController::HandleRotate() {
  const bool end = IsEndState(gm.get());
  // The stored handle doubles as a flag, so the slow-down starts once. The tap's easing is stopped
  // first, or both would write the same speed.
  if (end && !toZeroRotateSpeedCR) {
    if (rotateSpeedCR) rotateSpeedCR->StopCoroutine();
    engine::Ref<PlayerController> self(this);
    toZeroRotateSpeedCR = CoroutineHelper::LerpWithinSeconds<float>(totalRotateSpeed, 0.0f, returnDefaultRotateDuration,
                                                                    [self](float value) {
                                                                      if (self) self->totalRotateSpeed = value;
                                                                    });
  }
  // The character comes to rest only over the goal: stopped behind the line, it would never land.
  const bool overGoal = isGoalHitGround || (gm && gm->GameState() != HyperCasualGame::GameState::Goal);
  // In the Goal state this waits for the ground hit; in another end state it starts at once. The
  // flag keeps later frames from starting the lerp again from a lower speed.
  if (end && overGoal && !isStopping) {
    isStopping = true;
    if (rgBody) {
      engine::Ref<engine::Rigidbody> body = rgBody;
      CoroutineHelper::LerpWithinSeconds<engine::Vector3>(rgBody->velocity(), engine::Vector3::zero,
                                                          returnDefaultRotateDuration * 0.25f,
                                                          [body](engine::Vector3 value) {
                                                            if (body) body->SetVelocity(value);
                                                          });
    }
  }
  if (!end && rotateTransform)
    rotateTransform->Rotate(transform().right() * (totalRotateSpeed * engine::Time::deltaTime()), engine::Space::Self);
}

void PlayerController::Squash() {
  if (!rotateTransform || rotateTransform->childCount() == 0) return;
  engine::Ref<engine::Transform> model(&rotateTransform->GetChild(0));
  // A tap during a squash starts it again from the candy's own shape, not from the squashed one.
  if (squashCR) squashCR->StopCoroutine();
  else squashRest = model->localScale();
  const engine::Vector3 rest = squashRest;
  constexpr float kDuration = 0.18f;
  squashCR = CoroutineHelper::WaitFor(kDuration, [model, rest] {
    if (model) model->SetLocalScale(rest);
  }, [model, rest](float t) {
    if (!model) return;
    const float k = 0.3f * std::max(0.0f, 1.0f - t / kDuration);
    model->SetLocalScale({rest.x * (1.0f + k), rest.y * (1.0f - k), rest.z * (1.0f + k)});
  });
}

// Throws the character up and back and takes control away for a quarter of a second. The pending
// handle blocks further bounces until the timer resets it, so lasting terrain contact gives one
// push.
void PlayerController::BounceBack() {
  if (bounceBackCR) return;
  isBouncedBack = true;
  isControl = false;
  // Freezes the horizontal force at its current value, which sets the strength of the push back:
  // the faster the taps before, the harder the bounce.
  if (horizontalCR) horizontalCR->StopCoroutine();
  if (!rgBody) return;
  engine::Vector3 v = rgBody->velocity();
  // Forward speed is removed first, so the push back doesn't have to overcome it.
  rgBody->SetVelocity({v.x, v.y, 0.0f});
  rgBody->AddForce(engine::Vector3::up * (verticalForce * static_cast<float>(bounceBackVerticalMultiplier)) +
                       engine::Vector3::back * (totalHorizontalForce * static_cast<float>(bounceBackHorizontalMultiplier)),
                   engine::ForceMode::Force);
  engine::Ref<PlayerController> self(this);
  bounceBackCR = CoroutineHelper::WaitFor(0.25f, [self]() {
    if (!self) return;
    self->isControl = true;
    self->bounceBackCR.reset();
  });
}

// Applies a coin or gate operation to the count, then makes the swarm follow. Growth spawns the
// difference, while a loss trims the list down to the new count.
void PlayerController::CollectCoin(int value, ArithmeticOperator arithmeticOperator) {
  const int old = didoziCollected;
  int now = old;
  switch (arithmeticOperator) {
    case ArithmeticOperator::Addition: now = Wrap(std::int64_t{old} + value); break;
    case ArithmeticOperator::Subtraction: now = Wrap(std::int64_t{old} - value); break;
    // The 64-bit product can't overflow before it is wrapped: 2,000,000,000 times 2 becomes
    // -294,967,296, which the check below turns into the minimum.
    case ArithmeticOperator::Multiplication: now = Wrap(std::int64_t{old} * value); break;
    // Division by zero gives 0 and so ends at the minimum as well.
    case ArithmeticOperator::Division: now = value == 0 ? 0 : Wrap(std::int64_t{old} / value); break;
    default: break;
  }
  didoziCollected = now;
  // The local value is replaced along with the field, so the swarm is compared with the corrected
  // count.
  if (now <= 0) {
    now = minDidoziCollected;
    didoziCollected = now;
  }
  if (now > old) {
    // A count of one is shown by the character itself and needs no further minion.
    if (now < 2) return;
    SpawnMinion(now - old, false);
    // The minion kept for the character appears at the character's place and pose, and only then
    // do the model and box go off, so the swap isn't seen as a jump.
    if (didoziCollected >= 2 && minionPlayer) {
      minionPlayer->gameObject().SetActive(true);
      minionPlayer->SetPositionAndRotation(transform().position(), transform().rotation());
      if (engine::Transform* model = Model()) model->gameObject().SetActive(false);
      if (boxCol) boxCol->SetEnabled(false);
    }
  } else if (now < old) {
    const int entries = static_cast<int>(minionList.size());
    // Compares with the list and not with the old count, because the list is capped. With 101
    // entries, going from 500 to 300 removes none, and going on to 50 removes 51.
    if (entries > now) {
      DespawnMinion(entries - now);
      ChangeToAnotherMinion();
    }
  }
}

engine::Vector3 PlayerController::RandomInSphere() const { return engine::Random::insideUnitSphere() * sphereSize; }

// Gives an offset from the centre, not a world position. The draw depends on sphereSize alone.
engine::Vector3 PlayerController::GetRandomMinionPosition() {
  if (minionSphere) minionSphere->gameObject().SetActive(true);
  engine::Vector3 offset = RandomInSphere();
  if (minionSphere) minionSphere->gameObject().SetActive(false);
  return offset;
}

void PlayerController::SpawnMinion(int total, bool isInitialPosition) {
  if (!pool) return;
  engine::Transform* container = minionSphere ? minionSphere->transform().parent() : nullptr;
  // The sphere goes on and off once around the whole batch: switching its collider in and out
  // of the physics world for every minion of a big gate would cost more than the spawns.
  const bool drawOffsets = !isInitialPosition && total > 0 && minionList.size() <= static_cast<std::size_t>(maxMinion);
  if (drawOffsets && minionSphere) minionSphere->gameObject().SetActive(true);
  const engine::Vector3 origin = transform().position();
  for (int n = 0; n < total && minionList.size() <= static_cast<std::size_t>(maxMinion); ++n) {
    const engine::Vector3 offset = isInitialPosition ? engine::Vector3::zero : RandomInSphere();
    SpawnableObject* minion = pool->SpawnOut(origin + offset);
    if (!minion) break;
    engine::Transform& root = minion->transform();
    engine::Transform* model = nullptr;
    if (root.childCount() > 0 && root.GetChild(0).childCount() > 0) model = &root.GetChild(0).GetChild(0);
    if (model) {
      engine::Vector3 e = model->localEulerAngles();
      model->SetLocalEulerAngles({engine::Random::Range(0.0f, 359.0f), e.y, e.z});
    }
    if (container) root.SetParent(container, true);
    minionList.emplace_back(minion);
    minionSelfRotateList.emplace_back(minion->GetComponentInParent<Motion::SelfRotateAddSpeed>());
    if (isInitialPosition) {
      if (model) {
        model->SetLocalEulerAngles(engine::Vector3::zero);
        if (auto* spin = model->GetComponentInChildren<Motion::SelfRotate>(true)) spin->SetEnabled(false);
      }
      minion->gameObject().SetActive(false);
      minionPlayer = &root;
    }
  }
  if (drawOffsets && minionSphere) minionSphere->gameObject().SetActive(false);
}

// Returns the oldest minions, those at the front, and asking for more than there are empties the
// lists. With 5 entries and a total of 2, entries 1 and 0 go back and the former entry 2 becomes
// the first.
void PlayerController::DespawnMinion(int total) {
  const int k = std::min(total, static_cast<int>(minionList.size()));
  if (k <= 0) return;
  for (int i = k - 1; i >= 0; --i)
    if (pool && minionList[static_cast<std::size_t>(i)]) pool->ReturnObject(minionList[static_cast<std::size_t>(i)].get());
  minionList.erase(minionList.begin(), minionList.begin() + k);
  minionSelfRotateList.erase(minionSelfRotateList.begin(), minionSelfRotateList.begin() + k);
}

engine::Transform* PlayerController::Model() const {
  if (!rotateTransform || rotateTransform->childCount() == 0) return nullptr;
  return &rotateTransform->GetChild(0);
}

void PlayerController::ChangeToAnotherMinion() {
  if (minionList.size() != 1 || !minionList.front()) return;
  SpawnableObject& last = *minionList.front();
  minionPlayer = &last.transform();
  // The minion's place, but never lower than the swarm's centre: a minion of the cloud can hang
  // inside the track, and a character put there would drop under it.
  const engine::Vector3 at = minionPlayer->position();
  transform().SetPosition({at.x, std::max(at.y, transform().position().y), at.z});
  if (rotateTransform) rotateTransform->SetRotation(minionPlayer->rotation());
  if (rgBody) rgBody->SetVelocity(engine::Vector3::zero);
  last.gameObject().SetActive(false);
  if (engine::Transform* model = Model()) model->gameObject().SetActive(true);
  if (boxCol) boxCol->SetEnabled(true);
}

void PlayerController::MinionRotate() {
  for (auto& spin : minionSelfRotateList)
    if (spin) spin->Rotate();
}

// Lowers the count without removing a minion, and pushes the character back and against its
// vertical motion.
void PlayerController::MinusCoin() {
  didoziCollected -= 1;
  if (rgBody) {
    const engine::Vector3 direction = rgBody->velocity().y > 0 ? engine::Vector3::down : engine::Vector3::up;
    rgBody->AddForce(direction * overMaxMinionVerticalForce + engine::Vector3::back * overMaxMinionHorizontalForce,
                     engine::ForceMode::Force);
    engine::Vector3 v = rgBody->velocity();
    // Limits rising and backward speed only: (0, 14, -5) becomes (0, 10, -3), while falling and
    // forward speeds pass unchanged.
    if (v.y > 10.0f) v.y = 10.0f;
    if (v.z < -3.0f) v.z = -3.0f;
    rgBody->SetVelocity(v);
  }
  ChangeToAnotherMinion();
}

// Loses one particular minion, which is matched by its address and taken out of both lists. The
// count drops even if the object isn't in the list.
void PlayerController::MinusCoin(SpawnableObject* spawnableObject) {
  didoziCollected -= 1;
  if (pool && spawnableObject) pool->ReturnObject(spawnableObject);
  for (std::size_t i = 0; i < minionList.size(); ++i) {
    if (minionList[i].get() == spawnableObject) {
      minionList.erase(minionList.begin() + static_cast<std::ptrdiff_t>(i));
      minionSelfRotateList.erase(minionSelfRotateList.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  ChangeToAnotherMinion();
}

void PlayerController::SpeedBoost(engine::Vector3 direction, float force) {
  if (rgBody) rgBody->AddForce(direction * force, engine::ForceMode::Acceleration);
}

void PlayerController::GetPickupable(engine::Transform* trans) {
  if (PlayerCollision()) PlayerCollision()->GetPickupable(trans);
}

void PlayerController::ReachGoal() {
  // A bounce-back under way would hand the taps back when it ends.
  if (bounceBackCR) bounceBackCR->StopCoroutine();
  bounceBackCR.reset();
  isControl = false;
  if (boxCol) boxCol->SetEnabled(true);
  if (auto* gravity = GetComponent<Motion::AddGravity>()) gravity->SetEnabled(true);
}

void PlayerController::EnableMinionRgBody() {
  for (auto& minion : minionList) {
    if (!minion) continue;
    if (auto* body = minion->GetComponentInChildren<engine::Rigidbody>(true)) {
      body->SetUseGravity(true);
      body->SetConstraints(body->constraints() & ~engine::RigidbodyConstraints::FreezePositionY);
    }
    if (auto* spin = minion->GetComponentInChildren<Motion::SelfRotate>(true)) spin->SetEnabled(false);
  }
  for (auto& spin : minionSelfRotateList)
    if (spin) spin->SetEnabled(false);
}

// Restarts the spin from the default plus one step, up to the maximum. The stopped handle is kept,
// so HandleRotate won't begin another slow-down.
void PlayerController::ChipExchange() {
  if (toZeroRotateSpeedCR) toZeroRotateSpeedCR->StopCoroutine();
  totalRotateSpeed = defaultRotateSpeed;
  HandleInputRotate();
}

void PlayerController::FlyMinionsOneByOne(engine::Vector3 toPosition, float duration,
                                          std::function<void()> whenAllLanded) {
  if (followTransformPosition) followTransformPosition->SetEnabled(false);
  const int n = static_cast<int>(minionSelfRotateList.size());
  // Every flight counts once, arrived or not (a minion gone on the way, or missing from the
  // start), so the eruption always follows the last one.
  auto left = std::make_shared<int>(n);
  auto arrived = [left, whenAllLanded]() {
    if (--*left == 0 && whenAllLanded) whenAllLanded();
  };
  if (n <= 0) {
    if (whenAllLanded) whenAllLanded();
    return;
  }
  const float step = (duration / static_cast<float>(n)) * 0.5f;
  for (int i = 0; i < n; ++i) {
    engine::Ref<Motion::SelfRotateAddSpeed> spin = minionSelfRotateList[static_cast<std::size_t>(i)];
    if (!spin) {
      arrived();
      continue;
    }
    spin->SetEnabled(true);
    engine::Ref<engine::Transform> minion(&spin->transform());
    engine::Ref<engine::Rigidbody> body = minion->GetComponentInChildren<engine::Rigidbody>(true);
    if (body) body->SetUseGravity(false);
    CoroutineHelper::WaitFor(step * static_cast<float>(i), [minion, body, toPosition, arrived]() {
      if (!minion) {
        arrived();
        return;
      }
      CoroutineHelper::LerpWithinSeconds<engine::Vector3>(
          minion->position(), toPosition, 0.5f,
          [minion](engine::Vector3 p) {
            if (minion) minion->SetPosition(p);
          },
          [minion, body, arrived]() {
            if (minion) {
              if (auto* gravity = minion->GetComponentInParent<Motion::AddGravity>()) gravity->SetEnabled(true);
              if (body) body->SetUseGravity(true);
            }
            arrived();
          });
    });
  }
}

void PlayerController::LandOnGoal(engine::Vector3 spot) {
  if (isGoalHitGround) return;
  transform().SetPosition(spot);
  if (rgBody) {
    rgBody->SetVelocity(engine::Vector3::zero);
    rgBody->SetAngularVelocity(engine::Vector3::zero);
  }
  isGoalHitGround = true;
  EnableMinionRgBody();
}

void PlayerController::GameOver() {
  if (bounceBackCR) bounceBackCR->StopCoroutine();
  bounceBackCR.reset();
  if (rgBody) {
    rgBody->SetUseGravity(false);
    rgBody->SetVelocity(engine::Vector3::zero);
    // Stopped dead: contacts with the hazard it fell onto would push it on otherwise.
    rgBody->SetAngularVelocity(engine::Vector3::zero);
    rgBody->SetIsKinematic(true);
  }
  isControl = false;
}

void PlayerController::RCUpdate(RemoteService::PlayerControllerUpdate u) {
  // The running totals go on from where they are.
  u.ApplyTo(*this);
}

// The two numbers can differ, because the list is capped while the count isn't. Velocity is
// written only when there is a body.
void PlayerController::DumpState(nlohmann::json& out) const {
  out["didoziCollected"] = didoziCollected;
  out["minions"] = minionList.size();
  out["isControl"] = isControl;
  out["totalHorizontalForce"] = totalHorizontalForce;
  out["totalRotateSpeed"] = totalRotateSpeed;
  out["IsGoalHitGround"] = isGoalHitGround;
  out["isBouncedBack"] = isBouncedBack;
  if (rgBody) {
    const engine::Vector3 v = rgBody->velocity();
    out["velocity"] = {v.x, v.y, v.z};
  }
}

}  // namespace Tavo::HyperCasualGame::Character

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Character::PlayerController)
