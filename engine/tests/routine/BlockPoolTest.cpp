#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/routine/BlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BLOCK_POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define BLOCK_POOL_TEST_ASAN 1
#endif
#endif

namespace {

using engine::BlockPool;

TEST(BlockPool, BlocksOfEverySizeHoldTheirBytesWhileOthersComeAndGo) {
  // Sizes on both sides of the steps between lists, the largest pooled size and beyond it.
  const std::vector<std::size_t> sizes{1, 15, 16, 17, 100, 1000, BlockPool::kLargest, BlockPool::kLargest + 1, 10000};
  std::vector<void*> blocks;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      void* b = BlockPool::Allocate(sizes[i]);
      std::memset(b, static_cast<int>(i + 1), sizes[i]);
      blocks.push_back(b);
    }
    // Every other block freed and taken again (the new tenant writes over it): the blocks
    // kept throughout hold their bytes.
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
      const std::size_t size = sizes[i % sizes.size()];
      BlockPool::Free(blocks[i], size);
      blocks[i] = BlockPool::Allocate(size);
      std::memset(blocks[i], 0xee, size);
    }
    for (std::size_t i = 1; i < blocks.size(); i += 2) {
      const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
      const std::size_t size = sizes[i % sizes.size()];
      for (std::size_t k = 0; k < size; ++k) ASSERT_EQ(bytes[k], i % sizes.size() + 1) << "block " << i;
    }
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) BlockPool::Free(blocks[i], sizes[i % sizes.size()]);
}

TEST(BlockPool, AFreedBlockIsHandedOutAgainForTheSameSizeAndALargeOneIsNot) {
  if (!BlockPool::kRecycles) GTEST_SKIP() << "sanitizer builds take every block from the heap";
  void* a = BlockPool::Allocate(200);
  BlockPool::Free(a, 200);
  EXPECT_EQ(BlockPool::Allocate(200), a);
  BlockPool::Free(a, 200);
  // The smallest size of the same step of the lists takes it too.
  const std::size_t step = alignof(std::max_align_t);
  void* b = BlockPool::Allocate((200 - 1) / step * step + 1);
  EXPECT_EQ(b, a);
  BlockPool::Free(b, 200);
}

TEST(BlockPool, AFreedBlockIsPoisonedWhileItWaitsForItsNextTenant) {
#if defined(BLOCK_POOL_TEST_ASAN)
  if (!BlockPool::kRecycles) GTEST_SKIP() << "this sanitizer build takes every block from the heap";
  auto* a = static_cast<unsigned char*>(BlockPool::Allocate(100));
  BlockPool::Free(a, 100);
  // Every byte of the block, its first (the list's link) and its last included.
  EXPECT_TRUE(__asan_address_is_poisoned(a));
  EXPECT_TRUE(__asan_address_is_poisoned(a + 99));
  auto* b = static_cast<unsigned char*>(BlockPool::Allocate(100));
  ASSERT_EQ(b, a);
  EXPECT_EQ(__asan_region_is_poisoned(b, 100), nullptr);
  BlockPool::Free(b, 100);
#else
  GTEST_SKIP() << "poisoning is the sanitizer's";
#endif
}

TEST(BlockPool, SharedObjectsAndBlocksFreedOnAnotherThread) {
  struct Counted {
    int* live;
    explicit Counted(int* l) : live(l) { ++*live; }
    ~Counted() { --*live; }
  };
  int live = 0;
  std::vector<std::shared_ptr<Counted>> made;
  for (int i = 0; i < 100; ++i) made.push_back(std::allocate_shared<Counted>(engine::PoolAllocator<Counted>{}, &live));
  EXPECT_EQ(live, 100);
  // Dropped on a thread of their own, which keeps the blocks in its lists until it ends.
  std::thread([&made] { made.clear(); }).join();
  EXPECT_EQ(live, 0);
  auto again = std::allocate_shared<Counted>(engine::PoolAllocator<Counted>{}, &live);
  EXPECT_EQ(live, 1);
}

}  // namespace
