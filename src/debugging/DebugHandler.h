#pragma once
// The debug switches of the build.
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Debugging {

class DebugHandler : public engine::MonoBehaviour {
 public:
  bool IsEnableDebug() const { return isEnableDebug; }
  bool IsEnableAdsDebug() const { return isEnableAdsDebug; }
  static void Reflect(engine::TypeInfo<DebugHandler>& t) {
    t.Field("isCursor", &DebugHandler::isCursor)
        .Field("isEnableDebug", &DebugHandler::isEnableDebug)
        .Field("isEnableAdsDebug", &DebugHandler::isEnableAdsDebug);
  }

 private:
  bool isCursor = true;
  bool isEnableDebug = false;
  bool isEnableAdsDebug = false;
};

}  // namespace Tavo::HyperCasualGame::Debugging
