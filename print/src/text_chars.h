#pragma once
// Character-wise access to UTF-8 texts (the engine's texts are UTF-8 inside).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kursvang::print {

/// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);
/// Byte length of the UTF-8 character that starts at `pos`.
std::size_t CharLen(std::string_view text, std::size_t pos);
/// The first `n` characters of the text.
std::string FirstChars(std::string_view text, std::size_t n);

} // namespace kursvang::print
