/*
 * Finds UTF-8 character borders by treating each byte that is not of the form 10xxxxxx as the
 * start of a character.
 */
#include "text_chars.h"

namespace kursvang::print {

std::size_t CharCount(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

std::size_t CharLen(std::string_view text, std::size_t pos) {
    // Starting at 1 makes a caller's loop advance even on a stray continuation byte.
    std::size_t len = 1;
    while (pos + len < text.size() && (static_cast<unsigned char>(text[pos + len]) & 0xC0) == 0x80) {
        ++len;
    }
    return len;
}

std::string FirstChars(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    while (n > 0 && pos < text.size()) {
        pos += CharLen(text, pos);
        --n;
    }
    return std::string(text.substr(0, pos));
}

} // namespace kursvang::print
