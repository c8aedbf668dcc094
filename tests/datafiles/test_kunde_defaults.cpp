// The master data of a new customer file.

#include "kursvang/datafiles/kunde_defaults.h"
#include "kursvang/datafiles/municipality.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/sys_regi.h"
#include "settings_root.h"

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace kursvang {
namespace {

namespace fs = std::filesystem;
using namespace stamdata;

class DefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These initials are what the tests expect back as both the creating and the changing
        // operator.
        SetBrugerInitialer("ABC");
        record_.fill(0xEE); // every byte the defaults do not name must be cleared
    }
    double DoubleAt(std::size_t offset) const {
        std::uint64_t bits = 0;
        // The bytes are put together lowest first, which works at odd offsets such as 0x4BB and on
        // a host of either byte order. 24.0 is stored as six zero bytes, then 0x38 and 0x40.
        for (std::size_t i = 0; i < 8; ++i) {
            bits |= static_cast<std::uint64_t>(record_[offset + i]) << (8 * i);
        }
        return std::bit_cast<double>(bits);
    }

    testing_support::SettingsRoot settings_{"kv-defaults"};
    const fs::path root_ = settings_.Path();
    // The half day puts the clock at noon; the fraction must be gone when the date is stored as a
    // 16-bit day number. The clock is declared before the scope that refers to it.
    FixedClock clock_{EncodeDate(2016, 3, 15) + 0.5};
    ScopedClock clockScope_{clock_};
    StamdataBytes record_{};
};

TEST_F(DefaultsTest, IncomeYear2016) {
    // The municipality index passed in is 0, yet the record must end up with index 57, the one
    // that belongs to code 0.
    SetDefaultStamdataRecord(record_, 0, true, "2016", 24.0);
    const std::uint16_t first = 42368; // 01-01-2016 counted from 01-01-1900
    // 2016 is a leap year of 366 days, so its last day is 42368 + 365 = 42733.
    const std::uint16_t last = 42733;  // 31-12-2016
    const std::uint16_t today = DMYToDayNo(15, 3, 2016);

    // The cast compares the same 32 bits as unsigned, since the record accessor returns a signed
    // number.
    EXPECT_EQ(static_cast<std::uint32_t>(StamdataI32(record_, kCpr1)), CprToPacked("1010700000"));
    EXPECT_EQ(static_cast<std::uint32_t>(StamdataI32(record_, kCpr2)), CprToPacked("1010700000"));
    EXPECT_EQ(StamdataText(record_, kOprOpr, 3), "ABC");
    EXPECT_EQ(StamdataText(record_, kRetOpr, 3), "ABC");
    EXPECT_EQ(StamdataU16(record_, kOprDato), today);
    EXPECT_EQ(StamdataU16(record_, kRetDato), today);
    EXPECT_EQ(StamdataByte(record_, kCivilStatus), 1);
    EXPECT_EQ(StamdataByte(record_, kGiftHeleAaret), 1);
    EXPECT_EQ(StamdataI32(record_, kPostNr), 8000);
    // "Århus C" in Windows-1252: Å is 0xC5.
    EXPECT_EQ(record_[kBy], 7);
    // The field is a length byte followed by the text. The 7 counts Windows-1252 bytes; in UTF-8
    // the name takes 8, so StamdataText has to convert it.
    EXPECT_EQ(record_[kBy + 1], 0xC5);
    EXPECT_EQ(StamdataText(record_, kBy, 50), "Århus C");
    for (std::size_t off : {0x485, 0x487, 0x4D1, 0x4D3}) {
        EXPECT_EQ(StamdataU16(record_, off), first) << std::hex << off;
    }
    for (std::size_t off : {0x4D5, 0x4D7, 0x50E, 0x510, 0x512, 0x514}) {
        EXPECT_EQ(StamdataU16(record_, off), last) << std::hex << off;
    }
    // The period holds the same two day numbers as the fields above, but as 32-bit values.
    EXPECT_EQ(StamdataI32(record_, kPeriodeStart), first);
    EXPECT_EQ(StamdataI32(record_, kPeriodeSlut), last);
    EXPECT_EQ(DoubleAt(0x4BB), 24.0);
    EXPECT_EQ(DoubleAt(0x4C3), 24.0);
    // Kommune "0": code 0 and its index 57 for both persons; the 999 fields from 2007 on.
    EXPECT_EQ(StamdataU16(record_, kKommuneKode1), 0);
    EXPECT_EQ(StamdataU16(record_, kKommuneIndex1), 57);
    EXPECT_EQ(StamdataU16(record_, kKommuneIndex2), 57);
    EXPECT_EQ(StamdataU16(record_, kKommune999_1), 999);
    EXPECT_EQ(StamdataU16(record_, kKommune999_2), 999);

    // Every byte outside the named fields is zero; the named one-byte flags hold these values.
    const std::set<std::size_t> ones = {0x483, 0x484, 0x4CB, 0x4CC, 0x4CD, 0x4CE,
                                        0x4CF, 0x4F6, 0x50B, 0x50C, 0x661};
    for (std::size_t off : ones) {
        EXPECT_EQ(record_[off], 1) << std::hex << off;
    }
    EXPECT_EQ(record_[0x50D], 2);
    // This byte follows the AutoSelect setting, which is not set here; SettingsOfDefaultAdresse
    // turns it to 1.
    EXPECT_EQ(record_[0x4F8], 0);
    EXPECT_EQ(record_[0x3C9], 0);
    // Collects the offsets that may be non-zero, so that the loop at the end can demand zero
    // elsewhere. A new default field has to be added here as well, or that loop fails on it.
    std::set<std::size_t> named = ones;
    auto add = [&](std::size_t off, std::size_t len) {
        for (std::size_t i = 0; i < len; ++i) {
            named.insert(off + i);
        }
    };
    add(kCpr1, 4);
    add(kCpr2, 4);
    add(kOprOpr, 4);
    add(kOprDato, 2);
    add(kRetOpr, 4);
    add(kRetDato, 2);
    add(kCivilStatus, 2);
    add(kKommuneIndex1, 4);
    add(kPostNr, 4);
    add(kBy, 51);
    add(0x485, 4);
    // Two doubles of 8 bytes each, at 0x4BB and 0x4C3.
    add(0x4BB, 16);
    // These 16 bytes run from 0x4D1 to 0x4E0 and so include the 8 bytes from 0x4D9 added next; the
    // set takes the overlap without harm.
    add(0x4D1, 16);
    add(0x4D9, 8);
    // Covers the single byte holding 2 at 0x50D and the four 16-bit day numbers from 0x50E to
    // 0x515.
    add(0x50D, 9);
    add(kKommuneKode1, 4);
    add(kKommune999_1, 4);
    for (std::size_t i = 0; i < kStamdataSize; ++i) {
        if (named.count(i) == 0) {
            // A byte the defaults never wrote still holds 0xEE from SetUp and fails here. ASSERT
            // stops at the first such offset instead of listing them all.
            ASSERT_EQ(record_[i], 0) << "offset 0x" << std::hex << i;
        }
    }
}

