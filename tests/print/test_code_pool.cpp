// The code objects' storage: once a document is closed, the next one's blocks
// are cut from the chunks again in the order they are made, whatever order the
// last one's came back in and whatever blocks are kept for long; a block in
// use, on any thread, is never handed out a second time; and the chunks stay
// as many as the threads at work need, whichever thread gives the blocks back
// and however many threads come and go.
#include "code_pool.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace kursvang::print::code_pool {
namespace {

// The sizes of a table cell's codes, as a layout makes them one after the other.
const std::vector<std::size_t> kSizes = {48, 40, 32, 32, 32, 32, 64, 40, 96, 24, 200, 512, 16};
// Enough cells for several dozen chunks.
constexpr std::size_t kCells = 3000;

std::size_t SizeAt(std::size_t i) {
    return kSizes[i % kSizes.size()];
}

std::vector<void*> MakeDocument(std::size_t cells = kCells) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < cells * kSizes.size(); ++i)
        blocks.push_back(Allocate(SizeAt(i)));
    return blocks;
}

/// Gives every block back in a scattered order, but those at `kept`.
void Close(const std::vector<void*>& blocks, unsigned seed, const std::vector<std::size_t>& kept = {}) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (std::find(kept.begin(), kept.end(), i) == kept.end())
            order.push_back(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    for (std::size_t i : order)
        Release(blocks[i], SizeAt(i));
}

/// How many blocks do not lie right behind the block made before them.
std::size_t BreaksInOrder(const std::vector<void*>& blocks) {
    std::size_t breaks = 0;
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const auto before = reinterpret_cast<std::uintptr_t>(blocks[i - 1]);
        const std::size_t size =
            (SizeAt(i - 1) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        breaks += reinterpret_cast<std::uintptr_t>(blocks[i]) != before + size;
    }
    return breaks;
}

// Runs `work` on a thread of its own, so that the pool it sees holds nothing else.
template <typename Work>
void OnFreshThread(Work work) {
    std::thread(work).join();
}

TEST(CodePool, TheNextDocumentIsCutInTheOrderMadeNotInTheOrderTheLastOneWasFreed) {
    OnFreshThread([] {
        const std::vector<void*> first = MakeDocument();
        // Only where a chunk ends, and where its rest serves the smallest blocks.
        EXPECT_LT(BreaksInOrder(first), first.size() / 10);
        Close(first, 1);
        const std::vector<void*> second = MakeDocument();
        EXPECT_LT(BreaksInOrder(second), second.size() / 10);
        Close(second, 2);
    });
}

TEST(CodePool, BlocksKeptForLongHoldBackOnlyTheirOwnChunksAndAreNeverHandedOutAgain) {
    OnFreshThread([] {
        const std::vector<void*> first = MakeDocument();
        // A table and its heading kept from one print run to the next, in the first chunks and the last.
        const std::vector<std::size_t> kept = {0, 1, 7, first.size() - 2};
        Close(first, 3, kept);
        for (int run = 0; run < 3; ++run) {
            const std::vector<void*> next = MakeDocument();
            EXPECT_LT(BreaksInOrder(next), next.size() / 10) << "run " << run;
            for (std::size_t k : kept)
                EXPECT_EQ(std::count(next.begin(), next.end(), first[k]), 0) << "run " << run;
            Close(next, 4 + static_cast<unsigned>(run));
        }
        // Once they are back their chunks are cut again, and no block is handed out twice.
        for (std::size_t k : kept)
            Release(first[k], SizeAt(k));
        std::vector<void*> last = MakeDocument();
        Close(last, 8);
        std::sort(last.begin(), last.end());
        EXPECT_EQ(std::adjacent_find(last.begin(), last.end()), last.end());
    });
}

TEST(CodePool, ABlockGivenBackOnAnotherThreadGoesHomeToTheThreadThatCutIt) {
    OnFreshThread([] {
        const std::vector<void*> document = MakeDocument();
        void* const handedOver = document[0];
        // The other thread gives the block back and takes a block of the same size for an object of its own:
        // not this one, which is still counted by the chunk it was cut from until it is home.
        void* takenByOther = nullptr;
        std::thread([&] {
            Release(handedOver, SizeAt(0));
            takenByOther = Allocate(SizeAt(0));
        }).join();
        EXPECT_NE(takenByOther, handedOver);
        // Every other block is back too: the first chunk is cut again, and the block lies in it once more.
        Close(document, 5, {0});
        const std::vector<void*> next = MakeDocument();
        EXPECT_EQ(std::count(next.begin(), next.end(), handedOver), 1);
        EXPECT_EQ(std::count(next.begin(), next.end(), takenByOther), 0);
        EXPECT_LT(BreaksInOrder(next), next.size() / 10);
        Close(next, 6);
        Release(takenByOther, SizeAt(0));
    });
}

// A document made on a thread of its own and closed elsewhere, over and over, as a print run on a fresh
// thread per report: the threads end, their blocks come back on other threads, and the chunks stay as many
// as one document needs, however many rounds run.
TEST(CodePool, ThreadsThatEndAndBlocksGivenBackElsewhereKeepTheChunksBounded) {
    std::vector<void*> document;
    std::thread([&] { document = MakeDocument(); }).join();
    Close(document, 7);
    const std::size_t afterOne = ChunkCount();
    for (unsigned round = 0; round < 30; ++round) {
        std::vector<void*> made;
        std::thread([&] {
            made = MakeDocument();
            // Half given back on the thread that made them, half after it ended.
            std::vector<void*> half(made.begin(),
                                    made.begin() + static_cast<std::ptrdiff_t>(made.size() / 2));
            Close(half, round);
        }).join();
        std::thread([&] {
            for (std::size_t i = made.size() / 2; i < made.size(); ++i)
                Release(made[i], SizeAt(i));
        }).join();
    }
    // One document's chunks, and those the threads that gave blocks back cut for themselves.
    EXPECT_LE(ChunkCount(), afterOne + afterOne / 2 + 4);
}

} // namespace
} // namespace kursvang::print::code_pool
