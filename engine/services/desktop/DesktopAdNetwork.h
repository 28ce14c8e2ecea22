#pragma once
// The simulated ad network of the desktop: loads fill at a configurable rate after a configurable
// latency (a failed load reports the configured error code), and a shown full-screen ad is a real
// screen above the game: a backdrop, the ad's text, a countdown and, once the countdown is over, a
// close button. While it shows, the game beneath is paused (time scale 0). A rewarded ad pays its
// reward when the countdown ends; closing it earlier pays nothing. The banner is a black strip
// along the bottom of the screen with the ad in its centre, the MRec a medium rectangle at the
// bottom centre; both lie above the game and below a full-screen ad, and a tap on either is a
// click.
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/AdMediation.h"

namespace engine {

class GameObject;

struct DesktopAdSettings {
  float fillRate = 1.0f;          // share of loads that fill
  float latencySeconds = 0.5f;    // from a load to its answer, in real time
  int noFillErrorCode = 204;      // reported by a load that does not fill
  float countdownSeconds = 5.0f;  // how long a full-screen ad runs before it can be closed
};

class DesktopAdNetwork : public AdMediation {
 public:
  explicit DesktopAdNetwork(DesktopAdSettings settings = {}, unsigned seed = 1);
  ~DesktopAdNetwork() override;

  void SetSdkKey(const std::string& key) override { hasKey_ = !key.empty(); }
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void Load(AdType type, const std::string& adUnitId) override;
  bool IsReady(AdType type, const std::string& adUnitId) const override;
  void Show(AdType type, const std::string& adUnitId) override;
  void Hide(AdType type, const std::string& adUnitId) override;
  void ShowMediationDebugger() override;

  const DesktopAdSettings& settings() const { return settings_; }
  void SetSettings(const DesktopAdSettings& s) { settings_ = s; }
  // The full-screen ad on screen, if any (tests and the debug panel read it).
  GameObject* Showing() const;
  bool IsBannerVisible() const { return bannerVisible_; }
  bool IsMRecVisible() const { return mrecVisible_; }
  // The banner's or MRec's canvas once it has been shown (hidden ones stay, inactive).
  GameObject* Placement(AdType type) const;

  // The ad screen's close button.
  void CloseShowing();
  // The ad screen's clock: real seconds since it opened.
  void Tick(float unscaledSeconds);

 private:
  void After(float seconds, std::function<void()> work);
  void SetPlacementVisible(AdType type, bool visible);

  // Work posted for later finds the network gone once this has been released.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  DesktopAdSettings settings_;
  std::mt19937 rng_;
  bool hasKey_ = false;
  bool initialized_ = false;
  std::map<AdType, bool> ready_;
  bool bannerVisible_ = false;
  bool mrecVisible_ = false;
  Ref<GameObject> banner_, mrec_;
  // The ad being shown.
  Ref<GameObject> screen_;
  AdInfo showing_;
  float elapsed_ = 0.0f;
  bool rewarded_ = false;
  float pausedTimeScale_ = 1.0f;
};

}  // namespace engine
