#include "code_pool.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KURSVANG_CODE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KURSVANG_CODE_POOL_ASAN 1
#endif
#endif
#ifdef KURSVANG_CODE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace kursvang::print::code_pool {

namespace {

// Under AddressSanitizer a block that lies on the lists is poisoned, so that a use of a code object after it
// was given back is still found with the pool on.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef KURSVANG_CODE_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef KURSVANG_CODE_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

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

/// A block on a list: the next one, and its size class (a block given back on another thread travels to the
/// thread that cut it with its class).
struct FreeBlock {
    FreeBlock* next;
    std::size_t sizeClass;
};
static_assert(sizeof(FreeBlock) <= kGrain);

/// The blocks other threads gave back to one owner of chunks, until the owner takes them home. An owner lives
/// as long as the program: a thread that ends leaves its chunks, lists and this stack to the next thread that
/// needs a chunk.
struct Owner {
    std::atomic<FreeBlock*> givenBack{nullptr};
};

/// The start of every chunk.
struct alignas(kGrain) ChunkHead {
    /// The owner whose thread cuts it; only that thread counts its blocks.
    Owner* owner = nullptr;
    /// Its blocks in use, or on their way back from another thread.
    std::size_t live = 0;
    /// The owner's next chunk, in the order made.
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

/// One thread's freed blocks per size class, the rest of its current chunk, and its chunks. Every member is
/// trivial, so the pool needs no guard at each use; a thread that ends hands the whole of it on.
struct ThreadPool {
    FreeBlock* free[kClasses] = {};
    std::byte* cursor = nullptr;
    std::byte* end = nullptr;
    /// Whose chunks the thread cuts (none until its first chunk).
    Owner* owner = nullptr;
    /// The blocks of its chunks in use (or on their way back), and the blocks on its lists.
    std::size_t live = 0;
    std::size_t listed = 0;
    /// Its chunks in the order made.
    ChunkHead* first = nullptr;
    ChunkHead* last = nullptr;
    /// Its chunks that wait to be cut again from the start, in the order they will be.
    ChunkHead* toCut = nullptr;
    ChunkHead* lastToCut = nullptr;
};

/// The chunks stay for the life of the program (a block may be given back by any thread, and objects of
/// static lifetime may outlive the thread that cut them); kept here they remain reachable. So do the pools
/// of the threads that ended, each taken over whole by the next thread that needs a chunk: their chunks are
/// cut again, so however many threads come and go, the chunks are never more than the threads at work at
/// once need.
struct Chunks {
    std::mutex lock;
    std::vector<std::unique_ptr<ChunkHead, ChunkDelete>> all;
    std::vector<std::unique_ptr<Owner>> owners;
    std::vector<ThreadPool> left;

