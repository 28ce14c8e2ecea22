#include "stage/CollidableTemplateBuilder.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/JsonUtility.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "stage/CollidableSet.h"
#include "stage/CollidableType.h"
#include "stage/MoveDistanceRepeat.h"
#include "stage/OnTagContactSpawnObjectMultiplyDivide.h"

namespace Tavo::HyperCasualGame::Stage {

namespace {

using nlohmann::json;

// Fields are private to their components; the builder writes them the way scene files do.
template <class T>
void Overwrite(T& component, const json& fields) {
  engine::JsonUtility::Overwrite(fields, component);
}

// A clone can carry the kind of the template it came from, so each maker writes its own kind over
// it; a root without a CollidableSet is left as it is.
void MarkKind(engine::GameObject& root, CollidableType type) {
  if (auto* set = root.GetComponent<CollidableSet>()) Overwrite(*set, {{"collidableType", static_cast<int>(type)}});
}

// Null when the key names no template, which both makers pass on as their own result. Otherwise
// the caller owns the clone and edits that, not the shared template.
std::unique_ptr<engine::GameObject> CloneOf(std::string_view key) {
  engine::GameObject* base = engine::Assets::Template(key);
  if (!base) return nullptr;
  return engine::Object::CloneDetached(*base);
}

std::unique_ptr<engine::GameObject> BuildStaticGate(const CollidableTypeParts& parts, CollidableType type,
                                                    std::string_view name) {
  auto root = CloneOf(CollidableTemplateBuilder::kGateBase);
  if (!root) return nullptr;
  root->SetName(std::string(CollidableTemplateBuilder::kKeyPrefix) + std::string(name));
  MarkKind(*root, type);
  const auto op = parts.isDivision ? Tavo::Helper::ArithmeticOperator::Division
                                   : Tavo::Helper::ArithmeticOperator::Multiplication;
  if (auto* gate = root->GetComponentInChildren<OnTagContactSpawnObjectMultiplyDivide>(true)) {
    // A dividing gate shows a skull where a multiplying one shows gold.
    Overwrite(*gate, {{"arithmeticOperator", static_cast<int>(op)},
                      {"multiplyDivideBy", parts.factor},
                      {"poolType", parts.isDivision ? 1002 : 1001}});
    if (auto* label = root->GetComponentInChildren<engine::TextLabel>(true)) {
      label->SetText(gate->SignFor(parts.factor));
      if (parts.isDivision) label->SetOutlineColor(engine::Color(0.3f, 0.0f, 0.03f));
    }
  }
  if (parts.isDivision)
    if (engine::Transform* panel = root->transform().Find("Panel"))
      if (auto* renderer = panel->gameObject().GetComponent<engine::MeshRenderer>())
        Overwrite(*renderer, {{"material", "StageGateDivide"}});
  return root;
}

std::unique_ptr<engine::GameObject> BuildMoving(const CollidableTypeParts& parts, CollidableType type,
                                                std::string_view name) {
  std::string staticKey = std::string(CollidableTemplateBuilder::kKeyPrefix) +
                          std::string(CollidableTypeName(parts.staticKind));
  auto root = CloneOf(staticKey);
  if (!root) return nullptr;
  root->SetName(std::string(CollidableTemplateBuilder::kKeyPrefix) + std::string(name));
  MarkKind(*root, type);
  auto mover = std::make_unique<Stage::MoveDistanceRepeat>();
  Stage::MoveDistanceRepeat& ref = *mover;
  root->AttachDetached(std::move(mover), &engine::TypeRegistry::Of<Stage::MoveDistanceRepeat>());
  const engine::Vector3 range =
      CollidableTemplateBuilder::MoveRange(parts.axes, parts.variant, parts.family == CollidableTypeParts::Family::MovingGate);
  Overwrite(ref, {{"moveRange", {{"x", range.x}, {"y", range.y}, {"z", range.z}}},
                  {"duration", CollidableTemplateBuilder::MoveDuration(parts.variant)}});
  return root;
}

}  // namespace

// Offset from the placed position to one end, so the full swing is twice this. A gate on X with
// variant 2 gets (2.2 * 0.5, 0, 0) = (1.1, 0, 0); a coin on YZ with variant 1 gets (0, 0.35, 1.5).
engine::Vector3 CollidableTemplateBuilder::MoveRange(int axes, int variant, bool isGate) {
  // Sideways and along the track the items swing wide; up and down only a little, so that a
  // gate never sinks through the floor and a coin stays in reach of a hop.
  const float wide = 0.8f + 0.7f * static_cast<float>(variant);   // 1.5, 2.2, 2.9
  const float high = (isGate ? 0.25f : 0.35f) * static_cast<float>(variant);
  const bool x = axes == 0 || axes == 3 || axes == 4;
  const bool y = axes == 1 || axes == 3 || axes == 5;
  const bool z = axes == 2 || axes == 4 || axes == 5;
  // Gates stand across the whole track: sideways they swing by half as much.
  return engine::Vector3(x ? (isGate ? wide * 0.5f : wide) : 0.0f, y ? high : 0.0f, z ? wide : 0.0f);
}

// Variants 1, 2 and 3 give 1.0, 0.8 and 0.6 for the leg from the middle to one end; higher
// variants go further in less time.
float CollidableTemplateBuilder::MoveDuration(int variant) { return 1.0f - 0.2f * static_cast<float>(variant - 1); }

std::unique_ptr<engine::GameObject> CollidableTemplateBuilder::Build(std::string_view key) {
  if (key.substr(0, kKeyPrefix.size()) != kKeyPrefix) return nullptr;
  const std::string_view name = key.substr(kKeyPrefix.size());
  auto type = CollidableTypeFromName(name);
  if (!type) return nullptr;
  // Always has a value here: the kind was just found by name in the same table that
  // DescribeCollidableType checks.
  auto parts = DescribeCollidableType(*type);
  using F = CollidableTypeParts::Family;
  switch (parts->family) {
    case F::StaticGate: return BuildStaticGate(*parts, *type, name);
    case F::MovingGate:
    case F::MovingCoin: return BuildMoving(*parts, *type, name);
    default: return nullptr;  // the base kinds are files
  }
}

bool CollidableTemplateBuilder::Register() {
  // The underscore ending the coin prefix matters: "Stage_Gold_Coin" itself does not match it, so
  // the base coin that moving coins are cloned from is not sent to this builder, which would
  // return null for it.
  for (const char* prefix : {"Stage_MultiplierX", "Stage_DivisionX", "Stage_Gold_Coin_"})
    engine::Assets::RegisterTemplateBuilder(prefix, [](std::string_view key) { return Build(key); });
  return true;
}

namespace {
// Exists for its initializer, which runs the registration during static initialization.
[[maybe_unused]] const bool registered = CollidableTemplateBuilder::Register();
}

}  // namespace Tavo::HyperCasualGame::Stage
