#include "services/RemoteRanges.h"

#include <cmath>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"

namespace Tavo::HyperCasualGame::RemoteService {

namespace {

const RemoteRange* RangeOf(std::string_view key) {
  for (const RemoteRange& r : kRemoteRanges)
    if (r.key == key) return &r;
  return nullptr;
}

bool Within(const RemoteRange* r, double v) { return !r || (std::isfinite(v) && v >= r->min && v <= r->max); }

// The same refused value comes with every scene load: it is said once a run.
void Refuse(std::string_view key, const std::string& text, const RemoteRange& r) {
  static std::mutex mutex;
  static std::set<std::string> told;
  std::lock_guard lock(mutex);
  std::string what = std::string(key) + "=" + text.substr(0, 64);
  if (!told.insert(what).second) return;
  std::ostringstream line;
  line << "remote value " << what << " is outside its playable range [" << r.min << ", " << r.max
       << "]; kept the value in use";
  engine::Log::Warning(line.str());
}

template <class N>
void Take(std::string_view key, const std::string& text, N candidate, N& value) {
  const RemoteRange* r = RangeOf(key);
  if (Within(r, static_cast<double>(candidate))) value = candidate;
  else Refuse(key, text, *r);
}

}  // namespace

void TakeInRange(std::string_view key, const std::string& text, int candidate, int& value) {
  Take(key, text, candidate, value);
}
void TakeInRange(std::string_view key, const std::string& text, float candidate, float& value) {
  Take(key, text, candidate, value);
}
void TakeInRange(std::string_view, const std::string&, bool candidate, bool& value) { value = candidate; }
void TakeInRange(std::string_view key, const std::string& text, engine::Vector3 candidate, engine::Vector3& value) {
  const RemoteRange* r = RangeOf(key);
  if (Within(r, candidate.x) && Within(r, candidate.y) && Within(r, candidate.z)) value = candidate;
  else Refuse(key, text, *r);
}

}  // namespace Tavo::HyperCasualGame::RemoteService
