#pragma once
// An animator parameter and the state it leads to.
#include <string>

#include "engine/reflect/TypeInfo.h"

namespace Tavo::HyperCasualGame::Stage {

class PoseInfo {
 public:
  PoseInfo() = default;
  // Inside the initialisers the plain names mean the parameters, which are taken by value so that
  // they can be moved into the fields.
  PoseInfo(std::string parameterName, std::string stateName)
      : parameterName(std::move(parameterName)), stateName(std::move(stateName)) {}

  const std::string& ParameterName() const { return parameterName; }
  const std::string& StateName() const { return stateName; }

  static void Reflect(engine::TypeInfo<PoseInfo>& t) {
    t.Field("parameterName", &PoseInfo::parameterName).Field("stateName", &PoseInfo::stateName);
  }

 private:
  std::string parameterName;
  std::string stateName;
};

}  // namespace Tavo::HyperCasualGame::Stage
