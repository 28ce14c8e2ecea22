#include "engine/routine/BlockPool.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENGINE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ENGINE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define ENGINE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ENGINE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#endif
#endif
#ifndef ENGINE_POOL_POISON
#define ENGINE_POOL_POISON(p, n) ((void)(p), (void)(n))
#define ENGINE_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr std::size_t kStep = alignof(std::max_align_t);
constexpr std::size_t kClasses = BlockPool::kLargest / kStep;
// A burst frees at most this many blocks of a size into the lists; the rest go back to the heap.
constexpr std::size_t kKeptPerClass = 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::array<FreeBlock*, kClasses> head{};
  std::array<std::size_t, kClasses> count{};
  ~Lists();
};

// Set once this thread's lists are gone: a block taken or freed later in the thread's exit
// comes from, and goes back to, the heap.
thread_local bool tListsGone = false;

Lists& ThreadLists() {
  thread_local Lists lists;
  return lists;
}

// A block waiting in a list is poisoned whole (under the sanitizer), its link included: a read or
// write through a pointer kept after the free is caught until the block is handed out again.
std::size_t BlockBytes(std::size_t c) { return (c + 1) * kStep; }

Lists::~Lists() {
  tListsGone = true;
  for (std::size_t c = 0; c < kClasses; ++c)
    while (FreeBlock* b = head[c]) {
      ENGINE_POOL_UNPOISON(b, BlockBytes(c));
      head[c] = b->next;
      ::operator delete(b);
    }
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  if (!BlockPool::kRecycles || size > kLargest || tListsGone) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  Lists& lists = ThreadLists();
  if (FreeBlock* b = lists.head[c]) {
    ENGINE_POOL_UNPOISON(b, BlockBytes(c));
    lists.head[c] = b->next;
    --lists.count[c];
    return b;
  }
  return ::operator new((c + 1) * kStep);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!BlockPool::kRecycles || size > kLargest || tListsGone) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(size);
  Lists& lists = ThreadLists();
  if (lists.count[c] >= kKeptPerClass) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = lists.head[c];
  lists.head[c] = b;
  ++lists.count[c];
  ENGINE_POOL_POISON(b, BlockBytes(c));
}

}  // namespace engine
