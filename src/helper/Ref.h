#pragma once
// A box around one value, so that several owners share it by reference. Not the engine's
// engine::Ref, which names a scene object.
#include <utility>

namespace Tavo::Helper {

template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T reference) : value(std::move(reference)) {}
  T& Value() { return value; }
  const T& Value() const { return value; }
  void SetValue(T newValue) { value = std::move(newValue); }

 private:
  T value{};
};

}  // namespace Tavo::Helper
