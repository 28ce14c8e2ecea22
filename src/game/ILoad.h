#pragma once

namespace Tavo::HyperCasualGame::Save {

// Takes a loaded record.
template <class T>
class ILoad {
 public:
  virtual ~ILoad() = default;
  virtual void Load(T saveInfo) = 0;
};

}  // namespace Tavo::HyperCasualGame::Save
