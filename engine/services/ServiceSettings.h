#pragma once
// The account settings of the online services: the ad SDK key, the ad unit identifiers by
// platform family and format, and the attribution key. They come from a settings file and the
// environment (which wins), never from code. They are secrets of the account: nothing logs,
// shows or stores them; only the SDK calls that need them receive them.
//
// The settings file is JSON:
//   {"adSdkKey": "...", "attributionKey": "...",
//    "adUnits": {"android": {"interstitial": "...", "rewarded": "...", "rewardedInterstitial": "...",
//                            "banner": "...", "mrec": "..."}, "ios": {...}},
//    "adNetwork": {"fillRate": 0.8, "latencySeconds": 1.5, "noFillErrorCode": 204}}
// (adNetwork: how the desktop's simulated ad network behaves; no secret.)
// Environment: DIDOZI_AD_SDK_KEY, DIDOZI_ATTRIBUTION_KEY, DIDOZI_AD_UNIT_<PLATFORM>_<FORMAT>
// (e.g. DIDOZI_AD_UNIT_ANDROID_BANNER).
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct AdUnitIds {
  std::string interstitial, rewarded, rewardedInterstitial, banner, mrec;
};

struct ServiceSettings {
  std::string adSdkKey;
  std::string attributionKey;
  AdUnitIds android, ios;
  // The rest of the settings file (e.g. the simulated ad network's), for the providers.
  std::string extraJson = "{}";

  // Throws std::runtime_error naming the file (never its contents) when it cannot be read.
  static ServiceSettings Load(const std::string& path);
  // Overrides from the environment.
  void ApplyEnvironment();

  static const ServiceSettings& Current();
  static void SetCurrent(ServiceSettings settings);
};

}  // namespace engine
