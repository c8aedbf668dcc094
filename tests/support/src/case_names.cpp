/*
 * Folds a text into letters, digits and "_" in one pass over its UTF-8 bytes. Other characters
 * only set a flag, and the "_" is written when the next kept character comes, so none ends up at
 * either end.
 */
#include "kursvang/test_support/case_names.h"

namespace kursvang::test_support {

std::string CaseName(const std::string& text) {
    std::string out;
    bool gap = false;
    auto put = [&](const char* s) {
        if (gap && !out.empty()) {
            out += '_';
        }
        gap = false;
        out += s;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            const char s[2] = {static_cast<char>(c), '\0'};
            put(s);
            continue;
        }
        // The Danish letters in UTF-8 (C3 A6/86 æÆ, C3 B8/98 øØ, C3 A5/85 åÅ).
        if (c == 0xC3 && i + 1 < text.size()) {
            const unsigned char d = static_cast<unsigned char>(text[i + 1]);
            const char* folded = d == 0xA6   ? "ae"
                                 : d == 0x86 ? "AE"
                                 : d == 0xB8 ? "oe"
                                 : d == 0x98 ? "OE"
                                 : d == 0xA5 ? "aa"
                                 : d == 0x85 ? "AA"
                                             : nullptr;
            if (folded != nullptr) {
                put(folded);
                // Steps over the letter's second byte, which would otherwise count as a gap: "på2"
                // gives "paa2", not "paa_2".
                ++i;
                continue;
            }
        }
        // A longer UTF-8 character passes here once for each byte and still gives a single "_".
        gap = true;
    }
    return out.empty() ? std::string("case") : out;
}

} // namespace kursvang::test_support
