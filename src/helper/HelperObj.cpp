/*
 * Makes the component type known to the engine's type registry.
 */
#include "helper/HelperObj.h"

ENGINE_REGISTER_TYPE(Tavo::Helper::HelperObj)
