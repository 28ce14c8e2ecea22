/*
 * Keeps one process-wide ad provider in a function-local static slot that both accessors go
 * through. The simulated desktop network fills the slot on first use if nothing was installed.
 */
#include "engine/platform/AdMediation.h"

#include "engine/platform/DesktopAdNetwork.h"

namespace engine {

namespace {
std::shared_ptr<AdMediation>& Installed() {
  static std::shared_ptr<AdMediation> provider;
  return provider;
}
}  // namespace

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

AdMediation& AdMediation::Current() {
  auto& provider = Installed();
  if (!provider) provider = std::make_shared<DesktopAdNetwork>();
  return *provider;
}

// Replacing the provider releases the old one, so a reference kept from Current() may dangle
// afterwards.
void AdMediation::SetCurrent(std::shared_ptr<AdMediation> provider) { Installed() = std::move(provider); }

}  // namespace engine
