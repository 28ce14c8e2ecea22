#pragma once
// Small blocks recycled per thread: the frames of routine bodies and whatever else is made and
// dropped many times a second in play (a routine's handle, say). A freed block waits in its
// size's list for the next request of that size, so steady play allocates nothing once each
// size has been used. Blocks above kLargest bytes come from the heap every time.
#include <cstddef>
#include <new>

namespace engine {

class BlockPool {
 public:
  static constexpr std::size_t kLargest = 2048;
  // Sanitizer builds take every block from the heap, so that a block used after it was freed
  // is still caught there after it has been handed out again. One test build of the pool's own
  // tests recycles under the sanitizer all the same (ENGINE_BLOCK_POOL_RECYCLES), with each
  // block poisoned while it waits in its list: the recycling itself is tested there.
#if defined(ENGINE_BLOCK_POOL_RECYCLES)
  static constexpr bool kRecycles = true;
#elif defined(__SANITIZE_ADDRESS__)
  static constexpr bool kRecycles = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool kRecycles = false;
#else
  static constexpr bool kRecycles = true;
#endif
#else
  static constexpr bool kRecycles = true;
#endif

  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

// For std::allocate_shared and the containers: blocks of the pool.
template <class T>
struct PoolAllocator {
  using value_type = T;
  static_assert(alignof(T) <= alignof(std::max_align_t), "the pool's blocks have the heap's alignment");

  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding converts implicitly

  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

}  // namespace engine
