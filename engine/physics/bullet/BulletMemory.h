#pragma once
// Where Bullet's memory comes from: blocks of a few sizes, kept on free lists when Bullet lets
// them go, and topped up when a scene has been built. A pickup switched on in play, a minion
// joining the swarm, a pair the broadphase has not seen before: each takes Bullet objects,
// shapes, tree leaves and pair algorithms, and with the plain heap each of those would be an
// allocation in the middle of a frame. From the pool they are a pointer taken off a list.
// Blocks larger than the largest size go to the heap as before.
#include <cstddef>

namespace engine::physics_detail::bullet_memory {

// Takes Bullet's allocation hooks for the process, once; before any Bullet object is made.
void Install();

// Fills each size's free list to its headroom: the blocks a scene's play may take beyond what
// is in use now. Called once a scene is built, where allocating is expected.
void TopUp();

// For tests: blocks taken from the heap since the process began (chunks, not single blocks,
// so the number stays small), and blocks handed to Bullet now.
std::size_t ChunksTaken();
std::size_t BlocksInUse();

}  // namespace engine::physics_detail::bullet_memory
