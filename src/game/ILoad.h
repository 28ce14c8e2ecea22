#pragma once

namespace Tavo::HyperCasualGame {

// Takes a loaded record.
template <class T>
class ILoad {
 public:
  virtual ~ILoad() = default;
  virtual void Load(T saveInfo) = 0;
};

}  // namespace Tavo::HyperCasualGame
