#pragma once
// Rebuilds the normals of its object's mesh at start, for meshes whose stored normals shade badly.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class RecalculateNormals : public engine::MonoBehaviour {
 public:
  static void Reflect(engine::TypeInfo<RecalculateNormals>&) {}

 protected:
  void Start() override;
};

}  // namespace Tavo::HyperCasualGame::Stage
