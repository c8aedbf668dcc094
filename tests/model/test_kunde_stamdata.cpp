// The customer's master data in the customer file: the current form and every older version band.

#include "fixture_builder.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kunde_stamdata.h"
#include "model2_stream_helpers.h"

#include <gtest/gtest.h>

using namespace kursvang;
using kursvang::testing::FixtureBytes;
using kursvang::testing::StreamWithBytes;

namespace {

// The items of the current record that each band holds, built with recognisable values.
struct Items {
    // Set for the bands below 250, which store the number as a 32-bit integer. The reader still
    // has to return it as the text "12345678".
    bool cvrAsNumber = false;
    bool oldest = false;    // below 200
    bool driftByte = false; // 200-219: two skipped bytes after item 8
    bool driftInt = false;  // 220-249: DrftPeriodisering after item 8
    // The flags from here down default to true, so a plain Items describes the current record and
    // an older band switches off what it lacks.
    bool items9to10 = true;
    bool item13 = true;
    bool item16 = true;
    bool item17 = true;
    bool item18 = true;
};

// Writes the fields in the order the reader takes them. The same flags choose the expected values
// in the test, so a new item needs a branch in both places.
FixtureBytes build(const Items& it) {
    FixtureBytes b;
    b.text("K-1").text("Æblevej 1").text("").text("").text("Adr4");
    b.i32(8000);
    b.text("Århus").text("86 12 34 56");
    if (it.cvrAsNumber)
        b.i32(12345678);
    else
        b.text("12345678");
    // The oldest form has no byte for GiftHeleAaret, so status, taxation and principle follow each
    // other directly. The newer form puts that byte second, which turns 1, 2, 3 into 1, 0, 2, 3.
    // No expectation looks at the three doubles and the three 9s; they count only towards the
    // length.
    if (it.oldest) {
        b.u8(1).u8(2).u8(3); // civil status, taxation, principle
        b.f64(1).f64(2).f64(3).u8(9).u8(9).u8(9);
    } else {
        b.u8(1).u8(0).u8(2).u8(3);
    }
    b.i32(7);                    // GrnsOverSkrid
    // Both blocks carry a value for OnskAfskPct[1]: 99.0 here and 20.0 in block B. They differ so
    // that the test can tell which one the reader kept.
    b.f64(25.0).f64(99.0);       // block A
    // 70 and 30 stand as the periods only where nothing later replaces them: items 9 and 10 give 3
    // and 7, and the integer of 220-249 gives 71 for drift alone.
    b.f64(20.0).i32(70).i32(30); // block B: pct 2, drift, ejendom
    if (it.driftByte)
        b.u8(0xEE).u8(0xEE);
    if (it.driftInt)
        b.i32(71);
    if (it.items9to10)
        b.i32(3).i32(7); // Ejen, Drft
    // Each byte holds its own index, so the check on Reserved2[15] fails if the array is read
    // shifted.
    for (int i = 0; i < 16; ++i)
        b.u8(static_cast<std::uint8_t>(i));
    b.i32(-5); // Reserved1
    // The oldest record ends here without a PersonValgt byte, so the test expects 0 for it. Its
    // last integer, 4242, comes back as text in LastUsedDriftsFondskode.
    if (it.oldest) {
        b.i32(111).i32(4242);
        return b;
    }
    if (it.item13)
        b.f64(EncodeDate(2015, 7, 1)).f64(EncodeDate(2016, 6, 30));
    b.u8(1); // PersonValgt
    b.text("DK0000000001");
    // These bytes are the opposite of the defaults, so a reader that passed over them would leave
    // VurderPrincip at 1 and AnskafsumPrincip at 0.
    if (it.item16)
        b.u8(0).u8(0).u8(1);
    if (it.item17)
        b.text("a@b.dk");
    if (it.item18)
        b.u8(1);
    return b;
}

struct Band {
    int version;
    Items items;
};

class KundeBands : public ::testing::TestWithParam<Band> {};

} // namespace

