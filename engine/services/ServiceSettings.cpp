#include "engine/services/ServiceSettings.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"

namespace engine {

namespace {
ServiceSettings& Installed() {
  static ServiceSettings settings;
  return settings;
}

void ReadUnits(const nlohmann::json& j, AdUnitIds& u) {
  if (!j.is_object()) return;
  auto text = [&](const char* key, std::string& out) {
    if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
  };
  text("interstitial", u.interstitial);
  text("rewarded", u.rewarded);
  text("rewardedInterstitial", u.rewardedInterstitial);
  text("banner", u.banner);
  text("mrec", u.mrec);
}

void FromEnv(const char* name, std::string& out) {
  if (const char* v = std::getenv(name); v && *v) out = v;
}
}  // namespace

ServiceSettings ServiceSettings::Load(const std::string& path) {
  std::string text, error;
  if (!Files::Read(path, text, error)) throw std::runtime_error(path + ": " + error);
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // The message names the file and never quotes it: it holds secrets.
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error(path + ": not a JSON object of service settings");
  ServiceSettings s;
  if (j.contains("adSdkKey") && j["adSdkKey"].is_string()) s.adSdkKey = j["adSdkKey"].get<std::string>();
  if (j.contains("attributionKey") && j["attributionKey"].is_string())
    s.attributionKey = j["attributionKey"].get<std::string>();
  if (j.contains("adUnits") && j["adUnits"].is_object()) {
    ReadUnits(j["adUnits"].value("android", nlohmann::json()), s.android);
    ReadUnits(j["adUnits"].value("ios", nlohmann::json()), s.ios);
  }
  j.erase("adSdkKey");
  j.erase("attributionKey");
  j.erase("adUnits");
  s.extraJson = j.dump();
  return s;
}

void ServiceSettings::ApplyEnvironment() {
  FromEnv("DIDOZI_AD_SDK_KEY", adSdkKey);
  FromEnv("DIDOZI_ATTRIBUTION_KEY", attributionKey);
  struct Family {
    const char* name;
    AdUnitIds* units;
  };
  for (Family f : {Family{"ANDROID", &android}, Family{"IOS", &ios}}) {
    const std::string p = std::string("DIDOZI_AD_UNIT_") + f.name + "_";
    FromEnv((p + "INTERSTITIAL").c_str(), f.units->interstitial);
    FromEnv((p + "REWARDED").c_str(), f.units->rewarded);
    FromEnv((p + "REWARDED_INTERSTITIAL").c_str(), f.units->rewardedInterstitial);
    FromEnv((p + "BANNER").c_str(), f.units->banner);
    FromEnv((p + "MREC").c_str(), f.units->mrec);
  }
}

const ServiceSettings& ServiceSettings::Current() { return Installed(); }
void ServiceSettings::SetCurrent(ServiceSettings settings) { Installed() = std::move(settings); }

}  // namespace engine
