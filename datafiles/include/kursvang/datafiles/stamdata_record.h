#pragma once
// The raw master-data record (STAMDATA) shared with the sibling programs: 1715
// bytes, little-endian, packed. This program reads and writes the fields named
// below and carries every other byte unchanged.
//
// The record exists in two byte orders. In the file, two field groups lie in
// other places than in memory; ExchangeStamdataOrder moves between the two
// and is its own inverse. Offsets below are memory order unless they say
// otherwise.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang {

inline constexpr std::size_t kStamdataSize = 1715;
using StamdataBytes = std::array<std::uint8_t, kStamdataSize>;

namespace stamdata {
// Texts are length-prefixed Windows-1252: a text of at most n characters takes n + 1 bytes.
inline constexpr std::size_t kKundeNr = 0x000;     // string[20]
inline constexpr std::size_t kCpr1 = 0x015;        // int32, packed CPR of person 1
inline constexpr std::size_t kNavn1 = 0x019;       // string[80]
inline constexpr std::size_t kCpr2 = 0x06A;        // int32, packed CPR of person 2
inline constexpr std::size_t kNavn2 = 0x06E;       // string[80]
inline constexpr std::size_t kOprOpr = 0x0BF;      // string[3], creator's initials
inline constexpr std::size_t kOprDato = 0x0C3;     // 16-bit day of creation
inline constexpr std::size_t kRetOpr = 0x0C5;      // string[3], last editor's initials
inline constexpr std::size_t kRetDato = 0x0C9;     // 16-bit day of the last change
inline constexpr std::size_t kCivilStatus = 0x0CB; // byte: 1 married, 2 unmarried, 3 cohabiting
inline constexpr std::size_t kGiftHeleAaret = 0x0CC;
inline constexpr std::size_t kGiftFlag2 = 0x0CD;
inline constexpr std::size_t kKommuneIndex1 = 0x0CF; // int16, index of the municipality table
inline constexpr std::size_t kKommuneIndex2 = 0x0D1;
inline constexpr std::size_t kAdresse1 = 0x0D3;  // four string[80], lines of group 1
inline constexpr std::size_t kAdresse2 = 0x217;  // four string[80], lines of group 2
inline constexpr std::size_t kPostNr = 0x35B;    // int32
inline constexpr std::size_t kBy = 0x363;        // string[50]
inline constexpr std::size_t kTlf = 0x42F;       // string[40]
inline constexpr std::size_t kStartDag1 = 0x4D1; // 16-bit period start days; 0x4D1 is the reference date
inline constexpr std::size_t kStartDag2 = 0x4D3;
inline constexpr std::size_t kSlutDag1 = 0x4D5; // 16-bit period end days
inline constexpr std::size_t kSlutDag2 = 0x4D7;
inline constexpr std::size_t kPeriodeStart = 0x4D9; // int32 day number
inline constexpr std::size_t kPeriodeSlut = 0x4DD;  // int32 day number
inline constexpr std::size_t kFirma = 0x516;        // byte: 0 taxed as a person, 1 otherwise
inline constexpr std::size_t kKommuneKode1 = 0x65D; // int16 (memory order)
inline constexpr std::size_t kKommuneKode2 = 0x65F;
inline constexpr std::size_t kKommuneKonverteret = 0x661; // byte, 1 once the indexes became codes
inline constexpr std::size_t kKommune999_1 = 0x664;       // int16 (memory order)
inline constexpr std::size_t kKommune999_2 = 0x666;
inline constexpr std::size_t kKonverteringNulstil = 0x69A; // 25 bytes cleared by the conversion
inline constexpr std::size_t kKonverteringNulstilLen = 25;
inline constexpr std::size_t kAddressLineSize = 81;
} // namespace stamdata

/// Swaps the field groups that lie elsewhere in the file than in memory:
/// 0x65D..0x660 with 0x664..0x667, 0x4F8 with 0x668 and 0x4F9 with 0x669.
/// Applying it twice gives the original bytes.
void ExchangeStamdataOrder(StamdataBytes& bytes);

/// The repairs made when a record is read from a file, in FILE order:
/// unconverted municipality indexes become codes (written at file 0x65D and
/// 0x65F, which are the memory 999 fields after the exchange), and a period
/// start or end whose low 16 bits form no valid day is rebuilt from the
/// reference day at 0x4D1 / 0x4D5, or from 01.01.2016 / 31.12.2016.
void RepairStamdataOnLoad(StamdataBytes& bytes);

// Little-endian field access. Offsets must leave room for the width.
std::uint8_t StamdataByte(const StamdataBytes& bytes, std::size_t offset);
void SetStamdataByte(StamdataBytes& bytes, std::size_t offset, std::uint8_t value);
std::uint16_t StamdataU16(const StamdataBytes& bytes, std::size_t offset);
void SetStamdataU16(StamdataBytes& bytes, std::size_t offset, std::uint16_t value);
std::int32_t StamdataI32(const StamdataBytes& bytes, std::size_t offset);
void SetStamdataI32(StamdataBytes& bytes, std::size_t offset, std::int32_t value);
/// A length-prefixed text of at most `capacity` characters, as UTF-8. A stored
/// length above the capacity is read as the capacity.
std::string StamdataText(const StamdataBytes& bytes, std::size_t offset, std::size_t capacity);
/// Writes a text cut to `capacity` Windows-1252 characters. Bytes of the field
/// beyond the new text keep what they held.
void SetStamdataText(StamdataBytes& bytes, std::size_t offset, std::size_t capacity, std::string_view utf8);

/// Moves the year-bound dates of a memory-order record to the income year
/// `yearText` (four digits). Unless `keepPeriods`, the start days of both
/// periods become 01.01. and the end days 31.12. of that year and the four
/// period flags are set (three true, one false). The 32-bit period start moves
/// by the years between the reference day at 0x4D1 and the year; the end
/// stays one year less one day after the start when it was so before,
/// otherwise it moves by the same number of years. Never raises.
void SetStamdataAarRecord(bool keepPeriods, std::string_view yearText, StamdataBytes& bytes);

} // namespace kursvang
