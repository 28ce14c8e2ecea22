#include "stage/RecalculateNormals.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace Tavo::HyperCasualGame::Stage {

void RecalculateNormals::Start() {
  if (auto* filter = GetComponent<engine::MeshFilter>())
    if (engine::Mesh* mesh = filter->mesh()) mesh->RecalculateNormals();
}

ENGINE_REGISTER_TYPE(RecalculateNormals)

}  // namespace Tavo::HyperCasualGame::Stage