TEST_P(KundeBands, ReadsExactlyItsBytes) {
    const Band band = GetParam();
    FixtureBytes b = build(band.items);
    StreamWithBytes s(b.bytes);
    TKundeStamdata d;
    // Must come before the read: items missing from a band are expected to keep their defaults,
    // such as StartDato 2016-01-01.
    d.SetStamdataDefaults();
    ReadKundeStamdata(s.strm, band.version, d);
    // Catches a field read too short or too long even where no value below would show it, such as
    // the skipped 0xEE bytes.
    EXPECT_EQ(s.consumed(), static_cast<std::int32_t>(b.size()));

    EXPECT_EQ(d.KundeNr, "K-1");
    EXPECT_EQ(d.Adr1, "Æblevej 1");
    EXPECT_EQ(d.By, "Århus");
    EXPECT_EQ(d.CVRNr, "12345678");
    EXPECT_EQ(d.PostNr, 8000);
    EXPECT_EQ(d.GrnsOverSkrid, 7);
    EXPECT_EQ(d.OnskAfskPct[0], 25.0);
    EXPECT_EQ(d.OnskAfskPct[1], 20.0); // block B's value wins
    EXPECT_EQ(d.Reserved1, -5);
    EXPECT_EQ(d.Reserved2[15], 15);
    if (band.items.oldest) {
        EXPECT_EQ(d.CivilTilstand, 1);
        EXPECT_EQ(d.GiftHeleAaret, 0); // derived: only a married customer was married all year
        EXPECT_EQ(d.Beskatning, 2);
        EXPECT_EQ(d.LastUsedDriftsFondskode, "4242");
        EXPECT_EQ(d.PersonValgt, 0);
    } else {
        EXPECT_EQ(d.CivilTilstand, 1);
        EXPECT_EQ(d.GiftHeleAaret, 0);
        EXPECT_EQ(d.Beskatning, 2);
        EXPECT_EQ(d.RgnSkPrincip, 3);
        EXPECT_EQ(d.PersonValgt, 1);
        EXPECT_EQ(d.LastUsedDriftsFondskode, "DK0000000001");
    }
    if (band.items.items9to10) {
        EXPECT_EQ(d.EjenPeriodisering, 3);
        EXPECT_EQ(d.DrftPeriodisering, 7);
    } else if (band.items.driftInt) {
        EXPECT_EQ(d.EjenPeriodisering, 30);
        EXPECT_EQ(d.DrftPeriodisering, 71);
    } else {
        EXPECT_EQ(d.EjenPeriodisering, 30);
        EXPECT_EQ(d.DrftPeriodisering, 70);
    }
    if (band.items.item13)
        EXPECT_EQ(d.StartDato, EncodeDate(2015, 7, 1));
    else
        EXPECT_EQ(d.StartDato, EncodeDate(2016, 1, 1));
    EXPECT_EQ(d.VurderPrincip, band.items.item16 ? 0 : 1);
    EXPECT_EQ(d.AnskafsumPrincip, band.items.item16 ? 1 : 0);
    EXPECT_EQ(d.Email, band.items.item17 ? "a@b.dk" : "");
    EXPECT_EQ(d.StatusSkiftTjekket, band.items.item18 ? 1 : 0);
}

namespace {
Items oldest() {
    Items i;
    i.cvrAsNumber = i.oldest = true;
    i.items9to10 = i.item13 = i.item16 = i.item17 = i.item18 = false;
    return i;
}
// Covers 200-249, where the bands differ only in what follows item 8: two skipped bytes or one
// integer.
Items v200(bool driftInt) {
    Items i;
    i.cvrAsNumber = true;
    i.driftByte = !driftInt;
    i.driftInt = driftInt;
    i.items9to10 = i.item13 = i.item16 = i.item17 = i.item18 = false;
    return i;
}
// lastItem is the highest item the record holds. The dates are tied to 15, so upTo(14) leaves them
// out along with items 16 to 18, while upTo(16) has the dates and the three principle bytes.
Items upTo(int lastItem) {
    Items i;
    i.item13 = lastItem >= 15;
    i.item16 = lastItem >= 16;
    i.item17 = lastItem >= 17;
    i.item18 = lastItem >= 18;
    return i;
}
} // namespace

// Versions sit on both sides of a layout change, such as 199/200, 249/250 and 704/705. The layout
// does not strictly follow the number: 370 holds the item 16 bytes while the higher 405 does not,
// so a single "at least" comparison in the reader would fail here.
INSTANTIATE_TEST_SUITE_P(EveryBand, KundeBands,
                         ::testing::Values(Band{150, oldest()}, Band{199, oldest()}, Band{200, v200(false)},
                                           Band{219, v200(false)}, Band{220, v200(true)},
                                           Band{249, v200(true)}, Band{250, upTo(14)}, Band{349, upTo(14)},
                                           Band{355, upTo(15)}, Band{405, upTo(15)}, Band{370, upTo(16)},
                                           Band{460, upTo(16)}, Band{461, upTo(16)}, Band{540, upTo(16)},
                                           Band{649, upTo(16)}, Band{650, upTo(17)}, Band{700, upTo(17)},
                                           Band{704, upTo(17)}, Band{705, upTo(18)}, Band{716, upTo(18)}));

// The list does not simply grow or shrink with the version: it has 8 entries at 355, 9 at 500 and
// 6 at 670.
TEST(KundeStamdata, ObjectsAfterThePersonsPerBand) {
    using K = KundeObjekt;
    EXPECT_EQ(KundeObjekterFor(716), (std::vector<K>{K::Person1, K::Person2, K::Aktier, K::Obligationer,
                                                     K::Undergrupper, K::AktieGranserPerson}));
    EXPECT_EQ(KundeObjekterFor(199).back(), K::FremFortOld);
    EXPECT_EQ(KundeObjekterFor(199)[6], K::GranserAllOld);
    EXPECT_EQ(KundeObjekterFor(355).size(), 8u);
    EXPECT_EQ(KundeObjekterFor(500).size(), 9u);
    EXPECT_EQ(KundeObjekterFor(611).back(), K::SkippedList);
    EXPECT_EQ(KundeObjekterFor(669).back(), K::SkippedList);
    EXPECT_EQ(KundeObjekterFor(670).size(), 6u);
}

TEST(KundeStamdata, CurrentFormRoundTripsWithBothBlocks) {
    TKundeStamdata d;
    d.SetStamdataDefaults();
    d.KundeNr = "4711";
    d.OnskAfskPct[1] = 12.5;
    d.EjenPeriodisering = 3;
    d.DrftPeriodisering = 7;
    d.StatusSkiftTjekket = 1;
    auto bytes = kursvang::testing::bytesWritten([&](TStrmDskObj& s) { WriteKundeStamdata(s, d); });
    StreamWithBytes s(bytes);
    // No defaults are set on r, so the values changed above can only arrive through the bytes.
    TKundeStamdata r;
    ReadKundeStamdata(s.strm, 716, r);
    EXPECT_EQ(s.consumed(), static_cast<std::int32_t>(bytes.size()));
    EXPECT_TRUE(r.StamdataEquals(d));
}
