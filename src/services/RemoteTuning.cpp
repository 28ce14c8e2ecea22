#include "services/RemoteTuning.h"

#include <cmath>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"

namespace Tavo::HyperCasualGame::RemoteService {

namespace {

bool Within(const engine::RemoteTuning& t, double v) { return std::isfinite(v) && v >= t.min && v <= t.max; }

// The same refused value comes with every scene load: it is said once a run.
void Refuse(const engine::RemoteTuning& t, const std::string& text) {
  static std::mutex mutex;
  static std::set<std::string> told;
  std::lock_guard lock(mutex);
  std::string what = t.key + "=" + text.substr(0, 64);
  if (!told.insert(what).second) return;
  std::ostringstream line;
  line << "remote value " << what << " is outside its playable range [" << t.min << ", " << t.max
       << "]; kept the value in use";
  engine::Log::Warning(line.str());
}

template <class N>
void Take(const engine::RemoteTuning& t, const std::string& text, N candidate, N& value) {
  if (Within(t, static_cast<double>(candidate))) value = candidate;
  else Refuse(t, text);
}

}  // namespace

void TakeInRange(const engine::RemoteTuning& t, const std::string& text, int candidate, int& value) {
  Take(t, text, candidate, value);
}
void TakeInRange(const engine::RemoteTuning& t, const std::string& text, float candidate, float& value) {
  Take(t, text, candidate, value);
}
void TakeInRange(const engine::RemoteTuning&, const std::string&, bool candidate, bool& value) { value = candidate; }
void TakeInRange(const engine::RemoteTuning& t, const std::string& text, engine::Vector3 candidate,
                 engine::Vector3& value) {
  if (Within(t, candidate.x) && Within(t, candidate.y) && Within(t, candidate.z)) value = candidate;
  else Refuse(t, text);
}

std::optional<RemoteValues::Value> TunedFieldValue(const engine::FieldInfo& f, const void* object) {
  const void* field = f.address(const_cast<void*>(object));
  std::optional<RemoteValues::Value> value;
  if (f.type == typeid(int)) value = *static_cast<const int*>(field);
  else if (f.type == typeid(float)) value = *static_cast<const float*>(field);
  else if (f.type == typeid(bool)) value = *static_cast<const bool*>(field);
  else if (f.type == typeid(engine::Vector3)) value = *static_cast<const engine::Vector3*>(field);
  if (!value || f.remote->form == typeid(void) || f.remote->form == f.type) return value;
  // Only numbers change form.
  auto number = [&]() -> std::optional<double> {
    if (const int* i = std::get_if<int>(&*value)) return *i;
    if (const float* x = std::get_if<float>(&*value)) return *x;
    return std::nullopt;
  }();
  if (!number) return std::nullopt;
  if (f.remote->form == typeid(float)) return RemoteValues::Value(static_cast<float>(*number));
  if (f.remote->form == typeid(int)) return RemoteValues::Value(static_cast<int>(*number));
  return std::nullopt;
}

void RefuseFieldType(const engine::FieldInfo& field) {
  engine::Log::Error("remote key " + field.remote->key + " tunes the field " + field.name +
                     ", whose type no remote value reaches (an int, float, bool or 3-vector does)");
}

}  // namespace Tavo::HyperCasualGame::RemoteService
