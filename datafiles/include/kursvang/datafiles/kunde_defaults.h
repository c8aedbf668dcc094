#pragma once
// The master data a new customer file gets: the values written into a fresh
// STAMDATA record before the customer's own data is copied over it.

#include "kursvang/datafiles/stamdata_record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang {

/// The settings of section DefaultAdresse that a new customer's master data
/// takes, read from this program's registry key with the program's INI file in
/// the Windows folder as fallback (keys "AutoSelect", "Postnr", "Postby";
/// Kommune has no INI fallback).
struct DefaultAdresse {
    std::string postNr = "8000";
    std::string postBy = "Århus C";
    std::string kommune = "0";
    bool autoSelect = false;
};
DefaultAdresse ReadDefaultAdresse();

/// Fills a memory-order STAMDATA record with the values of a new customer:
/// the record is cleared, then the CPR numbers, the creator and editor (the
/// current user's initials, today), civil status married all year, the
/// municipalities, the address defaults, the period dates 01.01. and 31.12. of
/// the income year `yearText` (four digits), the per-person percentage and
/// flag, and the fixed flags the sibling programs expect.
///
/// Municipalities: for the year "2005" both indexes are `kommune` and both
/// codes its code; for any other year both codes come from the Kommune setting
/// and both indexes are the codes' indexes. The two 999 fields are set from
/// 2007 on.
void SetDefaultStamdataRecord(StamdataBytes& record, std::int16_t kommune, bool defaultFlag,
                              std::string_view yearText, double defaultPct, const DefaultAdresse& adresse);

/// As above with the settings read now.
void SetDefaultStamdataRecord(StamdataBytes& record, std::int16_t kommune, bool defaultFlag,
                              std::string_view yearText, double defaultPct);

} // namespace kursvang
