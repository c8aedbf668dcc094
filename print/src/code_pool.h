#pragma once
// Storage for the code objects a layout makes: millions of small objects of a
// handful of sizes, made and freed by the page. Each size keeps its freed
// blocks for the next object of that size, so a report run does not go
// through the general allocator for every code of every cell.

#include <cstddef>

namespace kursvang::print::code_pool {

/// A block of `size` bytes aligned for any code object.
void* Allocate(std::size_t size);
/// Gives back a block `Allocate(size)` handed out.
void Release(void* block, std::size_t size) noexcept;

} // namespace kursvang::print::code_pool
