#pragma once
// Port of the ad mediation SDK: full-screen formats (interstitial, rewarded, rewarded
// interstitial) that are loaded for an ad unit, asked whether they are ready and shown, and the
// banner and medium rectangle that are shown and hidden. What happens comes back as events,
// always raised on the main thread (posted to the dispatcher), never inside the call that asked.
//
// The app picks the provider at start-up (SetCurrent); tests install the fake. Without one,
// Current() is the build's default (DefaultProviders.h): the simulated desktop network, or on a
// phone without the SDK a network that never fills.
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class AdType { None = 0, Interstitial = 1, Rewarded = 2, RewardedInterstitial = 3, BannerAd = 4, MRec = 5 };

const char* ToString(AdType type);

struct AdInfo {
  AdType type = AdType::None;
  std::string adUnitId;
  std::string networkName;
};

// Error codes as the SDK names them.
struct AdError {
  int code = 0;
  std::string message;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  // Raises `initialized` once done.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void Load(AdType type, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdType type, const std::string& adUnitId) const = 0;
  // Full-screen formats show the loaded ad; the banner and MRec become visible.
  virtual void Show(AdType type, const std::string& adUnitId) = 0;
  // The banner and MRec become hidden; full-screen ads close themselves.
  virtual void Hide(AdType type, const std::string& adUnitId) = 0;
  virtual void ShowMediationDebugger() = 0;

  Event<> initialized;
  Event<const AdInfo&> loaded;
  Event<const AdInfo&, const AdError&> loadFailed;
  Event<const AdInfo&> displayed;
  Event<const AdInfo&, const AdError&> displayFailed;
  Event<const AdInfo&> clicked;
  // The player closed a full-screen ad.
  Event<const AdInfo&> hidden;
  // A rewarded ad was watched to its end.
  Event<const AdInfo&> rewardReceived;
  Event<const AdInfo&> revenuePaid;

  static AdMediation& Current();
  // Null puts the default provider back.
  static void SetCurrent(std::shared_ptr<AdMediation> provider);
};

}  // namespace engine
