/*
 * Holds the one installed progression provider and names the statuses. Current creates the desktop
 * provider when the slot is empty, so setting null takes effect at the next call.
 */
#include "engine/platform/ProgressionAnalytics.h"

#include "engine/platform/DesktopProgressionAnalytics.h"

namespace engine {

namespace {
std::shared_ptr<ProgressionAnalytics>& Installed() {
  static std::shared_ptr<ProgressionAnalytics> provider;
  return provider;
}
}  // namespace

std::string_view ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Undefined";
}

ProgressionAnalytics& ProgressionAnalytics::Current() {
  auto& provider = Installed();
  if (!provider) provider = std::make_shared<DesktopProgressionAnalytics>();
  return *provider;
}

// Drops the slot's hold on the old provider, so don't keep references from Current across this
// call.
void ProgressionAnalytics::SetCurrent(std::shared_ptr<ProgressionAnalytics> provider) {
  Installed() = std::move(provider);
}

}  // namespace engine
