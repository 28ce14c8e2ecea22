#pragma once
// Base of the player character: the tuning of the tap-and-hop movement, the didozi count and
// the character's own parts. Control and gravity switch on when the stage starts playing.
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeInfo.h"
#include "helper/ArithmeticOperator.h"

namespace Tavo::HyperCasualGame {
class IGameManager;
namespace Audio {
class AudioHandler;
}
}  // namespace Tavo::HyperCasualGame

namespace Tavo::HyperCasualGame::Character {

class PlayerCollision;
class AnimatorController;
namespace Skin {
class SkinController;
}

class CharacterHandler : public engine::MonoBehaviour {
 public:
  float VerticalForce() const { return verticalForce; }
  float DefaultHorizontalForce() const { return defaultHorizontalForce; }
  float AddedHorizontalForce() const { return addedHorizontalForce; }
  float MaxHorizontalForce() const { return maxHorizontalForce; }
  float DefaultRotateSpeed() const { return defaultRotateSpeed; }
  float AddedRotateSpeed() const { return addedRotateSpeed; }
  float MaxRotateSpeed() const { return maxRotateSpeed; }
  float ReturnDefaultRotateDuration() const { return returnDefaultRotateDuration; }
  int ChangeChipEvery() const { return changeChipEvery; }
  int DidoziCollected() const { return didoziCollected; }
  int MinDidoziCollected() const { return minDidoziCollected; }
  int HitDidoziDrop() const { return hitDidoziDrop; }
  int BounceBackVerticalMultiplier() const { return bounceBackVerticalMultiplier; }
  int BounceBackHorizontalMultiplier() const { return bounceBackHorizontalMultiplier; }

  // The types are qualified because these accessors have the same names as the classes they
  // return, which hides the plain class names in this scope.
  Character::PlayerCollision* PlayerCollision() const;
  Skin::SkinController* SkinController() const;
  engine::Rigidbody* RgBody() const { return rgBody.get(); }
  engine::BoxCollider* BoxCol() const { return boxCol.get(); }
  bool IsControlled() const { return isControl; }

  // The character's position with the box collider's offset added as it is (not turned or scaled).
  engine::Vector3 Center() const;

  virtual void StartAnimation();
  virtual void CollectCoin(int value, Helper::ArithmeticOperator arithmeticOperator);
  virtual void ClearStage(std::function<void()> doLast);
  virtual void GameOver();

  template <class TI>
  static void Reflect(TI& t) {
    // The bounce-back multipliers are read, as the decimal numbers the service sends, with the
    // other tuning values but not taken: the character keeps the scene's.
    using engine::RemoteUse;
    t.Field("verticalForce", &CharacterHandler::verticalForce).Remote("VerticalForce", 0, 2000)
        .Field("defaultHorizontalForce", &CharacterHandler::defaultHorizontalForce).Remote("DefaultHorizontalForce", 0, 1000)
        .Field("addedHorizontalForce", &CharacterHandler::addedHorizontalForce).Remote("AddedHorizontalForce", 0, 1000)
        .Field("maxHorizontalForce", &CharacterHandler::maxHorizontalForce).Remote("MaxHorizontalForce", 0, 2000)
        .Field("defaultRotateSpeed", &CharacterHandler::defaultRotateSpeed).Remote("DefaultRotateSpeed", 0, 5000)
        .Field("addedRotateSpeed", &CharacterHandler::addedRotateSpeed).Remote("AddedRotateSpeed", 0, 5000)
        .Field("maxRotateSpeed", &CharacterHandler::maxRotateSpeed).Remote("MaxRotateSpeed", 0, 10000)
        .Field("returnDefaultRotateDuration", &CharacterHandler::returnDefaultRotateDuration)
        .Remote("ReturnDefaultRotateDuration", 0, 30)
        .Field("changeChipEvery", &CharacterHandler::changeChipEvery).Remote("ChangeChipEvery", 0, 1000)
        .Field("didoziCollected", &CharacterHandler::didoziCollected).Remote("DidoziCollected", 0, 1000)
        .Field("minDidoziCollected", &CharacterHandler::minDidoziCollected).Remote("MinDidoziCollected", 0, 1000)
        .Field("hitDidoziDrop", &CharacterHandler::hitDidoziDrop).Remote("HitDidoziDrop", 0, 1000)
        .Field("bounceBackVerticalMultiplier", &CharacterHandler::bounceBackVerticalMultiplier)
        .Remote("BounceBackVerticalMultiplier", 0, 100, RemoteUse::ReadOnly, typeid(float))
        .Field("bounceBackHorizontalMultiplier", &CharacterHandler::bounceBackHorizontalMultiplier)
        .Remote("BounceBackHorizontalMultiplier", 0, 100, RemoteUse::ReadOnly, typeid(float));
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Upward push of one tap, and the base of the upward push in a bounce back.
  float verticalForce = 100;
  // The forward push starts at the default, gains the added amount with a tap and stops at the
  // maximum: taps in quick succession give about 200, 300 and 300 with these values. Between taps
  // it eases back to the default.
  float defaultHorizontalForce = 100;
  float addedHorizontalForce = 100;
  float maxHorizontalForce = 300;
  // Same scheme for the spin. With the maximum equal to the default, as here, taps leave the speed
  // at 100.
  float defaultRotateSpeed = 100;
  float addedRotateSpeed = 100;
  float maxRotateSpeed = 100;
  // Seconds of easing for one added step of push or spin, so two steps take twice as long. The
  // slow-down at the end of the stage uses it too.
  float returnDefaultRotateDuration = 100;
  int changeChipEvery = 5;
  // PlayerController sets this to 0 in Start and counts the first didozi itself.
  int didoziCollected = 1;
  // The count falls back to this value when a coin operation brings it to zero or below.
  int minDidoziCollected = 1;
  int hitDidoziDrop = 2;
  // Scale the upward and backward pushes of a bounce back.
  int bounceBackVerticalMultiplier = 1;
  int bounceBackHorizontalMultiplier = 1;

  engine::Ref<Character::PlayerCollision> playerCollision;
  engine::Ref<Skin::SkinController> skinController;
  engine::Ref<IGameManager> gm;
  engine::Ref<Audio::AudioHandler> audioHandler;
  // Gates the taps: on when play starts, off during a bounce back, at the goal and on game over.
  bool isControl = false;
  // The parent of this object, from which PlayerController also finds the component that moves the
  // swarm's container.
  engine::Ref<engine::Transform> currentCharacter;
  engine::Ref<Character::AnimatorController> animatorController;
  engine::Ref<engine::Rigidbody> rgBody;
  engine::Ref<engine::BoxCollider> boxCol;
};

}  // namespace Tavo::HyperCasualGame::Character
