/*
 * Checks text while it is being typed into a masked cell. The constructor sorts the mask into
 * date, number or other and counts its digits; AcceptsTyping then picks a rule from the data type
 * and the mask. Half-typed input has to get through, so an empty number passes, as does a lone
 * sign where signs are allowed.
 */
#include "kursvang/ui/tables/picture_mask.h"

#include "kursvang/foundation/text_utils.h"

#include <cctype>
#include <string>

namespace kursvang {

int MaskDecimals(std::string_view mask) {
    const auto dot = mask.find('.');
    return dot == std::string_view::npos ? 0 : static_cast<int>(mask.size() - dot - 1);
}

PictureMask::PictureMask(std::string mask)
    : mask_(std::move(mask)) {
    isDate_ = mask_.find("dd") != std::string::npos || mask_.find("yy") != std::string::npos;
    isNumber_ = !mask_.empty() && mask_.find_first_not_of("9i#,.") == std::string::npos;
    decimals_ = MaskDecimals(mask_);
    const auto dot = mask_.find('.');
    // In "###,##9.99" six places stand before the point and two after it; the comma is not
    // counted.
    for (std::size_t i = 0; i < (dot == std::string::npos ? mask_.size() : dot); ++i)
        if (mask_[i] == '9' || mask_[i] == 'i' || mask_[i] == '#')
            ++integerDigits_;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Takes points between the whole digits and a comma before the decimals, unlike the mask. With 4
// whole digits and 2 decimals allowed, "1.234,5" passes (4 and 1) and "1,234" does not, having 3
// decimals. An integerDigits of 0 means no limit.
bool AcceptsNumber(std::string_view text, int decimals, int integerDigits, bool allowSign) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (!allowSign)
            return false;
        ++i;
    }
    int whole = 0, frac = 0;
    bool comma = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            (comma ? frac : whole) += 1;
        } else if (c == '.' && !comma) {
            continue;
        } else if (c == ',' && !comma && decimals > 0) {
            comma = true;
        } else if (c == ' ') {
            // trailing blanks only
            for (; i < text.size(); ++i)
                if (text[i] != ' ')
                    return false;
            break;
        } else {
            return false;
        }
    }
    return (integerDigits <= 0 || whole <= integerDigits) && frac <= decimals;
}

} // namespace

bool PictureMask::AcceptsTyping(std::string_view text, TDataType type, const std::string& rangeLo) const {
    if (MaxLength() > 0 && static_cast<int>(text.size()) > MaxLength() && !isNumber_)
        return false;
    if (type == dtDate || isDate_) {
        for (char c : text)
            if (!IsDigit(c) && c != '-' && c != '/' && c != '.' && c != ' ')
                return false;
        // Room for a date such as 31-12-2000; whether the day exists is not checked here.
        return text.size() <= 10;
    }
    if (type == dtDouble || type == dtLongInt) {
        double lo = 0;
        bool hasLo = false;
        if (!rangeLo.empty()) {
            hasLo = true;
            try {
                lo = std::stod(rangeLo);
            } catch (...) {
                hasLo = false;
            }
        }
        // A sign is refused only when the lower limit is a readable number of 0 or more.
        const bool allowSign = !(hasLo && lo >= 0);
        const int dec = type == dtLongInt ? 0 : (isNumber_ ? decimals_ : 15);
        // A number may carry a sign and grouping points the mask does not count.
        const int whole = isNumber_ ? integerDigits_ : 15;
        return AcceptsNumber(text, dec, whole, allowSign);
    }
    if (mask_.empty())
        return text.size() <= 255;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Places past the end of the mask count as 'X', which takes any character.
        const char m = i < mask_.size() ? mask_[i] : 'X';
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (m == 'A' && !(std::isalpha(c) || c >= 0x80))
            return false;
        if (m == '9' && !IsDigit(text[i]))
            return false;
    }
    return true;
}

std::string PictureMask::Normalize(std::string_view text) const {
    // A mask of nothing but A's means upper case: under "AAA" the text "dkk" becomes "DKK".
    if (!mask_.empty() && mask_.find_first_not_of('A') == std::string::npos)
        return UpperStr(std::string(text));
    return std::string(text);
}

} // namespace kursvang
