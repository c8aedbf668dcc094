/*
 * Remembers one formatted text with the value and format it was made from, so a caller can ask
 * Find first and format again only after a null. The next Keep overwrites the text that an earlier
 * pointer or reference leads to.
 */
#include "kursvang/ui/tables/kept_cell_text.h"

#include <bit>

namespace kursvang {

std::uint64_t TKeptCellText::bitsOf(const TCellValue& value) {
    // The bit pattern is compared, not the number: 0.0 and -0.0 differ, and a NaN matches itself.
    if (const auto* d = std::get_if<double>(&value))
        return std::bit_cast<std::uint64_t>(*d);
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return static_cast<std::uint32_t>(*i);
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    return 0;
}

const std::string* TKeptCellText::Find(const TCellValue& value, const TCellTextFormat& format) const {
    if (valueIndex_ == kNothing || valueIndex_ != value.index() || bits_ != bitsOf(value) ||
        dataType_ != format.DataType || decimals_ != format.Decimals ||
        thousandSeparator_ != format.ThousandSeparator || picture_ != format.Picture)
        return nullptr;
    return &text_;
}

const std::string& TKeptCellText::Keep(const TCellValue& value, const TCellTextFormat& format,
                                       std::string text) {
    text_ = std::move(text);
    // A string is stored as kNothing, which makes Find miss, because bitsOf gives 0 for every
    // string and cannot tell two apart.
    valueIndex_ =
        std::holds_alternative<std::string>(value) ? kNothing : static_cast<std::uint8_t>(value.index());
    bits_ = bitsOf(value);
    dataType_ = format.DataType;
    decimals_ = format.Decimals;
    thousandSeparator_ = format.ThousandSeparator;
    if (picture_ != format.Picture) // mostly the same (empty but for dates and times)
        picture_.assign(format.Picture);
    return text_;
}

} // namespace kursvang