TEST_F(DefaultsTest, Year2005TakesTheMunicipalityIndexPassedIn) {
    // For 2005 the index is the input and the code is looked up from it, the reverse of the 2016
    // case, where the code decides the index.
    SetDefaultStamdataRecord(record_, 191, false, "2005", 28.0);
    EXPECT_EQ(StamdataU16(record_, kKommuneIndex1), 191);
    EXPECT_EQ(StamdataU16(record_, kKommuneIndex2), 191);
    EXPECT_EQ(StamdataU16(record_, kKommuneKode1), static_cast<std::uint16_t>(MunicipalityIndexToCode(191)));
    EXPECT_EQ(StamdataU16(record_, kKommuneKode2), static_cast<std::uint16_t>(MunicipalityIndexToCode(191)));
    // Before 2007 the 999 fields stay 0.
    EXPECT_EQ(StamdataU16(record_, kKommune999_1), 0);
    // The end date follows the income year passed in, not the clock, which still stands in 2016.
    EXPECT_EQ(StamdataU16(record_, kSlutDag1), DMYToDayNo(31, 12, 2005));
    // This flag follows the third argument: 0 for false here, 1 for true in IncomeYear2016.
    EXPECT_EQ(record_[0x4CB], 0);
}

TEST_F(DefaultsTest, SettingsOfDefaultAdresse) {
    // The INI fallback spells the post-number and town keys with a small n and b.
    const std::string ini = WindowsDirSlash() + ExeIniFileName();
    IniWriteString(ini, "DefaultAdresse", "Postnr", "2100");
    IniWriteString(ini, "DefaultAdresse", "Postby", "København Ø");
    IniWriteBool(ini, "DefaultAdresse", "AutoSelect", true);
    IniWriteString(ini, "DefaultAdresse", "Kommune", "101"); // no INI fallback for Kommune
    // The first call runs before this test has written a registry value, so post number, town and
    // AutoSelect come from the INI file while the municipality code stays 0.
    SetDefaultStamdataRecord(record_, 0, false, "2016", 24.0);
    EXPECT_EQ(StamdataI32(record_, kPostNr), 2100);
    EXPECT_EQ(StamdataText(record_, kBy, 50), "København Ø");
    EXPECT_EQ(record_[0x4F8], 1);
    EXPECT_EQ(StamdataU16(record_, kKommuneKode1), 0);

    WriteStrToRegDB(0, GetRegDBPath("DefaultAdresse"), "Kommune", "101");
    // The INI file still says 2100, so reading 8200 afterwards shows that the registry value goes
    // before the INI value.
    WriteStrToRegDB(0, GetRegDBPath("DefaultAdresse"), "PostNr", "8200");
    SetDefaultStamdataRecord(record_, 0, false, "2016", 24.0);
    EXPECT_EQ(StamdataU16(record_, kKommuneKode1), 101);
    // The index is looked up from the configured code 101; the 0 passed as index is not used.
    EXPECT_EQ(StamdataU16(record_, kKommuneIndex1), static_cast<std::uint16_t>(MunicipalityCodeToIndex(101)));
    EXPECT_EQ(StamdataI32(record_, kPostNr), 8200);
}

} // namespace
} // namespace kursvang
