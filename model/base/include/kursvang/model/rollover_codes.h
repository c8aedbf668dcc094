// The rule codes of the year roll-over: several steps of a roll-over run only
// when the open customer file's full path contains one of these texts.
#pragma once

#include <string>
#include <vector>

namespace kursvang::rollover {

// Movements, Dato: the first list that matches decides.
const std::vector<std::string>& BevaegelseFlyt();      // move (70 codes)
const std::vector<std::string>& BevaegelseFlyt2015();  // move when the income year is 2015 (6)
const std::vector<std::string>& BevaegelseSalg2015();  // sales whose income year is 2015 (3)
const std::vector<std::string>& BevaegelseFlyt2015B(); // move when the income year is 2015 (2)
const std::vector<std::string>& BevaegelseFlytB();     // move (8)
// Bond movements, ValoerDato.
const std::vector<std::string>& ValoerFlyt();     // move (24)
const std::vector<std::string>& ValoerFlyt2015(); // move when the income year is 2015 (3)
// Yearly records taking over the previous year.
const std::vector<std::string>& AarligOplListeA(); // dividends (78)
const std::vector<std::string>& AarligOplListeB(); // price and rate (78)
const std::vector<std::string>& AarligOplS2016();  // the three S-A-2-x-2-2 codes
// Status changes.
const std::vector<std::string>& StatusSkifteFlyt(); // move (34)
// Limits.
const std::vector<std::string>& GranserFlyt(); // "P-A-2-1-1"

} // namespace kursvang::rollover
