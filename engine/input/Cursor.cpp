/*
 * Keeps one visibility flag for the whole process in an atomic, so threads may read or set it
 * without a lock; relaxed order means it publishes no other data.
 */
#include "engine/input/Cursor.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> cursorVisible{true};
}

bool Cursor::visible() { return cursorVisible.load(std::memory_order_relaxed); }
void Cursor::SetVisible(bool visible) { cursorVisible.store(visible, std::memory_order_relaxed); }

}  // namespace engine
