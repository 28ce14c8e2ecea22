#pragma once

namespace Tavo::HyperCasualGame::RemoteService {

// The remote tuning value of the player's skin controller.
class SkinControllerUpdate {
 public:
  explicit SkinControllerUpdate(int setDefaultIndex) : setDefaultIndex(setDefaultIndex) {}
  int SetDefaultIndex() const { return setDefaultIndex; }

 private:
  int setDefaultIndex = 0;
};

}  // namespace Tavo::HyperCasualGame::RemoteService