    ChunkHead* Add(Owner* owner) {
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

// The library is linked into programs only: the initial-exec model reaches the pool without a call, so taking
// or giving back a block saves no registers.
[[gnu::tls_model("initial-exec")]] thread_local ThreadPool pool;

constexpr std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

constexpr std::size_t BytesOf(std::size_t sizeClass) {
    return (sizeClass + 1) * kGrain;
}

void WaitToBeCut(ChunkHead* chunk) {
    chunk->draining = false;
    chunk->nextToCut = nullptr;
    (pool.lastToCut ? pool.lastToCut->nextToCut : pool.toCut) = chunk;
    pool.lastToCut = chunk;
}

/// A block of the thread's own chunks is back: counted out of its chunk, and onto the lists unless its chunk
/// drains.
void TakeBack(FreeBlock* b, std::size_t c) {
    ChunkHead* head = HeadOf(b);
    --pool.live;
    --head->live;
    if (head->draining) {
        if (head->live == 0)
            WaitToBeCut(head);
        return;
    }
    b->next = pool.free[c];
    Poison(b, BytesOf(c));
    pool.free[c] = b;
    ++pool.listed;
}

/// Takes home the blocks other threads gave back to this thread's owner.
void TakeHomeGivenBack() {
    if (pool.owner == nullptr)
        return;
    FreeBlock* b = pool.owner->givenBack.exchange(nullptr, std::memory_order_acquire);
    while (b != nullptr) {
        FreeBlock* const next = b->next;
        TakeBack(b, b->sizeClass);
        b = next;
    }
}

/// Lets go of the lists: freed blocks come back in the scattered order they were given back in, where
/// blocks cut anew lie in the order they are made. The blocks given back on other threads are taken home
/// first, so that each chunk with no block in use waits to be cut again from the start; the others drain.
void LetGo() noexcept {
    TakeHomeGivenBack();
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

/// At the end of a thread that cut chunks: its pool, with its chunks to be cut again from the start, goes to
/// the next thread that needs a chunk.
struct LeaveAtThreadEnd {
    bool armed = false;
    ~LeaveAtThreadEnd() {
        if (!armed)
            return;
        LetGo();
        Chunks& chunks = AllChunks();
        std::lock_guard<std::mutex> guard(chunks.lock);
        chunks.left.push_back(pool);
        pool = ThreadPool{};
    }
};
thread_local LeaveAtThreadEnd leaveAtThreadEnd;

/// The first chunk of a thread: the pool an ended thread left, or a new owner.
void BecomeOwner() {
    Chunks& chunks = AllChunks();
    {
        std::lock_guard<std::mutex> guard(chunks.lock);
        if (!chunks.left.empty()) {
            pool = chunks.left.back();
            chunks.left.pop_back();
        } else {
            chunks.owners.push_back(std::make_unique<Owner>());
            pool.owner = chunks.owners.back().get();
        }
    }
    leaveAtThreadEnd.armed = true;
}

ChunkHead* NextChunk() {
    if (ChunkHead* again = pool.toCut) {
        pool.toCut = again->nextToCut;
        if (pool.toCut == nullptr)
            pool.lastToCut = nullptr;
        return again;
    }
    ChunkHead* chunk = AllChunks().Add(pool.owner);
    (pool.last ? pool.last->next : pool.first) = chunk;
    pool.last = chunk;
    return chunk;
}

/// A block of class `c`: one given back from another thread, else one cut from the current chunk or the next
/// one. Kept out of Allocate, so that taking a freed block (nearly every call) saves and restores no
/// registers.
[[gnu::noinline]] void* CutBlock(std::size_t c) {
    if (pool.owner == nullptr) {
        BecomeOwner();
        if (pool.free[c] != nullptr)
            return nullptr;
    }
    TakeHomeGivenBack();
    if (pool.free[c] != nullptr)
        return nullptr;
    const std::size_t bytes = BytesOf(c);
    if (pool.cursor == nullptr || static_cast<std::size_t>(pool.end - pool.cursor) < bytes) {
        // The rest of the old chunk serves the smallest class rather than being lost.
        while (pool.cursor != nullptr && static_cast<std::size_t>(pool.end - pool.cursor) >= kGrain) {
            auto* rest = reinterpret_cast<FreeBlock*>(pool.cursor);
            Unpoison(rest, kGrain);
            rest->next = pool.free[0];
            Poison(rest, kGrain);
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
    Unpoison(block, bytes);
    ++HeadOf(block)->live;
    ++pool.live;
    return block;
}

[[gnu::noinline]] void GiveBackTo(Owner* owner, FreeBlock* b, std::size_t c) noexcept {
    b->sizeClass = c;
    FreeBlock* head = owner->givenBack.load(std::memory_order_relaxed);
    do {
        b->next = head;
    } while (!owner->givenBack.compare_exchange_weak(head, b, std::memory_order_release,
                                                     std::memory_order_relaxed));
}

} // namespace

void* Allocate(std::size_t size) {
    if (size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    const std::size_t c = ClassOf(size);
    for (;;) {
        if (FreeBlock* b = pool.free[c]) {
            Unpoison(b, BytesOf(c));
            pool.free[c] = b->next;
            --pool.listed;
            ++HeadOf(b)->live;
            ++pool.live;
            return b;
        }
        if (void* cut = CutBlock(c))
            return cut;
    }
}

void Release(void* block, std::size_t size) noexcept {
    // Sizes 1 to kLargest (a size of 0 wraps round and goes to the general allocator).
    if (block != nullptr && size - 1 < kLargest) {
        auto* b = static_cast<FreeBlock*>(block);
        const std::size_t c = ClassOf(size);
        ChunkHead* head = HeadOf(b);
        // A block of another thread's chunks goes home: only the thread that cuts a chunk counts its blocks,
        // so the chunk is cut again once they are all back, whichever thread gave them back.
        if (head->owner != pool.owner) {
            GiveBackTo(head->owner, b, c);
            return;
        }
        TakeBack(b, c);
        if (pool.listed >= kLetGoAtLeast && pool.listed / kLetGoPerBlockInUse > pool.live)
            LetGo();
        return;
    }
    if (block != nullptr) {
        ::operator delete(block);
    }
}

std::size_t ChunkCount() {
    Chunks& chunks = AllChunks();
    std::lock_guard<std::mutex> guard(chunks.lock);
    return chunks.all.size();
}

} // namespace kursvang::print::code_pool
