#include "engine/physics/bullet/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine::physics_detail::bullet_memory {

namespace {

// Sizes a block may have, in bytes, headers included. Bullet's objects are a few hundred bytes,
// shapes and tree nodes less; the steps are close so that little of a block goes unused.
constexpr std::array<std::size_t, 15> kSizes = {32,  48,  64,   96,   128,  192,  256, 384,
                                                512, 768, 1024, 1536, 2048, 3072, 4096};
constexpr std::size_t kHeader = 16;  // keeps what follows aligned as malloc's blocks are
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct Block {
  Block* next;
};

struct SizeClass {
  Block* free = nullptr;
  std::size_t freeCount = 0;
  std::size_t inUse = 0;
};

struct Pool {
  std::mutex mutex;  // Bullet runs on the main thread; a test may make a world on another
  std::array<SizeClass, kSizes.size()> classes;
  std::size_t chunks = 0;
  std::size_t inUse = 0;

  // A chunk cut into blocks of one size, onto its free list. Chunks are never given back:
  // what a stage needed once, the next one may need again.
  void Grow(std::size_t c, std::size_t atLeast) {
    const std::size_t size = kSizes[c];
    const std::size_t perChunk = std::max<std::size_t>(kChunkBytes / size, 1);
    while (atLeast > 0) {
      const std::size_t n = perChunk;
      auto* chunk = static_cast<unsigned char*>(::operator new(n * size));
      ++chunks;
      for (std::size_t i = 0; i < n; ++i) {
        auto* b = reinterpret_cast<Block*>(chunk + i * size);
        b->next = classes[c].free;
        classes[c].free = b;
      }
      classes[c].freeCount += n;
      atLeast = atLeast > n ? atLeast - n : 0;
    }
  }
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // outlives every world, and Bullet's statics freed at exit
  return *pool;
}

std::size_t ClassFor(std::size_t bytes) {
  for (std::size_t c = 0; c < kSizes.size(); ++c)
    if (bytes <= kSizes[c]) return c;
  return kSizes.size();
}

// The free blocks each size keeps after a top-up: room for a stage's worth of objects joining
// beyond the ones in use, and half as many again as are in use.
std::size_t Headroom(std::size_t c, std::size_t inUse) {
  const std::size_t base = kSizes[c] <= 512 ? 1024 : kSizes[c] <= 1024 ? 256 : 64;
  return base + inUse / 2;
}

void* Allocate(std::size_t size) {
  const std::size_t c = ClassFor(size + kHeader);
  Pool& pool = ThePool();
  unsigned char* raw;
  if (c == kSizes.size()) {
    raw = static_cast<unsigned char*>(::operator new(size + kHeader));
  } else {
    std::lock_guard lock(pool.mutex);
    SizeClass& k = pool.classes[c];
    if (!k.free) pool.Grow(c, 1);
    Block* b = k.free;
    k.free = b->next;
    --k.freeCount;
    ++k.inUse;
    ++pool.inUse;
    raw = reinterpret_cast<unsigned char*>(b);
  }
  *reinterpret_cast<std::uint32_t*>(raw) = c == kSizes.size() ? kLarge : static_cast<std::uint32_t>(c);
  return raw + kHeader;
}

void Free(void* p) {
  if (!p) return;
  unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
  const std::uint32_t c = *reinterpret_cast<std::uint32_t*>(raw);
  if (c == kLarge) {
    ::operator delete(raw);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  SizeClass& k = pool.classes[c];
  auto* b = reinterpret_cast<Block*>(raw);
  b->next = k.free;
  k.free = b;
  ++k.freeCount;
  --k.inUse;
  --pool.inUse;
}

}  // namespace

void Install() {
  // Static, so that it happens before any Bullet object of the process exists: a block taken
  // from malloc before the hooks changed would come back to Free without its header.
  static const bool installed = [] {
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
  }();
  (void)installed;
}

void TopUp() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  for (std::size_t c = 0; c < kSizes.size(); ++c) {
    const std::size_t want = Headroom(c, pool.classes[c].inUse);
    if (pool.classes[c].freeCount < want) pool.Grow(c, want - pool.classes[c].freeCount);
  }
}

std::size_t ChunksTaken() {
  std::lock_guard lock(ThePool().mutex);
  return ThePool().chunks;
}

std::size_t BlocksInUse() {
  std::lock_guard lock(ThePool().mutex);
  return ThePool().inUse;
}

namespace {
// Before main: the hooks are in place before any code of the process can make a Bullet object.
const bool gInstalledAtStart = (Install(), true);
}  // namespace

}  // namespace engine::physics_detail::bullet_memory
