/*
 * Builds the master data record that a customer starts with, as raw bytes at fixed offsets. The
 * address defaults are read from the settings first and then go, with the year, the percentage and
 * the current user, into the zeroed record. The shorter overload reads those settings itself; the
 * longer one takes them from the caller. The year decides where the municipality comes from and
 * whether two further fields are filled.
 */
#include "kursvang/datafiles/kunde_defaults.h"

#include "kursvang/datafiles/municipality.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"

#include <bit>
#include <charconv>

namespace kursvang {
namespace {

using namespace stamdata;

// A setting's text as a whole number; 0 when it holds none.
std::int32_t TextToInt(std::string_view text) {
    // Blanks are trimmed by hand because from_chars accepts no leading space and would leave a
    // trailing one unread.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits: " 751 " gives 751, while "8000 C", an empty text
    // and an overflowing number give 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Stores the eight bytes lowest first, whatever the machine's own order: 1.0 has the bits
// 0x3FF0000000000000 and becomes six zero bytes, F0, 3F.
void SetDouble(StamdataBytes& record, std::size_t offset, double value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < 8; ++i) {
        record.at(offset + i) = static_cast<std::uint8_t>(bits & 0xFF);
        bits >>= 8;
    }
}

} // namespace

DefaultAdresse ReadDefaultAdresse() {
    const std::string ini = WindowsDirSlash() + ExeIniFileName();
    const std::string program = ApplicationTitle();
    DefaultAdresse a;
    a.autoSelect = ReadBoolSetting(0, program, 1, "DefaultAdresse", "AutoSelect", ini, "DefaultAdresse",
                                   "AutoSelect", false, false);
    a.postNr = ReadStrSetting(0, program, 1, "DefaultAdresse", "PostNr", ini, "DefaultAdresse", "Postnr",
                              false, "8000");
    a.postBy = ReadStrSetting(0, program, 1, "DefaultAdresse", "PostBy", ini, "DefaultAdresse", "Postby",
                              false, "Århus C");
    // The default "0" turns into code 0 in the record when no municipality is set.
    a.kommune = ReadStrSetting(0, program, 1, "DefaultAdresse", "Kommune", "", "", "", false, "0");
    return a;
}

void SetDefaultStamdataRecord(StamdataBytes& record, std::int16_t kommune, bool defaultFlag,
                              std::string_view yearText, double defaultPct, const DefaultAdresse& adresse) {
    // Clearing comes first: fields not set below are then zero, and nothing of the record's
    // earlier content survives.
    record.fill(0);
    const std::string year(yearText);
    const std::uint16_t first = DateStrToDayNo("01.01." + year);
    const std::uint16_t last = DateStrToDayNo("31.12." + year);
    const std::string initials = BrugerInitialer();
    const std::uint16_t today = TodayDayNo();

    const auto cpr = static_cast<std::int32_t>(CprToPacked("1010700000"));
    SetStamdataI32(record, kCpr1, cpr);
    SetStamdataI32(record, kCpr2, cpr);
    // User and day go into both pairs of stamps. A save of a new customer reads the first pair
    // back as the customer's creator, so it must be filled here.
    SetStamdataText(record, kOprOpr, 3, initials);
    SetStamdataU16(record, kOprDato, today);
    SetStamdataText(record, kRetOpr, 3, initials);
    SetStamdataU16(record, kRetDato, today);
    SetStamdataByte(record, kCivilStatus, 1);
    SetStamdataByte(record, kGiftHeleAaret, 1);

    std::int16_t index = 0;
    std::int16_t code = 0;
    // For "2005" the parameter is an index and the code is looked up from it. For other years the
    // parameter is ignored: the settings give the code, and the index follows from that. Both must
    // be set before the fields here and further down are written.
    if (year == "2005") {
        index = kommune;
        code = MunicipalityIndexToCode(kommune);
    } else {
        code = static_cast<std::int16_t>(TextToInt(adresse.kommune));
        index = MunicipalityCodeToIndex(code);
    }
    SetStamdataU16(record, kKommuneIndex1, static_cast<std::uint16_t>(index));
    SetStamdataU16(record, kKommuneIndex2, static_cast<std::uint16_t>(index));

    SetStamdataI32(record, kPostNr, TextToInt(adresse.postNr));
    SetStamdataText(record, kBy, 50, adresse.postBy);
    SetStamdataByte(record, 0x3C9, 0);
    SetStamdataByte(record, 0x483, 1);
    SetStamdataByte(record, 0x484, 1);
    SetStamdataU16(record, 0x485, first);
    SetStamdataU16(record, 0x487, first);
    // Each number fills eight bytes, 0x4BB to 0x4C2 and 0x4C3 to 0x4CA, ending right before the
    // flag at 0x4CB.
    SetDouble(record, 0x4BB, defaultPct);
    SetDouble(record, 0x4C3, defaultPct);
    SetStamdataByte(record, 0x4CB, defaultFlag ? 1 : 0);
    SetStamdataByte(record, 0x4CC, defaultFlag ? 1 : 0);
    SetStamdataByte(record, 0x4CD, 1);
    SetStamdataByte(record, 0x4CE, 1);
    SetStamdataByte(record, 0x4CF, 1);
    SetStamdataU16(record, kStartDag1, first);
    SetStamdataU16(record, kStartDag2, first);
    SetStamdataU16(record, kSlutDag1, last);
    SetStamdataU16(record, kSlutDag2, last);
    SetStamdataI32(record, kPeriodeStart, first);
    SetStamdataI32(record, kPeriodeSlut, last);
    SetStamdataByte(record, 0x4F6, 1);
    SetStamdataByte(record, 0x4F8, adresse.autoSelect ? 1 : 0);
    SetStamdataByte(record, 0x50B, 1);
    SetStamdataByte(record, 0x50C, 1);
    SetStamdataByte(record, 0x50D, 2);
    // Four adjacent two-byte fields, 0x50E up to and including 0x515, take the year's last day.
    for (std::size_t offset : {0x50E, 0x510, 0x512, 0x514}) {
        SetStamdataU16(record, offset, last);
    }
    SetStamdataU16(record, kKommuneKode1, static_cast<std::uint16_t>(code));
    SetStamdataU16(record, kKommuneKode2, static_cast<std::uint16_t>(code));
    SetStamdataByte(record, kKommuneKonverteret, 1);
    // "2007" and later years get 999 in both fields; "2006", or a year text that is no number and
    // so counts as 0, leaves them zero.
    if (TextToInt(year) >= 2007) {
        SetStamdataU16(record, kKommune999_1, 999);
        SetStamdataU16(record, kKommune999_2, 999);
    }
}

void SetDefaultStamdataRecord(StamdataBytes& record, std::int16_t kommune, bool defaultFlag,
                              std::string_view yearText, double defaultPct) {
    // The settings are read anew at each call, so a changed default address applies to the next
    // record.
    SetDefaultStamdataRecord(record, kommune, defaultFlag, yearText, defaultPct, ReadDefaultAdresse());
}

} // namespace kursvang
