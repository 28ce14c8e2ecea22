#include "helper/HelperObj.h"

#include "helper/CoroutineFundamental.h"

namespace Tavo::Helper {

void HelperObj::Awake() {
  ComponentSingleton::Awake();
  // Once per run, when the first host comes: the routine frames and handles that play starts
  // in bursts wait in the block pool, so the first burst of a kind allocates nothing either.
  static bool reserved = false;
  if (!reserved) {
    reserved = true;
    CoroutineFundamental::ReserveFrames();
  }
}

}  // namespace Tavo::Helper

ENGINE_REGISTER_TYPE(Tavo::Helper::HelperObj)
