#pragma once
// How remote tuning values reach a component: one record per component, applied at set-up.

namespace Tavo::HyperCasualGame {

template <class T>
class IRemoteConfigUpdate {
 public:
  virtual ~IRemoteConfigUpdate() = default;
  virtual void RCUpdate(T updatedClass) = 0;
};

}  // namespace Tavo::HyperCasualGame
