#include "ui/SwarmCounter.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "character/PlayerController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "roles/IGameManager.h"

namespace Tavo::HyperCasualGame::UI {

void SwarmCounter::Show(bool on) {
  if (visible == on || !bubble) return;
  visible = on;
  bubble->gameObject().SetActive(on);
}

void SwarmCounter::LateUpdate() {
  IGameManager* gm = IGameManager::sSingleton();
  Character::PlayerController* player = gm ? gm->Found<Character::PlayerController>() : nullptr;
  engine::Camera* cam = gm ? gm->MainCamera() : nullptr;
  const GameState state = gm ? gm->GameState() : GameState::Initialize;
  const bool inPlay = state == GameState::StageStart || state == GameState::Playing || state == GameState::Goal ||
                      state == GameState::ClearStage;
  // Nothing to count until the first didozi is out.
  if (!player || !cam || !bubble || !inPlay || player->DidoziCollected() < 1) {
    Show(false);
    return;
  }
  // The swarm's sphere follows the character; a lone didozi is the character itself.
  engine::Vector3 centre = player->transform().position();
  float top = 0.4f;
  if (player->DidoziCollected() >= 2)
    if (engine::MeshRenderer* sphere = player->MinionSphere())
      if (engine::Transform* swarm = sphere->transform().parent()) {
        centre = swarm->position();
        top = player->SphereSize();
      }
  const engine::Vector3 screen = cam->WorldToScreenPoint(centre + engine::Vector3::up * (top + heightAbove));
  // Shown only in front of the camera and near the screen: a point close to the camera's plane
  // projects thousands of screens away, where nobody sees it (and where two processors' roundings
  // of it differ).
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  Show(screen.z > 0.05f && screen.x > -0.5f * w && screen.x < 1.5f * w && screen.y > -0.5f * h && screen.y < 1.5f * h);
  if (!visible) return;
  screenPosition = {screen.x, screen.y, 0.0f};
  bubble->SetPosition(screenPosition);

  const int count = player->DidoziCollected();
  if (count != shownCount) {
    // The first count is shown as it is; later ones pop.
    if (shownCount >= 0) popLeft = popDuration;
    shownCount = count;
    if (label) label->SetText(std::to_string(count));
  }
  float scale = 1.0f;
  if (popLeft > 0.0f) {
    popLeft = std::max(0.0f, popLeft - engine::Time::deltaTime());
    // Up fast, back down slower: a sine arch skewed towards its start.
    const float t = 1.0f - popLeft / popDuration;
    scale = 1.0f + (popScale - 1.0f) * std::sin(3.14159265f * std::sqrt(t));
  }
  bubble->SetLocalScale(engine::Vector3::one * scale);
}

void SwarmCounter::DumpState(nlohmann::json& out) const {
  out["shownCount"] = shownCount;
  out["visible"] = visible;
}

}  // namespace Tavo::HyperCasualGame::UI

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::UI::SwarmCounter)
