// The code objects' storage: blocks of a document are handed out again in the
// order they are made once every block of the thread is back, never while a
// block of its chunks is still in use somewhere, on any thread.
#include "code_pool.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace kursvang::print::code_pool {
namespace {

// The sizes of a table cell's codes, as a layout makes them one after the other.
const std::vector<std::size_t> kSizes = {48, 40, 32, 32, 32, 32, 64, 40, 96, 24, 200, 512, 16};

std::vector<void*> MakeDocument(std::size_t cells) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < cells; ++i)
        for (std::size_t size : kSizes)
            blocks.push_back(Allocate(size));
    return blocks;
}

void Close(std::vector<void*> blocks, unsigned seed) {
    std::vector<std::size_t> order(blocks.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    for (std::size_t i : order)
        Release(blocks[i], kSizes[i % kSizes.size()]);
}

// Runs `work` on a thread of its own, so that the pool it sees holds nothing else.
template <typename Work>
void OnFreshThread(Work work) {
    std::thread(work).join();
}

TEST(CodePool, TheNextDocumentIsCutInTheOrderMadeNotInTheOrderTheLastOneWasFreed) {
    if (!Pooled())
        GTEST_SKIP() << "every block comes from the general allocator here";
    OnFreshThread([] {
        // Several chunks' worth, freed in a scattered order.
        const std::vector<void*> first = MakeDocument(3000);
        Close(first, 1);
        const std::vector<void*> second = MakeDocument(3000);
        EXPECT_EQ(second, first);
        Close(second, 2);
    });
}

TEST(CodePool, WhileABlockIsInUseItsThreadHandsOutFreedBlocksAndCutsNothingAgain) {
    if (!Pooled())
        GTEST_SKIP() << "every block comes from the general allocator here";
    OnFreshThread([] {
        std::vector<void*> blocks = MakeDocument(10);
        void* kept = blocks[5];
        std::vector<void*> rest = blocks;
        rest.erase(rest.begin() + 5);
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (i != 5)
                Release(blocks[i], kSizes[i % kSizes.size()]);
        // The first block of the chunk is free, but the chunk is not cut again while `kept` is out.
        const std::vector<void*> again = MakeDocument(10);
        EXPECT_EQ(std::count(again.begin(), again.end(), kept), 0);
        Release(kept, kSizes[5]);
        Close(again, 3);
    });
}

TEST(CodePool, ABlockGivenBackOnAnotherThreadStaysCountedByTheThreadThatCutIt) {
    if (!Pooled())
        GTEST_SKIP() << "every block comes from the general allocator here";
    OnFreshThread([] {
        void* first = Allocate(32);
        void* second = Allocate(32);
        // The other thread gives `first` back and takes it again for an object of its own.
        void* takenByOther = nullptr;
        std::thread([&] {
            Release(first, 32);
            takenByOther = Allocate(32);
        }).join();
        ASSERT_EQ(takenByOther, first);
        // Every block this thread handed out itself is back, but `first` is in use on the other thread:
        // starting over would hand it out a second time.
        Release(second, 32);
        const std::vector<void*> next = MakeDocument(5);
        EXPECT_EQ(std::count(next.begin(), next.end(), first), 0);
        Close(next, 4);
        Release(takenByOther, 32);
    });
}

} // namespace
} // namespace kursvang::print::code_pool
