/*
 * Two skybox settings, set by the constructor and read through accessors.
 */
#pragma once

namespace Tavo::HyperCasualGame::RemoteService {

class SkyboxHandlerUpdate {
 public:
  SkyboxHandlerUpdate(bool isUseSkybox, int changeOnceEveryStage)
      : isUseSkybox(isUseSkybox), changeOnceEveryStage(changeOnceEveryStage) {}
  bool IsUseSkybox() const { return isUseSkybox; }
  // Stored as given, with no range check, so a caller that divides by it must handle 0.
  int ChangeOnceEveryStage() const { return changeOnceEveryStage; }

 private:
  bool isUseSkybox;
  int changeOnceEveryStage;
};

}  // namespace Tavo::HyperCasualGame::RemoteService
