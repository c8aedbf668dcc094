#include "code_pool.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace kursvang::print::code_pool {

namespace {
// Under the sanitizers every object goes through the general allocator, so
// that a use after free or a leak of a code object is still found.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = alignof(std::max_align_t);
/// Larger objects (pages, areas) are few and go to the general allocator.
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

struct FreeBlock {
    FreeBlock* next;
};

/// The chunks stay for the life of the program (a block may be freed by any
/// thread, and objects of static lifetime may outlive the thread's lists);
/// kept here they remain reachable.
struct Chunks {
    std::mutex lock;
    std::vector<std::unique_ptr<std::byte[]>> all;

    std::byte* Add() {
        auto chunk = std::make_unique<std::byte[]>(kChunkBytes);
        std::byte* start = chunk.get();
        std::lock_guard<std::mutex> guard(lock);
        all.push_back(std::move(chunk));
        return start;
    }
};

Chunks& AllChunks() {
    // Never destroyed: blocks of it may be given back during static destruction.
    static auto* chunks = new Chunks;
    return *chunks;
}

/// One thread's freed blocks per size class and the rest of its current chunk.
struct ThreadPool {
    FreeBlock* free[kClasses] = {};
    std::byte* cursor = nullptr;
    std::byte* end = nullptr;
};
// The library is linked into programs only: the initial-exec model reaches the pool without a call, so taking
// or giving back a block saves no registers.
[[gnu::tls_model("initial-exec")]] thread_local ThreadPool pool;

constexpr std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}
} // namespace

namespace {
/// A block of class `c` cut from the current chunk, or from a new one. Kept out of Allocate, so that taking
/// a freed block (nearly every call) saves and restores no registers.
[[gnu::noinline]] void* CutBlock(std::size_t c) {
    const std::size_t bytes = (c + 1) * kGrain;
    if (pool.cursor == nullptr || static_cast<std::size_t>(pool.end - pool.cursor) < bytes) {
        // The rest of the old chunk serves the smallest class rather than being lost.
        while (pool.cursor != nullptr && static_cast<std::size_t>(pool.end - pool.cursor) >= kGrain) {
            auto* rest = reinterpret_cast<FreeBlock*>(pool.cursor);
            rest->next = pool.free[0];
            pool.free[0] = rest;
            pool.cursor += kGrain;
        }
        pool.cursor = AllChunks().Add();
        pool.end = pool.cursor + kChunkBytes;
    }
    void* block = pool.cursor;
    pool.cursor += bytes;
    return block;
}
} // namespace

void* Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t c = ClassOf(size);
    if (FreeBlock* b = pool.free[c]) {
        pool.free[c] = b->next;
        return b;
    }
    return CutBlock(c);
}

void Release(void* block, std::size_t size) noexcept {
    // Sizes 1 to kLargest (a size of 0 wraps round and goes to the general allocator).
    if (kPooled && block != nullptr && size - 1 < kLargest) {
        auto* b = static_cast<FreeBlock*>(block);
        const std::size_t c = ClassOf(size);
        b->next = pool.free[c];
        pool.free[c] = b;
        return;
    }
    if (block != nullptr) {
        ::operator delete(block);
    }
}

} // namespace kursvang::print::code_pool
