/*
 * Reads and changes fields at fixed offsets in the raw STAMDATA record: little-endian numbers,
 * Windows-1252 text behind a length byte, and dates as day numbers. RepairStamdataOnLoad expects
 * file order, so it has to run before ExchangeStamdataOrder brings the record into memory order.
 * SetStamdataAarRecord moves the record's periods to another year. kNoDayNo stands for a missing
 * date throughout.
 */
#include "kursvang/datafiles/stamdata_record.h"

#include "kursvang/datafiles/municipality.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"

#include <algorithm>
#include <utility>

namespace kursvang {
namespace {

using namespace stamdata;

bool IsValidDayNo(std::int64_t dayNo, int& day, int& month, int& year) {
    // The range is tested before the cast to 16 bits, since 65537 would otherwise pass as day 1.
    if (dayNo < 0 || dayNo >= kNoDayNo) {
        return false;
    }
    DayNoToDMY(static_cast<std::uint16_t>(dayNo), day, month, year);
    return IsValidDMY(day, month, year);
}

// Rebuilds a 32-bit period bound whose low 16 bits are no valid day: the given
// day and month in the year of the reference day, or of the fallback year.
void RepairPeriodBound(StamdataBytes& bytes, std::size_t boundOffset, std::size_t referenceOffset, int day,
                       int month) {
    const auto low =
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(StamdataI32(bytes, boundOffset)) & 0xFFFF);
    int d = 0;
    int m = 0;
    int y = 0;
    // Only the low half decides. A bound with a valid day there stays as it is, high half
    // included, while a rebuilt one is written as a full 32-bit number.
    if (IsValidDayNo(low, d, m, y)) {
        return;
    }
    // For 31.12. and a reference day in 2019 the bound becomes 31.12.2019; without a valid
    // reference day it becomes 31.12.2016.
    std::uint16_t rebuilt = DMYToDayNo(day, month, 2016);
    if (IsValidDayNo(StamdataU16(bytes, referenceOffset), d, m, y) && IsValidDMY(day, month, y)) {
        rebuilt = DMYToDayNo(day, month, y);
    }
    SetStamdataI32(bytes, boundOffset, rebuilt);
}

// The day before the same day one year later; kNoDayNo for no valid day.
std::uint16_t YearLessOneDayAfter(std::int64_t dayNo) {
    int d = 0;
    int m = 0;
    int y = 0;
    if (!IsValidDayNo(dayNo, d, m, y)) {
        return kNoDayNo;
    }
    int ny = 0;
    int nm = 0;
    int nd = 0;
    // A start of 01.07.2019 gives 30.06.2020. The results come back as year, month, day, while
    // DMYToDayNo takes the day first.
    AddYearLessOneDay(d, m, y, ny, nm, nd);
    return DMYToDayNo(nd, nm, ny);
}

} // namespace

void ExchangeStamdataOrder(StamdataBytes& bytes) {
    // Both loops are plain swaps, so a second call restores the record. Loading and saving can
    // therefore use the same function.
    for (std::size_t i = 0; i < 4; ++i) {
        std::swap(bytes[kKommuneKode1 + i], bytes[kKommune999_1 + i]);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        std::swap(bytes[0x4F8 + i], bytes[0x668 + i]);
    }
}

void RepairStamdataOnLoad(StamdataBytes& bytes) {
    if (bytes[kKommuneKonverteret] == 0) {
        // File order: these positions hold the memory 999 fields once exchanged.
        const auto index1 = static_cast<std::int16_t>(StamdataU16(bytes, kKommuneIndex1));
        const auto index2 = static_cast<std::int16_t>(StamdataU16(bytes, kKommuneIndex2));
        SetStamdataU16(bytes, kKommuneKode1, static_cast<std::uint16_t>(MunicipalityIndexToCode(index1)));
        SetStamdataU16(bytes, kKommuneKode2, static_cast<std::uint16_t>(MunicipalityIndexToCode(index2)));
        // The flag keeps a later load from deriving the codes from the indexes again and
        // overwriting them.
        bytes[kKommuneKonverteret] = 1;
        std::fill_n(bytes.begin() + kKonverteringNulstil, kKonverteringNulstilLen, std::uint8_t{0});
    }
    RepairPeriodBound(bytes, kPeriodeStart, kStartDag1, 1, 1);
    RepairPeriodBound(bytes, kPeriodeSlut, kSlutDag1, 31, 12);
}

std::uint8_t StamdataByte(const StamdataBytes& bytes, std::size_t offset) {
    return bytes.at(offset);
}

void SetStamdataByte(StamdataBytes& bytes, std::size_t offset, std::uint8_t value) {
    bytes.at(offset) = value;
}

