/* allocator.cpp: size-class free lists, chunk carving and the general heap (see allocator.h).
** The free lists, the current chunk and the usage counters change only under the allocator lock;
** the lock is never held while an error is reported. In front of the free lists each thread keeps
** a few freed blocks of each class for itself, so that making and dropping short strings in turn
** takes no lock. */
#include "library/allocator.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "library/failure_hooks.h"
#include "platform/lock.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace velt {

namespace {

constexpr uint32_t kGuard = 0xDEADBEEF;
constexpr uint32_t kFreedGuard = 0xDEADDEAD;
constexpr int32_t kHeaderBytes = 8;
constexpr int32_t kSizeClasses = 64;  // classes 1 to 63 words; class 0 is never used
constexpr int32_t kChunkBytes = 8192;

/* A free block's first pointer-sized bytes link to the next free block of its class. */
void* gAlloclentable[kSizeClasses];
uint8_t* gAlloclenBuf;
int32_t gAlloclenBufLen;

int64_t gUsedBytes;
int32_t gUsedBlocks;

void* mallocBytes(size_t bytes) { return std::malloc(bytes); }

class MemoryLock {
public:
  MemoryLock() { enterMemoryCriticalSection(); }
  ~MemoryLock() { leaveMemoryCriticalSection(); }
  MemoryLock(const MemoryLock&) = delete;
  MemoryLock& operator=(const MemoryLock&) = delete;
};

/* ⌈n/4⌉ for n > 0, without overflow near INT_MAX. */
int32_t wordsFor(int32_t n) { return n / 4 + (n % 4 != 0); }

/* The bytes a block of a class takes from a chunk: words × 4 on 32-bit targets; wider hosts round
** up to whole pointers so every block can hold its link and stays pointer-aligned. */
size_t blockBytes(int32_t words) {
  size_t bytes = size_t(words) * 4;
  return (bytes + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*);
}

/* Lock held. */
void* popFreeBlock(int32_t words) {
  void* block = gAlloclentable[words];
  if (block) std::memcpy(&gAlloclentable[words], block, sizeof(void*));
  return block;
}

/* Lock held. Under the address sanitizer a free block is poisoned except for its link, which the
** leak checker must see to know the chunks are still reachable. */
void pushFreeBlock(void* block, int32_t words) {
  ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
  std::memcpy(block, &gAlloclentable[words], sizeof(void*));
  gAlloclentable[words] = block;
  ASAN_POISON_MEMORY_REGION(static_cast<uint8_t*>(block) + sizeof(void*), blockBytes(words) - sizeof(void*));
}

/* Lock held. Cuts a block from the front of the current chunk, starting a new chunk when the
** current one is too short (its rest is abandoned); null when no new chunk can be had. */
void* carveBlock(int32_t words) {
  size_t bytes = blockBytes(words);
  if (size_t(gAlloclenBufLen) < bytes) {
    auto* chunk = static_cast<uint8_t*>(gSystemAllocate(kChunkBytes));
    if (!chunk) return nullptr;
    ASAN_POISON_MEMORY_REGION(chunk, kChunkBytes);
    gAlloclenBuf = chunk;
    gAlloclenBufLen = kChunkBytes;
  }
  uint8_t* block = gAlloclenBuf;
  gAlloclenBuf += bytes;
  gAlloclenBufLen -= int32_t(bytes);
  return block;
}

/* Lock held. */
void countBlock(int32_t bytes, int32_t blocks) {
  gUsedBytes += int64_t(bytes) * blocks;
  gUsedBlocks += blocks;
}

/* The blocks a thread freed and hands out again without the lock, up to kKeptPerClass of each
** class, linked through their first pointer as the free lists are; and how much the thread's
** allocations and frees from these lists changed the usage, which the thread alone writes (the
** global counts plus those of every thread are the usage). */
constexpr int32_t kKeptPerClass = 32;
struct ThreadBlocks {
  void* free[kSizeClasses];
  int32_t kept[kSizeClasses];
  std::atomic<int64_t> bytes;
  std::atomic<int32_t> blocks;
  ThreadBlocks* next;  // the list of every thread's, under the lock
};
ThreadBlocks* gThreadBlocks;

/* A thread's ending: its blocks go to the free lists, its counts to the global ones. */
void releaseThreadBlocks(void* data) {
  auto* t = static_cast<ThreadBlocks*>(data);
  {
    MemoryLock lock;
    for (int32_t words = 1; words < kSizeClasses; ++words)
      while (void* block = t->free[words]) {
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
        std::memcpy(&t->free[words], block, sizeof(void*));
        pushFreeBlock(block, words);
      }
    gUsedBytes += t->bytes.load(std::memory_order_relaxed);
    gUsedBlocks += t->blocks.load(std::memory_order_relaxed);
    for (ThreadBlocks** at = &gThreadBlocks; *at; at = &(*at)->next)
      if (*at == t) {
        *at = t->next;
        break;
      }
  }
  t->~ThreadBlocks();
  std::free(t);
}

/* The calling thread's blocks, made on its first request; null when the thread can keep none
** (it is ending, or the system has no slot for them): it then takes the lock. */
ThreadBlocks* threadBlocks() {
  if (auto* t = static_cast<ThreadBlocks*>(threadAllocatorData())) return t;
  void* memory = std::calloc(1, sizeof(ThreadBlocks));
  if (!memory) return nullptr;
  auto* t = new (memory) ThreadBlocks();
  if (!setThreadAllocatorData(t, releaseThreadBlocks)) {
    t->~ThreadBlocks();
    std::free(memory);
    return nullptr;
  }
  MemoryLock lock;
  t->next = gThreadBlocks;
  gThreadBlocks = t;
  return t;
}

/* Changes a count that only its own thread writes. */
template <class T>
void add(std::atomic<T>& count, T n) {
  count.store(count.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

} // namespace

SystemAllocate gSystemAllocate = mallocBytes;

void outOfMemory() { fatalError(kOutOfMemoryText, 0); }

void* OSalloc(int32_t n) {
  if (n <= 0) return nullptr;
  void* p;
  {
    MemoryLock lock;
    p = gSystemAllocate(size_t(n));
  }
  if (!p) outOfMemory();
  return p;
}

void OSfree(void* p) {
  MemoryLock lock;
  std::free(p);
}

void* doOSalloclen(int32_t n) {
  if (n <= 0) return nullptr;
  int32_t words = wordsFor(n);
  if (words >= kSizeClasses) {
    void* block = OSalloc(n);
    MemoryLock lock;
    countBlock(n, 1);
    return block;
  }
  void* block = nullptr;
  ThreadBlocks* t = threadBlocks();
  if (t && t->kept[words] > 0) {
    block = t->free[words];
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(void*));
    std::memcpy(&t->free[words], block, sizeof(void*));
    --t->kept[words];
    add(t->bytes, int64_t(n));
    add(t->blocks, 1);
  } else {
    MemoryLock lock;
    block = popFreeBlock(words);
    if (!block) block = carveBlock(words);
    if (block) countBlock(n, 1);
  }
  if (!block) outOfMemory();
  ASAN_POISON_MEMORY_REGION(block, blockBytes(words));  // only the n bytes asked for are usable
  ASAN_UNPOISON_MEMORY_REGION(block, size_t(n));
  return block;
}

void doOSfreelen(void* p, int32_t n) {
  if (!p) return;
  if (n <= 0) {
    internalCheckFailed("doOSfreelen: a block freed with a size of 0 or less");
    return;
  }
  int32_t words = wordsFor(n);
  if (words >= kSizeClasses) {
    OSfree(p);
    MemoryLock lock;
    countBlock(n, -1);
    return;
  }
  ThreadBlocks* t = threadBlocks();
  if (t && t->kept[words] < kKeptPerClass) {
    ASAN_UNPOISON_MEMORY_REGION(p, sizeof(void*));
    std::memcpy(p, &t->free[words], sizeof(void*));
    t->free[words] = p;
    ++t->kept[words];
    ASAN_POISON_MEMORY_REGION(static_cast<uint8_t*>(p) + sizeof(void*), blockBytes(words) - sizeof(void*));
    add(t->bytes, -int64_t(n));
    add(t->blocks, -1);
    return;
  }
  MemoryLock lock;
  pushFreeBlock(p, words);
  countBlock(n, -1);
}

void* OSalloclen(int32_t n) {
  if (n < 0) return nullptr;
  if (n > INT_MAX - kHeaderBytes) outOfMemory();
  auto* header = static_cast<uint32_t*>(doOSalloclen(n + kHeaderBytes));
  header[0] = kGuard;
  header[1] = uint32_t(n);
  return header + 2;
}

void OSfreelen(void* p, int32_t n) {
  if (!p) return;
  uint32_t* header = static_cast<uint32_t*>(p) - 2;
  if (n < 0 || n > INT_MAX - kHeaderBytes || header[0] != kGuard || header[1] != uint32_t(n)) {
    internalCheckFailed("OSfreelen: the block's header does not hold the guard and its size");
    return;
  }
  header[0] = kFreedGuard;
  doOSfreelen(header, n + kHeaderBytes);
}

AllocatorUsage allocatorUsage() {
  MemoryLock lock;
  AllocatorUsage usage{gUsedBytes, gUsedBlocks};
  for (ThreadBlocks* t = gThreadBlocks; t; t = t->next) {
    usage.bytes += t->bytes.load(std::memory_order_relaxed);
    usage.blocks += t->blocks.load(std::memory_order_relaxed);
  }
  return usage;
}

} // namespace velt
