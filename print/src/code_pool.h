#pragma once
// Storage for the code objects a layout makes: millions of small objects of a
// handful of sizes, made and freed by the page. Each size keeps its freed
// blocks for the next object of that size, so a report run does not go
// through the general allocator for every code of every cell. Once a thread's
// lists hold far more blocks than it has in use (a document closed), it lets
// them go and cuts its chunks again from the start, each as soon as none of
// its blocks is in use: the next document's codes lie in the order they are
// made, not scattered in the order the last one's were freed.

#include <cstddef>

namespace kursvang::print::code_pool {

/// A block of `size` bytes aligned for any code object.
void* Allocate(std::size_t size);
/// Gives back a block `Allocate(size)` handed out, on any thread.
void Release(void* block, std::size_t size) noexcept;
/// Whether blocks come from the pool (not under the sanitizers, which must see every object).
bool Pooled() noexcept;

} // namespace kursvang::print::code_pool
