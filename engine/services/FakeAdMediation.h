#pragma once
// An ad mediation provider for tests: nothing is ever ready until the test says so, every call
// is recorded, and the test raises the events by hand.
#include <map>
#include <string>
#include <vector>

#include "engine/services/AdMediation.h"

namespace engine {

class FakeAdMediation : public AdMediation {
 public:
  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void Initialize() override { isInitialized = true; initialized.Invoke(); }
  bool IsInitialized() const override { return isInitialized; }
  void Load(AdType type, const std::string& adUnitId) override { loads.push_back({type, adUnitId, "Fake"}); }
  bool IsReady(AdType type, const std::string&) const override {
    auto it = ready.find(type);
    return it != ready.end() && it->second;
  }
  void Show(AdType type, const std::string& adUnitId) override {
    shows.push_back({type, adUnitId, "Fake"});
    ready[type] = false;
  }
  void Hide(AdType type, const std::string& adUnitId) override { hides.push_back({type, adUnitId, "Fake"}); }
  void ShowMediationDebugger() override { ++debuggerOpened; }

  // The test's side: an ad of `type` finished loading, was watched, was closed, failed.
  void FinishLoad(AdType type) {
    ready[type] = true;
    loaded.Invoke(AdInfo{type, "", "Fake"});
  }
  void FailLoad(AdType type, int code) { loadFailed.Invoke(AdInfo{type, "", "Fake"}, AdError{code, "no fill"}); }
  void Complete(AdType type) { rewardReceived.Invoke(AdInfo{type, "", "Fake"}); }
  void Close(AdType type) { hidden.Invoke(AdInfo{type, "", "Fake"}); }

  std::string sdkKey;
  bool isInitialized = false;
  std::map<AdType, bool> ready;
  std::vector<AdInfo> loads, shows, hides;
  int debuggerOpened = 0;
};

}  // namespace engine
