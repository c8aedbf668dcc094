#pragma once
// The text fields of the calculation records at the library's boundary.

#include <cstddef>
#include <string_view>

namespace kursvang::detail {

// Copies Text (UTF-8) into a record text field of Size bytes as Windows-1252, cut to Size - 1 bytes and
// NUL-terminated.
void putRecText(std::string_view text, char* field, std::size_t size);

} // namespace kursvang::detail
