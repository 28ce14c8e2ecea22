#pragma once
// Puts a pooled copy's collider and body back to the template's settings.
namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Tavo::HyperCasualGame::Pool {

class ColliderHelper {
 public:
  static void CopyValueOnto(const engine::Collider& source, engine::Collider& pasteOnto);
  static void CopyValueOnto(const engine::Rigidbody& source, engine::Rigidbody& pasteOnto);

 private:
  static void HandleBoxColliderCopy(const engine::Collider& source, engine::Collider& pasteOnto);
  static void HandleCapsuleColliderCopy(const engine::Collider& source, engine::Collider& pasteOnto);
  static void HandleSphereColliderCopy(const engine::Collider& source, engine::Collider& pasteOnto);
};

}  // namespace Tavo::HyperCasualGame::Pool
