#pragma once
// The picture masks of the table cells: what a cell's editor lets the user type
// and how long the text may be.
//
// Mask letters:
//   "9"  a digit;
//   "i"  a digit of an integer part;
//   "#"  a digit (the mask of plain whole numbers);
//   ","  a thousands point in a number mask; "." the decimal comma;
//   "X"  any character;
//   "A"  a letter, shown in upper case;
//   "dd", "mm", "yyyy" with "/": a date, typed with "-", "/" or "." between the parts.
// A number mask's decimals are the characters after its first "."; the typed
// text may be as long as the mask. A number may carry a "-" unless the cell has
// a lower limit of 0 or more.

#include "kursvang/ui/tables/table_types.h"

#include <string>
#include <string_view>

namespace kursvang {

class PictureMask {
public:
    explicit PictureMask(std::string mask = {});

    const std::string& Mask() const { return mask_; }
    bool IsDate() const { return isDate_; }
    /// Only number letters ("9", "i", "#", ",", ".").
    bool IsNumber() const { return isNumber_; }
    /// Characters after the first "." (0 without one).
    int Decimals() const { return decimals_; }
    /// Digits before the first ".".
    int IntegerDigits() const { return integerDigits_; }
    /// The mask's length; 0 without a mask.
    int MaxLength() const { return static_cast<int>(mask_.size()); }

    /// Whether a text may stand in the editor while it is typed (a partly typed
    /// value included). `type` is the cell's data type; `rangeLo` its lower limit.
    bool AcceptsTyping(std::string_view text, TDataType type, const std::string& rangeLo) const;
    /// The text as it is stored: upper case for "A" masks, otherwise unchanged.
    std::string Normalize(std::string_view text) const;

private:
    std::string mask_;
    bool isDate_ = false;
    bool isNumber_ = false;
    int decimals_ = 0;
    int integerDigits_ = 0;
};

/// Decimals a mask gives: the characters after its first "." (0 without one).
int MaskDecimals(std::string_view mask);

} // namespace kursvang
