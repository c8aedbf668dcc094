#pragma once
// The rules by which a rebuild of the customer list turns the customer files
// found on disk into list entries.

#include "kursvang/datafiles/kunde_list.h"

#include <string_view>

namespace kursvang {

/// The year of a folder the rebuild scans (its name is digits only): the
/// name read as a number, or the income year when it is no valid number.
int RebuildFolderYear(std::string_view digits, int indkomstAar);

/// Merges the entry made from one customer file into the list: a new number
/// is added; for a known one the entry of the later year keeps its name and
/// year, a later change (or none, which counts as later than every day) takes
/// over every stored field unless the customer is held, and a lower running
/// number makes the entry's running number 1. Years, days and running numbers
/// compare as unsigned 16-bit numbers.
void MergeRebuildEntry(TPrvdKundeListObj& list, const TPrvdKundeBlockObj& work);

} // namespace kursvang
