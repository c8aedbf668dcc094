#pragma once
// Demo data with the print library: the plain demo data of demo_folder.h and
// the program folder's print header and footer, so the whole demo folder.

#include "kursvang/tools/demo_folder.h"

#include <string>

namespace kursvang::tools {

/// Writes the demo's header and footer definitions ("PrnHead.dat",
/// "PrnFood.dat") into `folder`: the (first) customer name and the date at the
/// top of every page, "Side n af m" at the bottom.
void WriteDemoHeaderFooterFiles(const std::string& folder);

/// Writes the whole demo folder (demo_folder.h) with the header and footer
/// definitions in its program folder; with `large` also the large customer
/// 90000.6D1 (`largeShares` shares of 200 x `largeScale` movements each). The
/// settings name the folders below `finalRoot` (when given) instead of `root`:
/// the folder is written in one place and renamed into the other once whole.
void WriteDemoFolder(const std::string& root, bool large, const std::string& finalRoot = "",
                     int largeScale = 1, int largeShares = 500);

} // namespace kursvang::tools
