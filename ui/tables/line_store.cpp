#include "kursvang/ui/tables/line_store.h"

#include <algorithm>
#include <new>

namespace kursvang {

namespace {
// Below the size the allocator maps fresh from the system: the blocks come from
// its heap, where the memory other work gave back is already in use.
constexpr std::size_t kBlockSize = std::size_t{64} << 10;
} // namespace

void TLineStore::Reset() {
    current_ = 0;
    used_ = 0;
}

std::size_t TLineStore::Capacity() const {
    std::size_t total = 0;
    for (const Block& b : blocks_)
        total += b.size;
    return total;
}

void* TLineStore::do_allocate(std::size_t bytes, std::size_t alignment) {
    for (;;) {
        if (current_ < blocks_.size()) {
            Block& b = blocks_[current_];
            const std::size_t start = (used_ + alignment - 1) / alignment * alignment;
            if (start + bytes <= b.size) {
                used_ = start + bytes;
                return b.memory.get() + start;
            }
            // A request larger than every block kept after this one gets a block of its own.
            if (current_ + 1 < blocks_.size()) {
                ++current_;
                used_ = 0;
                continue;
            }
        }
        // new[] of bytes is aligned for every fundamental type; larger alignments are not asked for.
        if (alignment > alignof(std::max_align_t))
            throw std::bad_alloc();
        const std::size_t size = std::max(kBlockSize, bytes);
        blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
        current_ = blocks_.size() - 1;
        used_ = 0;
    }
}

} // namespace kursvang
