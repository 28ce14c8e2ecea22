#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
RenderDevice* current = nullptr;
}  // namespace

RenderDevice* RenderDevice::Current() { return current; }
void RenderDevice::SetCurrent(RenderDevice* device) { current = device; }

}  // namespace engine
