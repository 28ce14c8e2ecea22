// Scene and template files. The input is a scene document, optionally followed by template
// documents, each after a line "===": they are the templates "Fuzz1", "Fuzz2", ..., built
// when the scene (or another template) first names them, so cycles between them are reached.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/JsonUtility.h"

namespace {
std::vector<std::string> gTemplates;

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find("\n===\n", start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 5;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  engine::Assets::RegisterTemplateBuilder("Fuzz", [](std::string_view key) -> std::unique_ptr<engine::GameObject> {
    std::size_t n = 0;
    for (char c : key.substr(4)) {
      if (c < '0' || c > '9' || n > 1000) return nullptr;
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (n == 0 || n >= gTemplates.size()) return nullptr;
    const std::string source = std::string(key) + ".template.json";
    return engine::SceneSerializer::BuildTemplate(engine::JsonUtility::Parse(gTemplates[n], source), source);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gTemplates = Split(std::string(reinterpret_cast<const char*>(data), size));
  engine::Assets::Clear();
  try {
    nlohmann::json doc = engine::JsonUtility::Parse(gTemplates[0], "fuzz.scene.json");
    auto scene = std::make_unique<engine::Scene>("Fuzz", 0);
    scene->MarkNotRunning();
    if (doc.is_object() && !doc.contains("objects")) {
      // A lone object reads as a template.
      auto root = engine::SceneSerializer::BuildTemplate(doc, "fuzz.template.json");
      (void)engine::SceneSerializer::DumpObject(*root);
    } else {
      engine::SceneSerializer::BuildScene(doc, *scene, "fuzz.scene.json");
      (void)engine::SceneSerializer::Dump(*scene);
    }
  } catch (const engine::JsonError&) {
    // The one way a reader may refuse its input.
  }
  return 0;
}
