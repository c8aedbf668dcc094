#pragma once
// Where a table keeps its lines and cells: memory handed out in order from
// large blocks and taken back all at once. The blocks are kept for the next
// rebuild: memory fresh from the system costs a page fault per page on first
// use, and a rebuild of 50,000 lines touches tens of megabytes.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace kursvang {

class TLineStore : public std::pmr::memory_resource {
public:
    TLineStore() = default;
    TLineStore(const TLineStore&) = delete;
    TLineStore& operator=(const TLineStore&) = delete;

    /// Everything handed out is free again (what lived there must be gone);
    /// the blocks stay for the next lines.
    void Reset();
    /// The bytes of the blocks held.
    std::size_t Capacity() const;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    struct Block {
        std::unique_ptr<std::byte[]> memory;
        std::size_t size = 0;
    };
    std::vector<Block> blocks_;
    std::size_t current_ = 0; // the block being handed out from
    std::size_t used_ = 0;    // bytes of it handed out
};

} // namespace kursvang