std::uint16_t StamdataU16(const StamdataBytes& bytes, std::size_t offset) {
    // The low byte comes first: 0x34 0x12 reads as 0x1234. An offset beyond the record makes at()
    // throw std::out_of_range.
    return static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

void SetStamdataU16(StamdataBytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

std::int32_t StamdataI32(const StamdataBytes& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Each byte is made unsigned 32-bit before the shift, because shifting a high fourth byte
        // by 24 could overflow an int.
        v |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
    }
    return static_cast<std::int32_t>(v);
}

void SetStamdataI32(StamdataBytes& bytes, std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
    }
}

std::string StamdataText(const StamdataBytes& bytes, std::size_t offset, std::size_t capacity) {
    // The stored length is limited to the field: a length byte of 200 in a field of 30 yields 30
    // characters.
    const std::size_t len = std::min<std::size_t>(bytes.at(offset), capacity);
    std::string raw(reinterpret_cast<const char*>(bytes.data() + offset + 1), len);
    (void)bytes.at(offset + capacity); // the field must lie inside the record
    return Cp1252ToUtf8(raw);
}

void SetStamdataText(StamdataBytes& bytes, std::size_t offset, std::size_t capacity, std::string_view utf8) {
    std::string raw = Utf8ToCp1252(utf8);
    // The cut comes after the conversion, so the capacity counts Windows-1252 characters and not
    // UTF-8 bytes.
    if (raw.size() > capacity) {
        raw.resize(capacity);
    }
    (void)bytes.at(offset + capacity);
    // Bytes behind a shorter new text keep their old content, and readers stop at this length. The
    // capacity must not exceed 255, the most one byte can hold.
    bytes[offset] = static_cast<std::uint8_t>(raw.size());
    std::copy(raw.begin(), raw.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

void SetStamdataAarRecord(bool keepPeriods, std::string_view yearText, StamdataBytes& bytes) {
    // Without a usable reference day the 32-bit period stays where it is: a
    // shift measured from "no date" would move it by decades.
    int years = 0;
    int d = 0;
    int m = 0;
    int y = 0;
    // The reference day is read ahead of the writes below, so the shift is measured from the
    // record's old year.
    const std::uint16_t reference = StamdataU16(bytes, kStartDag1);
    if (IsValidDayNo(reference, d, m, y)) {
        years = YearsToTarget(reference, yearText);
    }

    // keepPeriods spares only the day fields and the four bytes in this block. The 32-bit period
    // further down is moved in either case.
    if (!keepPeriods) {
        const std::uint16_t first = DateStrToDayNo("01.01." + std::string(yearText));
        const std::uint16_t last = DateStrToDayNo("31.12." + std::string(yearText));
        for (std::size_t offset : {0x485, 0x487, 0x4D1, 0x4D3}) {
            SetStamdataU16(bytes, offset, first);
        }
        for (std::size_t offset : {0x4D5, 0x4D7, 0x50E, 0x510, 0x512, 0x514}) {
            SetStamdataU16(bytes, offset, last);
        }
        bytes[0x4CD] = 1;
        bytes[0x4CE] = 1;
        bytes[0x4CF] = 1;
        bytes[0x4D0] = 0;
    }

    // Zero covers both a record already in the target year and one without a usable reference day.
    if (years == 0) {
        return;
    }
    const std::int32_t start = StamdataI32(bytes, kPeriodeStart);
    const std::int32_t end = StamdataI32(bytes, kPeriodeSlut);
    // The test against kNoDayNo is needed because a start and an end that are both missing would
    // otherwise compare as a whole year.
    const bool wholeYear = YearLessOneDayAfter(start) != kNoDayNo && end == YearLessOneDayAfter(start);
    const std::uint16_t newStart = IsValidDayNo(start, d, m, y)
                                       ? ShiftDayNumberYears(static_cast<std::uint16_t>(start), years)
                                       : kNoDayNo;
    // A whole-year period gets its end from the new start, which keeps leap days right. 01.03.2016
    // to 28.02.2017 moved back one year becomes 01.03.2015 to 29.02.2016, while moving the end by
    // itself would give 28.02.2016. Any other valid end is shifted on its own, and an invalid one
    // becomes kNoDayNo.
    const std::uint16_t newEnd =
        wholeYear ? YearLessOneDayAfter(newStart)
                  : (IsValidDayNo(end, d, m, y) ? ShiftDayNumberYears(static_cast<std::uint16_t>(end), years)
                                                : kNoDayNo);
    SetStamdataI32(bytes, kPeriodeStart, newStart);
    SetStamdataI32(bytes, kPeriodeSlut, newEnd);
}

} // namespace kursvang
