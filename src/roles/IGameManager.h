#pragma once
// What the game's parts may ask of the running game manager. The game manager finds and drives
// every handler of the scene, so it sits at the top of src/; the folders below reach it through
// this interface, which names no type of a folder above roles/. Its plain roles are here (the
// turns of a stage, the player's earnings, the switches); a role or a handler that is a type of
// another folder is asked for by that type, `Found<T>()`, so the include of T shows the
// dependency. GameManager is its one implementation.
#include <typeinfo>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "roles/IProgress.h"
#include "roles/IStageFlow.h"

namespace Tavo::HyperCasualGame {
class IUIHandler;
}

namespace engine {
class Camera;
}


namespace Tavo::HyperCasualGame {
class IAdService;
}

namespace Tavo::HyperCasualGame {


class IGameManager : public engine::MonoBehaviour, public IStageFlow, public IProgress {
 public:
  // The registered game manager of the running scene, or null.
  static IGameManager* sSingleton() { return sInstance.get(); }

  // What the game manager found in the scene or plays itself, by type: the character
  // (Character::PlayerController), the camera rig (CameraView::CameraHandler), the handlers under
  // its object (Audio::AudioHandler, Setting::SettingHandler, SceneHandler, ...), the shop
  // (Shop::ShopHandler) and its catalogue (Character::Skin::SkinDefinition), the result screen's
  // roulette and pay button, and the roles Character::Skin::IWardrobe and Stage::IStageList.
  // Null for what the scene lacks and for a type it does not keep.
  template <class T>
  T* Found() {
    return static_cast<T*>(FindByType(typeid(T)));
  }

  // The camera the player sees through (the rig's), or null; for what is placed on the screen
  // from below the camera rig.
  virtual engine::Camera* MainCamera() const = 0;
  virtual HyperCasualGame::IUIHandler* UIHandler() const = 0;
  virtual HyperCasualGame::IAdService* AdServiceInit() const = 0;
  // Sound effects are on: the player's setting, on when there is no setting handler.
  virtual bool IsSFX() const = 0;
  // The phone may vibrate: the player's setting, off when there is no setting handler.
  virtual bool IsVibration() const = 0;

  // Registers this component as the single instance, or removes this one's object when a live
  // instance is already registered.
  virtual void CreateInstance() = 0;

 protected:
  // The object of exactly the type asked for (as a pointer to that type), or null.
  virtual void* FindByType(const std::type_info& type) = 0;

  static inline engine::Ref<IGameManager> sInstance;
};

}  // namespace Tavo::HyperCasualGame
