#pragma once
// A cell's shown text kept with everything it was formatted from. A layout
// asks for the text of every cell, and so does every repaint; formatting a
// number or a date costs far more than comparing a few values. The bound data
// can change behind the table's back (a form writes its rows, an accessor
// answers something new), so nothing is ever invalidated by hand: the kept
// text is used only while the value and the format it was made from are still
// exactly the cell's. So an entry can never answer wrongly, whichever cell
// asks it.

#include "kursvang/ui/tables/table_types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang {

/// What a bound cell's text is formatted from besides its value.
struct TCellTextFormat {
    TDataType DataType = dtString;
    int Decimals = 0;
    bool ThousandSeparator = false;
    std::string_view Picture; ///< the picture of dates and times
};

class TKeptCellText {
public:
    /// The kept text when it was made from `value` in `format`, else nullptr.
    /// Texts are never looked up by a text value: such a text is the value itself.
    const std::string* Find(const TCellValue& value, const TCellTextFormat& format) const;
    /// Keeps `text`, made from `value` in `format`, and answers it.
    const std::string& Keep(const TCellValue& value, const TCellTextFormat& format, std::string text);

private:
    static constexpr std::uint8_t kNothing = 0xFF;
    /// The bits of a number or Boolean value: the same bits always make the same text.
    static std::uint64_t bitsOf(const TCellValue& value);

    std::string text_;
    std::string picture_;
    std::uint64_t bits_ = 0;
    std::int32_t decimals_ = 0;
    std::uint8_t valueIndex_ = kNothing; ///< the alternative of the value, kNothing: none kept
    TDataType dataType_ = dtString;
    bool thousandSeparator_ = false;
};

} // namespace kursvang
