#include "engine/services/AdMediation.h"

namespace engine {

const char* ToString(AdType type) {
  switch (type) {
    case AdType::None: return "None";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Rewarded: return "Rewarded";
    case AdType::RewardedInterstitial: return "RewardedInterstitial";
    case AdType::BannerAd: return "BannerAd";
    case AdType::MRec: return "MRec";
  }
  return "None";
}

}  // namespace engine
