#include "code_pool.h"

#include <atomic>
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
/// Chunks are aligned to their size, so a block finds its chunk's head by its address.
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;
/// The lists are let go once they hold this many blocks and several times as many as are in use (a document
/// closed): a few blocks a thread keeps for long then hold back only their own chunks.
constexpr std::size_t kLetGoAtLeast = 4096;
constexpr std::size_t kLetGoPerBlockInUse = 8;

struct FreeBlock {
    FreeBlock* next;
};

/// The start of every chunk.
struct alignas(kGrain) ChunkHead {
    /// The thread that cuts it.
    std::uint64_t owner = 0;
    /// Its blocks in use, or lying on another thread's lists (those stay counted, so the chunk is never cut
    /// again while one of them may still be handed out).
    std::size_t live = 0;
    /// That thread's next chunk, in the order made.
    ChunkHead* next = nullptr;
    /// The next chunk to cut again, while this one waits to be.
    ChunkHead* nextToCut = nullptr;
    /// Its blocks were let go while some were in use: blocks given back now are kept off the lists, and
    /// the chunk is cut again from the start when the last one is back.
    bool draining = false;
};

ChunkHead* HeadOf(const void* block) {
    return reinterpret_cast<ChunkHead*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunkBytes - 1));
}

struct ChunkDelete {
    void operator()(ChunkHead* head) const {
        head->~ChunkHead();
        ::operator delete (head, std::align_val_t{kChunkBytes});
    }
};

/// The chunks stay for the life of the program (a block may be freed by any
/// thread, and objects of static lifetime may outlive the thread's lists);
/// kept here they remain reachable.
struct Chunks {
    std::mutex lock;
    std::vector<std::unique_ptr<ChunkHead, ChunkDelete>> all;
    std::atomic<std::uint64_t> lastOwner{0};

    ChunkHead* Add(std::uint64_t owner) {
        std::unique_ptr<ChunkHead, ChunkDelete> chunk(
            new (::operator new (kChunkBytes, std::align_val_t{kChunkBytes})) ChunkHead{owner});
        ChunkHead* head = chunk.get();
        std::lock_guard<std::mutex> guard(lock);
        all.push_back(std::move(chunk));
        return head;
    }
};

Chunks& AllChunks() {
    // Never destroyed: blocks of it may be given back during static destruction.
    static auto* chunks = new Chunks;
    return *chunks;
}

/// One thread's freed blocks per size class, the rest of its current chunk, and its chunks. Every member is
/// trivial, so the pool needs no guard at each use.
struct ThreadPool {
    FreeBlock* free[kClasses] = {};
    std::byte* cursor = nullptr;
    std::byte* end = nullptr;
    /// The thread's number as the owner of its chunks, given with its first chunk (0: none yet).
    std::uint64_t id = 0;
    /// The blocks of its chunks in use (or on another thread's lists), and the blocks on its lists.
    std::size_t live = 0;
    std::size_t listed = 0;
    /// Its chunks in the order made.
    ChunkHead* first = nullptr;
    ChunkHead* last = nullptr;
    /// Its chunks that wait to be cut again from the start, in the order they will be.
    ChunkHead* toCut = nullptr;
    ChunkHead* lastToCut = nullptr;
};
// The library is linked into programs only: the initial-exec model reaches the pool without a call, so taking
// or giving back a block saves no registers.
[[gnu::tls_model("initial-exec")]] thread_local ThreadPool pool;

constexpr std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

void WaitToBeCut(ChunkHead* chunk) {
    chunk->draining = false;
    chunk->nextToCut = nullptr;
    (pool.lastToCut ? pool.lastToCut->nextToCut : pool.toCut) = chunk;
    pool.lastToCut = chunk;
}

ChunkHead* NextChunk() {
    if (ChunkHead* again = pool.toCut) {
        pool.toCut = again->nextToCut;
        if (pool.toCut == nullptr)
            pool.lastToCut = nullptr;
        return again;
    }
    if (pool.id == 0)
        pool.id = ++AllChunks().lastOwner;
    ChunkHead* chunk = AllChunks().Add(pool.id);
    (pool.last ? pool.last->next : pool.first) = chunk;
    pool.last = chunk;
    return chunk;
}

/// A block of class `c` cut from the current chunk, or from the next one. Kept out of Allocate, so that
/// taking a freed block (nearly every call) saves and restores no registers.
[[gnu::noinline]] void* CutBlock(std::size_t c) {
    const std::size_t bytes = (c + 1) * kGrain;
    if (pool.cursor == nullptr || static_cast<std::size_t>(pool.end - pool.cursor) < bytes) {
        // The rest of the old chunk serves the smallest class rather than being lost.
        while (pool.cursor != nullptr && static_cast<std::size_t>(pool.end - pool.cursor) >= kGrain) {
            auto* rest = reinterpret_cast<FreeBlock*>(pool.cursor);
            rest->next = pool.free[0];
            pool.free[0] = rest;
            ++pool.listed;
            pool.cursor += kGrain;
        }
        ChunkHead* chunk = NextChunk();
        pool.cursor = reinterpret_cast<std::byte*>(chunk) + sizeof(ChunkHead);
        pool.end = reinterpret_cast<std::byte*>(chunk) + kChunkBytes;
    }
    void* block = pool.cursor;
    pool.cursor += bytes;
    ++HeadOf(block)->live;
    ++pool.live;
    return block;
}

/// Lets go of the lists: freed blocks come back in the scattered order they were given back in, where
/// blocks cut anew lie in the order they are made. Each chunk with no block in use waits to be cut again
/// from the start; the others drain. Blocks of other threads' chunks on the lists are let go with them; their
/// own chunks count them as in use, and so are never cut again while they might still be handed out.
[[gnu::noinline]] void LetGo() noexcept {
    for (FreeBlock*& list : pool.free)
        list = nullptr;
    pool.listed = 0;
    pool.cursor = nullptr;
    pool.end = nullptr;
    pool.toCut = nullptr;
    pool.lastToCut = nullptr;
    for (ChunkHead* chunk = pool.first; chunk != nullptr; chunk = chunk->next) {
        if (chunk->live == 0)
            WaitToBeCut(chunk);
        else
            chunk->draining = true;
    }
}
} // namespace

void* Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t c = ClassOf(size);
    if (FreeBlock* b = pool.free[c]) {
        pool.free[c] = b->next;
        --pool.listed;
        if (ChunkHead* head = HeadOf(b); head->owner == pool.id) {
            ++head->live;
            ++pool.live;
        }
        return b;
    }
    return CutBlock(c);
}

void Release(void* block, std::size_t size) noexcept {
    // Sizes 1 to kLargest (a size of 0 wraps round and goes to the general allocator).
    if (kPooled && block != nullptr && size - 1 < kLargest) {
        auto* b = static_cast<FreeBlock*>(block);
        ChunkHead* head = HeadOf(b);
        if (head->owner == pool.id) {
            --pool.live;
            --head->live;
            if (head->draining) {
                if (head->live == 0)
                    WaitToBeCut(head);
                return;
            }
        }
        // A block of another thread's chunk stays counted by its chunk: it lies on this thread's lists now.
        const std::size_t c = ClassOf(size);
        b->next = pool.free[c];
        pool.free[c] = b;
        if (++pool.listed >= kLetGoAtLeast && pool.listed / kLetGoPerBlockInUse > pool.live)
            LetGo();
        return;
    }
    if (block != nullptr) {
        ::operator delete(block);
    }
}

bool Pooled() noexcept {
    return kPooled;
}

} // namespace kursvang::print::code_pool
