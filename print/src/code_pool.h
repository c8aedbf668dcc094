#pragma once
// Storage for the code objects a layout makes: millions of small objects of a
// handful of sizes, made and freed by the page. Each size keeps its freed
// blocks for the next object of that size, so a report run does not go
// through the general allocator for every code of every cell. Once a thread's
// lists hold far more blocks than it has in use (a document closed), it lets
// them go and cuts its chunks again from the start, each as soon as none of
// its blocks is in use: the next document's codes lie in the order they are
// made, not scattered in the order the last one's were freed.
//
// Only the thread that cuts a chunk counts its blocks: a block given back on
// another thread goes home to it, and a thread that ends leaves its chunks to
// the next thread that needs one, so a chunk is cut again once all its blocks
// are back, whichever thread gave them back and whichever thread ended. Under
// AddressSanitizer a block on the lists is poisoned, so a code object used
// after it was given back is still found.

#include <cstddef>

namespace kursvang::print::code_pool {

/// A block of `size` bytes aligned for any code object.
void* Allocate(std::size_t size);
/// Gives back a block `Allocate(size)` handed out, on any thread.
void Release(void* block, std::size_t size) noexcept;
/// How many chunks the storage holds, for every thread together.
std::size_t ChunkCount();

} // namespace kursvang::print::code_pool
