/*
 * Fills fixed-size record fields with zero-padded Windows-1252 text.
 */
#include "text_bridge.h"

#include "kursvang/foundation/cp1252.h"

#include <algorithm>
#include <cstring>

namespace kursvang::detail {

void putRecText(std::string_view text, char* field, std::size_t size) {
    std::memset(field, 0, size);
    const std::string bytes = Utf8ToCp1252(text);
    // The last byte keeps its zero from the memset; size must be at least 1.
    std::memcpy(field, bytes.data(), std::min(bytes.size(), size - 1));
}

} // namespace kursvang::detail
