#pragma once
// The checks a customer-list file and its entries pass before they are used:
// a fetch date read from a file must be a date (outside the years 100 to 9999
// an entry reads it as 0, no date), and an entry update writes an existing
// file of 0 bytes anew with the entry but leaves a file that is no list as it
// is, answering false with DamagedListText.

#include <string>

namespace kursvang {

/// A fetch date from 1 January of the year 100 to the end of 31 December 9999:
/// what a date read from a list must be before anything turns it into a day.
bool IsPossibleOptDato(double optDato);

/// The refusal of an entry update on a list file whose header is no list's.
std::string DamagedListText(const std::string& fileName);

} // namespace kursvang
