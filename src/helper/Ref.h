#pragma once
// A box around one value, so that several owners share it by reference. Not the engine's
// engine::Ref, which names a scene object.
#include <utility>

namespace Tavo::Helper {

template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T reference) : value_(std::move(reference)) {}
  T& Value() { return value_; }
  const T& Value() const { return value_; }
  void SetValue(T value) { value_ = std::move(value); }

 private:
  T value_{};
};

}  // namespace Tavo::Helper
